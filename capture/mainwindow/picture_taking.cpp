#include "mainwindow/picture_taking.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/common_exceptions.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "imageview/image_program_snapshot.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/edit_commands.h"
#include "imaging/image_operations.h"
#include "imaging/image_processor.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"
#include "programs/background_removal_runner.h"
#include "programs/super_focus_runner.h"

#include <QTimer>

#include <vector>

namespace {

constexpr TResourceString rsSuperFocusOn{
    "mainunit.rssuperfocuson",
    "This function is not available with Super Focus mode on.\r\nPlease turn Super Focus mode off and try again"};
constexpr TResourceString rsMaskAndPictureOff{
    "mainunit.rsmaskandpictureoff",
    "Presets Toolbar is opened but M&P mode is not on.\r\nThe picture wont have the background removed.\r\n"
    "Do you want to switch on Mask and Picture 2015 mode before taking a picture?"};
constexpr TResourceString rsBackgroundRemovalAndMaskAndPhoto{
    "mainunit.rsbackgroundremovalandmaskandphoto",
    "Background Removal (CLIPORA) and Mask&&Photo functions cannot be used together!"};

} // namespace

TPictureTaking::TPictureTaking(const TMainWindowDevices& devices, TVyxBGRAImageManipulation& view,
                               TImageOperations& imageOperations, TImageProcessor& imageProcessor)
    : devices_(devices), view_(view), imageOperations_(imageOperations), imageProcessor_(imageProcessor),
      unlockTimer_(std::make_unique<QTimer>()) {
    unlockTimer_->setInterval(UnlockInterval);
    QObject::connect(unlockTimer_.get(), &QTimer::timeout, [this] { tmrUnlockTakePictureUIElementsTimer(); });
}

TPictureTaking::~TPictureTaking() = default;

std::string TPictureTaking::ResolveBasePictureFolder(const std::string& picturesPath) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = picturesPath.find('/', start);
        parts.push_back(picturesPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    if (parts.size() > 1 && parts.back().empty()) {
        parts.pop_back();
    }
    while (parts.size() >= 2 && IsMultiRowPictureName(parts.back())) {
        parts.pop_back();
    }
    std::string folder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        folder += (i == 0 ? "" : "/") + parts[i];
    }
    return folder;
}

void TPictureTaking::actTakePictureExecute() {
    TUIModel& model = devices_.Model;
    if (model.SuperFocusActive()) {
        AppMessageBox(rsSuperFocusOn.Text(), std::string(), MB_ICONEXCLAMATION, true);
        return;
    }
    if (model.OpenToolPanel == 3 && model.MaskAndPictureMode() == 0 &&
        AppMessageBox(rsMaskAndPictureOff.Text(), std::string(), MB_YESNO | MB_ICONQUESTION, true) == IDYES &&
        SetMaskAndPictureMode) {
        SetMaskAndPictureMode(1);
    }
    model.SetBusy(true);
    TCameraManager& cameras = devices_.Cameras;
    cameras.SendEvent(std::make_unique<TCameraSetPictureNameEvent>(model.DefaultPhotoPrefix()));
    cameras.SendEvent(
        std::make_unique<TCameraSetPicturePathEvent>(ResolveBasePictureFolder(model.ApplicationPicturesPath())));
    cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_TAKE_PICTURE));
}

std::shared_ptr<TURMaskAndPictureCommand> TPictureTaking::GetMaskAndPictureCommand() {
    TUndoRedo& program = view_.LiveViewOperations();
    if (auto command = std::dynamic_pointer_cast<TURMaskAndPictureCommand>(program.FindCommandByKind(udaMaskAndPicture))) {
        return command;
    }
    return program.AddMaskAndPicture(devices_.Model.MaskAndPictureMode());
}

int TPictureTaking::GetMaskAndPictureState() {
    if (devices_.Model.MaskAndPictureMode() == 0) {
        return 0;
    }
    const std::shared_ptr<TURMaskAndPictureCommand> command = GetMaskAndPictureCommand();
    if (command->PictureShotFlag) {
        return 2;
    }
    return command->HasMask() ? 1 : 0;
}

