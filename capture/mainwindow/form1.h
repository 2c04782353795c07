// TForm1: the capture program's main window. It builds and wires the objects it owns (the image engine,
// the picture view, the image processor, the panels, the toolbars and the three UI listeners), restores
// its settings, finishes the first-run set-up when shown and closes through the devices' handshake.
// The panels and concerns live in their own classes; the form wires them.
#pragma once

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/start_up_questions.h"

#include <QMainWindow>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IUIEventListener;
class QLabel;
class QMenu;
class QTextBrowser;
class QTimer;
class TCloseHandshake;
class TErrorPanel;
class TImage;
class TImageOperations;
class TImageProcessor;
class TImageViewWidget;
class TMainActions;
class TPanel;
class TVyxBGRAImageManipulation;

class TForm1 : public QMainWindow, public IMainForm {
    Q_OBJECT

public:
    // Devices: the program's managers and UI model unless given (tests).
    explicit TForm1(QWidget* parent = nullptr, std::shared_ptr<IStartUpQuestions> questions = nullptr);
    ~TForm1() override;

    // The handler of every uncaught exception and of the image processor's worker errors.
    void HandleApplicationException(const std::exception_ptr& error);
    // Shows Text in the error panel; Kind 16 error, 48 warning, 80 yellow error, 0 hides it.
    void ShowErrorPanel(const QString& text, int kind);

    // Saves the settings into "Kavenda.xml".
    void SaveSettings();
    // The shown information page ("index.html" of the information folder).
    void ShowHtmlInfo();
    // The background picture filled with the picture panel's colour, then the program's picture drawn.
    void SetupBackgroundImage();
    // Asks for a sample picture when a camera is connected.
    void TakeSamplePicture();

    // IMainForm.
    void AttachPictureDownloadedHandler(TCamera& camera) override;
    void ShowBackgroundImage() override;
    void BeginLiveView() override;
    void SetZoomOverlaysEnabled(bool zoomIn, bool zoomOut) override;
    bool CameraImageDimensionSet() override;
    void SetCameraImageDimension(int width, int height) override;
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

    // For the tests and the other windows.
    TMainActions& Actions() const { return *actions_; }
    TMainWindowSettingsState& SettingsState() { return settingsState_; }
    TMainWindowSettings& Settings() { return *settings_; }
    TCloseHandshake& CloseHandshake() const { return *closeHandshake_; }
    TErrorPanel& ErrorPanel() const { return *errorPanel_; }
    TVyxBGRAImageManipulation& ImageView() const;
    TImageOperations& ImageOperations() const { return *imageOperations_; }
    TImageProcessor& ImageProcessor() const { return *imageProcessor_; }
    QTimer& tmrCheckNewVersion() const { return *tmrCheckNewVersion_; }
    QTimer& tmrUIUpdater() const { return *tmrUIUpdater_; }
    QLabel* lblProcessingCommands() const { return lblProcessingCommands_; }
    QTextBrowser* HtmlViewer() const { return htmlViewer_; }
    // The timer handlers; tests call them to tick.
    void tmrUIUpdaterTimer();
    void actCheckAppVersionExecute(bool byUser);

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
    void CreateActions();
    void WireUIModel();
    void RestoreSettings();
    // The window's place and size from the restored settings.
    void ApplyPlacement();
    // Runs Body with the camera's live-view timer stopped.
    template <class Body> void WithLiveViewTimerStopped(Body&& body);
    void LayoutPicturePanel();
    void UIModelApplicationLanguageChange();
    void ShowLogWindow();
    void ShowAppInfo(int page);
    void actOpenSettingsExecute();
    // The picture every camera hands over after downloading it.
    void CameraPictureDownloaded(TCamera& camera, const TBytes& stream, const TPictureInfo& info);
    // Before the settings are saved on closing: the mask-and-photo picture shot's settings come back.
    void RestorePictureShotSettingsBeforeClosing();
    // An image-processor failure stops the running turntable and super-focus programs.
    void StopProgramsAfterProcessorError();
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
    bool destroying_ = false;
    bool shown_ = false;

    // ---- owned objects ----
    std::unique_ptr<TMainActions> actions_;
    TMainWindowSettingsState settingsState_;
    std::unique_ptr<TMainWindowSettings> settings_;
    std::unique_ptr<TCloseHandshake> closeHandshake_;
    std::unique_ptr<TImageOperations> imageOperations_;
    std::unique_ptr<TImageProcessor> imageProcessor_;
    std::shared_ptr<IUIEventListener> cameraListener_;
    std::shared_ptr<IUIEventListener> platformListener_;
    std::shared_ptr<IUIEventListener> armListener_;
    std::unique_ptr<QTimer> tmrCheckNewVersion_;
    std::unique_ptr<QTimer> tmrUIUpdater_;
    std::unique_ptr<QWidget> logWindow_;

    // ---- the layout (owned by the window's widget tree) ----
    QMenu* miApplication_ = nullptr;
    QMenu* miDebug_ = nullptr;
    TPanel* pnlLeftToolsContainer_ = nullptr;
    TPanel* pnlLeftToolbar_ = nullptr;
    QWidget* pnlCenterContent_ = nullptr;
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
    TPanel* pnlBottom_ = nullptr;
    QLabel* lblImageInfo_ = nullptr;
    QLabel* lblCameraMode_ = nullptr;
    QLabel* lblProcessingCommands_ = nullptr;
};
