// TUIModel: the capture program's observable user-interface state with its change events.
#pragma once

#include "core/geometry.h"
#include "core/message_box.h"
#include "core/records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TPlatformLight;
class TUIModel;

// A camera's connect or disconnect report.
struct TCameraConnected {
    bool Connected = false;
    std::string Name;
    std::int32_t Port = 0;
};

// The outcome of the last update check.
struct TNewVersionStatus {
    bool NewVersionAvailable = false;
    bool HtmlPackageUpdated = false;
    bool LangPackageUpdated = false;
};

// The automatic crop's settings as the user keeps them.
struct TAutoCropSettings {
    std::int32_t Border = 6;
    std::int32_t Padding = 10;
    std::int32_t Diameter = 28;
    std::int32_t Contrast = 90;
    std::int32_t DiffLight = 0;
};

// What the background-removal runner reports with its status.
struct TBackgroundRemovalCounts {
    std::int32_t None = 0;
    std::int32_t Taking = 0;
    std::int32_t Ready = 0;
    std::int32_t Value4 = 0;
    std::int32_t Value5 = 0;
    std::int32_t CommonShotsNeeded = 0;
};

// What the model needs of the image view: the picture's saving resolution in dots per inch.
class IPictureResolution {
public:
    virtual ~IPictureResolution() = default;
    virtual std::int32_t GetResolutionX() const = 0;
    virtual void SetResolution(std::int32_t x, std::int32_t y) = 0;
};

using TUINotifyEvent = std::function<void(TUIModel& sender)>;
using TUIPortEvent = std::function<void(TUIModel& sender, std::int32_t port)>;

// A list of handlers called first to last; handlers are added, never removed.
template <class... Args> class TUIMulticastEvent {
public:
    using THandler = std::function<void(Args...)>;
    void Add(THandler handler) { handlers_.push_back(std::move(handler)); }
    std::size_t Count() const { return handlers_.size(); }
    void Call(Args... args) const {
        for (const THandler& handler : handlers_) {
            if (handler) {
                handler(args...);
            }
        }
    }

private:
    std::vector<THandler> handlers_;
};

using TUIMulticastNotify = TUIMulticastEvent<TUIModel&>;
using TUIMulticastPort = TUIMulticastEvent<TUIModel&, std::int32_t>;

// GUI thread only; nothing is locked. Each setter stores its value and fires its event with the model as
// sender: "always" setters fire even when the value did not change, "on change" setters only when it did.
class TUIModel {
public:
    static constexpr std::int32_t MaxCameras = 5;
    static constexpr std::int32_t PortSlots = 6; // live-view streams of the ports 0..5

    TUIModel();
    TUIModel(const TUIModel&) = delete;
    TUIModel& operator=(const TUIModel&) = delete;

    // ---- cameras and shutdown ----
    std::int32_t ConnectedCameraCount() const { return connectedCameraCount_; }
    // Counts a connect (+1) or disconnect (-1) report; throws "Connected Camera Count < 0!" or
    // "Connected Camera Count > 5!" when the count leaves 0..5 (the count keeps the value, nothing fires).
    void SetCameraConnected(const TCameraConnected& value);
    // Connected while a camera is; the name is left as it was.
    void GetCameraConnected(TCameraConnected& value) const;
    bool CameraClosed() const { return cameraClosed_; }
    bool PlatformClosed() const { return platformClosed_; }
    void SetCameraClosed(bool value);
    void SetPlatformClosed(bool value);
    bool GetCanClose() const { return cameraClosed_ && platformClosed_; }

