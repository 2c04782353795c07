#include "programs/ostrivane_runner.h"

#include "core/app_paths.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "core/tool_run.h"

#include <pthread.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <charconv>
#include <stdexcept>
#include <system_error>

namespace {

constexpr const char* GroupWords[] = {"-p", "-p1", "-p2", "-p3"};
constexpr const char* OutputWords[] = {"-o", "-o1", "-o2", "-o3"};

void OnGuiThread(std::function<void()> call, Qt::ConnectionType type) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(call), type);
}

} // namespace

std::shared_ptr<TOstrivane> TOstrivane::Create(const TOstrivaneProperties& properties) {
    return std::shared_ptr<TOstrivane>(new TOstrivane(properties));
}

TOstrivane::TOstrivane(const TOstrivaneProperties& properties)
    : Synchronize([](std::function<void()> call) { OnGuiThread(std::move(call), Qt::BlockingQueuedConnection); }),
      Queue([](std::function<void()> call) { OnGuiThread(std::move(call), Qt::QueuedConnection); }),
      properties_(properties) {}

TOstrivane::~TOstrivane() = default; // a tool still running is killed by the process object

std::string TOstrivane::ExecutablePath() {
    return GetAppDir() + "Ostrivane/Ostrivane";
}

std::vector<std::string> TOstrivane::BuildArguments(const TOstrivaneProperties& properties) {
    const std::string base =
        properties.InputFolder.empty() ? std::string() : IncludeTrailingPathDelimiter(properties.InputFolder);
    // The tool knows four groups; further groups and outputs have no place on its command line.
    const std::size_t groups = std::min<std::size_t>(properties.Inputs.size(), std::size(GroupWords));
    if (properties.Inputs.size() > groups || properties.Outputs.size() > std::size(OutputWords)) {
        LogNoThrow(nullptr, FORMAT("Ostrivane takes %d input groups; %d groups and %d outputs given",
                                   static_cast<int>(std::size(GroupWords)),
                                   static_cast<int>(properties.Inputs.size()),
                                   static_cast<int>(properties.Outputs.size())));
    }
    std::vector<std::string> arguments;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::vector<std::string>& group = properties.Inputs[g];
        if (group.empty()) {
            continue;
        }
        arguments.emplace_back(GroupWords[g]);
        for (const std::string& name : group) {
            if (!name.empty()) {
                arguments.push_back(base + name);
            }
        }
    }
    if (properties.Inputs.size() > 1) {
        const auto count = static_cast<double>(properties.Inputs[0].size());
        arguments.emplace_back("-n");
        arguments.push_back(std::to_string(RoundUp(count * (1.0 / 3.0))));
        arguments.push_back(std::to_string(RoundUp(count * (2.0 / 3.0))));
    }
    for (std::size_t o = 0; o < groups && o < properties.Outputs.size(); ++o) {
        arguments.emplace_back(OutputWords[o]);
        arguments.push_back(base + properties.Outputs[o]);
    }
    return arguments;
}

int TOstrivane::ProgressOfLine(const std::string& line, int previous) {
    int value = 0;
    const auto result = std::from_chars(line.data(), line.data() + line.size(), value);
    return !line.empty() && result.ec == std::errc() && result.ptr == line.data() + line.size() ? value : previous;
}

void TOstrivane::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    self_ = shared_from_this();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, StackSize);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, &TOstrivane::Entry, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        self_.reset();
        throw std::system_error(error, std::generic_category(), "Cannot start the focus-stacking thread");
    }
}

void* TOstrivane::Entry(void* self) {
    auto* run = static_cast<TOstrivane*>(self);
    run->Execute();
    // The end on the GUI thread; the thread's hold on itself goes with it.
    run->Queue([run] {
        std::shared_ptr<TOstrivane> keep = std::move(run->self_);
        run->finished_ = true;
        if (run->OnTerminate) {
            try {
                run->OnTerminate(*run);
            } catch (const std::exception& e) {
                LogNoThrow(run, std::string("Ostrivane end handler: ") + e.what());
            }
        }
    });
    return nullptr;
}

void TOstrivane::Call(const TNotify& handler) {
    // Handlers are looked at on the GUI thread only: their owner clears them there while the run goes on.
    Synchronize([this, &handler] {
        if (!handler) {
            return;
        }
        try {
            handler(*this);
        } catch (const std::exception& e) {
            LogNoThrow(this, std::string("Ostrivane handler: ") + e.what());
        }
    });
}

void TOstrivane::Execute() {
    TToolOutputLines output("");
    try {
        Executable = ExecutablePath();
        Environment = ToolEnvironment();
        Arguments = BuildArguments(properties_);
        process_.Executable = Executable;
        process_.Parameters = Arguments;
        process_.Environment = Environment;
        Progress = 0;
        Call(OnStart);
        process_.Start();
        char buffer[ChunkSize];
        while (!terminated_) {
            const long read = process_.Read(buffer, sizeof buffer, 100);
            if (read < 0) {
                continue; // no output yet: look at the stop request again
            }
            if (read == 0) {
                break;
            }
            output.Append(buffer, static_cast<std::size_t>(read));
            const std::string line = TrimText(output.LastLine());
            Progress = ProgressOfLine(line, Progress);
            ErrorText = GetToolErrorMessage(line);
            if (!ErrorText.empty()) {
                ErrorState = -1;
                break;
            }
            Call(OnProgress);
        }
        const bool stopped = terminated_.load();
        if (stopped) {
            process_.Kill();
        }
        process_.WaitForExit(-1);
        const int exitCode = stopped ? 128 : process_.ExitCode();
        LogNoThrow(this, FORMAT("Process exit code %d, output:", exitCode) + "\r\n" + output.Text());
        if (exitCode != 0 && exitCode != 128) {
            const std::string detail = ErrorText.empty() ? TrimText(output.LastLine()) : ErrorText;
            throw std::runtime_error(FORMAT(ToolExitCodeErrorText, "\r\n\r\n" + detail));
        }
    } catch (const std::exception& e) {
        ErrorText = e.what();
        Synchronize([this] {
            if (!OnError) {
                return;
            }
            try {
                OnError(*this, ErrorText);
            } catch (const std::exception& failure) {
                LogNoThrow(this, std::string("Ostrivane error handler: ") + failure.what());
            }
        });
    }
    Progress = 100;
    Call(OnProgress);
    properties_.Inputs.clear();
}
