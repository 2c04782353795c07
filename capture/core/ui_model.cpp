#include "core/ui_model.h"

#include "core/format.h"
#include "core/picture_files.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<TUIModel> program;

bool SameParams(const TBackgroundRemovalParams& a, const TBackgroundRemovalParams& b) {
    return a.Mode == b.Mode && a.Turntable == b.Turntable && a.Product == b.Product &&
           a.UseDefaultParams == b.UseDefaultParams && a.Opacity == b.Opacity && a.Density == b.Density &&
           a.Smooth == b.Smooth && a.HDetector == b.HDetector && a.ExtraParams == b.ExtraParams;
}

} // namespace

TUIModel* UIModel() {
    return program.get();
}
void InitUIModel() {
    program = std::make_unique<TUIModel>();
}
void FinalizeUIModel() {
    program.reset();
}

TUIModel::TUIModel() {
    backgroundRemovalParams_.Mode = brmStandard;
    backgroundRemovalParams_.Turntable = brtDefault;
    backgroundRemovalParams_.Product = brpDefault;
    backgroundRemovalParams_.UseDefaultParams = false;
    backgroundRemovalParams_.Opacity = -1;
    backgroundRemovalParams_.Density = -1;
    backgroundRemovalParams_.Smooth = 2;
    backgroundRemovalParams_.HDetector = true;
}

// ---- cameras and shutdown ----

void TUIModel::SetCameraConnected(const TCameraConnected& value) {
    connectedCameraCount_ += value.Connected ? 1 : -1;
    if (connectedCameraCount_ < 0) {
        throw std::runtime_error("Connected Camera Count < 0!");
    }
    if (connectedCameraCount_ > MaxCameras) {
        throw std::runtime_error(FORMAT("Connected Camera Count > %d!", MaxCameras));
    }
    cameraClosed_ = connectedCameraCount_ == 0;
    if (connectedCameraCount_ == 0) {
        FocusInfoValid = false;
        ZoomRectValid = false;
    }
    const auto& handler = value.Connected ? OnCameraConnected : OnCameraDisconnected;
    if (handler) {
        handler(*this, value);
    }
}

void TUIModel::GetCameraConnected(TCameraConnected& value) const {
    value.Connected = connectedCameraCount_ > 0;
    value.Port = -1;
}

void TUIModel::SetCameraClosed(bool value) {
    cameraClosed_ = value;
    if (GetCanClose()) {
        Fire(OnCanClose);
    }
}

void TUIModel::SetPlatformClosed(bool value) {
    platformClosed_ = value;
    if (GetCanClose()) {
        Fire(OnCanClose);
    }
}

// ---- per-port values ----

std::size_t TUIModel::PortIndex(std::int32_t port) {
    if (port < 1 || port > MaxCameras) {
        throw std::out_of_range(FORMAT("Camera port %d out of range", port));
    }
    return static_cast<std::size_t>(port - 1);
}

const TBytes& TUIModel::GetLiveViewStream(std::int32_t port) const {
    if (port < 0 || port >= PortSlots) {
        throw std::out_of_range(FORMAT("Camera port %d out of range", port));
    }
    return liveViewStreams_[static_cast<std::size_t>(port)];
}

void TUIModel::SetLiveViewStream(std::int32_t port, const TBytes& stream) {
    if (port < 0 || port >= PortSlots) {
        throw std::out_of_range(FORMAT("Camera port %d out of range", port));
    }
    liveViewStreams_[static_cast<std::size_t>(port)] = stream;
    if (OnLiveView) {
        OnLiveView(*this, port);
    }
}

void TUIModel::SetPortList(std::array<TPropertyList, MaxCameras>& lists,
                           std::array<std::int32_t, MaxCameras>& indexes, std::int32_t port,
                           const TPropertyList& list, const TUIPortEvent& handler) {
    const std::size_t i = PortIndex(port);
    lists[i] = list;
    indexes[i] = -1;
    if (handler) {
        handler(*this, port);
    }
}

void TUIModel::SetPortIndex(std::array<std::int32_t, MaxCameras>& indexes, std::int32_t port,
                            std::int32_t value, const TUIMulticastPort& handlers) {
    const std::size_t i = PortIndex(port);
    if (indexes[i] == value) {
        return;
    }
    indexes[i] = value;
    handlers.Call(*this, port);
}

const TPropertyList& TUIModel::GetShutterSpeedList(std::int32_t port) const {
    return shutterSpeedLists_[PortIndex(port)];
}
const TPropertyList& TUIModel::GetApertureList(std::int32_t port) const {
    return apertureLists_[PortIndex(port)];
}
const TPropertyList& TUIModel::GetISOSpeedList(std::int32_t port) const {
    return isoSpeedLists_[PortIndex(port)];
}

