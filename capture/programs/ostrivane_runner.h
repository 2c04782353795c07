// TOstrivane: one run of the focus-stacking tool on a worker thread: the command line built from a
// TOstrivaneProperties record, the tool's progress lines and error lines, and its start, progress, error
// and end reported on the GUI thread.
#pragma once

#include "core/child_process.h"
#include "core/object.h"
#include "core/records.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TOstrivane : public TObject, public std::enable_shared_from_this<TOstrivane> {
public:
    using TNotify = std::function<void(TOstrivane& sender)>;
    using TErrorEvent = std::function<void(TOstrivane& sender, const std::string& text)>;
    // Runs a handler on the GUI thread: Synchronize waits until it has run, Queue does not.
    using TGuiCall = std::function<void(std::function<void()> call)>;
    static constexpr std::size_t StackSize = 4 * 1024 * 1024;
    static constexpr std::size_t ChunkSize = 1024;

    // The thread does not run until Start. It keeps itself alive while it runs and lets go once its end
    // handler has run.
    static std::shared_ptr<TOstrivane> Create(const TOstrivaneProperties& properties);
    ~TOstrivane() override;
    TOstrivane(const TOstrivane&) = delete;
    TOstrivane& operator=(const TOstrivane&) = delete;

    // The tool's arguments (without the program).
    static std::vector<std::string> BuildArguments(const TOstrivaneProperties& properties);
    // The tool below the program folder.
    static std::string ExecutablePath();
    // The progress a tool line reports: the line read as a decimal integer, else Previous.
    static int ProgressOfLine(const std::string& line, int previous);

    void Start();
    // Asks the run to stop: the tool is killed and the run ends without an error.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Set once the end handler has been called.
    bool Finished() const { return finished_; }

    TNotify OnStart;
    TNotify OnProgress;
    TErrorEvent OnError;
    TNotify OnTerminate; // the end, queued to the GUI thread after the run

    // Defaults: a blocking and a queued call on the application object's thread.
    TGuiCall Synchronize;
    TGuiCall Queue;

    // Read by the handlers on the GUI thread.
    std::atomic<int> Progress{0};
    int ErrorState = 0; // -1 once an error line of the tool was read
    std::string ErrorText;
    std::string Executable;
    std::vector<std::string> Arguments;
    std::vector<std::string> Environment;
    const TOstrivaneProperties& Properties() const { return properties_; }

private:
    explicit TOstrivane(const TOstrivaneProperties& properties);
    static void* Entry(void* self);
    void Execute();
    void Call(const TNotify& handler);

    TOstrivaneProperties properties_;
    TChildProcess process_;
    std::shared_ptr<TOstrivane> self_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    bool started_ = false;
};
