// The image-processing queue: captured pictures are edited and saved on worker threads, a bounded number
// at a time, and a timer on the GUI thread starts the waiting commands and reaps the finished ones; a new
// or finished command also asks for a tick at once.
#pragma once

#include "core/object.h"
#include "core/records.h"
#include "imaging/image_program.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class TImageOperations;
class TPixelBuffers;
class TUIEventManager;

// The three settings, from the UI model ("ImageProcessorThreadPriority", "ImageProcessorThreadMaxCount",
// "ImageProcessorCommandsMaxCount").
struct TImageProcessorSettings {
    std::int32_t ThreadPriority = 2; // 0 default, 1 lower, 2 normal, 3 higher
    std::int32_t ThreadMaxCount = 3;
    std::int32_t CommandsMaxCount = 10;
};

// A picture's bytes with its description.
struct TPictureData {
    TBytes Stream;
    TPictureInfo Info;
};

// One queued piece of work. Run (the worker thread's body) records the outcome; the GUI thread reads it
// once State is done.
class TBaseImageProcessorCommand : public TObject {
public:
    static constexpr std::int32_t StateWaiting = 0;
    static constexpr std::int32_t StateRunning = 1;
    static constexpr std::int32_t StateDone = 2;

    TBaseImageProcessorCommand() = default;
    ~TBaseImageProcessorCommand() override = default;

    virtual std::int32_t GetCommandType() const = 0;

    // Runs Execute: Result 0 and Message "OK", or Result -1 with the failure kept as ExceptionObject (a
    // TIntendedImageProcessorThreadException for a foreseen failure, else a TImageProcessorThreadException,
    // both with the failure's text). State ends as done.
    void Run() noexcept;

    std::atomic<std::int32_t> State{StateWaiting};
    std::int32_t Result = 0;
    std::string Message;
    std::exception_ptr ExceptionObject;

protected:
    virtual void Execute() = 0;
};

// Applies the editing program to a captured picture, saves it under its series name and renames the
// background-removal work folder to the saved picture's ".mask" folder.
class TMakeImageProgramCommandsCommand : public TBaseImageProcessorCommand {
public:
    static constexpr std::int32_t CommandType = 1;

    // Copies the picture and, when it has bytes, the mask shot. Program is the snapshot of the editing
    // program taken now (TakeImageProgram).
    TMakeImageProgramCommandsCommand(TObject* camera, TImageOperations* imageOperations,
                                     TImageProgram program, const TPictureData& picture,
                                     const TPictureData* mask, IPleaseWaitForm* pleaseWaitForm,
                                     const TImageProgramCommandAdditionalInfo& additionalInfo);

    std::int32_t GetCommandType() const override { return CommandType; }

    TObject* Camera;                   // not owned
    TImageOperations* ImageOperations; // not owned
    TImageProgram Program;
    TBytes PictureStream;
    TPictureInfo PictureInfo;
    std::optional<TBytes> MaskStream;
    TPictureInfo MaskInfo;
    TImageProgramCommandAdditionalInfo AdditionalInfo;
    IPleaseWaitForm* PleaseWaitForm; // not owned; none from the capture callers
    std::string SavedFileName;       // the stored picture, once saved

protected:
    // When the replay fails, the unedited picture is saved instead and the failure is raised after it.
    void Execute() override;

private:
    void RenameGatheredFolder() const;
};

class TImageProcessor : public TObject {
public:
    using TErrorEvent = std::function<void(TImageProcessor& sender, const std::exception_ptr& error)>;

    static constexpr int TimerInterval = 500;    // ms
    static constexpr int QueueWaitLimit = 60000; // ms
    static constexpr std::size_t WorkerStackSize = 100 * 1024 * 1024;

    // Events go to Events, or to the camera manager's event manager when it is null.
    explicit TImageProcessor(const TImageProcessorSettings& settings, TUIEventManager* events = nullptr);
    // Waits for the running commands, then frees the queue.
    ~TImageProcessor() override;
    TImageProcessor(const TImageProcessor&) = delete;
    TImageProcessor& operator=(const TImageProcessor&) = delete;

    void SetSettings(const TImageProcessorSettings& settings);

    // Appends the command (owned from now on). While the queue holds CommandsMaxCount commands it waits,
    // letting the GUI process its events so the timer keeps reaping; after 60 s it raises
    // TImageProcessorException "Too many image processing commands in the queue." and drops the command.
    void AddImageCommand(std::unique_ptr<TBaseImageProcessorCommand> command);
    std::size_t GetQueueCount() const { return commands_.size(); }

    // The timer's handler (GUI thread): reaps the done commands (a finished event for each success,
    // OnError for each failure) and starts waiting commands while fewer than ThreadMaxCount run. Tests
    // call it to tick.
    void OnTimer();
    // Removes the waiting commands of the class (every class when empty); with SeriesOnly only image-program
    // commands of a series (and commands of other types).
    void RemoveCommandsFromQueue(const std::string& className, bool seriesOnly);

    TErrorEvent OnError;
    std::int32_t RunningCount = 0;

    // Seams of the wait in AddImageCommand: one wait step (sleep 100 ms and process the GUI's events) and
    // the millisecond clock.
    std::function<void()> WaitStep;
    std::function<std::uint64_t()> TickCount;

private:
    struct TEntry {
        std::unique_ptr<TBaseImageProcessorCommand> Command;
        pthread_t Thread{};
        bool Started = false;
        // The picture storage of the worker that runs the command, handed on from the last one.
        std::unique_ptr<TPixelBuffers> Buffers;
    };

    // Runs OnTimer soon on the GUI thread: a new command starts and a finished one is reaped at once
    // instead of at the next timer tick. Safe from any thread; calls in between are merged.
    void ScheduleTick();
    // A worker's last call: wakes a waiting AddImageCommand and asks for a tick.
    void OnWorkerFinished();
    bool StartThread(TEntry& entry);
    // Waits for the entry's thread and keeps its picture storage for the next command.
    void Join(TEntry& entry);
    void PostFinished(const TBaseImageProcessorCommand& command);

    TImageProcessorSettings settings_;
    TUIEventManager* events_;
    std::vector<TEntry> commands_;
    // Storage of finished workers while more commands wait; let go when the queue is empty.
    std::vector<std::unique_ptr<TPixelBuffers>> spareBuffers_;
    std::unique_ptr<QTimer> timer_;
    bool inTimer_ = false;
    std::atomic<bool> tickScheduled_{false};
    std::mutex finishedLock_;
    std::condition_variable finishedSignal_;
    std::uint64_t finishedCount_ = 0;
    std::uint64_t finishedSeen_ = 0; // by the last wait step
};
