// TForm1: the capture program's main window. It builds and wires the objects it owns (the image engine,
// the picture view, the image processor, the panels, the toolbars and the three UI listeners), restores
// its settings, finishes the first-run set-up when shown and closes through the devices' handshake.
// The panels and concerns live in their own classes; the form wires them.
#pragma once

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/start_up_questions.h"
#include "mainwindow/tool_switcher.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IUIEventListener;
class QLabel;
class QMenu;
class QTextBrowser;
class QTimer;
class TBackgroundRemovalRunner;
class TCameraPanel;
class TCameraTabs;
class TCloseHandshake;
class TCurrentPresetRecord;
class TErrorPanel;
class TImage;
class TImageOperations;
class TImageProcessor;
class TImageViewWidget;
class TLiveViewOverlays;
class TMainActions;
class TMaskAndPhotoToolbar;
class TMaskAndPhotoToolbarForm;
class TSuperFocusToolBarForm;
class TCliporaToolbarForm;
class TCliporaNewToolbarForm;
class TMemTable;
class TPanel;
class TPictureBrowserPanel;
class TPresetsPanel;
class TLightsStandby;
class TBaseToolBarForm;
class TRemoveBackgroundToolBarForm;
class TRotateToolBarForm;
class TAdjustColorsToolBarForm;
class TImageResizeToolBarForm;
class TCropToolBarForm;
class TCropToolPanel;
class TTextWatermarkToolPanel;
class TRemoveBackgroundTool;
class TPleaseWaitForm;
class TPicturePreviewForm;
class TPictureTaking;
class TQuillaneCreatorForm;
struct TQuillaneStoredSettings;
class TVideoCreatorForm;
class TSuperFocusToolbar;
class TToolImage;
class TToolSwitcher;
class TTurntablePanel;
class TVyxBGRAImageManipulation;
struct TCameraConnected;

