// Taking pictures from the main window and the handler of every downloaded picture: it decides whether a
// picture completes its position (a plain shot, the second shot of a mask-and-photo pair, the last shot of
// a background-removal set) and then queues it on the image processor for editing and saving.
#pragma once

#include "core/records.h"
#include "mainwindow/main_form.h"

#include <functional>
#include <memory>
#include <string>

class QTimer;
class TBackgroundRemovalRunner;
class TCamera;
class TImageOperations;
class TImageProcessor;
class TSuperFocusProgramRunner;
class TURMaskAndPictureCommand;
class TVyxBGRAImageManipulation;

class TPictureTaking {
public:
    static constexpr int UnlockInterval = 15000; // ms

    TPictureTaking(const TMainWindowDevices& devices, TVyxBGRAImageManipulation& view,
                   TImageOperations& imageOperations, TImageProcessor& imageProcessor);
    ~TPictureTaking();
    TPictureTaking(const TPictureTaking&) = delete;
    TPictureTaking& operator=(const TPictureTaking&) = delete;

    // The capture programs the handler reads; either may be missing.
    std::shared_ptr<TBackgroundRemovalRunner> BackgroundRemoval;
    TSuperFocusProgramRunner* SuperFocus = nullptr;
    // Switches the mask-and-photo toolbar's mode on (the question before a shot).
    std::function<void(int mode)> SetMaskAndPictureMode;
    // Locks (false) or unlocks the take-picture controls.
    std::function<void(bool enabled)> OnTakePictureControlsEnabled;

    // The take-picture action: refused while super focus is on.
    void actTakePictureExecute();
    // Every camera's downloaded JPEG or PNG picture.
    void CameraPictureDownloaded(TCamera& camera, const TBytes& stream, const TPictureInfo& info);
    // The picture folder without trailing series folders ("Serie_001_1V8H").
    static std::string ResolveBasePictureFolder(const std::string& picturesPath);

    // The live-view program's mask-and-photo command, created when missing.
    std::shared_ptr<TURMaskAndPictureCommand> GetMaskAndPictureCommand();
    // 0 off or no picture shot, 1 a picture shot held, 2 the next shot is a picture shot.
    int GetMaskAndPictureState();

    // ---- the UI model's handlers ----
    void UIModelBusyChange();
    void tmrUnlockTakePictureUIElementsTimer();
    QTimer& UnlockTimer() const { return *unlockTimer_; }
    // Refuses mask and photo while background removal is on.
    void UIModelBeforeMaskAndPictureModeChange();
    void UIModelMaskAndPictureModeChange();
    void UIModelBackgroundRemovalChange();

private:
    TMainWindowDevices devices_;
    TVyxBGRAImageManipulation& view_;
    TImageOperations& imageOperations_;
    TImageProcessor& imageProcessor_;
    std::unique_ptr<QTimer> unlockTimer_;
};
