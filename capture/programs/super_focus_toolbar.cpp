#include "programs/super_focus_toolbar.h"

#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "programs/background_removal_runner.h"
#include "programs/capture_devices.h"
#include "programs/super_focus_runner.h"
#include "programs/super_focus_stacking.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr TResourceString rsMovingFocusBack{"superfocustoolbar.rsmovingfocusback",
    "Moving focus back to point \"A\"..."};
constexpr TResourceString rsTakingSuperFocusPictures{"superfocustoolbar.rstakingsuperfocuspictures",
    "Taking pictures for Super Focus..."};

} // namespace

TSuperFocusToolbar::TSuperFocusToolbar(TUIModel& model, std::shared_ptr<TBackgroundRemovalRunner> backgroundRemoval)
    : model_(model), runner_(std::make_shared<TSuperFocusProgramRunner>(model, std::move(backgroundRemoval))),
      stacking_(std::make_unique<TSuperFocusStacking>(model, *runner_)) {
    stacking_->ResetToolbar = [this] { ResetToolbar(); };
    stacking_->ShotCount = [this] { return ShotsPosition; };
    runner_->OnStart = [this](TSuperFocusProgramRunner&) {
        if (IPleaseWaitWindow* window = stacking_->EnsureWaitWindow()) {
            window->ShowMessage(rsMovingFocusBack.Text(), 0);
        }
        StartEnabled = false;
        StopEnabled = true;
        model_.SetBusy(true);
        Changed();
    };
    runner_->OnTakingPictures = [this](TSuperFocusProgramRunner&) {
        if (IPleaseWaitWindow* window = stacking_->WaitWindow()) {
            window->ShowMessage(rsTakingSuperFocusPictures.Text(), 0);
        }
    };
    runner_->OnAllShotsTaken = [this](TSuperFocusProgramRunner&) { model_.SetBusy(false); };
    runner_->OnFinished = [this](TSuperFocusProgramRunner&) {
        if (model_.BackgroundRemoval()) {
            stacking_->ApplySuperFocus(model_.PictureExplorerPath());
        }
        StartEnabled = true;
        StopEnabled = false;
        // A series stopped before its last shot leaves the window idle too.
        model_.SetBusy(false);
        Changed();
    };
    runner_->OnMovingFocusChange = [this](TSuperFocusProgramRunner& runner) {
        StopEnabled = !runner.MovingFocus;
        Changed();
    };
    ResetToolbar();
    if (TCameraManager* cameras = CaptureDevices().Cameras()) {
        cameras->UIEventManager().AddListener(runner_);
    }
}

TSuperFocusToolbar::~TSuperFocusToolbar() {
    if (TCameraManager* cameras = CaptureDevices().Cameras()) {
        cameras->UIEventManager().RemoveListener(runner_);
    }
    runner_->OnStart = nullptr;
    runner_->OnTakingPictures = nullptr;
    runner_->OnAllShotsTaken = nullptr;
    runner_->OnFinished = nullptr;
    runner_->OnMovingFocusChange = nullptr;
}

void TSuperFocusToolbar::Changed() {
    if (OnChanged) {
        OnChanged();
    }
}

std::string TSuperFocusToolbar::DistanceText() const {
    return focusDistance_ == 0 ? "???" : std::to_string(focusDistance_);
}

void TSuperFocusToolbar::MoveFocus(std::int32_t steps) {
    if (model_.SuperFocusActive()) {
        focusDistance_ += steps;
        Changed();
    }
    CaptureDevices().SendCameraEvent(TCameraEvent::CreateWithParam(
        steps < 0 ? CEV_SET_CAMERA_FOCUS_NEAR_MULTI : CEV_SET_CAMERA_FOCUS_FAR_MULTI, std::abs(steps), 0));
}

void TSuperFocusToolbar::AutoFocusDown() {
    CaptureDevices().SendCameraEvent(std::make_unique<TCameraEvent>(CEV_AUTOFOCUS_START));
}

