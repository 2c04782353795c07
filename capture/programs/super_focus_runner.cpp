#include "programs/super_focus_runner.h"

#include "camera/camera.h"
#include "camera/camera_event.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "programs/background_removal_runner.h"
#include "programs/capture_devices.h"

#include <cmath>
#include <cstdlib>

namespace {

// A four-decimal value rounded to an integer with halves up (2.5 gives 3, -2.5 gives -2).
std::int64_t RoundFixed(std::int64_t value) {
    const std::int64_t shifted = value + 5000;
    std::int64_t quotient = shifted / 10000;
    if (shifted % 10000 != 0 && shifted < 0) {
        --quotient;
    }
    return quotient;
}

} // namespace

TSuperFocusProgramRunner::TSuperFocusProgramRunner(TUIModel& uiModel,
                                                   std::shared_ptr<TBackgroundRemovalRunner> backgroundRemoval)
    : uiModel_(uiModel), backgroundRemoval_(std::move(backgroundRemoval)) {}

std::pair<std::int32_t, std::int32_t> TSuperFocusProgramRunner::SetShots(std::int32_t shots) {
    return {RoundUp(shots * (1.0 / 3.0)), RoundUp(shots * (2.0 / 3.0))};
}

std::int64_t TSuperFocusProgramRunner::StepSizeOf(std::int32_t shots, std::int32_t distance) {
    if (shots < 2) {
        return 0;
    }
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(distance) / (shots - 1) * 10000.0));
}

std::int32_t TSuperFocusProgramRunner::StepAfterShot(std::int64_t stepSize, std::int32_t shot) {
    return static_cast<std::int32_t>(RoundFixed(stepSize * shot) - RoundFixed(stepSize * (shot - 1)));
}

void TSuperFocusProgramRunner::Fire(const TNotify& handler, TSuperFocusProgramRunner& sender) {
    if (handler) {
        handler(sender);
    }
}

void TSuperFocusProgramRunner::SetCurrentShot(std::int32_t value) {
    if (CurrentShot == value) {
        return;
    }
    CurrentShot = value;
    Fire(OnShotChange, *this);
}

void TSuperFocusProgramRunner::SetMovingFocus(bool value) {
    MovingFocus = value;
    Fire(OnMovingFocusChange, *this);
}

void TSuperFocusProgramRunner::StartProgram(std::int32_t shots, std::int32_t distance,
                                            const std::string& picturePath, const std::string& pictureName) {
    Fire(OnStart, *this);
    SetMovingFocus(true);
    Shots = shots;
    Distance = distance;
    PicturePath = picturePath;
    if (backgroundRemoval_) {
        for (std::int32_t port = 1; port <= TBackgroundRemovalRunner::PortCount; ++port) {
            TBackgroundRemovalInfo info = backgroundRemoval_->GetBackgroundRemovalInfo(port);
            info.SuperFocusSetShot = false;
            backgroundRemoval_->SetBackgroundRemovalInfo(port, info);
        }
    }
    PictureName = pictureName;
    StepSize = StepSizeOf(shots, distance);
    SetCurrentShot(1);
    SavedCount = 0;
    StoppedByUser = false;
    Running = true;
    TCaptureDevices& devices = CaptureDevices();
    devices.SendCameraEvent(std::make_unique<TCameraSetPictureNameEvent>(PictureName));
    devices.SendCameraEvent(std::make_unique<TCameraSetPicturePathEvent>(PicturePath));
    Log(this, FORMAT("Moving focus back to A by %d steps", Distance));
    devices.SendCameraEvent(TCameraEvent::CreateWithParam(
        Distance > 0 ? CEV_SET_CAMERA_FOCUS_NEAR_MULTI : CEV_SET_CAMERA_FOCUS_FAR_MULTI, std::abs(Distance)));
    if (Distance > 0) {
        devices.Delay(Distance * BackToAWaitPerStep);
    }
    Fire(OnTakingPictures, *this);
    devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_TAKE_PICTURE_NOAF));
}