    // ---- per-port camera values (ports 1..5) ----
    const TBytes& GetLiveViewStream(std::int32_t port) const;
    void SetLiveViewStream(std::int32_t port, const TBytes& stream);
    const TPropertyList& GetShutterSpeedList(std::int32_t port) const;
    const TPropertyList& GetApertureList(std::int32_t port) const;
    const TPropertyList& GetISOSpeedList(std::int32_t port) const;
    void SetShutterSpeedList(std::int32_t port, const TPropertyList& list);
    void SetApertureList(std::int32_t port, const TPropertyList& list);
    void SetISOSpeedList(std::int32_t port, const TPropertyList& list);
    std::int32_t GetShutterSpeedIndex(std::int32_t port) const;
    std::int32_t GetApertureIndex(std::int32_t port) const;
    std::int32_t GetISOSpeedIndex(std::int32_t port) const;
    void SetShutterSpeedIndex(std::int32_t port, std::int32_t value);
    void SetApertureIndex(std::int32_t port, std::int32_t value);
    void SetISOSpeedIndex(std::int32_t port, std::int32_t value);

    // ---- camera values shared by all ports ----
    const TPropertyList& ImageSizeList() const { return imageSizeList_; }
    const TPropertyList& ImageQualityList() const { return imageQualityList_; }
    const TPropertyList& WhiteBalanceProgramList() const { return whiteBalanceProgramList_; }
    void SetImageSizeList(const TPropertyList& list);
    void SetImageQualityList(const TPropertyList& list);
    void SetWhiteBalanceProgramList(const TPropertyList& list);
    std::int32_t ImageSizeIndex() const { return imageSizeIndex_; }
    std::int32_t ImageQualityIndex() const { return imageQualityIndex_; }
    std::int32_t WhiteBalanceProgramIndex() const { return whiteBalanceProgramIndex_; }
    void SetImageSizeIndex(std::int32_t value);
    void SetImageQualityIndex(std::int32_t value);
    void SetWhiteBalanceProgramIndex(std::int32_t value);
    const TCameraWhiteBalanceShift& WhiteBalanceShift() const { return whiteBalanceShift_; }
    void SetWhiteBalanceShift(const TCameraWhiteBalanceShift& value);
    TCameraWhiteBalanceResolution GetWhiteBalanceResolution() const { return WhiteBalanceResolution; }
    bool AutoFocusStatus() const { return autoFocusStatus_; }
    void SetAutoFocusStatus(bool value);
    const TCameraFocusInfo& FocusInfo() const { return focusInfo_; }
    void SetFocusInfo(const TCameraFocusInfo& value) { focusInfo_ = value; }
    const TRect& ZoomRect() const { return zoomRect_; }
    // Invalid when the rectangle reaches beyond both the camera picture's width and height.
    void SetZoomRect(const TRect& value);
    bool CameraZoomed() const { return cameraZoomed_; }
    void SetCameraZoomed(bool value);

    // ---- turntable and camera arm ----
    bool PlatformConnected() const { return platformConnected_; }
    void SetPlatformConnected(bool value);
    bool PlatformProgramRunning() const { return platformProgramRunning_; }
    void SetPlatformProgramRunning(bool value);
    bool PlatformProgramSerieRunning() const { return platformProgramSerieRunning_; }
    void SetPlatformProgramSerieRunning(bool value);
    bool PlatformProgramSerieEnded() const { return platformProgramSerieEnded_; }
    void SetPlatformProgramSerieEnded(bool value);
    bool PlatformFreeRotation() const { return platformFreeRotation_; }
    void SetPlatformFreeRotation(bool value);
    bool PlatformCalibrationDone() const { return platformCalibrationDone_; }
    void SetPlatformCalibrationDone(bool value);
    bool LaserCentering() const { return laserCentering_; }
    void SetLaserCentering(bool value);
    std::int32_t PlatformSteps() const { return platformSteps_; }
    void SetPlatformSteps(std::int32_t value);
    std::int32_t PlatformWorkAngle() const { return platformWorkAngle_; }
    void SetPlatformWorkAngle(std::int32_t value);
    std::int32_t PlatformProgramSeries() const { return platformProgramSeries_; }
    void SetPlatformProgramSeries(std::int32_t value);
    const std::string& PlatformLightsState() const { return platformLightsState_; }
    void SetPlatformLightsState(const std::string& value);
    bool ArmConnected() const { return armConnected_; }
    void SetArmConnected(bool value);
    std::int32_t ArmAngle() const { return armAngle_; }
    void SetArmAngle(std::int32_t value);
    std::int32_t ArmHeight() const { return armHeight_; }
    void SetArmHeight(std::int32_t value);
    std::int32_t ArmAngularState() const { return armAngularState_; }
    void SetArmAngularState(std::int32_t value);
    std::int32_t ArmVerticalState() const { return armVerticalState_; }
    void SetArmVerticalState(std::int32_t value);
    void DoAllLightsTurnedOn100Percent();
    void DoAllLightsTurnedOff();
    void DoUpdateLightStatus(TPlatformLight* light);

