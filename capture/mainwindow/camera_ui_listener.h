// TCameraUIEventListener: the cameras' and the image processor's reports turned into UI-model changes,
// main-window calls and messages; its download counting moves a turntable series on.
#pragma once

#include "core/records.h"
#include "core/uievent_listener.h"
#include "mainwindow/main_form.h"

#include <string>

class TCamera;

class TCameraUIEventListener : public TUIEventListener {
public:
    TCameraUIEventListener(IMainForm& form, const TMainWindowDevices& devices);

    void ProcessEvent(const TUIEvent& event) override;

private:
    // The sender's port when it is a camera, else -1.
    static int EventPort(const TUIEvent& event);
    // The image size, quality and white-balance lists are kept once for the window: they are taken from
    // the camera on show (or from any while All Cameras shows), and another camera's lists wait until its
    // tab is chosen, which asks it for them again.
    bool FromShownCamera(const TUIEvent& event);
    void TakePictureSuccess();
    void BeforeTakePicture();
    void CameraItemCancelled();
    // A sample picture or the first processed picture tells the camera picture's size.
    void LearnPictureSize(const TUIEvent& event, bool samplePicture);
    void CountDownloadedPicture();
    void PictureSaved(const TUIEvent& event);
    void MovieDownloaded(const TUIEvent& event);
    void CommandError(const TUIEvent& event);
    void ResetImageDimension();
    // Opens the browser, or refreshes it keeping its tiles.
    void OpenOrRefreshBrowser();
    void CommandFinished(const TUIEvent& event);
    // Moves the browser to Folder when it shows another one.
    void FollowFolder(const std::string& folder);

    IMainForm& form_;
    TMainWindowDevices devices_;
};

// The box of a failed take-picture command: caption and text.
struct TMessageBoxText {
    std::string Caption;
    std::string Text;
};
TMessageBoxText TakePictureErrorMessage(const TCameraCommandResult& result);
// The error panel's line of another failed camera command.
std::string CameraCommandErrorMessage(const TCameraCommandResult& result);
