#include "core/tool_run.h"

#include "core/app_paths.h"
#include "core/child_process.h"
#include "core/common_exceptions.h"
#include "core/format.h"
#include "core/picture_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

extern char** environ;

const std::array<TToolErrorRow, 25> ToolErrorTable = {{
    {"ERR_UNKNOWN_ERROR", "Unknown Error"},
    {"ERR_MEMORY_ERROR", "Memory Error"},
    {"ERR_NOT_ENOUGH_ARGC_PARAMS", "Not enough params"},
    {"ERR_INVALID_INPUT_DOUBLE_ARGV", "Invalid input float param"},
    {"ERR_DOUBLE_ARGV_OUT_OF_RANGE", "Float param out of range"},
    {"ERR_FILE_DOES_NOT_EXIST", "File does not exist"},
    {"ERR_OPEN_CV", "Open CV Error"},
    {"ERR_INVALID_DIRECTORY", "Invalid directory"},
    {"ERR_NOT_IMAGE_SAVED", "No image saved"},
    {"ERR_ROI_MASK_IS_EMPTY",
     "Please make sure the entire object fits in the frame and the edges are sharp and clearly visible"},
    {"ERR_EMPTY_IMAGE", "Image was not found"},
    {"ERR_IMG0_IMG1_HAVE_DIFFERENT_SIZE", "Wrong images dimensions"},
    {"ERR_IMG0_IMG2_HAVE_DIFFERENT_SIZE", "Wrong images dimensions"},
    {"ERR_IMG1_IMG2_HAVE_DIFFERENT_SIZE", "Wrong images dimensions"},
    {"ERR_INTERNAL_ERROR", "Internal Error"},
    {"ERR_WRONG_NUMBER_OF_HELPERS", "Wrong number of images"},
    {"ERR_NOT_ENOUGH_IMAGES", "Not enough images"},
    {"ERR_INVALID_OUTPUT", "Invalid output"},
    {"ERR_MEMORY_ERROR_AL", "Memory Error"},
    {"ERR_MEMORY_ERROR_MEM", "Memory Error"},
    {"ERR_MEMORY_ERROR_INS", "Memory Error"},
    {"ERR_PICTURE_TRUNCATED", "The picture file is incomplete", true},
    {"ERR_PICTURE_TOO_LARGE", "The picture is too large", true},
    {"ERR_PICTURE_UNREADABLE", "The picture file cannot be read", true},
    {"ERR_SHOT_SIZE_DIFFERS", "The shots differ in size", true},
}};

namespace {

constexpr const char* ErrorPrefix = "ERROR: ";
constexpr std::size_t ErrorPrefixLength = 7;
constexpr const char* DetailSeparator = " | ";

std::string RemoveTag(std::string line, const std::string& tag) {
    for (std::size_t at = line.find(tag); at != std::string::npos; at = line.find(tag, at)) {
        line.erase(at, tag.size());
    }
    return line;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string StandardSearchPath() {
    const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0) {
        return "/usr/bin:/bin";
    }
    std::string path(size, '\0');
    ::confstr(_CS_PATH, path.data(), size);
    path.resize(size - 1);
    return path;
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

std::string GetToolErrorMessage(const std::string& line) {
    if (line.compare(0, ErrorPrefixLength, ErrorPrefix) != 0) {
        return std::string();
    }
    for (const TToolErrorRow& row : ToolErrorTable) {
        if (line.compare(ErrorPrefixLength, std::strlen(row.Code), row.Code) == 0) {
            const std::size_t detail = line.find(DetailSeparator, ErrorPrefixLength);
            if (!row.WithDetail || detail == std::string::npos ||
                detail + std::strlen(DetailSeparator) >= line.size()) {
                return row.Message;
            }
            return std::string(row.Message) + ": " + line.substr(detail + std::strlen(DetailSeparator));
        }
    }
    const std::size_t restStart = ErrorPrefixLength + 1;
    if (line.size() > restStart && line.find(' ', restStart) != std::string::npos) {
        return std::string(ToolErrorTable[0].Message) + "\r\n (" + line + ")";
    }
    return std::string();
}

std::string GetTaggedLineValue(const std::vector<std::string>& lines, const std::string& tag) {
    std::string result;
    for (const std::string& line : lines) {
        if (Contains(line, tag)) {
            result = RemoveTag(line, tag);
        }
    }
    return result;
}

std::string BackgroundRemovalToolPath(TBackgroundRemovalType type) {
    switch (type) {
    case brtQev:
        return "CLIPORA/clipora";
    case brtNew:
        return "CLIPORA/clipora2";
    }
    return std::string();
}

std::vector<std::string> ToolEnvironment() {
    std::vector<std::string> environment{"PATH=" + ExcludeTrailingPathDelimiter(GetAppDir()) + ":" +
                                         StandardSearchPath()};
    if (const char* limit = std::getenv(MaxDecodedPixelsVariable); limit && *limit) {
        environment.push_back(std::string(MaxDecodedPixelsVariable) + "=" + limit);
    }
    return environment;
}

std::string FindExecutableOnSearchPath(const std::string& name, const std::string& fallback) {
    const char* search = std::getenv("PATH");
    const std::string path = search ? search : "";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        if (end > start) {
            const std::string candidate = path.substr(start, end - start) + "/" + name;
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return fallback;
}

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        entries.emplace_back(*entry);
    }
    return entries;
}

std::string CommaText(const std::vector<std::string>& entries) {
    std::string result;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        if (i > 0) {
            result += ',';
        }
        bool quote = entry.empty();
        for (const char ch : entry) {
            if (static_cast<unsigned char>(ch) <= ' ' || ch == '"' || ch == ',') {
                quote = true;
                break;
            }
        }
        if (!quote) {
            result += entry;
            continue;
        }
        result += '"';
        for (const char ch : entry) {
            result += ch;
            if (ch == '"') {
                result += '"';
            }
        }
        result += '"';
    }
    return result;
}