void TSuperFocusToolbar::AutoFocusUp() {
    CaptureDevices().SendCameraEvent(std::make_unique<TCameraEvent>(CEV_AUTOFOCUS_STOP));
}

void TSuperFocusToolbar::SetPointA() {
    if (ALook == lkPointSet) {
        return;
    }
    focusDistance_ = 0;
    AutoFocusLook = lkInactive;
    ALook = lkPointSet;
    BLook = lkNormal;
    model_.SetSuperFocusActive(true);
    Changed();
}

void TSuperFocusToolbar::SetShotsMax(std::int32_t maximum) {
    ShotsMax = std::max(maximum, ShotsMinimum);
    ShotsPosition = std::clamp(ShotsPosition, ShotsMinimum, ShotsMax);
}

void TSuperFocusToolbar::SetShots(std::int32_t position) {
    ShotsPosition = std::clamp(position, ShotsMinimum, ShotsMax);
    Changed();
}

void TSuperFocusToolbar::SetPointB() {
    if (BLook == lkPointSet) {
        return;
    }
    if (ShotsMax > focusDistance_ + 1) {
        SetShotsMax(focusDistance_ + 1);
        ShotsPosition = ShotsMax;
    } else {
        SetShotsMax(ShotsMaximum);
    }
    FocusButtonsLook = lkInactive;
    BLook = lkPointSet;
    StartEnabled = true;
    Changed();
}

void TSuperFocusToolbar::ResetToolbar() {
    model_.SetSuperFocusActive(false);
    model_.SetBusy(false);
    AutoFocusLook = lkNormal;
    FocusButtonsLook = lkNormal;
    ALook = lkNormal;
    BLook = lkInactive;
    StartEnabled = false;
    StopEnabled = false;
    focusDistance_ = 0;
    SetShotsMax(ShotsMaximum);
    Changed();
}

std::string TSuperFocusToolbar::SuggestedSeriesFolder(const std::string& pictureFolder) {
    std::vector<std::string> parts = SplitText('/', pictureFolder);
    if (!parts.empty() && parts.back().empty()) {
        parts.pop_back();
    }
    while (parts.size() > 1 && IsMultiRowPictureName(parts.back())) {
        parts.pop_back();
    }
    std::string folder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        folder += (i == 0 ? "" : "/") + parts[i];
    }
    return IncludeTrailingPathDelimiter(folder);
}

void TSuperFocusToolbar::StartClick() {
    TCaptureDevices& devices = CaptureDevices();
    StartEnabled = false;
    Changed();
    devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    TSuperFocusStartRequest request;
    request.PictureFolder = SuggestedSeriesFolder(model_.PictureExplorerPath());
    request.FolderPrefix = model_.DefaultSuperFocusFolderPrefix();
    request.PicturePrefix = model_.DefaultPhotoPrefix();
    request.Rows = ShotsPosition;
    request.Steps = 0;
    try {
        if (StartDialog && StartDialog(request)) {
            model_.SetPictureExplorerPath(request.DestinationFolder);
            if (model_.BackgroundRemoval()) {
                runner_->ShotInfos.assign(static_cast<std::size_t>(ShotsPosition), {});
                if (runner_->BackgroundRemovalRunner()) {
                    runner_->BackgroundRemovalRunner()->Reset();
                }
            } else {
                runner_->ShotInfos.clear();
            }
            runner_->StartProgram(ShotsPosition, focusDistance_, request.DestinationFolder,
                                  request.PictureNamePattern);
            if (!model_.BackgroundRemoval()) {
                stacking_->ApplySuperFocus(request.DestinationFolder);
            }
        } else {
            StartEnabled = true;
            Changed();
        }
    } catch (...) {
        devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
        throw;
    }
    devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
}

void TSuperFocusToolbar::StopClick() {
    stacking_->StopStacking();
    runner_->StopProgram();
}
