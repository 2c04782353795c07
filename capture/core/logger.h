// The program-wide log: one file a run in the configuration folder's "log" folder, one line a call.
#pragma once

#include "core/clock.h"
#include "core/object.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

// The object on whose behalf a line is written; only its class name is kept. Any object pointer
// converts to it; nullptr gives a line without sender part.
class TLogSender {
public:
    TLogSender(std::nullptr_t) {}
    template <class T>
    TLogSender(const T* sender) : Name(sender ? ClassNameOf(typeid(*sender)) : std::string()) {}

    std::string Name;
};

// Receives the lines of target 0 (a memo control, set by a form).
using TLogMemo = std::function<void(const std::string& line)>;

class TLogger {
public:
    static constexpr int TargetMemo = 0;
    static constexpr int TargetStrings = 1;
    static constexpr int TargetFile = 2;

    explicit TLogger(TClock clock = SystemClock());

    void SetLogTarget(int value);
    void SetLogMemo(TLogMemo memo);
    void SetLogStrings(std::vector<std::string>* list);

    // Writes one line: "<date> <time>  [<class>]  <text>", or "<date> <time>  <text>" without sender.
    // Throws std::system_error when the log file cannot be created, opened or written.
    void Log(const TLogSender& sender, const std::string& text);

    int Target() const { return target_; }
    // The full path of this run's log file; empty until the first line reached the file.
    std::string FileName() const;

private:
    void WriteToFile(const std::string& line);

    TClock clock_;
    std::string fileName_;
    TLogMemo memo_;
    std::vector<std::string>* strings_ = nullptr;
    int target_ = TargetFile;
};

// The one lock that serialises every TLogger::Log call of the process; re-entrant for its holder.
std::recursive_mutex& LogCriticalSection();

// The time text of a log line: the locale's short date and time form.
std::string FormatLogTime(std::chrono::system_clock::time_point time);
// The stamp that names a log file: "YYYYMMDD-HHMMSS" in local time.
std::string FormatLogStamp(std::chrono::system_clock::time_point time);
// The name that follows the stamp: the application's name, or the program file's name.
std::string LogApplicationName();

// The global logger: null before InitLogger and after FinalizeLogger.
TLogger* Logger();
// Creates the global logger and writes the version lines; a log that cannot be written is reported
// on standard error and does not stop the start.
void InitLogger(TClock clock = SystemClock());
void FinalizeLogger();

// Logs through the global logger; does nothing when there is none. Logging never stops the work it
// describes: a line that cannot be written is counted, and the first such failure of the run is reported
// once, on standard error and to the failure listener.
void Log(const TLogSender& sender, const std::string& text) noexcept;
// The same; kept for callers in destructors and thread bodies.
void LogNoThrow(const TLogSender& sender, const std::string& text) noexcept;

// How many lines of this run could not be written.
int LostLogLineCount();
// The user's text of the first lost line's failure; empty while none was lost.
std::string LogFailureText();
// Receives the failure text once, from the thread whose line was lost; a failure that happened before
// the listener was set is handed over at once. Null detaches.
using TLogFailureListener = std::function<void(const std::string& text)>;
void SetLogFailureListener(TLogFailureListener listener);
