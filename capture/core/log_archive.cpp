#include "core/log_archive.h"

#include "core/app_paths.h"
#include "core/date_time_format.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsLogsSaved{
    "vyxutilsunit.rslogssaved",
    "Logs from %s day(s) are saved succesfully on desktop in \"%s.log %s.zip\" file."};

using TTime = std::chrono::system_clock::time_point;

std::string DayText(TTime time) {
    return FormatDateTime("yyyymmdd", time);
}

// Removes the work folder with its content when it goes.
class TWorkFolder {
public:
    explicit TWorkFolder(const TClock& clock) {
        const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(clock().time_since_epoch());
        // A private folder of a name nobody can take first: the tick count, then random characters.
        const char* temp = std::getenv("TMPDIR");
        path_ =
            std::string(temp && *temp ? temp : "/tmp") + "/kv" + std::to_string(ticks.count()) + "-XXXXXX";
        if (!::mkdtemp(path_.data())) {
            throw std::runtime_error("Cannot create temp dir: " + path_);
        }
    }
    ~TWorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class TZipArchive {
public:
    explicit TZipArchive(const std::string& fileName) {
        int code = 0;
        archive_ = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!archive_) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const std::string text = zip_error_strerror(&error);
            zip_error_fini(&error);
            throw std::runtime_error(text);
        }
    }
    ~TZipArchive() {
        if (archive_) {
            zip_discard(archive_);
        }
    }
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;

    // Adds the file under its name; throws with the zipper's text.
    void Add(const std::string& path, const std::string& entryName) {
        zip_source_t* source = zip_source_file(archive_, path.c_str(), 0, -1);
        if (!source) {
            throw std::runtime_error(zip_strerror(archive_));
        }
        if (zip_file_add(archive_, entryName.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            throw std::runtime_error(zip_strerror(archive_));
        }
    }
    // Writes the archive; throws with the zipper's text.
    void Write() {
        if (zip_close(archive_) != 0) {
            throw std::runtime_error(zip_strerror(archive_));
        }
        archive_ = nullptr;
    }

private:
    zip_t* archive_ = nullptr;
};

bool IsReadableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace

std::optional<TTime> FileCreationTime(const std::string& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) {
        return std::nullopt;
    }
    const statx_timestamp stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return TTime(std::chrono::duration_cast<TTime::duration>(std::chrono::seconds(stamp.tv_sec) +
                                                             std::chrono::nanoseconds(stamp.tv_nsec)));
}

void PackLogsToZipFile(const std::string& name, int days, const TClock& clock) {
    const TTime now = clock();
    const std::string desktop = GetDesktopDir();
    const std::string dateText =
        days == 0 ? DayText(now) : DayText(now - std::chrono::hours(24) * days) + " - " + DayText(now);
    const std::string archiveName = desktop + name + ".log_" + dateText + ".zip";
    const std::string logFolder = GetAppConfigDir() + "log/";

    const TWorkFolder work(clock);
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(logFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        if (MatchesFileMask(fileName, "*.log")) {
            names.push_back(fileName);
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> listed;
    for (const std::string& fileName : names) {
        const std::optional<TTime> created = FileCreationTime(logFolder + fileName);
        if (!created) {
            continue;
        }
        const auto age =
            std::chrono::duration_cast<std::chrono::hours>(now > *created ? now - *created : *created - now);
        if (age.count() / 24 <= days) {
            listed.push_back(logFolder + fileName);
            Log(nullptr, "Found log file: " + fileName);
        }
    }
    if (listed.empty()) {
        return;
    }

    // The desktop folder that Linux desktops do not always have.
    CreateFolderPath(desktop);
    bool allAdded = true;
    TZipArchive archive(archiveName);
    for (const std::string& path : listed) {
        if (!IsReadableFile(path)) {
            continue;
        }
        Log(nullptr, "Adding log file: " + path);
        const std::string copy = work.Path() + "/" + fs::path(path).filename().string();
        if (const std::error_code copyError = CopyFileKeepTime(path, copy)) {
            throw std::runtime_error(ErrorText("Cannot copy " + path, copyError));
        }
        try {
            archive.Add(copy, fs::path(copy).filename().string());
        } catch (const std::exception& addError) {
            Log(nullptr, std::string("Error: ") + addError.what());
            allAdded = false;
        }
    }
    try {
        Log(nullptr, FORMAT("Zipping %d files", static_cast<int>(listed.size())));
        archive.Write();
        Log(nullptr, "Logs saved to: " + archiveName);
    } catch (const std::exception& writeError) {
        Log(nullptr, std::string("Zipping logs error: ") + writeError.what());
        throw;
    }
    if (allAdded) {
        AppMessageBox(FORMAT(rsLogsSaved.Text(), dateText, name, dateText), std::string(),
                      MB_OK | MB_ICONINFORMATION, true);
    }
}
