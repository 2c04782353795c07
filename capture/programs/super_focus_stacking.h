// The super-focus stacking step: a finished or running focus series merged by the focus-stacking tool into
// one picture "OstrivaneOut" in the series folder, or, with background removal, every kind of set picture
// stacked with the same alignment and handed to the image processor as one background-removal job.
#pragma once

#include "core/records.h"
#include "imaging/image_program.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TImageOperations;
class TImageProcessor;
class TMakeImageProgramCommandsCommand;
class TOstrivane;
class TSuperFocusProgramRunner;
class TUIModel;

// The progress window of the step.
class IPleaseWaitWindow {
public:
    virtual ~IPleaseWaitWindow() = default;
    virtual void ShowMessage(const std::string& text, int line) = 0;
    // Shows the progress bar with that maximum at position 0.
    virtual void ShowProgress(int maximum) = 0;
    virtual void SetProgress(int position) = 0;
};

class TSuperFocusStacking {
public:
    static constexpr const char* OutputName = "OstrivaneOut";
    static constexpr const char* SetOutputName = "CliporaOstrivaneOut";
    static constexpr int JobWait = 3000; // ms after the job is queued

    TSuperFocusStacking(TUIModel& model, TSuperFocusProgramRunner& runner);
    ~TSuperFocusStacking();
    TSuperFocusStacking(const TSuperFocusStacking&) = delete;
    TSuperFocusStacking& operator=(const TSuperFocusStacking&) = delete;

    // ---- what the toolbar supplies ----
    TImageProcessor* ImageProcessor = nullptr;     // the background-removal job goes there
    TImageOperations* ImageOperations = nullptr;   // decides JPEG or PNG output; the job's editing program
    std::function<TImageProgram()> TakeProgram;    // the editing program at the time of the job
    std::function<std::unique_ptr<IPleaseWaitWindow>()> CreateWaitWindow;
    std::function<void()> ResetToolbar;            // after a tool error
    std::function<std::int32_t()> ShotCount;       // the toolbar's number of shots
    // Hands the background-removal job on; by default to ImageProcessor.
    std::function<void(std::unique_ptr<TMakeImageProgramCommandsCommand>)> QueueJob;
    // Called with each tool thread before it starts (tests set its GUI calls).
    std::function<void(TOstrivane&)> PrepareThread;

    // ---- the step ----
    void ApplySuperFocus(const std::string& folder);
    void StackWithoutBackgroundRemoval(const std::string& folder);
    void StackWithBackgroundRemoval(const std::string& folder);
    void RunStackingTool(const TOstrivaneProperties& properties);
    void CleanUpSetPictures(bool deleteShots);
    // The tool thread while it runs; none before, and after its end handler.
    std::shared_ptr<TOstrivane> StackingThread() const { return thread_.lock(); }
    // Asks a running tool thread to stop: what it leaves is removed, and no box follows.
    void StopStacking();
    // A series stopped before its stacking: its set pictures go (or stay, as the user keeps temporary
    // pictures) and the wait window closes.
    void AbandonSeries();

    std::atomic<int> StackingProgress{0};
    int StackingErrorState = 0;
    int StackingPass = 0;
    IPleaseWaitWindow* WaitWindow() const { return waitWindow_.get(); }
    // The wait window, made on first use; null without a factory.
    IPleaseWaitWindow* EnsureWaitWindow();
    // The output names of the last stacking with background removal.
    const std::vector<std::string>& OutputNames() const { return outputs_; }

    // ---- the tool thread's handlers (GUI thread) ----
    void ToolStarted(TOstrivane& thread);
    void ToolProgress(TOstrivane& thread);
    void ToolError(TOstrivane& thread, const std::string& text);
    void StackingFinished(TOstrivane& thread);

private:
    void ShowWaitWindow();
    std::string SetPicturePath(const TBackgroundRemovalInfo& info, int kind, int kinds, bool shadow) const;
    void SetSetPicturePath(TBackgroundRemovalInfo& info, int kind, int kinds, bool shadow,
                           const std::string& path) const;

    TUIModel& model_;
    TSuperFocusProgramRunner& runner_;
    std::weak_ptr<TOstrivane> thread_;
    std::unique_ptr<IPleaseWaitWindow> waitWindow_;
    std::vector<std::string> outputs_;
    std::string outBase_;
    bool stopRequested_ = false;
};