    // ---- capture state and settings ----
    bool Busy() const { return busy_; }
    void SetBusy(bool value);
    bool BackgroundRemoval() const { return backgroundRemoval_; }
    // The three setters ask their before-change handler first, which may throw to refuse the change.
    void SetBackgroundRemoval(bool value);
    TBackgroundRemovalType BackgroundRemovalType() const { return backgroundRemovalType_; }
    void SetBackgroundRemovalType(TBackgroundRemovalType value);
    std::int32_t MaskAndPictureMode() const { return maskAndPictureMode_; }
    void SetMaskAndPictureMode(std::int32_t value);
    const TBackgroundRemovalParams& BackgroundRemovalParams() const { return backgroundRemovalParams_; }
    void SetBackgroundRemovalParams(const TBackgroundRemovalParams& value);
    bool BackgroundRemovalShadow() const { return backgroundRemovalShadow_; }
    void SetBackgroundRemovalShadow(bool value) { backgroundRemovalShadow_ = value; }
    bool SuperFocusActive() const { return superFocusActive_; }
    void SetSuperFocusActive(bool value);
    std::int32_t CameraMultiFocusStepSize() const { return cameraMultiFocusStepSize_; }
    std::int32_t CameraMultiFocusStepDelay() const { return cameraMultiFocusStepDelay_; }
    void SetCameraMultiFocus(std::int32_t stepSize, std::int32_t stepDelay);
    // The runner's status flags (1 none, 2 shots being taken, 4 ready); throws
    // "OnGetBackgroundRemovalStatus not assigned!" without a handler.
    std::int32_t GetBackgroundRemovalStatus(TBackgroundRemovalCounts* counts);
    std::int32_t GetBackgroundRemovalStatusFlags() { return GetBackgroundRemovalStatus(nullptr); }

    // ---- live view and overlays ----
    std::int32_t LiveViewRotation() const { return liveViewRotation_; }
    void SetLiveViewRotation(std::int32_t value);
    std::int32_t LiveViewSpeed() const { return liveViewSpeed_; }
    // Values below 100 ms are stored as 100.
    void SetLiveViewSpeed(std::int32_t value);
    std::int32_t LiveViewGridSize() const { return liveViewGridSize_; }
    void SetLiveViewGridSize(std::int32_t value) { liveViewGridSize_ = value < 1 ? 1 : value; }
    std::int32_t GridOverlayMode = 0; // 0 nothing, 1 centre frame, 2 centre frame and grid, 3 grid
    bool GetCenterFrameVisible() const { return GridOverlayMode == 1 || GridOverlayMode == 2; }
    bool GetGridVisible() const { return GridOverlayMode == 2 || GridOverlayMode == 3; }
    bool ShowLVOverlayControls() const { return showLVOverlayControls_; }
    void SetShowLVOverlayControls(bool value);
    bool ZoomDragging() const { return zoomDragging_; }
    void SetZoomDragging(bool value);
    const TPoint& MouseDownPoint() const { return mouseDownPoint_; }
    void SetMouseDownPoint(const TPoint& value) { mouseDownPoint_ = value; }
    // The camera picture's size divided by the live-view picture's size per axis; 1 for a size of 0.
    void GetLiveViewScale(double& x, double& y) const;

