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

// Lost lines and their report, under their own lock: the listener is called outside the log's lock.
struct TLogFailures {
    std::mutex Mutex;
    int Count = 0;
    std::string Text;
    bool Reported = false; // handed to a listener
    TLogFailureListener Listener;
};

TLogFailures& Failures() {
    static TLogFailures failures;
    return failures;
}

// Counts a lost line; the first one is written to standard error and handed to the listener.
void RecordLostLine(const std::string& reason, const std::string& text) noexcept {
    try {
        TLogFailures& failures = Failures();
        TLogFailureListener listener;
        std::string report;
        {
            std::lock_guard<std::mutex> guard(failures.Mutex);
            if (++failures.Count > 1) {
                return;
            }
            failures.Text = "The log file cannot be written (" + reason +
                            "); work goes on, but the log of this run is incomplete.";
            report = failures.Text;
            if (failures.Listener) {
                failures.Reported = true;
                listener = failures.Listener;
            }
        }
        std::cerr << LogApplicationName() << ": " << report << " First lost line: " << text << std::endl;
        if (listener) {
            listener(report);
        }
    } catch (...) {
        // Nothing is left to report with.
    }
}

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
    TLogger* logger = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
        globalLogger = std::make_unique<TLogger>(std::move(clock));
        logger = globalLogger.get();
    }
    {
        TLogFailures& failures = Failures();
        std::lock_guard<std::mutex> guard(failures.Mutex);
        failures.Count = 0;
        failures.Text.clear();
        failures.Reported = false;
    }
    Log(logger, std::string("VORN Program version: ") + KavendaProgramVersion);
    Log(logger, "OS Version: " + GetOSVersionString());
    Log(logger, "OS Version (reg): " + GetRegistryOSVersion());
}

void FinalizeLogger() {
    std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
    globalLogger.reset();
}

void Log(const TLogSender& sender, const std::string& text) noexcept {
    std::string reason;
    try {
        std::lock_guard<std::recursive_mutex> guard(LogCriticalSection());
        if (globalLogger) {
            globalLogger->Log(sender, text);
        }
        return;
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
        reason = "unknown error";
    }
    RecordLostLine(reason, text);
}

void LogNoThrow(const TLogSender& sender, const std::string& text) noexcept {
    Log(sender, text);
}

int LostLogLineCount() {
    TLogFailures& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.Mutex);
    return failures.Count;
}

std::string LogFailureText() {
    TLogFailures& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.Mutex);
    return failures.Text;
}

void SetLogFailureListener(TLogFailureListener listener) {
    TLogFailures& failures = Failures();
    std::string pending;
    {
        std::lock_guard<std::mutex> guard(failures.Mutex);
        failures.Listener = listener;
        if (listener && failures.Count > 0 && !failures.Reported) {
            failures.Reported = true;
            pending = failures.Text;
        }
    }
    if (!pending.empty()) {
        listener(pending);
    }
}
