// What the UI event listeners and the panels of the capture program ask of its main window.
#pragma once

#include "core/records.h"

#include <string>

class TBoomtrakManager;
class TCamera;
class TCameraManager;
class TCameraSavePictureSuccessUIEvent;
class TPlatformManager;
class TUIModel;

// The devices and the state the main window works on; none is owned.
struct TMainWindowDevices {
    TUIModel& Model;
    TCameraManager& Cameras;
    TPlatformManager& Platforms;
    TBoomtrakManager& Arm;
};

// The mask-and-photo toolbar's tab, as the listeners read it.
enum TMaskAndPhotoTab { mptNone = -1, mptMask = 0, mptPicture = 1 };

// The main window's operations that the listeners call; TForm1 implements them, tests record them.
class IMainForm {
public:
    virtual ~IMainForm() = default;

    // ---- cameras and the picture view ----
    // Makes the main window the camera's receiver of downloaded JPEG and PNG pictures.
    virtual void AttachPictureDownloadedHandler(TCamera& camera) = 0;
    // The background picture drawn again, the picture view hidden (a camera went away).
    virtual void ShowBackgroundImage() = 0;
    // The picture view switched to live view with its overlay controls on.
    virtual void BeginLiveView() = 0;
    virtual void SetZoomOverlaysEnabled(bool zoomIn, bool zoomOut) = 0;
    virtual bool CameraImageDimensionSet() = 0;
    // 0 by 0 clears it.
    virtual void SetCameraImageDimension(int width, int height) = 0;
    // The picture size a camera's last picture had: its tab shows it again when selected.
    virtual void RememberPictureSize(int port, int width, int height) = 0;
    // Opens the right tool the user clicked before the picture size was known, if any.
    virtual void ReopenActiveRightTool() = 0;
    virtual void ResetEditingTools() = 0;
    // Closes the right-hand tools and hides their tool bar.
    virtual void CloseRightTools() = 0;

    // ---- mask and photo ----
    // 0 off or no picture shot held, 1 a picture shot held, 2 the next shot is a picture shot.
    virtual int GetMaskAndPictureState() = 0;
    virtual TMaskAndPhotoTab MaskAndPhotoTab() = 0;
    virtual void RestorePictureShotSettings() = 0;
    virtual void ApplyMaskShotSettings() = 0;

    // ---- picture browser ----
    virtual bool PictureBrowserOpen() = 0;
    virtual void OpenPictureBrowser() = 0;
    // KeepList: an incremental scan; otherwise the strip is built anew.
    virtual void RefreshThumbnails(bool keepList) = 0;
    // The next scan selects the newest picture.
    virtual void SelectNewestPicture() = 0;
    virtual void ShowPicturePreview(const TCameraSavePictureSuccessUIEvent& event) = 0;
    // The question what to do with a finished series' folder.
    virtual void AskPresentationAction(const std::string& folder) = 0;

    // ---- turntable program ----
    virtual void PlatformProgramStarted() = 0;
    virtual void PlatformProgramEnded() = 0;
    virtual void PlatformProgramSerieStarted() = 0;
    virtual void PlatformProgramSerieEnded() = 0;
    virtual void PlatformPauseOn() = 0;
    virtual void PlatformPauseOff() = 0;
    virtual void PlatformPaused() = 0;

    // ---- waits ----
    // Lets the GUI handle its pending events.
    virtual void ProcessMessages() = 0;
    // Waits while the GUI keeps handling its events.
    virtual void Delay(int milliseconds) = 0;
};