std::vector<std::string> SplitCommaText(const std::string& text) {
    return SplitDelimitedText(text, ',');
}

std::vector<std::string> SplitDelimitedText(const std::string& text, char delimiter) {
    std::vector<std::string> entries;
    const auto blank = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) <= ' '; };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && blank(i)) {
        ++i;
    }
    while (i < n) {
        std::string entry;
        if (text[i] == '"') {
            for (++i; i < n; ++i) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        entry += '"';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    entry += text[i];
                }
            }
        } else {
            for (; i < n && text[i] != delimiter && !blank(i); ++i) {
                entry += text[i];
            }
        }
        entries.push_back(entry);
        while (i < n && blank(i)) {
            ++i;
        }
        if (i < n && text[i] == delimiter) {
            ++i;
            while (i < n && blank(i)) {
                ++i;
            }
            if (i == n) {
                entries.emplace_back();
            }
        }
    }
    return entries;
}

std::string TrimRight(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') {
        --end;
    }
    return text.substr(0, end);
}

TToolOutputLines::TToolOutputLines(std::string tag) : tag_(std::move(tag)) {}

void TToolOutputLines::Append(const char* data, std::size_t size) {
    if (text_.size() < KeptTextLimit) {
        text_.append(data, std::min(size, KeptTextLimit - text_.size()));
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            partial_ += data[i];
            continue;
        }
        if (!partial_.empty() && partial_.back() == '\r') {
            partial_.pop_back();
        }
        if (!tag_.empty() && Contains(partial_, tag_)) {
            lastTagged_ = RemoveTag(partial_, tag_);
        }
        lastComplete_ = std::move(partial_);
        partial_.clear();
        hasLines_ = true;
    }
}

std::string TToolOutputLines::LastLine() const {
    return !partial_.empty() || !hasLines_ ? partial_ : lastComplete_;
}

std::string TToolOutputLines::TaggedValue() const {
    if (!tag_.empty() && Contains(partial_, tag_)) {
        return RemoveTag(partial_, tag_);
    }
    return lastTagged_;
}

std::string RunConsoleTool(const TLogSender& sender, const TConsoleToolRun& run,
                           const std::function<void(const std::string& value)>& onResult) {
    Log(sender, FORMAT("Executing %s with params: %s (env: %s)", run.Executable, CommaText(run.Parameters),
                       CommaText(run.Environment)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(run.TimeLimitMs);
    TChildProcess process;
    process.Executable = run.Executable;
    process.Parameters = run.Parameters;
    process.Environment = run.Environment;
    try {
        process.Start();
    } catch (const std::system_error& error) {
        throw TIntendedException(FORMAT("Cannot start %s: %s", run.Executable, error.code().message()));
    }

    TToolOutputLines output;
    const auto timedOut = [&] {
        process.Kill();
        Log(sender, FORMAT("Process killed after running longer than %d s, output:", run.TimeLimitMs / 1000) +
                        "\r\n" + output.Text());
        throw TIntendedException(
            FORMAT("%s did not finish within %d seconds.", run.Executable, run.TimeLimitMs / 1000));
    };

    char piece[1024];
    for (;;) {
        const long count = process.Read(piece, sizeof piece, MillisecondsLeft(deadline));
        if (count < 0) {
            timedOut();
        }
        if (count == 0) {
            break;
        }
        output.Append(piece, static_cast<std::size_t>(count));
        if (const std::string value = output.TaggedValue(); !value.empty() && onResult) {
            onResult(value);
        }
        if (const std::string message = GetToolErrorMessage(TrimRight(output.LastLine())); !message.empty()) {
            process.Kill();
            Log(sender, "Process killed after an error line, output:\r\n" + output.Text());
            throw std::runtime_error(message);
        }
    }
    if (!process.WaitForExit(MillisecondsLeft(deadline))) {
        timedOut();
    }
    Log(sender, FORMAT("Process exit code %d, output:", process.ExitCode()) + "\r\n" + output.Text());
    if (process.ExitCode() != 0) {
        throw TIntendedException(FORMAT(ToolExitCodeErrorText, "\r\n\r\n"));
    }
    return output.Text();
}
