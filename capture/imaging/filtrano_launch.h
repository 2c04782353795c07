// Starting the image-tools host on a picture, on a thread of its own that watches its output until it ends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TFiltranoParams {
    std::string SettingsFile;   // the configuration folder's "Filtrano.json"
    std::string ImagePath;      // the picture to open
    std::string LanguageSuffix; // the user interface's language
    std::string PluginId;       // the plug-in to open first; empty: the host chooses
};

// The host's arguments: a placeholder the host counts but ignores, the language, the settings file, the
// picture and, when given, the plug-in.
std::vector<std::string> FiltranoArguments(const TFiltranoParams& params);
// This process's environment (without the four names below), then "GRAPHICS_PATH=",
// "CLIPORA_MODULE_PATH=", "PLUGINS_PATH=Plugins" and "TRANSLATION_PATH=<languages folder>".
std::vector<std::string> FiltranoEnvironment();

// Runs the host "<program folder>Filtrano" on the calling thread until it ends: its output is read every
// PollIntervalMs in pieces of up to 2048 bytes and logged, result tokens are logged and an error line ends
// the run (the host is killed and reaped). Then, after a zero exit code, the Filtrano settings are read
// again (on the GUI thread). Throws the tool run's errors (core/tool_run.h). When Stop becomes set, it
// stops watching and returns, leaving the host running.
void RunFiltranoHost(const TFiltranoParams& params, int pollIntervalMs, const std::atomic<bool>& stop,
                     std::condition_variable* wake = nullptr, std::mutex* wakeLock = nullptr);

// The hosts started by the program, each watched by its own thread. A failure of a watch reaches the
// application's exception handler; it never ends the program.
class TFiltranoHostLauncher {
public:
    explicit TFiltranoHostLauncher(int pollIntervalMs = 1000);
    // Stops watching (the hosts keep running) and waits for the watch threads.
    ~TFiltranoHostLauncher();
    TFiltranoHostLauncher(const TFiltranoHostLauncher&) = delete;
    TFiltranoHostLauncher& operator=(const TFiltranoHostLauncher&) = delete;

    // Starts a watch thread for the host and returns at once.
    void Start(std::unique_ptr<TFiltranoParams> params);
    // Watches that have not ended yet.
    std::size_t RunningCount() const;

private:
    struct TWatch {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void JoinEnded();

    int pollIntervalMs_;
    std::atomic<bool> stop_{false};
    std::condition_variable wake_;
    mutable std::mutex lock_;
    std::list<TWatch> watches_;
};

// The program's launcher: null before InitFiltranoHostLauncher and after FinalizeFiltranoHostLauncher.
TFiltranoHostLauncher* FiltranoHostLauncher();
void InitFiltranoHostLauncher();
void FinalizeFiltranoHostLauncher();
// Starts the host through the program's launcher; does nothing without one.
void OpenFiltranoHost(std::unique_ptr<TFiltranoParams> params);