void TPictureTaking::CameraPictureDownloaded(TCamera& camera, const TBytes& stream, const TPictureInfo& info) {
    TUIModel& model = devices_.Model;
    const std::int32_t port = camera.GetPortNumber();
    TPictureData picture{stream, info};
    TPictureData mask;
    std::shared_ptr<TURMaskAndPictureCommand> maskAndPicture;
    bool ready = false;
    if (model.MaskAndPictureMode() != 0) {
        maskAndPicture = GetMaskAndPictureCommand();
        if (!maskAndPicture->HasMask()) {
            maskAndPicture->SetMask(stream, info);
            devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_TAKE_PICTURE_NOAF));
            maskAndPicture->PictureShotFlag = false;
            return;
        }
        maskAndPicture->PictureShotFlag = true;
        mask = TPictureData{maskAndPicture->Mask, maskAndPicture->MaskInfo};
        ready = true;
    } else if (model.BackgroundRemoval()) {
        if (model.SuperFocusActive()) {
            ready = (model.GetBackgroundRemovalStatusFlags() & 4) != 0;
        } else if (BackgroundRemoval) {
            const TBackgroundRemovalInfo record = BackgroundRemoval->GetBackgroundRemovalInfo(port);
            ready = record.ShotNumber == 0 && !record.OutputFile.empty();
        }
        if (ready) {
            Log(nullptr, FORMAT("Camera port %d ready for processing CLIPORA", port));
        }
    } else {
        if (BackgroundRemoval) {
            BackgroundRemoval->ResetBackgroundRemovalInfo(-1);
        }
        ready = true;
    }
    if (!ready) {
        return;
    }
    TImageProgramCommandAdditionalInfo additional;
    if (BackgroundRemoval) {
        additional.BackgroundRemovalInfo = BackgroundRemoval->GetBackgroundRemovalInfo(port);
    }
    additional.BackgroundRemovalInfo.DeleteTemporaryShots = !model.PreserveTempImages;
    additional.CameraRotation = model.LiveViewRotation();
    if (devices_.Platforms.IsProgramRunning()) {
        const TPlatformSettings& s = *devices_.Platforms.ConnectedPlatform()->Settings;
        additional.SeriesNumbering = true;
        additional.Step = s.CurrentStep;
        additional.Row = s.CurrentSerie;
        additional.StepsPerRow = s.SelectedAngles.empty() ? s.Steps : static_cast<std::int32_t>(s.SelectedAngles.size());
        additional.Rows = s.SeriesCount;
    }
    if (SuperFocus && SuperFocus->Running) {
        additional.SeriesFlag2 = true;
        additional.Step = SuperFocus->CurrentShot - 1;
        additional.Row = 1;
        additional.StepsPerRow = SuperFocus->Shots;
        additional.Rows = 1;
    }
    if (!(model.SuperFocusActive() && model.BackgroundRemoval())) {
        const TVyxImageInfo& resolution = view_.ImageInfo();
        auto command = std::make_unique<TMakeImageProgramCommandsCommand>(
            &camera, &imageOperations_,
            TakeImageProgram(imageOperations_, view_.LiveViewOperations(), view_.GetResampledSize(),
                             TPoint{resolution.CurrentX, resolution.CurrentY}),
            picture, mask.Stream.empty() ? nullptr : &mask, nullptr, additional);
        imageProcessor_.AddImageCommand(std::move(command));
    }
    if (maskAndPicture) {
        maskAndPicture->SetMask(TBytes(), TPictureInfo());
        maskAndPicture->PictureShotFlag = true;
    }
}

void TPictureTaking::UIModelBusyChange() {
    if (devices_.Model.Busy()) {
        if (OnTakePictureControlsEnabled) {
            OnTakePictureControlsEnabled(false);
        }
        if (!devices_.Platforms.IsProgramRunning()) {
            unlockTimer_->start(UnlockInterval);
        }
    } else {
        tmrUnlockTakePictureUIElementsTimer();
    }
}

void TPictureTaking::tmrUnlockTakePictureUIElementsTimer() {
    unlockTimer_->stop();
    if (OnTakePictureControlsEnabled) {
        OnTakePictureControlsEnabled(true);
    }
}

void TPictureTaking::UIModelBeforeMaskAndPictureModeChange() {
    if (devices_.Model.BackgroundRemoval()) {
        throw TIntendedException(rsBackgroundRemovalAndMaskAndPhoto.Text());
    }
}

void TPictureTaking::UIModelMaskAndPictureModeChange() {
    const std::int32_t mode = devices_.Model.MaskAndPictureMode();
    if (mode == 0) {
        view_.LiveViewOperations().DeleteCommand(udaMaskAndPicture, std::string());
    } else {
        GetMaskAndPictureCommand()->Mode = mode;
    }
}

void TPictureTaking::UIModelBackgroundRemovalChange() {
    TUndoRedo& program = view_.LiveViewOperations();
    if (devices_.Model.BackgroundRemoval()) {
        if (!program.FindCommandByKind(udaBackgroundRemoval)) {
            program.AddBackgroundRemoval();
        }
    } else {
        program.DeleteCommand(udaBackgroundRemoval, std::string());
    }
}