    // ---- pictures, files and program settings ----
    const std::string& ApplicationPicturesPath() const { return applicationPicturesPath_; }
    void SetApplicationPicturesPath(const std::string& value);
    const std::string& PictureExplorerPath() const { return pictureExplorerPath_; }
    // Throws TInvalidCharactersInPathException for a path with unsupported characters.
    void SetPictureExplorerPath(const std::string& value);
    const std::string& ApplicationLanguage() const { return applicationLanguage_; }
    void SetApplicationLanguage(const std::string& value);
    const std::string& DefaultPhotoPrefix() const { return defaultPhotoPrefix_; }
    const std::string& DefaultSerieFolderPrefix() const { return defaultSerieFolderPrefix_; }
    const std::string& DefaultSuperFocusFolderPrefix() const { return defaultSuperFocusFolderPrefix_; }
    const std::string& DefaultVideoPrefix() const { return defaultVideoPrefix_; }
    void SetDefaultPhotoPrefix(const std::string& value);
    void SetDefaultSerieFolderPrefix(const std::string& value);
    void SetDefaultSuperFocusFolderPrefix(const std::string& value);
    void SetDefaultVideoPrefix(const std::string& value);
    const std::string& PNGCompressionLevel() const { return pngCompressionLevel_; }
    void SetPNGCompressionLevel(const std::string& value);
    std::uint8_t JPGCompressionQualityValue() const { return jpgCompressionQuality_; }
    std::string GetJPGCompressionQuality() const { return std::to_string(jpgCompressionQuality_); }
    void SetJPGCompressionQuality(const std::string& value);
    const std::string& PictureBackgroundColor() const { return pictureBackgroundColor_; }
    void SetPictureBackgroundColor(const std::string& value);
    const std::string& TextObjectName() const { return textObjectName_; }
    void SetTextObjectName(const std::string& value) { textObjectName_ = value; }
    const std::string& WatermarkObjectName() const { return watermarkObjectName_; }
    void SetWatermarkObjectName(const std::string& value) { watermarkObjectName_ = value; }
    std::int32_t PictureBrowserThumbnailSize() const { return pictureBrowserThumbnailSize_; }
    void SetPictureBrowserThumbnailSize(std::int32_t value);
    std::int32_t DefaultDPIValue() const { return defaultDPIValue_; }
    void SetDefaultDPIValue(std::int32_t value);
    std::int32_t NextPlatformStepDelayTime() const { return nextPlatformStepDelayTime_; }
    void SetNextPlatformStepDelayTime(std::int32_t value) { nextPlatformStepDelayTime_ = value; }
    std::int32_t ImageProcessorCommandsMaxCount() const { return imageProcessorCommandsMaxCount_; }
    std::int32_t ImageProcessorThreadMaxCount() const { return imageProcessorThreadMaxCount_; }
    std::int32_t ImageProcessorThreadPriority() const { return imageProcessorThreadPriority_; }
    void SetImageProcessorCommandsMaxCount(std::int32_t value);
    void SetImageProcessorThreadMaxCount(std::int32_t value);
    void SetImageProcessorThreadPriority(std::int32_t value);
    // The horizontal resolution of the view's picture; 0 without a view.
    std::int32_t GetCurrentDPI() const;
    // Sets the view picture's resolution to (DPI, DPI) when DPI is positive and differs.
    void ApplyDPIValue(std::int32_t dpi);

    void SetOnShowLVOverlayControlsChange(TUINotifyEvent handler) {
        OnShowLVOverlayControlsChange = std::move(handler);
    }
    void SetOnPictureExplorerPathChange(TUINotifyEvent handler) {
        OnPictureExplorerPathChange = std::move(handler);
    }
    void SetOnPictureBrowserThumbnailSizeChange(TUINotifyEvent handler) {
        OnPictureBrowserThumbnailSizeChange = std::move(handler);
    }

