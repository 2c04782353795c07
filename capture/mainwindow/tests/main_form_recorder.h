// A stand-in of the main window for the listeners' and panels' tests: it records the calls it gets and
// answers what a test sets.
#pragma once

#include "camera/camera.h"
#include "core/uievents.h"
#include "mainwindow/main_form.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class TMainFormRecorder : public IMainForm {
public:
    void AttachPictureDownloadedHandler(TCamera& camera) override { Calls.push_back("Attach " + camera.GetCameraName()); }
    void ShowBackgroundImage() override { Calls.push_back("ShowBackgroundImage"); }
    void BeginLiveView() override { Calls.push_back("BeginLiveView"); }
    void SetZoomOverlaysEnabled(bool zoomIn, bool zoomOut) override {
        Calls.push_back(std::string("ZoomOverlays ") + (zoomIn ? "1" : "0") + (zoomOut ? "1" : "0"));
    }
    bool CameraImageDimensionSet() override { return Width + Height != 0; }
    void SetCameraImageDimension(int width, int height) override {
        Width = width;
        Height = height;
        Calls.push_back("Dimension " + std::to_string(width) + "x" + std::to_string(height));
    }
    void RememberPictureSize(int port, int width, int height) override {
        Calls.push_back("Remember " + std::to_string(port) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    void ReopenActiveRightTool() override { Calls.push_back("ReopenActiveRightTool"); }
    void ResetEditingTools() override { Calls.push_back("ResetEditingTools"); }
    void CloseRightTools() override { Calls.push_back("CloseRightTools"); }
    int GetMaskAndPictureState() override { return MaskAndPictureState; }
    TMaskAndPhotoTab MaskAndPhotoTab() override { return Tab; }
    void RestorePictureShotSettings() override { Calls.push_back("RestorePictureShotSettings"); }
    void ApplyMaskShotSettings() override { Calls.push_back("ApplyMaskShotSettings"); }
    bool PictureBrowserOpen() override { return BrowserOpen; }
    void OpenPictureBrowser() override {
        BrowserOpen = true;
        Calls.push_back("OpenPictureBrowser");
    }
    void RefreshThumbnails(bool keepList) override {
        Calls.push_back(std::string("RefreshThumbnails ") + (keepList ? "keep" : "fresh"));
        if (OnRefresh) {
            OnRefresh();
        }
    }
    void SelectNewestPicture() override { Calls.push_back("SelectNewestPicture"); }
    void ShowPicturePreview(const TCameraSavePictureSuccessUIEvent& event) override {
        Calls.push_back("Preview " + event.FileName);
    }
    void AskPresentationAction(const std::string& folder) override { Calls.push_back("AskPresentation " + folder); }
    void PlatformProgramStarted() override { Calls.push_back("ProgramStarted"); }
    void PlatformProgramEnded() override { Calls.push_back("ProgramEnded"); }
    void PlatformProgramSerieStarted() override { Calls.push_back("SerieStarted"); }
    void PlatformProgramSerieEnded() override { Calls.push_back("SerieEnded"); }
    void PlatformPauseOn() override { Calls.push_back("PauseOn"); }
    void PlatformPauseOff() override { Calls.push_back("PauseOff"); }
    void PlatformPaused() override { Calls.push_back("Paused"); }
    void ProcessMessages() override { ++MessageRounds; }
    void Delay(int milliseconds) override { Calls.push_back("Delay " + std::to_string(milliseconds)); }

    bool Called(const std::string& call) const {
        return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
    }
    bool CalledStarting(const std::string& prefix) const {
        return std::any_of(Calls.begin(), Calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> Calls;
    int Width = 0;
    int Height = 0;
    int MaskAndPictureState = 0;
    TMaskAndPhotoTab Tab = mptNone;
    bool BrowserOpen = false;
    int MessageRounds = 0;
    std::function<void()> OnRefresh;
};