class TForm1 : public QMainWindow, public IMainForm {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr, std::shared_ptr<IStartUpQuestions> questions = nullptr);
    ~TForm1() override;

    // The handler of every uncaught exception and of the image processor's worker errors.
    void HandleApplicationException(const std::exception_ptr& error);
    // A worker's failure, shown on the GUI thread's next turn; failures of the same kind (their first
    // line) that come while one is waiting or shown are logged only: the pictures of one series fail
    // together on a full disk and are told of once.
    void ShowImageProcessorError(const std::exception_ptr& error);
    // Shows Text in the error panel; Kind 16 error, 48 warning, 80 yellow error, 0 hides it.
    void ShowErrorPanel(const QString& text, int kind);
    // Temporary files of writes an earlier run did not finish, in the picture and configuration folders.
    void RemoveLeftoversOfEarlierRuns();

    void SaveSettings();
    void ShowHtmlInfo();
    void SetupBackgroundImage();
    // Asks for a sample picture when a camera is connected.
    void TakeSamplePicture();
    void UpdateStatusLine();
    void CheckCameraMode();

    // IMainForm.
    void AttachPictureDownloadedHandler(TCamera& camera) override;
    void ShowBackgroundImage() override;
    void BeginLiveView() override;
    void SetZoomOverlaysEnabled(bool zoomIn, bool zoomOut) override;
    bool CameraImageDimensionSet() override;
    void SetCameraImageDimension(int width, int height) override;
    void RememberPictureSize(int port, int width, int height) override;
    void ReopenActiveRightTool() override;
    void ResetEditingTools() override;
    void CloseRightTools() override;
    int GetMaskAndPictureState() override;
    TMaskAndPhotoTab MaskAndPhotoTab() override;
    void RestorePictureShotSettings() override;
    void ApplyMaskShotSettings() override;
    bool PictureBrowserOpen() override;
    void OpenPictureBrowser() override;
    void RefreshThumbnails(bool keepList) override;
    void SelectNewestPicture() override;
    void ShowPicturePreview(const TCameraSavePictureSuccessUIEvent& event) override;
    void AskPresentationAction(const std::string& folder) override;
    void PlatformProgramStarted() override;
    void PlatformProgramEnded() override;
    void PlatformProgramSerieStarted() override;
    void PlatformProgramSerieEnded() override;
    void PlatformPauseOn() override;
    void PlatformPauseOff() override;
    void PlatformPaused() override;
    void ProcessMessages() override;
    void Delay(int milliseconds) override;

    // The parts, for the tests and the other windows.
    TMainActions& Actions() const { return *actions_; }
    TMainWindowSettingsState& SettingsState() { return settingsState_; }
    TMainWindowSettings& Settings() { return *settings_; }
    TCloseHandshake& CloseHandshake() const { return *closeHandshake_; }
    TSuperFocusToolBarForm& SuperFocusToolbar() const { return *superFocusForm_; }
    TErrorPanel& ErrorPanel() const { return *errorPanel_; }
    TVyxBGRAImageManipulation& ImageView() const;
    TImageOperations& ImageOperations() const { return *imageOperations_; }
    TImageProcessor& ImageProcessor() const { return *imageProcessor_; }
    TCameraPanel& CameraPanel() const { return *cameraPanel_; }
    TCameraTabs& CameraTabs() const { return *cameraTabs_; }
    TTurntablePanel& TurntablePanel() const { return *turntablePanel_; }
    TLiveViewOverlays& Overlays() const { return *overlays_; }
    TPictureTaking& PictureTaking() const { return *pictureTaking_; }
    TToolSwitcher& Tools() const { return *tools_; }
    TMemTable& CurrentPresetTable() const { return *memdsCurrentPreset_; }
    TCurrentPresetRecord& CurrentPreset() const { return *currentPreset_; }
    QTimer& tmrCheckNewVersion() const { return *tmrCheckNewVersion_; }
    QTimer& tmrUIUpdater() const { return *tmrUIUpdater_; }
    QTimer& tmrLeftToolbarsDisabledWait() const { return *tmrLeftToolbarsDisabledWait_; }
    QLabel* lblProcessingCommands() const { return lblProcessingCommands_; }
    QLabel* lblImageInfo() const { return lblImageInfo_; }
    QLabel* lblCameraMode() const { return lblCameraMode_; }
    QTextBrowser* HtmlViewer() const { return htmlViewer_; }
    // The timer handlers; tests call them to tick.
    void tmrUIUpdaterTimer();
    void actCheckAppVersionExecute(bool byUser);

    // ---- cameras (form1_devices.cpp) ----
    void UIModelCameraConnected(const TCameraConnected& connection);
    void UIModelCameraDisconnected(const TCameraConnected& connection);
    void UIModelCameraModeChange();
    void CameraTabsTabChanged(int port);
    void CameraManagerCurrentCameraChanged();
    void imgDetectClick(bool withSimulatedCamera);

    // ---- the picture browser and the publishing windows (form1_browser.cpp) ----
    TPictureBrowserPanel& PictureBrowser() const;
    TPresetsPanel& Presets() const { return *presetsPanel_; }
    TLightsStandby& Standby() const { return *standby_; }
    TRotateToolBarForm& RotateToolbar() const { return *rotateToolbar_; }
    TAdjustColorsToolBarForm& AdjustToolbar() const { return *adjustToolbar_; }
    TImageResizeToolBarForm& ResizeToolbar() const { return *resizeToolbar_; }
    TRemoveBackgroundToolBarForm& RemoveBackgroundToolbar() const { return *removeBackgroundToolbar_; }
    TMaskAndPhotoToolbar& MaskAndPhotoToolbar() const { return *maskAndPhoto_; }
    TCropToolPanel& CropPanel() const { return *cropPanel_; }
    TCropToolBarForm& CropToolbar() const { return *cropToolbar_; }
    TTextWatermarkToolPanel& TextWatermarkPanel() const { return *textPanel_; }
    TRemoveBackgroundTool& RemoveBackgroundTool() const { return *removeBackgroundTool_; }
    // The reset icon: asks, then resets the editing program.
    void imgUndoRedoToolClick();
    // "Show/Hide Toolbar": shows the right tool panel empty, or hides it with every right tool closed.
    void Image3Click();
    // Enables or disables the window's controls and actions; IncludingBrowser takes the browser, the
    // presets and the picture panels instead of the whole centre.
    void EnableMainWindow(bool enabled, bool includingBrowser);
    void ThumbnailPreview(const std::string& path);
    // The browser shows the pictures folder while no folder of its own is set.
    void EnsurePictureExplorerPath();
    void OpenQuillaneCreator(const std::string& path);
    // The video creator, for a new recording or on a thumbnail's movie (kind 1) or pictures (kind 0).
    void actVideoProgramStartExecute(bool fromThumbnail, int thumbnailKind, const std::string& thumbnailFile);
    TVideoCreatorForm* VideoCreator() const { return videoCreator_; }
    TQuillaneCreatorForm* QuillaneCreator() const { return quillaneForm_.get(); }
    TPicturePreviewForm* PicturePreview() const { return previewForm_.get(); }
    // The question after a series (tests replace it): IDYES the picture editor, IDNO the creator.
    std::function<int()> PresentationChoice;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void BuildLayout();
    void BuildPanels();
    void CreateActions();
    void WireUIModel();
    void WireDeviceHandlers();
    void RestoreSettings();
    void ApplyPlacement();
    void LayoutPicturePanel();
    void UIModelApplicationLanguageChange();
    // The texts the window writes itself (the camera tabs, the presets' title and group, the status
    // line) in the current language.
    void ShowWrittenTextsInLanguage();
    void ShowLogWindow();
    void BuildPictureBrowser();
    void BuildStandby();
    void BuildEditingToolbars();
    void BuildCaptureModeToolbars();
    void miViewCurrentPresetsClick();
    void SetLeftToolButtonsEnabled(bool enabled);
    // A capture mode's or device's small lamp on a tool icon's panel, and its state.
    static TToolImage* MakeActiveIndicator(QWidget* toolPanel, const char* name);
    static void SetIndicatorActive(TToolImage* indicator, bool active);
    void UpdateCaptureModeIndicators();
    // Moves the camera's exposure and the turntable's light controls into the Mask & Photo settings, or
    // back into their own panels.
    void PlaceShotControls(bool inMaskAndPhoto);
    bool ToolMayOpen(TToolSwitcher::TTool* tool, bool right);
    void OpenPicturePreview(const std::string& path, const TBytes* stream, std::vector<std::string>* settings);
    // Lets the shown preview go before a new one opens: closed now (it may ask about unsaved changes), or,
    // while a question box is open and the preview may be waiting in it, left open until the user closes it.
    void RetirePicturePreview();
    void ShowAppInfo(int page);
    void actOpenSettingsExecute();
    void CameraPictureDownloaded(TCamera& camera, const TBytes& stream, const TPictureInfo& info);
    void RestorePictureShotSettingsBeforeClosing();
    // The mask-and-photo shot's camera values and lights: the picture shot's or the mask shot's.
    void ApplyShotSettings(bool pictureShot);
    void StopRunningPrograms();
    void SetTakePictureControlsEnabled(bool enabled);
    void SetProgramControlsForCamera(bool cameraConnected);
    // "All Cameras" disables what works on one camera only.
    void SetSingleCameraControlsEnabled(bool enabled);
    // When the camera the panel shows was removed, shows the camera chosen in its place.
    void FollowCurrentCamera();
    // The selected camera's picture size as its last picture had it, unknown when it has taken none; a
    // size that changes resets the editing tools, as choosing another picture size does.
    void ShowCameraPictureSize(int port);
    // The picture view's mouse, as the overlays and tools need it.
    void ViewMouseDown(int button, int x, int y);
    void ViewMouseMove(int x, int y);
    void ViewMouseUp(int button, int x, int y);
    // Sets a handler of the UI model and clears it again when the window goes.
    template <class F, class H> void Assign(F& field, H&& handler) {
        field = std::forward<H>(handler);
        modelResets_.push_back([&field] { field = nullptr; });
    }
    // A handler for the model's multicast lists, which keep their handlers: it does nothing once the
    // window is gone.
    template <class... Args, class H> std::function<void(Args...)> WhileAlive(H handler) {
        std::weak_ptr<bool> alive = alive_;
        return [alive, handler](Args... args) {
            if (alive.lock()) {
                handler(args...);
            }
        };
    }

    // ---- devices ----
    TMainWindowDevices devices_;
    std::vector<std::function<void()>> modelResets_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<IStartUpQuestions> questions_;
    std::int64_t lastActivityTick_ = 0;
    bool initialised_ = false;
    std::string imageErrorKind_; // the first line of the image processor failure waiting or shown
    bool destroying_ = false;
    bool shown_ = false;
    bool cameraModeWarning_ = false;
    std::map<int, std::pair<int, int>> pictureSizes_; // by camera port

    // ---- owned objects ----
    std::unique_ptr<TMainActions> actions_;
    TMainWindowSettingsState settingsState_;
    std::unique_ptr<TMainWindowSettings> settings_;
    std::unique_ptr<TCloseHandshake> closeHandshake_;
    std::unique_ptr<TImageOperations> imageOperations_;
    std::unique_ptr<TImageProcessor> imageProcessor_;
    std::unique_ptr<TMemTable> memdsCurrentPreset_;
    std::unique_ptr<TCurrentPresetRecord> currentPreset_;
    std::unique_ptr<TMaskAndPhotoToolbarForm> maskAndPhotoForm_;
    TMaskAndPhotoToolbar* maskAndPhoto_ = nullptr; // the form's logic
    std::shared_ptr<TBackgroundRemovalRunner> backgroundRemoval_;
    std::unique_ptr<TSuperFocusToolBarForm> superFocusForm_;
    TSuperFocusToolbar* superFocus_ = nullptr; // the form's logic
    std::unique_ptr<TCliporaToolbarForm> cliporaForm_;
    std::unique_ptr<TCliporaNewToolbarForm> cliporaNewForm_;
    QWidget* maskAndPhotoPanels_ = nullptr;
    // Where the exposure and light controls belong while Mask & Photo has borrowed them.
    struct TControlHome {
        QWidget* Control;
        QWidget* Parent;
        int Index;
    };
    std::vector<TControlHome> shotControlHomes_;
    std::unique_ptr<TPictureTaking> pictureTaking_;
    std::unique_ptr<TToolSwitcher> tools_;
    std::unique_ptr<TCameraPanel> cameraPanel_;
    std::unique_ptr<TTurntablePanel> turntablePanel_;
    std::unique_ptr<TLiveViewOverlays> overlays_;
    std::shared_ptr<IUIEventListener> cameraListener_;
    std::shared_ptr<IUIEventListener> platformListener_;
    std::shared_ptr<IUIEventListener> armListener_;
    std::unique_ptr<QTimer> tmrCheckNewVersion_;
    std::unique_ptr<QTimer> tmrUIUpdater_;
    std::unique_ptr<QTimer> tmrLeftToolbarsDisabledWait_;
    std::unique_ptr<QWidget> logWindow_;
    std::unique_ptr<TPictureBrowserPanel> browserPanel_;
    std::unique_ptr<TPresetsPanel> presetsPanel_;
    std::unique_ptr<TLightsStandby> standby_;
    std::unique_ptr<TRemoveBackgroundToolBarForm> removeBackgroundToolbar_;
    std::unique_ptr<TRemoveBackgroundTool> removeBackgroundTool_;
    std::unique_ptr<TRotateToolBarForm> rotateToolbar_;
    std::unique_ptr<TAdjustColorsToolBarForm> adjustToolbar_;
    std::unique_ptr<TImageResizeToolBarForm> resizeToolbar_;
    std::unique_ptr<TCropToolBarForm> cropToolbar_;
    std::unique_ptr<TCropToolPanel> cropPanel_;
    std::unique_ptr<TTextWatermarkToolPanel> textPanel_;
    std::vector<TBaseToolBarForm*> presetToolBars_;
    QPointer<TPleaseWaitForm> standbyForm_;
    std::unique_ptr<TPicturePreviewForm> previewForm_;
    std::unique_ptr<TQuillaneStoredSettings> quillaneSettings_;
    std::unique_ptr<TQuillaneCreatorForm> quillaneForm_;
    TVideoCreatorForm* videoCreator_ = nullptr;
    bool startBrowserThread_ = true;

    // ---- the layout (owned by the window's widget tree) ----
    QMenu* miApplication_ = nullptr;
    QMenu* miDebug_ = nullptr;
    TPanel* pnlLeftToolsContainer_ = nullptr;
    TPanel* pnlLeftToolbar_ = nullptr;
    QWidget* pnlCenterContent_ = nullptr;
    TCameraTabs* cameraTabs_ = nullptr;
    // The name of the camera whose lists the camera panel shows.
    std::string panelCamera_;
    TPanel* PanelVyxImage_ = nullptr;
    TImage* imgBackground_ = nullptr;
    TImageViewWidget* imageViewWidget_ = nullptr;
    QTextBrowser* htmlViewer_ = nullptr;
    TErrorPanel* errorPanel_ = nullptr;
    TPanel* PanelPresets_ = nullptr;
    TPanel* PanelPresetsTop_ = nullptr;
    QLabel* lblPresets_ = nullptr;
    TPanel* PanelBrowser_ = nullptr;
    TPanel* PanelBrowserMainHolder_ = nullptr;
    TPanel* pnlRightToolbar_ = nullptr;
    TPanel* pnlRightToolsContainer_ = nullptr;
    TToolImage* imgMaskActive_ = nullptr;
    TToolImage* imgCliporaActive_ = nullptr;
    TToolImage* imgCliporaNewActive_ = nullptr;
    TToolImage* imgSuperFocusActive_ = nullptr;
    TPanel* pnlBottom_ = nullptr;
    TPanel* pnlDetectTool_ = nullptr;
    TToolImage* imgDetect_ = nullptr;
    TToolImage* imgPlatformActive_ = nullptr;
    QLabel* lblImageInfo_ = nullptr;
    QLabel* lblCameraMode_ = nullptr;
    QLabel* lblProcessingCommands_ = nullptr;
};