void TUIModel::SetShutterSpeedList(std::int32_t port, const TPropertyList& list) {
    SetPortList(shutterSpeedLists_, shutterSpeedIndexes_, port, list, OnShutterSpeedListChange);
}
void TUIModel::SetApertureList(std::int32_t port, const TPropertyList& list) {
    SetPortList(apertureLists_, apertureIndexes_, port, list, OnApertureListChange);
}
void TUIModel::SetISOSpeedList(std::int32_t port, const TPropertyList& list) {
    SetPortList(isoSpeedLists_, isoSpeedIndexes_, port, list, OnISOSpeedListChange);
}

std::int32_t TUIModel::GetShutterSpeedIndex(std::int32_t port) const {
    return shutterSpeedIndexes_[PortIndex(port)];
}
std::int32_t TUIModel::GetApertureIndex(std::int32_t port) const {
    return apertureIndexes_[PortIndex(port)];
}
std::int32_t TUIModel::GetISOSpeedIndex(std::int32_t port) const {
    return isoSpeedIndexes_[PortIndex(port)];
}

void TUIModel::SetShutterSpeedIndex(std::int32_t port, std::int32_t value) {
    SetPortIndex(shutterSpeedIndexes_, port, value, OnShutterSpeedIndexChange);
}
void TUIModel::SetApertureIndex(std::int32_t port, std::int32_t value) {
    SetPortIndex(apertureIndexes_, port, value, OnApertureIndexChange);
}
void TUIModel::SetISOSpeedIndex(std::int32_t port, std::int32_t value) {
    SetPortIndex(isoSpeedIndexes_, port, value, OnISOSpeedIndexChange);
}

// ---- shared camera values ----

void TUIModel::SetImageSizeList(const TPropertyList& list) {
    imageSizeList_ = list;
    imageSizeIndex_ = -1;
    Fire(OnImageSizeListChange);
}
void TUIModel::SetImageQualityList(const TPropertyList& list) {
    imageQualityList_ = list;
    imageQualityIndex_ = -1;
    Fire(OnImageQualityListChange);
}
void TUIModel::SetWhiteBalanceProgramList(const TPropertyList& list) {
    whiteBalanceProgramList_ = list;
    whiteBalanceProgramIndex_ = -1;
    Fire(OnWhiteBalanceProgramListChange);
}
void TUIModel::SetImageSizeIndex(std::int32_t value) {
    SetAlways(imageSizeIndex_, value, OnImageSizeIndexChange);
}
void TUIModel::SetImageQualityIndex(std::int32_t value) {
    SetAlways(imageQualityIndex_, value, OnImageQualityIndexChange);
}
void TUIModel::SetWhiteBalanceProgramIndex(std::int32_t value) {
    SetAlways(whiteBalanceProgramIndex_, value, OnWhiteBalanceProgramIndexChange);
}
void TUIModel::SetWhiteBalanceShift(const TCameraWhiteBalanceShift& value) {
    whiteBalanceShift_ = value;
    if (OnWhiteBalanceShiftChange) {
        OnWhiteBalanceShiftChange(*this, whiteBalanceShift_);
    }
}
void TUIModel::SetAutoFocusStatus(bool value) {
    SetAlways(autoFocusStatus_, value, OnAutoFocusStatusChange);
}
void TUIModel::SetCameraZoomed(bool value) {
    SetAlways(cameraZoomed_, value, OnCameraZoomedChange);
}

void TUIModel::SetZoomRect(const TRect& value) {
    zoomRect_ = value;
    ZoomRectValid = !(value.Right > CameraPictureWidth && value.Bottom > CameraPictureHeight);
}

// ---- turntable and camera arm ----

