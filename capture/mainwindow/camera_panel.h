// The camera tool panel: the camera's value lists (shutter speed, aperture, ISO speed, image size and
// quality, white-balance program) bound to the UI model and the current preset, the white-balance shift
// picker, the optimal settings and the live-view buttons.
#pragma once

#include "camera/camera_event_type.h"
#include "core/geometry.h"
#include "core/records.h"
#include "mainwindow/main_form.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class TBCButton;
class TCDCheckBox;
class TCurrentPresetRecord;
class TPanel;
class TToolImage;

// The cells of the white-balance picker over a picture of Width x Height.
struct TWhiteBalanceGrid {
    int CellsX = 0;
    int CellsY = 0;
    int CellWidth = 0;
    int CellHeight = 0;
    int OffsetX = 0; // the cell of shift 0
    int OffsetY = 0;
};
// Nothing (all 0) for 0 steps; scales of 0 count as 10000.
TWhiteBalanceGrid WhiteBalanceGrid(const TCameraWhiteBalanceResolution& resolution, int width, int height);
// The shift a click at (X, Y) asks for; an X or Y of 0 counts as 1.
TPoint WhiteBalanceShiftAt(const TCameraWhiteBalanceResolution& resolution, int width, int height, int x, int y);

// The shift picker: the grid with the camera's cell marked.
class TWhiteBalancePicker : public QWidget {
public:
    explicit TWhiteBalancePicker(QWidget* parent);
    TCameraWhiteBalanceResolution Resolution;
    TCameraWhiteBalanceShift Shift;
    std::function<void(int x, int y)> OnLeftClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TCameraPanel : public QObject {
public:
    // The names of the preset fields of the lists.
    static constexpr const char* ShutterSpeedField = "CameraShutterSpeed";
    static constexpr const char* ApertureField = "CameraApertureSize";
    static constexpr const char* ISOSpeedField = "CameraISOSpeed";
    static constexpr const char* ImageSizeField = "CameraImageSize";
    static constexpr const char* ImageQualityField = "CameraImageQuality";
    static constexpr const char* WhiteBalanceProgramField = "CameraWhiteBalanceProgram";
    static constexpr const char* WhiteBalanceField = "CameraWhiteBalance";

    TCameraPanel(QWidget* parent, const TMainWindowDevices& devices, TCurrentPresetRecord* preset);

    // What the optimal settings do to the lights: all off, then the given text; and the colour reset.
    std::function<void()> OnAllLightsOff;
    std::function<void()> OnResetColorAdjustment;

    TPanel* CameraControlPanel = nullptr;
    TPanel* pnlExposureTriangle = nullptr;
    QComboBox* cbShutterSpeed = nullptr;
    QComboBox* cbApertureValue = nullptr;
    QComboBox* cbISOSpeed = nullptr;
    QComboBox* cbImageSize = nullptr;
    QLabel* lblImageQuality = nullptr;
    QComboBox* cbImageQuality = nullptr;
    QComboBox* cbWhiteBalanceProgramList = nullptr;
    QLabel* lblWhiteBalance = nullptr;
    TWhiteBalancePicker* imgWhiteBalancePicker = nullptr;
    QLabel* lblWB_AmberBlueInfo = nullptr;
    QLabel* lblWB_GreenMagentaInfo = nullptr;
    TBCButton* bcbWhiteBalanceReset = nullptr;
    TBCButton* bcbResetToOptimal = nullptr;
    TBCButton* bcbStartStopLiveView = nullptr;
    TBCButton* bcbRotateLiveViewLeft = nullptr;
    TBCButton* bcbRotateLiveViewRight = nullptr;
    TBCButton* bcbDOFPreview = nullptr;
    TCDCheckBox* cbShowHideLVOverlayControls = nullptr;
    TToolImage* imgTakePictureTool = nullptr;
    TToolImage* imgCameraActive = nullptr;

    // ---- the UI model's change handlers ----
    void ListChange(QComboBox* list, const TPropertyList& items);
    // Selects the entry of Value and writes its text into the preset field when it differs.
    void ValueChange(QComboBox* list, std::int64_t value, const char* field);
    void UIModelWhiteBalanceShiftChange(const TCameraWhiteBalanceShift& shift);
    // Empties every list (no camera is connected any more).
    void ClearLists();
    // Shows the shutter, aperture and ISO lists the model holds for that camera, with its values.
    void ShowPortLists(std::int32_t port);

    // ---- the user's choices ----
    void cbShutterSpeedChange();
    void cbApertureValueChange();
    void cbISOSpeedChange();
    void cbImageSizeChange();
    void cbImageQualityChange();
    void cbWhiteBalanceProgramListChange();
    void imgWhiteBalancePickerMouseUp(int x, int y);
    void bcbWhiteBalanceResetClick();

    // A field of the current preset changed: the camera fields select their list entries.
    void CurrentPresetFieldChange(const std::string& fieldName);
    // The camera's optimal aperture, ISO and shutter speed, white balance 0 and the default lights.
    void ApplyOptimalSettings(bool ask);

    // ---- live view buttons ----
    void bcbStartStopLiveViewClick();
    void bcbRotateLiveViewClick(bool left);
    void bcbDOFPreviewMouseDown();
    void bcbDOFPreviewMouseUp();
    // The image size list's hint followed by ": " and the chosen size's text, when one is chosen.
    QString ImageSizeHint() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QWidget* parent);
    // The list's entry value when the user picked one that differs from Current; sends Type then.
    bool SendChoice(QComboBox* list, std::int64_t current, TCameraEventType type, std::int64_t& value);
    int CurrentPort() const;
    void SelectByText(QComboBox* list, const std::string& text, const std::function<void()>& changed);
    void SendWhiteBalanceShift(int ab, int gm);
    void SetPresetField(const char* field, const std::string& text);

    TMainWindowDevices devices_;
    TCurrentPresetRecord* preset_;
};
