#include "core/zip_reader.h"

#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The size of the pieces an entry is read in.
constexpr std::size_t PieceSize = 64 * 1024;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

void TZipLogger::OnConfirm(const std::string& item) const {
    LogNoThrow(this, FORMAT("Zip item %s confirming", item));
}

void TZipLogger::OnFailure(const std::string& item, int errorClass, int code) const {
    LogNoThrow(this, FORMAT("Zip item %s error class %d, code %d", item, errorClass, code));
}

TUnzipper::TUnzipper(const std::string& fileName, const std::string& baseFolder, const std::string& password,
                     const TZipLogger& logger, const std::string& errorPrefix)
    : baseFolder_(baseFolder), errorPrefix_(errorPrefix), logger_(logger) {
    int code = 0;
    archive_ = zip_open(fileName.c_str(), ZIP_RDONLY, &code);
    if (!archive_) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        LogNoThrow(nullptr, errorPrefix_ + zip_error_strerror(&error));
        zip_error_fini(&error);
        return;
    }
    std::error_code sizeError;
    archiveSize_ = fs::file_size(fileName, sizeError);
    if (sizeError)
        archiveSize_ = 0;
    if (!password.empty() && zip_set_default_password(archive_, password.c_str()) != 0) {
        LogNoThrow(nullptr, errorPrefix_ + std::string(zip_strerror(archive_)));
    }
}

TUnzipper::~TUnzipper() {
    if (archive_) {
        zip_discard(archive_);
    }
}

std::int64_t TUnzipper::EntryCount() const {
    return archive_ ? zip_get_num_entries(archive_, 0) : 0;
}

bool TUnzipper::HasEntry(const std::string& name) const {
    return archive_ && zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

void TUnzipper::CheckDeclaredSizes(const zip_stat_t& stat) const {
    const std::string name = stat.valid & ZIP_STAT_NAME ? stat.name : std::string();
    if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
        return; // the pieces read are counted against nothing but the data itself
    }
    if (archiveSize_ > 0 && stat.comp_size > archiveSize_) {
        throw std::runtime_error("The entry " + Quoted(name) + " declares " + std::to_string(stat.comp_size) +
                                 " compressed bytes, more than the archive's " + std::to_string(archiveSize_));
    }
    if (!(stat.valid & ZIP_STAT_COMP_METHOD)) {
        return;
    }
    std::uint64_t most = stat.size;
    if (stat.comp_method == ZIP_CM_STORE) {
        most = stat.comp_size;
    } else if (stat.comp_method == ZIP_CM_DEFLATE || stat.comp_method == ZIP_CM_DEFLATE64) {
        most = stat.comp_size * MaxDeflateRatio + PieceSize;
    }
    if (stat.size > most) {
        throw std::runtime_error("The entry " + Quoted(name) + " declares " + std::to_string(stat.size) +
                                 " bytes, more than its " + std::to_string(stat.comp_size) +
                                 " compressed bytes can hold");
    }
}

void TUnzipper::ReadEntry(std::uint64_t index, const zip_stat_t& stat,
                          const std::function<void(const char* data, std::size_t size)>& sink) const {
    CheckDeclaredSizes(stat);
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file) {
        throw std::runtime_error(zip_strerror(archive_));
    }
    struct TClose {
        zip_file_t* file;
        ~TClose() { zip_fclose(file); }
    } close{file};
    const bool sized = stat.valid & ZIP_STAT_SIZE;
    std::vector<char> piece(PieceSize);
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file, piece.data(), piece.size());
        if (got < 0) {
            throw std::runtime_error(zip_file_strerror(file));
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::uint64_t>(got);
        if (sized && total > stat.size) {
            throw std::runtime_error("The package entry holds more than it declares");
        }
        sink(piece.data(), static_cast<std::size_t>(got));
    }
    if (sized && total != stat.size) {
        throw std::runtime_error("The package entry cannot be read");
    }
}

std::string TUnzipper::Read(const std::string& name) const {
    if (!archive_) {
        throw std::runtime_error("The package cannot be read");
    }
    zip_stat_t stat;
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        throw std::runtime_error(zip_strerror(archive_));
    }
    CheckDeclaredSizes(stat);
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > MaxZipEntryInMemory) {
        throw std::runtime_error("The entry " + Quoted(name) + " holds " + std::to_string(stat.size) +
                                 " bytes, more than the " + std::to_string(MaxZipEntryInMemory) +
                                 " that are read into memory");
    }
    std::string bytes;
    ReadEntry(static_cast<zip_uint64_t>(index), stat, [&bytes](const char* data, std::size_t size) {
        if (bytes.size() + size > MaxZipEntryInMemory) {
            throw std::runtime_error("The package entry holds more than it declares");
        }
        bytes.append(data, size);
    });
    return bytes;
}

bool TUnzipper::ExtractAll() const {
    bool complete = true;
    for (zip_int64_t i = 0; i < EntryCount(); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            complete = false;
            continue;
        }
        const std::string name = stat.name;
        if (!IsNameInsideFolder(name)) {
            logger_.OnFailure(name, ZIP_ET_NONE, ZIP_ER_INVAL);
            complete = false;
            continue;
        }
        logger_.OnConfirm(name);
        const fs::path target = fs::path(baseFolder_) / name;
        std::error_code fsError;
        if (name.back() == '/') {
            fs::create_directories(target, fsError);
            continue;
        }
        fs::create_directories(target.parent_path(), fsError);
        // Written beside the target and moved over it once whole, so a failed entry replaces nothing.
        const fs::path part = target.string() + ".kvpart";
        try {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            ReadEntry(static_cast<zip_uint64_t>(i), stat, [&out](const char* data, std::size_t size) {
                out.write(data, static_cast<std::streamsize>(size));
            });
            out.close();
            if (!out) {
                logger_.OnFailure(name, ZIP_ET_SYS, errno);
                complete = false;
                fs::remove(part, fsError);
                continue;
            }
            fs::rename(part, target);
        } catch (const std::exception& e) {
            fs::remove(part, fsError);
            zip_error_t* error = zip_get_error(archive_);
            logger_.OnFailure(name, zip_error_system_type(error), zip_error_code_zip(error));
            LogNoThrow(nullptr, errorPrefix_ + e.what());
            complete = false;
        }
    }
    return complete;
}