void TUIModel::SetPlatformConnected(bool value) {
    if (platformConnected_ == value) {
        return;
    }
    platformConnected_ = value;
    platformClosed_ = !value;
    Fire(value ? OnPlatformConnected : OnPlatformDisconnected);
}
void TUIModel::SetArmConnected(bool value) {
    if (armConnected_ == value) {
        return;
    }
    armConnected_ = value;
    Fire(value ? OnArmConnected : OnArmDisconnected);
}
void TUIModel::SetPlatformProgramRunning(bool value) {
    SetAlways(platformProgramRunning_, value, OnPlatformProgramRunningChange);
}
void TUIModel::SetPlatformProgramSerieRunning(bool value) {
    SetAlways(platformProgramSerieRunning_, value, OnPlatformProgramSerieRunningChange);
}
void TUIModel::SetPlatformProgramSerieEnded(bool value) {
    SetAlways(platformProgramSerieEnded_, value, OnPlatformProgramSerieEndedChange);
}
void TUIModel::SetPlatformFreeRotation(bool value) {
    SetAlways(platformFreeRotation_, value, OnPlatformFreeRotationChange);
}
void TUIModel::SetPlatformCalibrationDone(bool value) {
    SetAlways(platformCalibrationDone_, value, OnPlatformCalibrationDone);
}
void TUIModel::SetLaserCentering(bool value) {
    SetOnChange(laserCentering_, value, OnLaserCenteringChange);
}
void TUIModel::SetPlatformSteps(std::int32_t value) {
    SetAlways(platformSteps_, value, OnPlatformStepsChange);
}
void TUIModel::SetPlatformWorkAngle(std::int32_t value) {
    SetAlways(platformWorkAngle_, value, OnPlatformWorkAngleChange);
}
void TUIModel::SetPlatformProgramSeries(std::int32_t value) {
    SetAlways(platformProgramSeries_, value, OnPlatformProgramSeriesChange);
}
void TUIModel::SetPlatformLightsState(const std::string& value) {
    if (platformLightsState_ == value) {
        return;
    }
    platformLightsState_ = value;
    OnPlatformLightsStateChange.Call(*this);
}
void TUIModel::SetArmAngle(std::int32_t value) {
    SetAlways(armAngle_, value, OnArmAngleChange);
}
void TUIModel::SetArmHeight(std::int32_t value) {
    SetAlways(armHeight_, value, OnArmHeightChange);
}
void TUIModel::SetArmAngularState(std::int32_t value) {
    SetOnChange(armAngularState_, value, OnArmAngularStateChange);
}
void TUIModel::SetArmVerticalState(std::int32_t value) {
    SetOnChange(armVerticalState_, value, OnArmVerticalStateChange);
}
void TUIModel::DoAllLightsTurnedOn100Percent() {
    Fire(OnAllLightsTurnedOn100Percent);
}
void TUIModel::DoAllLightsTurnedOff() {
    Fire(OnAllLightsTurnedOff);
}
void TUIModel::DoUpdateLightStatus(TPlatformLight* light) {
    if (OnUpdateLightStatus) {
        OnUpdateLightStatus(*this, light);
    }
}

// ---- capture state ----

void TUIModel::SetBusy(bool value) {
    if (busy_ == value) {
        return;
    }
    busy_ = value;
    OnBusyChange.Call(*this);
}
void TUIModel::SetBackgroundRemoval(bool value) {
    SetAfterAsking(backgroundRemoval_, value, OnBeforeBackgroundRemovalChange, OnBackgroundRemovalChange);
}
void TUIModel::SetBackgroundRemovalType(TBackgroundRemovalType value) {
    SetAfterAsking(backgroundRemovalType_, value, OnBeforeBackgroundRemovalTypeChange,
                   OnBackgroundRemovalTypeChange);
}
void TUIModel::SetMaskAndPictureMode(std::int32_t value) {
    SetAfterAsking(maskAndPictureMode_, value, OnBeforeMaskAndPictureModeChange, OnMaskAndPictureModeChange);
}
void TUIModel::SetBackgroundRemovalParams(const TBackgroundRemovalParams& value) {
    if (SameParams(backgroundRemovalParams_, value)) {
        return;
    }
    backgroundRemovalParams_ = value;
    Fire(OnBackgroundRemovalParamsChange);
}
void TUIModel::SetSuperFocusActive(bool value) {
    SetOnChange(superFocusActive_, value, OnSuperFocusActiveChange);
}
void TUIModel::SetCameraMultiFocus(std::int32_t stepSize, std::int32_t stepDelay) {
    cameraMultiFocusStepSize_ = stepSize;
    cameraMultiFocusStepDelay_ = stepDelay;
    if (OnCameraMultiFocusChange) {
        OnCameraMultiFocusChange(*this, -1);
    }
}
std::int32_t TUIModel::GetBackgroundRemovalStatus(TBackgroundRemovalCounts* counts) {
    if (!OnGetBackgroundRemovalStatus) {
        throw std::runtime_error("OnGetBackgroundRemovalStatus not assigned!");
    }
    std::int32_t status = 0;
    OnGetBackgroundRemovalStatus(*this, status, counts);
    return status;
}

// ---- live view ----