    // ---- plain fields, read and written directly ----
    TCameraWhiteBalanceResolution WhiteBalanceResolution;
    bool FocusInfoValid = false;
    bool ZoomRectValid = false;
    std::int32_t CameraPictureWidth = 0; // the camera's live-view coordinate system
    std::int32_t CameraPictureHeight = 0;
    std::int32_t LiveViewImageWidth = 0; // the decoded live-view frame
    std::int32_t LiveViewImageHeight = 0;
    bool StartProgramAfterArmMove = false;
    bool StoreWindowsPosition = false;
    bool NoNewDirectory = false; // the start-of-series dialog's "Do not create new directory"
    TNewVersionStatus NewVersionStatus;
    IPictureResolution* ImageView = nullptr; // the main window's image view; not owned
    // Settings the main window keeps here.
    std::int32_t StandbyTime = 0;
    std::int32_t LiveViewQuality = 0;
    std::int32_t LiveView360Mode = 0;
    std::int32_t PlatformRotationTime = 0;
    std::int32_t VideoRecordingEndDelay = 0;
    TCameraVendor CameraVendor = cvNone;
    bool UseStandby = false;
    bool PreserveTempImages = false;
    bool FSUseGPU = false;
    bool ShowOtherHiddenForms = false;
    bool PresentationPicturesInCurrentDir = false;
    std::string SelectedMPPresetID;
    std::string TessivarURL;
    std::string YouTubeRefreshToken;
    TOstrivaneProperties OstrivaneProperties; // the focus-stacking tool's tuning values
    TSettingsList Switches; // "OpenPicturePreview", "PictureSizeWarning", ... as name=value
    // The main window's capture state.
    bool ApplicationClosing = false; // closing was confirmed
    bool AfterProgram = false; // set when a turntable program ended; cleared at its start and per picture
    bool ContinuousFreeRotation = false; // free rotation started with the right mouse button
    std::int32_t OpenToolPanel = 0;      // open left tool: 1 camera, 2 turntable, 3 mask and photo,
                                         // 4 super focus, 0 any other
    bool LiveViewStoppedByProgram = false;
    bool OverlaySuppressed = false; // the crop tools hide the zoom area and the focus points
    bool LiveViewZoomed = false;    // the live view shows the camera's zoomed area
    std::int32_t CliporaFSAccuracy = 2; // focus stacking with background removal: 1 to 3
    TAutoCropSettings AutoCrop;
    std::vector<std::string> PictureBrowserHistory;

    // ---- events ----
    std::function<void(TUIModel&, const TCameraConnected&)> OnCameraConnected;
    std::function<void(TUIModel&, const TCameraConnected&)> OnCameraDisconnected;
    TUINotifyEvent OnCanClose;
    TUIPortEvent OnLiveView;
    TUIPortEvent OnShutterSpeedListChange;
    TUIPortEvent OnApertureListChange;
    TUIPortEvent OnISOSpeedListChange;
    TUIMulticastPort OnShutterSpeedIndexChange;
    TUIMulticastPort OnApertureIndexChange;
    TUIMulticastPort OnISOSpeedIndexChange;
    TUINotifyEvent OnImageSizeListChange;
    TUINotifyEvent OnImageQualityListChange;
    TUINotifyEvent OnWhiteBalanceProgramListChange;
    TUINotifyEvent OnImageSizeIndexChange;
    TUINotifyEvent OnImageQualityIndexChange;
    TUINotifyEvent OnWhiteBalanceProgramIndexChange;
    std::function<void(TUIModel&, const TCameraWhiteBalanceShift&)> OnWhiteBalanceShiftChange;
    TUINotifyEvent OnAutoFocusStatusChange;
    TUINotifyEvent OnCameraZoomedChange;
    // Held for the main window's listeners, which call them.
    TUINotifyEvent OnCameraModeChange;
    std::function<void(TUIModel&, const std::string& fileName)> OnMovieDownloaded;
    std::function<void(TUIModel&, std::int32_t pictureType)> OnCameraItemAvailable;
    std::function<void(TUIModel&, const TPlatformCommandResult&)> OnPlatformCommandError;
    std::function<void(TUIModel&, const TCameraCommandResult&)> OnCameraCommandError1; // kind 1
    std::function<void(TUIModel&, const TCameraCommandResult&)> OnCameraCommandError2; // kind 2
    std::function<void(TUIModel&, const TCameraCommandResult&)> OnCameraCommandError3; // kind 3
    std::function<void(TUIModel&, const TCameraCommandResult&)> OnCameraCommandError;  // other kinds

