// The super-focus toolbar's logic: the focus buttons that count the distance from the near point A, the
// points A and B, the number of shots, and the start and stop of the series with its stacking step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TBackgroundRemovalRunner;
class TSuperFocusProgramRunner;
class TSuperFocusStacking;
class TUIModel;

// What the start-of-series dialog is asked and answers.
struct TSuperFocusStartRequest {
    std::string PictureFolder;
    std::string FolderPrefix;
    std::string PicturePrefix;
    std::int32_t Rows = 0;
    std::int32_t Steps = 0;
    // The answer.
    std::string DestinationFolder;
    std::string PictureNamePattern;
};

class TSuperFocusToolbar {
public:
    // Button looks: normal, inactive (disabled), point set (static, green).
    enum TLook { lkNormal = 0, lkInactive = 1, lkPointSet = 2 };
    static constexpr std::int32_t ShotsMinimum = 2;
    static constexpr std::int32_t ShotsMaximum = 12;

    // Creates the series runner and registers it with the camera manager's UI events while it lives.
    TSuperFocusToolbar(TUIModel& model, std::shared_ptr<TBackgroundRemovalRunner> backgroundRemoval);
    ~TSuperFocusToolbar();
    TSuperFocusToolbar(const TSuperFocusToolbar&) = delete;
    TSuperFocusToolbar& operator=(const TSuperFocusToolbar&) = delete;

    TSuperFocusProgramRunner& Runner() { return *runner_; }
    TSuperFocusStacking& Stacking() { return *stacking_; }

    // ---- what the widgets show ----
    std::int32_t FocusDistance() const { return focusDistance_; }
    std::string DistanceText() const; // "???" for 0
    TLook AutoFocusLook = lkNormal;
    TLook FocusButtonsLook = lkNormal; // the six near and far buttons
    TLook ALook = lkNormal;
    TLook BLook = lkInactive;
    bool StartEnabled = false;
    bool StopEnabled = false;
    std::int32_t ShotsMax = ShotsMaximum;
    std::int32_t ShotsPosition = 5;
    std::function<void()> OnChanged;
    // The start-of-series dialog: true after OK, with the answer filled in.
    std::function<bool(TSuperFocusStartRequest& request)> StartDialog;

    // ---- the controls' handlers ----
    void MoveFocus(std::int32_t steps);
    void AutoFocusDown();
    void AutoFocusUp();
    void SetPointA();
    void SetPointB();
    void ResetToolbar();
    void SetShots(std::int32_t position);
    void StartClick();
    void StopClick();
    // The start dialog's folder suggestion: the picture folder without its row folders.
    static std::string SuggestedSeriesFolder(const std::string& pictureFolder);

private:
    void Changed();
    void SetShotsMax(std::int32_t maximum);

    TUIModel& model_;
    std::shared_ptr<TSuperFocusProgramRunner> runner_;
    std::unique_ptr<TSuperFocusStacking> stacking_;
    std::int32_t focusDistance_ = 0;
};