void TSuperFocusProgramRunner::StopProgram(bool byUser) {
    StoppedByUser = byUser && Running;
    Running = false;
    SetCurrentShot(Shots);
    Fire(OnFinished, *this);
}

bool TSuperFocusProgramRunner::IsSetShot() const {
    const auto [first, second] = SetShots(Shots);
    return CurrentShot == first || CurrentShot == second;
}

void TSuperFocusProgramRunner::MoveToNextShot() {
    SetMovingFocus(true);
    const std::int32_t steps = StepAfterShot(StepSize, CurrentShot);
    Log(this, FORMAT("Moving focus by %d steps", steps));
    TCaptureDevices& devices = CaptureDevices();
    devices.SendCameraEvent(TCameraEvent::CreateWithParam(
        StepSize > 0 ? CEV_SET_CAMERA_FOCUS_FAR_MULTI : CEV_SET_CAMERA_FOCUS_NEAR_MULTI, std::abs(steps)));
    if (Distance > 0) {
        devices.Delay(Distance * StepWaitPerStep);
    }
    SetMovingFocus(false);
}

void TSuperFocusProgramRunner::ProcessEvent(const TUIEvent& event) {
    if (!uiModel_.SuperFocusActive() || !Running) {
        return;
    }
    auto* camera = dynamic_cast<TCamera*>(event.Sender);
    std::int32_t port = -1;
    TBackgroundRemovalInfo info;
    if (camera && backgroundRemoval_) {
        port = camera->GetPortNumber();
        info = backgroundRemoval_->GetBackgroundRemovalInfo(port);
    }
    const bool backgroundRemoval = uiModel_.BackgroundRemoval();
    TCaptureDevices& devices = CaptureDevices();
    switch (event.EventType) {
    case UEV_DOWNLOAD_PICTURE_SUCCESS: {
        const bool completes = backgroundRemoval
                                   ? info.ShotNumber == 0 || info.ShotNumber == info.ShotsNeeded + 1
                                   : !info.SuperFocusSetShot;
        if (completes && backgroundRemoval) {
            if (CurrentShot >= 1 && CurrentShot <= static_cast<std::int32_t>(ShotInfos.size())) {
                ShotInfos[static_cast<std::size_t>(CurrentShot - 1)] = info;
            }
            if (backgroundRemoval_) {
                backgroundRemoval_->ResetBackgroundRemovalInfo(-1);
            }
            devices.Delay(3 * uiModel_.CameraMultiFocusStepDelay());
        }
        if (completes) {
            if (CurrentShot < Shots) {
                MoveToNextShot();
                devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_TAKE_PICTURE_NOAF));
            }
            SetCurrentShot(CurrentShot + 1);
        }
        if (backgroundRemoval && CurrentShot > Shots) {
            StopProgram();
        }
        break;
    }
    case UEV_SAVE_PICTURE_SUCCESS:
        if (++SavedCount >= Shots) {
            StopProgram();
        }
        break;
    case UEV_TAKE_PICTURE_SUCCESS:
    case UEV_MASK_AND_PICTURE_READY_FOR_PROCESSING: {
        TCamera* current = devices.CurrentCamera();
        if (current && current->SamplePicture) {
            return;
        }
        if (event.EventType == UEV_TAKE_PICTURE_SUCCESS && uiModel_.MaskAndPictureMode() != 0) {
            return;
        }
        if (event.EventType == UEV_TAKE_PICTURE_SUCCESS && backgroundRemoval) {
            if (info.ShotNumber > 0 && info.ShotNumber < info.ShotsNeeded) {
                return; // a picture of a set under way
            }
            info.SuperFocusSetShot = IsSetShot();
            if (backgroundRemoval_ && port >= 1) {
                backgroundRemoval_->SetBackgroundRemovalInfo(port, info);
            }
            if (info.SuperFocusSetShot) {
                return;
            }
            if (backgroundRemoval_) {
                backgroundRemoval_->Abort(); // this picture gets no extra shots
            }
        }
        if (CurrentShot >= Shots) {
            Fire(OnAllShotsTaken, *this);
        }
        break;
    }
    default:
        break;
    }
}
