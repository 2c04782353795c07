// The turntable program panel: steps, work angle and series of a photo program with its selected step angles
// and spherical rows, its start through the start-of-series dialog, pause, continue and stop, the video
// program's angle and buttons, and the control states that follow the program's progress.
#pragma once

#include "mainwindow/main_form.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QTableWidget;
class QTimer;
class QWidget;
class TArrowEdit;
class TBCButton;
class TPanel;
class TPlatformSettings;
class TToolImage;

// What the start-of-series dialog is given and answers.
struct TStartSeriesRequest {
    std::string PicturesFolder;
    std::string FolderPrefix;
    std::string PicturePrefix;
    int Rows = 0;
    int Steps = 0;
    // The answer.
    std::string SeriesFolder;
    std::string DialogFolderPrefix;
    std::string DialogPicturePattern;
};

// The look's start-of-series dialog, modal; false when cancelled.
bool ShowStartProgramDialog(QWidget* owner, TStartSeriesRequest& request);

// Where a running series stands and what it waits for.
struct TSeriesProgress {
    int Serie = 1;
    int Series = 1;
    int Step = 1;
    int Steps = 0;
    bool Turning = false;   // a move sent, its end not reported yet
    bool Paused = false;    // paused, or a pause asked for
    bool Returning = false; // the last position done: back to the start
};
TSeriesProgress SeriesProgressOf(const TPlatformSettings& settings);
// "Step 3 / 8: taking pictures" ("Series 2 / 3, step ..." with more than one series).
std::string SeriesProgressText(const TSeriesProgress& progress);

// Marks a control image active (tag 1, its "Active" picture) and enabled, or inactive and disabled.
void SetImageActive(TToolImage* image, bool active);

class TProgramPanel : public QObject {
public:
    TProgramPanel(QWidget* parent, const TMainWindowDevices& devices);
    ~TProgramPanel() override;

    // The start-of-series dialog; the program's shows the look's dialog, tests answer for it.
    std::function<bool(QWidget* owner, TStartSeriesRequest& request)> StartDialog;
    // The base picture folder (ResolveBasePictureFolder of the pictures path).
    std::function<std::string()> BasePictureFolder;
    // The camera arm: its angle edit and the move that starts the program when the arm reports its angle.
    std::function<int()> ArmAngle;
    std::function<void(int angle)> SetArmAngle;
    std::function<void()> MoveArm;
    // Before a new program: the background-removal sets start again.
    std::function<void()> OnResetBackgroundRemoval;
    // The stop image runs the stop action (free rotation and programs).
    std::function<void()> OnStop;
    std::function<void()> OnVideoStart;
    std::function<void()> OnVideoStop;
    // The lights panel follows the series (disabled while a series ends).
    std::function<void(bool enabled)> OnLightsPanelEnabled;
    // The free-rotation images follow the program.
    std::function<void(bool enabled)> OnFreeRotationEnabled;

    TPanel* PlatformProgramControlPanel = nullptr;
    TPanel* VideoProgramControlPanel = nullptr;
    TBCButton* btnPlatformProgramControl = nullptr;
    TBCButton* btnVideoProgramControl = nullptr;
    QLabel* lblPlatformProgramSteps = nullptr;
    TArrowEdit* _edtPlatformProgramSteps = nullptr;
    TBCButton* _bcbSelectStepAngles = nullptr;
    QLabel* lblPlatformWorkAngle = nullptr;
    TArrowEdit* _edtPlatformWorkAngle = nullptr;
    QLabel* lblPlatformSphericalSteps = nullptr;
    TArrowEdit* _edtPlatformSphericalSteps = nullptr;
    TBCButton* _bcbSelectSphericalAngles = nullptr;
    QCheckBox* chbPauseAfterEachStep = nullptr;
    TToolImage* imgPlatformProgramStart = nullptr;
    TToolImage* imgPlatformProgramPause = nullptr;
    TToolImage* imgPlatformStop = nullptr;
    // The running series' step and what it waits for; hidden while no series runs.
    QLabel* lblSeriesProgress = nullptr;
    QLabel* lblVideoAngle = nullptr;
    QLabel* lblVideoWorkAngle = nullptr;
    TArrowEdit* _edtPlatformVideoAngle = nullptr;
    TToolImage* imgVideoProgramStart = nullptr;
    TToolImage* imgVideoStop = nullptr;
    QListWidget* _clbSelectedStepAngles = nullptr;
    QTableWidget* sgSelectedSphericalAngles = nullptr;
    QWidget* StepAnglesPopup() const { return stepAnglesPopup_.get(); }
    QWidget* SphericalAnglesPopup() const { return sphericalAnglesPopup_.get(); }
    // The pause image shows "continue" (a paused program).
    bool PauseInContinueState() const { return continueState_; }

    // ---- the UI model's handlers ----
    void UIModelPlatformStepsChange();
    void UIModelPlatformWorkAngleChange();
    void UIModelPlatformProgramSeriesChange();
    void UIModelPlatformProgramSerieEndedChange();
    void UIModelPlatformProgramSerieRunningChange();
    void UIModelPlatformFreeRotationChange();
    // The turntable's settings callback.
    void PlatformSettingsReceived(const TPlatformSettings& settings);

    // ---- the program's moments ----
    void PlatformProgramStarted();
    void PlatformProgramEnded();
    void PlatformPauseOn();
    void PlatformPauseOff();
    void PlatformPaused();
    // A new series started: on the new communication the panel's values go to the turntable.
    void PlatformProgramSerieStarted();
    // Enables the program edits as a group: only while a turntable is connected.
    void EnableProgramEdits(bool enabled);
    // The start and video-start images: only while a turntable and a camera are connected.
    void UpdateStartImages();
    // The panel at a turntable's connect: 4 steps, a full turn, the columns its model offers.
    void PlatformConnected();

    // ---- actions ----
    void actPlatformProgramStartExecute();
    void actPlatformProgramPauseExecute();
    void actPlatformProgramUnPauseExecute();
    void imgPlatformProgramPauseClick();
    void chbPauseAfterEachStepChange();
    void btnPlatformVideoProgramControlClick(TBCButton* sender);
    void RebuildStepAngles();
    void RebuildSphericalAngles();
    void ToggleStepAnglesPopup(const QPoint& at);
    void ToggleSphericalAnglesPopup(const QPoint& at);

private:
    void Build(QWidget* parent);
    bool NewCommunication() const;
    void SendEvent(std::unique_ptr<class TPlatformEvent> event);
    void SetPauseState(bool continueState, bool visible);
    // Shows the work-angle column when the model has extended functions; the series row below it.
    void RevealWorkAngle(bool visible);
    void ShowSeriesProgress();

    TMainWindowDevices devices_;
    std::unique_ptr<QWidget> stepAnglesPopup_;
    std::unique_ptr<QWidget> sphericalAnglesPopup_;
    QCheckBox* checkAll_ = nullptr;
    bool continueState_ = false;
    bool programRunning_ = false;
    std::unique_ptr<QTimer> progressTimer_;
};