    TUINotifyEvent OnPlatformConnected;
    TUINotifyEvent OnPlatformDisconnected;
    TUINotifyEvent OnArmConnected;
    TUINotifyEvent OnArmDisconnected;
    TUINotifyEvent OnPlatformStepsChange;
    TUINotifyEvent OnPlatformWorkAngleChange;
    TUINotifyEvent OnPlatformProgramSeriesChange;
    TUINotifyEvent OnPlatformProgramRunningChange;
    TUINotifyEvent OnPlatformProgramSerieRunningChange;
    TUINotifyEvent OnPlatformProgramSerieEndedChange;
    TUINotifyEvent OnPlatformFreeRotationChange;
    TUINotifyEvent OnPlatformCalibrationDone;
    TUINotifyEvent OnLaserCenteringChange;
    TUINotifyEvent OnArmAngleChange;
    TUINotifyEvent OnArmHeightChange;
    TUINotifyEvent OnArmAngularStateChange;
    TUINotifyEvent OnArmVerticalStateChange;
    TUIMulticastNotify OnPlatformLightsStateChange;
    TUINotifyEvent OnAllLightsTurnedOn100Percent;
    TUINotifyEvent OnAllLightsTurnedOff;
    std::function<void(TUIModel&, TPlatformLight*)> OnUpdateLightStatus;

    TUIMulticastNotify OnBusyChange;
    TUINotifyEvent OnBeforeBackgroundRemovalChange;
    TUINotifyEvent OnBackgroundRemovalChange;
    TUINotifyEvent OnBeforeBackgroundRemovalTypeChange;
    TUINotifyEvent OnBackgroundRemovalTypeChange;
    TUINotifyEvent OnBeforeMaskAndPictureModeChange;
    TUINotifyEvent OnMaskAndPictureModeChange;
    TUINotifyEvent OnBackgroundRemovalParamsChange;
    TUINotifyEvent OnSuperFocusActiveChange;
    std::function<void(TUIModel&, std::int32_t index)> OnCameraMultiFocusChange;
    std::function<void(TUIModel&, std::int32_t& status, TBackgroundRemovalCounts* counts)>
        OnGetBackgroundRemovalStatus;

    TUINotifyEvent OnLiveViewRotationChange;
    TUINotifyEvent OnLiveViewSpeedChange;
    TUINotifyEvent OnShowLVOverlayControlsChange;
    TUINotifyEvent OnZoomDragEnd;
    TUINotifyEvent OnZoomDraggingChange;

    TUINotifyEvent OnApplicationPicturesPathChange;
    TUINotifyEvent OnPictureExplorerPathChange;
    TUINotifyEvent OnApplicationLanguageChange;
    TUINotifyEvent OnPictureBackgroundColorChange;
    TUINotifyEvent OnJPGCompressionQualityChange;
    TUINotifyEvent OnPNGCompressionLevelChange;
    TUINotifyEvent OnPictureBrowserThumbnailSizeChange;
    TUINotifyEvent OnImageProcessorSettingsChange;

private:
    void Fire(const TUINotifyEvent& handler) {
        if (handler) {
            handler(*this);
        }
    }
    template <class T> void SetAlways(T& field, const T& value, const TUINotifyEvent& handler) {
        field = value;
        Fire(handler);
    }
    template <class T> void SetOnChange(T& field, const T& value, const TUINotifyEvent& handler) {
        if (field == value) {
            return;
        }
        field = value;
        Fire(handler);
    }
    template <class T>
    void SetAfterAsking(T& field, const T& value, const TUINotifyEvent& before, const TUINotifyEvent& after) {
        if (field == value) {
            return;
        }
        Fire(before); // may throw: the old value stays
        field = value;
        Fire(after);
    }
    static std::size_t PortIndex(std::int32_t port); // 1..5 -> 0..4
    void SetPortList(std::array<TPropertyList, MaxCameras>& lists,
                     std::array<std::int32_t, MaxCameras>& indexes, std::int32_t port,
                     const TPropertyList& list, const TUIPortEvent& handler);
    void SetPortIndex(std::array<std::int32_t, MaxCameras>& indexes, std::int32_t port, std::int32_t value,
                      const TUIMulticastPort& handlers);