void TUIModel::SetLiveViewRotation(std::int32_t value) {
    SetOnChange(liveViewRotation_, value, OnLiveViewRotationChange);
}
void TUIModel::SetLiveViewSpeed(std::int32_t value) {
    if (liveViewSpeed_ == value) {
        return; // compared before the value is raised, so 50 fires every time
    }
    liveViewSpeed_ = std::max(value, 100);
    Fire(OnLiveViewSpeedChange);
}
void TUIModel::SetShowLVOverlayControls(bool value) {
    SetOnChange(showLVOverlayControls_, value, OnShowLVOverlayControlsChange);
}
void TUIModel::SetZoomDragging(bool value) {
    zoomDragging_ = value;
    if (!value) {
        Fire(OnZoomDragEnd);
    }
    Fire(OnZoomDraggingChange);
}
void TUIModel::GetLiveViewScale(double& x, double& y) const {
    x = LiveViewImageWidth == 0 ? 1.0 : static_cast<double>(CameraPictureWidth) / LiveViewImageWidth;
    y = LiveViewImageHeight == 0 ? 1.0 : static_cast<double>(CameraPictureHeight) / LiveViewImageHeight;
}

// ---- pictures and program settings ----

void TUIModel::SetApplicationPicturesPath(const std::string& value) {
    SetOnChange(applicationPicturesPath_, value, OnApplicationPicturesPathChange);
}
void TUIModel::SetPictureExplorerPath(const std::string& value) {
    if (pictureExplorerPath_ == value) {
        return;
    }
    CheckPathCharacters(value);
    pictureExplorerPath_ = value;
    Fire(OnPictureExplorerPathChange);
}
void TUIModel::SetApplicationLanguage(const std::string& value) {
    SetAlways(applicationLanguage_, value.empty() ? std::string("en") : value, OnApplicationLanguageChange);
}
void TUIModel::SetDefaultPhotoPrefix(const std::string& value) {
    defaultPhotoPrefix_ = value.empty() ? "Photo" : value;
}
void TUIModel::SetDefaultSerieFolderPrefix(const std::string& value) {
    defaultSerieFolderPrefix_ = value.empty() ? "Serie" : value;
}
void TUIModel::SetDefaultSuperFocusFolderPrefix(const std::string& value) {
    defaultSuperFocusFolderPrefix_ = value.empty() ? "SuperFocus" : value;
}
void TUIModel::SetDefaultVideoPrefix(const std::string& value) {
    defaultVideoPrefix_ = value.empty() ? "Video" : value;
}
void TUIModel::SetPNGCompressionLevel(const std::string& value) {
    std::string level = value.empty() ? std::string("default") : value;
    std::transform(level.begin(), level.end(), level.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    SetOnChange(pngCompressionLevel_, level, OnPNGCompressionLevelChange);
}
void TUIModel::SetJPGCompressionQuality(const std::string& value) {
    const std::string text = value.empty() ? std::string("95") : value;
    long number = 95;
    try {
        std::size_t used = 0;
        number = std::stol(text, &used);
        if (used != text.size()) {
            number = 95;
        }
    } catch (const std::exception&) {
        number = 95;
    }
    SetOnChange(jpgCompressionQuality_, static_cast<std::uint8_t>(number & 0xFF),
                OnJPGCompressionQualityChange);
}
void TUIModel::SetPictureBackgroundColor(const std::string& value) {
    SetOnChange(pictureBackgroundColor_, value.empty() ? std::string("255,255,255,255") : value,
                OnPictureBackgroundColorChange);
}
void TUIModel::SetPictureBrowserThumbnailSize(std::int32_t value) {
    SetOnChange(pictureBrowserThumbnailSize_, value, OnPictureBrowserThumbnailSizeChange);
}
void TUIModel::SetDefaultDPIValue(std::int32_t value) {
    if (defaultDPIValue_ == value) {
        return;
    }
    defaultDPIValue_ = value;
    ApplyDPIValue(value);
}
void TUIModel::SetImageProcessorCommandsMaxCount(std::int32_t value) {
    SetOnChange(imageProcessorCommandsMaxCount_, value, OnImageProcessorSettingsChange);
}
void TUIModel::SetImageProcessorThreadMaxCount(std::int32_t value) {
    SetOnChange(imageProcessorThreadMaxCount_, value, OnImageProcessorSettingsChange);
}
void TUIModel::SetImageProcessorThreadPriority(std::int32_t value) {
    SetOnChange(imageProcessorThreadPriority_, value, OnImageProcessorSettingsChange);
}
std::int32_t TUIModel::GetCurrentDPI() const {
    return ImageView ? ImageView->GetResolutionX() : 0;
}
void TUIModel::ApplyDPIValue(std::int32_t dpi) {
    if (ImageView && dpi > 0 && dpi != GetCurrentDPI()) {
        ImageView->SetResolution(dpi, dpi);
    }
}
