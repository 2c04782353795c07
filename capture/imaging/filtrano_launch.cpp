#include "imaging/filtrano_launch.h"

#include "core/app_config.h"
#include "core/app_paths.h"
#include "core/application_exception.h"
#include "core/child_process.h"
#include "core/common_exceptions.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/tool_run.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <system_error>

namespace {

constexpr const char* HostName = "Filtrano";
constexpr const char* HostVariables[] = {"GRAPHICS_PATH", "CLIPORA_MODULE_PATH", "PLUGINS_PATH",
                                         "TRANSLATION_PATH"};

std::unique_ptr<TFiltranoHostLauncher> launcher;

// Tags the log lines of a watch.
class TFiltranoHostWatch : public TObject {};

bool IsHostVariable(const std::string& entry) {
    for (const char* name : HostVariables) {
        const std::string prefix = std::string(name) + "=";
        if (entry.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// The environment as the log shows it: the host's own entries in full, the inherited ones by name only,
// since their values may hold secrets and the log travels in log archives.
std::vector<std::string> LoggedEnvironment(const std::vector<std::string>& environment) {
    std::vector<std::string> logged;
    logged.reserve(environment.size());
    for (const std::string& entry : environment) {
        logged.push_back(IsHostVariable(entry) ? entry : entry.substr(0, entry.find('=')));
    }
    return logged;
}

void ReloadFiltranoSettings() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        if (TFiltranoConfig* config = FiltranoConfig()) {
            config->Reload();
        }
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [] {
            try {
                if (TFiltranoConfig* config = FiltranoConfig()) {
                    config->Reload();
                }
            } catch (...) {
                RouteApplicationException(std::current_exception());
            }
        },
        Qt::QueuedConnection);
}

} // namespace

std::vector<std::string> FiltranoArguments(const TFiltranoParams& params) {
    std::vector<std::string> arguments = {ToolReservedArgument, params.LanguageSuffix, params.SettingsFile,
                                          params.ImagePath};
    if (!params.PluginId.empty()) {
        arguments.push_back(params.PluginId);
    }
    return arguments;
}

std::vector<std::string> FiltranoEnvironment() {
    std::vector<std::string> environment;
    for (std::string& entry : ProcessEnvironment()) {
        if (!IsHostVariable(entry)) {
            environment.push_back(std::move(entry));
        }
    }
    environment.push_back(FORMAT("%s=%s", "GRAPHICS_PATH", ""));
    environment.push_back(FORMAT("%s=%s", "CLIPORA_MODULE_PATH", ""));
    environment.push_back(FORMAT("%s=%s", "PLUGINS_PATH", "Plugins"));
    environment.push_back(FORMAT("%s=%s", "TRANSLATION_PATH", GetAppLanguagesDir()));
    return environment;
}

void RunFiltranoHost(const TFiltranoParams& params, int pollIntervalMs, const std::atomic<bool>& stop,
                     std::condition_variable* wake, std::mutex* wakeLock) {
    const TFiltranoHostWatch tag;
    Log(&tag, FORMAT("Openning Filtrano Host: %s, %s", params.SettingsFile, params.ImagePath));
    TChildProcess process;
    process.Executable = GetAppDir() + HostName;
    process.Parameters = FiltranoArguments(params);
    process.Environment = FiltranoEnvironment();
    Log(&tag, FORMAT("Executing %s with params: %s (env: %s)", process.Executable,
                     CommaText(process.Parameters), CommaText(LoggedEnvironment(process.Environment))));
    try {
        process.Start();
    } catch (const std::system_error& error) {
        throw TIntendedException(FORMAT("Cannot start %s: %s", process.Executable, error.code().message()));
    }
    const std::string handle = FORMAT("%.16x", static_cast<std::int64_t>(process.Pid()));
    Log(&tag, FORMAT("Executed %s with handle: %s", HostName, handle));

    const auto pause = [&] {
        if (wake && wakeLock) {
            std::unique_lock<std::mutex> guard(*wakeLock);
            wake->wait_for(guard, std::chrono::milliseconds(pollIntervalMs), [&] { return stop.load(); });
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(pollIntervalMs));
        }
    };
    char piece[2048];
    for (;;) {
        pause();
        long count = -1;
        while (count < 0 && !stop) {
            count = process.Read(piece, sizeof piece, 200);
        }
        if (stop) {
            Log(&tag, FORMAT("[%s:%s]: no longer watched", HostName, handle));
            process.Release();
            return;
        }
        if (count == 0) {
            break;
        }
        TToolOutputLines lines;
        lines.Append(piece, static_cast<std::size_t>(count));
        if (const std::string token = lines.TaggedValue(); !token.empty()) {
            Log(&tag, FORMAT("[%s:%s]: Found output token: %s", HostName, handle, token));
        }
        if (const std::string message = GetToolErrorMessage(TrimRight(lines.LastLine())); !message.empty()) {
            process.Kill();
            Log(&tag, FORMAT("[%s:%s]:", HostName, handle) + "\r\n" + lines.Text());
            throw std::runtime_error(message);
        }
        Log(&tag, FORMAT("[%s:%s]:", HostName, handle) + "\r\n" + lines.Text());
    }
    Log(&tag, FORMAT("[%s:%s]: done reading output, waiting till process finishes...", HostName, handle));
    process.WaitForExit(-1);
    Log(&tag, FORMAT("Process [%s:%s] exit code %d", HostName, handle, process.ExitCode()));
    if (process.ExitCode() != 0) {
        throw TIntendedException(FORMAT(ToolExitCodeErrorText, "\r\n\r\n"));
    }
    ReloadFiltranoSettings();
}

TFiltranoHostLauncher::TFiltranoHostLauncher(int pollIntervalMs) : pollIntervalMs_(pollIntervalMs) {}

TFiltranoHostLauncher::~TFiltranoHostLauncher() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    for (TWatch& watch : watches_) {
        if (watch.thread.joinable()) {
            watch.thread.join();
        }
    }
}

void TFiltranoHostLauncher::Start(std::unique_ptr<TFiltranoParams> params) {
    std::lock_guard<std::mutex> guard(lock_);
    JoinEnded();
    TWatch& watch = watches_.emplace_back();
    watch.thread = std::thread([this, &watch, own = std::shared_ptr<TFiltranoParams>(std::move(params))]() {
        const TFiltranoParams copy = *own;
        try {
            RunFiltranoHost(copy, pollIntervalMs_, stop_, &wake_, &lock_);
        } catch (...) {
            RouteApplicationException(std::current_exception());
        }
        watch.done = true;
    });
}

std::size_t TFiltranoHostLauncher::RunningCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::size_t count = 0;
    for (const TWatch& watch : watches_) {
        count += watch.done ? 0 : 1;
    }
    return count;
}

void TFiltranoHostLauncher::JoinEnded() {
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (it->done) {
            it->thread.join();
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
}

TFiltranoHostLauncher* FiltranoHostLauncher() {
    return launcher.get();
}

void InitFiltranoHostLauncher() {
    launcher = std::make_unique<TFiltranoHostLauncher>();
}

void FinalizeFiltranoHostLauncher() {
    launcher.reset();
}

void OpenFiltranoHost(std::unique_ptr<TFiltranoParams> params) {
    if (TFiltranoHostLauncher* current = FiltranoHostLauncher()) {
        current->Start(std::move(params));
    }
}
