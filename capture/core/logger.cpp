#include "core/logger.h"

#include "core/config_folder.h"
#include "core/system_info.h"
#include "core/version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

namespace {

std::unique_ptr<TLogger> globalLogger;

std::tm LocalTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return local;
}

std::string FormatTime(std::chrono::system_clock::time_point time, const char* pattern) {
    const std::tm local = LocalTime(time);
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, length);
}

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path) {
    throw std::system_error(errno, std::generic_category(), what + " log file \"" + path + "\"");
}

} // namespace

std::recursive_mutex& LogCriticalSection() {
    static std::recursive_mutex section;
    return section;
}

std::string FormatLogTime(std::chrono::system_clock::time_point time) { return FormatTime(time, "%x %X"); }

std::string FormatLogStamp(std::chrono::system_clock::time_point time) {
    return FormatTime(time, "%Y%m%d-%H%M%S");
}

std::string LogApplicationName() {
    if (QCoreApplication::instance()) {
        const QString name = QCoreApplication::applicationName();
        if (!name.isEmpty()) {
            return name.toStdString();
        }
    }
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).stem().string();
}

TLogger::TLogger(TClock clock) : clock_(std::move(clock)) {}

void TLogger::SetLogTarget(int value) {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    target_ = value;
}

void TLogger::SetLogMemo(TLogMemo memo) {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    memo_ = std::move(memo);
}

void TLogger::SetLogStrings(std::vector<std::string>* list) {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    strings_ = list;
}

std::string TLogger::FileName() const {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    return fileName_;
}

void TLogger::Log(const TLogSender& sender, const std::string& text) {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    const std::string senderPart = sender.Name.empty() ? std::string() : " [" + sender.Name + "] ";
    const std::string line = FormatLogTime(clock_()) + " " + senderPart + " " + text;
    switch (target_) {
    case TargetMemo:
        if (memo_) {
            memo_(line);
        }
        break;
    case TargetStrings:
        if (strings_) {
            strings_->push_back(line);
        }
        break;
    case TargetFile:
        WriteToFile(line);
        break;
    default:
        break;
    }
}

void TLogger::WriteToFile(const std::string& line) {
    if (fileName_.empty()) {
        const std::string folder = GetAppConfigDirectory() + "log/";
        ForceDirectoryPath(folder);
        fileName_ = folder + FormatLogStamp(clock_()) + LogApplicationName() + ".log";
    }
    const int fd = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        ThrowFileError("Cannot open", fileName_);
    }
    struct stat info {};
    // Lines are joined by a leading line break, so a file never starts or ends with one.
    const std::string bytes = (::fstat(fd, &info) == 0 && info.st_size > 0 ? "\r\n" : "") + line;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int writeError = errno;
            ::close(fd);
            errno = writeError;
            ThrowFileError("Cannot write", fileName_);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        ThrowFileError("Cannot close", fileName_);
    }
}

TLogger* Logger() {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    return globalLogger.get();
}

void InitLogger(TClock clock) {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    globalLogger = std::make_unique<TLogger>(std::move(clock));
    try {
        TLogger* logger = globalLogger.get();
        logger->Log(logger, std::string("VORN Program version: ") + KavendaProgramVersion);
        logger->Log(logger, "OS Version: " + GetOSVersionString());
        logger->Log(logger, "OS Version (reg): " + GetRegistryOSVersion());
    } catch (const std::exception& error) {
        std::cerr << "Kavenda: the log cannot be written: " << error.what() << std::endl;
    }
}

void FinalizeLogger() {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    globalLogger.reset();
}

void Log(const TLogSender& sender, const std::string& text) {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    if (globalLogger) {
        globalLogger->Log(sender, text);
    }
}

void LogNoThrow(const TLogSender& sender, const std::string& text) noexcept {
    try {
        Log(sender, text);
    } catch (const std::exception& error) {
        std::cerr << "Kavenda: log line lost (" << error.what() << "): " << text << std::endl;
    } catch (...) {
        std::cerr << "Kavenda: log line lost: " << text << std::endl;
    }
}