    std::int32_t connectedCameraCount_ = 0;
    bool cameraClosed_ = true;
    bool platformClosed_ = true;
    std::array<TBytes, PortSlots> liveViewStreams_;
    std::array<TPropertyList, MaxCameras> shutterSpeedLists_;
    std::array<TPropertyList, MaxCameras> apertureLists_;
    std::array<TPropertyList, MaxCameras> isoSpeedLists_;
    std::array<std::int32_t, MaxCameras> shutterSpeedIndexes_{};
    std::array<std::int32_t, MaxCameras> apertureIndexes_{};
    std::array<std::int32_t, MaxCameras> isoSpeedIndexes_{};
    TPropertyList imageSizeList_;
    TPropertyList imageQualityList_;
    TPropertyList whiteBalanceProgramList_;
    std::int32_t imageSizeIndex_ = 0;
    std::int32_t imageQualityIndex_ = 0;
    std::int32_t whiteBalanceProgramIndex_ = 0;
    TCameraWhiteBalanceShift whiteBalanceShift_;
    bool autoFocusStatus_ = true;
    TCameraFocusInfo focusInfo_;
    TRect zoomRect_;
    bool cameraZoomed_ = false;

    bool platformConnected_ = false;
    bool platformProgramRunning_ = false;
    bool platformProgramSerieRunning_ = false;
    bool platformProgramSerieEnded_ = false;
    bool platformFreeRotation_ = false;
    bool platformCalibrationDone_ = false;
    bool laserCentering_ = false;
    std::int32_t platformSteps_ = 0;
    std::int32_t platformWorkAngle_ = 0;
    std::int32_t platformProgramSeries_ = 0;
    std::string platformLightsState_;
    bool armConnected_ = false;
    std::int32_t armAngle_ = 0;
    std::int32_t armHeight_ = 0;
    std::int32_t armAngularState_ = 0;
    std::int32_t armVerticalState_ = 0;

    bool busy_ = false;
    bool backgroundRemoval_ = false;
    bool backgroundRemovalShadow_ = false;
    TBackgroundRemovalType backgroundRemovalType_ = brtQev;
    TBackgroundRemovalParams backgroundRemovalParams_;
    std::int32_t maskAndPictureMode_ = 0;
    bool superFocusActive_ = false;
    std::int32_t cameraMultiFocusStepSize_ = 0;
    std::int32_t cameraMultiFocusStepDelay_ = 0;

    std::int32_t liveViewRotation_ = 0;
    std::int32_t liveViewSpeed_ = 0;
    std::int32_t liveViewGridSize_ = 1;
    bool showLVOverlayControls_ = false;
    bool zoomDragging_ = false;
    TPoint mouseDownPoint_;

    std::string applicationPicturesPath_;
    std::string pictureExplorerPath_;
    std::string applicationLanguage_ = "en";
    std::string defaultPhotoPrefix_ = "Photo";
    std::string defaultSerieFolderPrefix_ = "Serie";
    std::string defaultSuperFocusFolderPrefix_ = "SuperFocus";
    std::string defaultVideoPrefix_ = "Video";
    std::string pngCompressionLevel_ = "default";
    std::uint8_t jpgCompressionQuality_ = 0;
    std::string pictureBackgroundColor_ = "255,255,255,255";
    std::string textObjectName_;
    std::string watermarkObjectName_;
    std::int32_t pictureBrowserThumbnailSize_ = 0;
    std::int32_t defaultDPIValue_ = 0;
    std::int32_t nextPlatformStepDelayTime_ = 0;
    std::int32_t imageProcessorCommandsMaxCount_ = 0;
    std::int32_t imageProcessorThreadMaxCount_ = 0;
    std::int32_t imageProcessorThreadPriority_ = 0;
};

// The program's UI model: null before InitUIModel and after FinalizeUIModel.
TUIModel* UIModel();
void InitUIModel();
void FinalizeUIModel();
