// The catalogue of UI events: one class a kind of report, carrying its payload by value.
#pragma once

#include "core/records.h"
#include "core/uievent.h"

#include <cstdint>
#include <memory>
#include <string>

class TPlatformLight; // a turntable light, defined by the turntable layer

// Base of the classes whose event type is fixed.
template <TUIEventType Type>
class TFixedTypeUIEvent : public TUIEvent {
public:
    explicit TFixedTypeUIEvent(TObject* sender) : TUIEvent(sender, Type) {}
};

// ---- camera ----

class TCameraConnectedUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_CONNECTED> {
public:
    TCameraConnectedUIEvent(TObject* sender, std::string name, std::int32_t port)
        : TFixedTypeUIEvent(sender), Name(std::move(name)), Port(port) {}
    std::string Name; // the camera's model name as its driver reports it
    std::int32_t Port;
};

class TCameraDisconnectedUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_DISCONNECTED> {
public:
    TCameraDisconnectedUIEvent(TObject* sender, std::string name, std::int32_t port)
        : TFixedTypeUIEvent(sender), Name(std::move(name)), Port(port) {}
    std::string Name;
    std::int32_t Port;
};

// The stream events keep a copy of the raiser's bytes in DataObject.
class TCameraDownloadPictureSuccessUIEvent : public TFixedTypeUIEvent<UEV_DOWNLOAD_PICTURE_SUCCESS> {
public:
    TCameraDownloadPictureSuccessUIEvent(TObject* sender, const TBytes& stream, std::int32_t pictureType)
        : TFixedTypeUIEvent(sender), DataObject(stream), PictureType(pictureType) {}
    TBytes DataObject;
    std::int32_t PictureType; // picture type code of the downloaded item
};

class TCameraDownloadMovieSuccessUIEvent : public TFixedTypeUIEvent<UEV_DOWNLOAD_MOVIE_SUCCESS> {
public:
    TCameraDownloadMovieSuccessUIEvent(TObject* sender, std::string fileName)
        : TFixedTypeUIEvent(sender), FileName(std::move(fileName)) {}
    std::string FileName;
};

class TCameraDownloadSamplePictureSuccessUIEvent final
    : public TFixedTypeUIEvent<UEV_DOWNLOAD_SAMPLE_PICTURE_SUCCESS> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TCameraBeforeProcessingOriginalPictureUIEvent
    : public TFixedTypeUIEvent<UEV_BEFORE_PROCESSING_ORIGINAL_PICTURE> {
public:
    TCameraBeforeProcessingOriginalPictureUIEvent(TObject* sender, std::int32_t pictureType)
        : TFixedTypeUIEvent(sender), PictureType(pictureType) {}
    std::int32_t PictureType; // the camera's current picture type
};

class TCameraSavePictureSuccessUIEvent : public TFixedTypeUIEvent<UEV_SAVE_PICTURE_SUCCESS> {
public:
    TCameraSavePictureSuccessUIEvent(TObject* sender, const TBytes& stream, std::string fileName, bool flag)
        : TFixedTypeUIEvent(sender), DataObject(stream), FileName(std::move(fileName)), Flag(flag) {}
    TBytes DataObject;
    std::string FileName; // full path of the saved file
    bool Flag;            // true: the main window opens no preview
};

class TCameraSaveMovieSuccessUIEvent : public TFixedTypeUIEvent<UEV_SAVE_MOVIE_SUCCESS> {
public:
    // The movie's bytes are not kept.
    TCameraSaveMovieSuccessUIEvent(TObject* sender, const TBytes& /*stream*/, std::string fileName)
        : TFixedTypeUIEvent(sender), FileName(std::move(fileName)) {}
    std::string FileName;
};

class TLiveViewUIEvent : public TFixedTypeUIEvent<UEV_LIVE_VIEW> {
public:
    TLiveViewUIEvent(TObject* sender, const TBytes& stream) : TFixedTypeUIEvent(sender), DataObject(stream) {}
    TBytes DataObject; // the encoded live-view frame
};

class TBeginLiveViewUIEvent final : public TFixedTypeUIEvent<UEV_BEGIN_LIVE_VIEW> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TCameraZoomInfoUIEvent : public TFixedTypeUIEvent<UEV_ZOOM_INFO> {
public:
    TCameraZoomInfoUIEvent(TObject* sender, bool zoomed, bool atMaximum, bool atMinimum)
        : TFixedTypeUIEvent(sender), Zoomed(zoomed), AtMaximum(atMaximum), AtMinimum(atMinimum) {}
    bool Zoomed;    // live-view zoom on
    bool AtMaximum; // zoom cannot grow
    bool AtMinimum; // zoom cannot shrink
};

class TCameraDrawCenterFrameUIEvent : public TFixedTypeUIEvent<UEV_DRAW_CENTER_FRAME> {
public:
    TCameraDrawCenterFrameUIEvent(TObject* sender, bool draw) : TFixedTypeUIEvent(sender), Draw(draw) {}
    bool Draw;
};

class TCameraTakePictureSuccessUIEvent final : public TFixedTypeUIEvent<UEV_TAKE_PICTURE_SUCCESS> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TCameraBeforeTakePictureUIEvent final : public TFixedTypeUIEvent<UEV_BEFORE_TAKE_PICTURE> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TCameraChangeModeUIEvent final : public TFixedTypeUIEvent<UEV_CHANGE_CAMERA_MODE> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

// One class for the six value-list reports; the raiser names the report. The event owns the list.
class TCameraPropertiesListUIEvent : public TUIEvent {
public:
    TCameraPropertiesListUIEvent(TObject* sender, std::unique_ptr<TPropertyList> list, std::int32_t currentIndex,
                                 TUIEventType eventType)
        : TUIEvent(sender, eventType), DataObject(std::move(list)), CurrentIndex(currentIndex) {}
    std::unique_ptr<TPropertyList> DataObject; // may be null
    std::int32_t CurrentIndex; // the camera's current value, matched against the entries' values
};

class TCameraPictureSizeInfoUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_PICTURE_SIZE_INFO> {
public:
    TCameraPictureSizeInfoUIEvent(TObject* sender, std::int32_t width, std::int32_t height)
        : TFixedTypeUIEvent(sender), Width(width), Height(height) {}
    std::int32_t Width; // the camera's live-view coordinate system
    std::int32_t Height;
};

class TCameraPictureRectangleElementInfoUIEvent : public TUIEvent {
public:
    TCameraPictureRectangleElementInfoUIEvent(TObject* sender, TUIEventType eventType, std::int32_t x,
                                              std::int32_t y, std::int32_t width, std::int32_t height)
        : TUIEvent(sender, eventType), X(x), Y(y), Width(width), Height(height) {}
    std::int32_t X;
    std::int32_t Y;
    std::int32_t Width;
    std::int32_t Height;
};

// The live-view zoom rectangle in camera coordinates.
class TCameraPictureZoomInfoUIEvent : public TCameraPictureRectangleElementInfoUIEvent {
public:
    TCameraPictureZoomInfoUIEvent(TObject* sender, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height)
        : TCameraPictureRectangleElementInfoUIEvent(sender, UEV_CAMERA_PICTURE_ZOOM_INFO, x, y, width, height) {}
};

class TCameraPictureFocusInfoUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_PICTURE_FOCUS_INFO> {
public:
    TCameraPictureFocusInfoUIEvent(TObject* sender, const TCameraFocusInfo& focusInfo)
        : TFixedTypeUIEvent(sender), FocusInfo(focusInfo) {}
    TCameraFocusInfo FocusInfo;
};

class TCameraPositionInfoUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_POSITION_INFO> {
public:
    TCameraPositionInfoUIEvent(TObject* sender, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height)
        : TFixedTypeUIEvent(sender), X(x), Y(y), Width(width), Height(height) {}
    std::int32_t X;
    std::int32_t Y;
    std::int32_t Width;
    std::int32_t Height;
};

class TCameraAutoFocusStatusInfoUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_AF_STATUS_INFO> {
public:
    TCameraAutoFocusStatusInfoUIEvent(TObject* sender, bool status) : TFixedTypeUIEvent(sender), Status(status) {}
    bool Status;
};

class TCameraWhiteBalanceValueUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_WHITE_BALANCE_SHIFT_VALUE> {
public:
    TCameraWhiteBalanceValueUIEvent(TObject* sender, const TCameraWhiteBalanceShift& shift)
        : TFixedTypeUIEvent(sender), Shift(shift) {}
    TCameraWhiteBalanceShift Shift;
};

class TCameraWhiteBalanceResolutionUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_WHITE_BALANCE_RESOLUTION> {
public:
    TCameraWhiteBalanceResolutionUIEvent(TObject* sender, const TCameraWhiteBalanceResolution& resolution)
        : TFixedTypeUIEvent(sender), Resolution(resolution) {}
    TCameraWhiteBalanceResolution Resolution;
};

class TCameraCommandErrorUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_COMMAND_ERROR> {
public:
    TCameraCommandErrorUIEvent(TObject* sender, const TCameraCommandResult& result)
        : TFixedTypeUIEvent(sender), Result(result) {}
    TCameraCommandResult Result;
};

class TCameraItemAvailableUIEvent : public TFixedTypeUIEvent<UEV_CAMERA_ITEM_AVAILABLE> {
public:
    TCameraItemAvailableUIEvent(TObject* sender, std::int32_t pictureType)
        : TFixedTypeUIEvent(sender), PictureType(pictureType) {}
    std::int32_t PictureType;
};

class TCameraItemCancelledUIEvent final : public TFixedTypeUIEvent<UEV_CAMERA_ITEM_CANCELLED> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

// ---- turntable and camera arm ----

class TPlatformAllLightsTurnedOn100PercentUIEvent final
    : public TFixedTypeUIEvent<UEV_PLATFORM_ALL_LIGHTS_ON_100_PERCENT_STATUS> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformAllLightsTurnedOffUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_ALL_LIGHTS_OFF_STATUS> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformAllLightsSetUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_ALL_LIGHTS_SET> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformConnectedUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_CONNECTED> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformDisconnectedUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_DISCONNECTED> {
public:
    TPlatformDisconnectedUIEvent(TObject* sender, TPlatformFamily family)
        : TFixedTypeUIEvent(sender), Family(family) {}
    TPlatformFamily Family;
};

class TPlatformUpdateLightStatusUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_UPDATE_LIGHT_STATUS> {
public:
    TPlatformUpdateLightStatusUIEvent(TObject* sender, TPlatformLight* light)
        : TFixedTypeUIEvent(sender), Light(light) {}
    TPlatformLight* Light; // the light whose state changed; not owned
};

class TPlatformUpdateStepsUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_UPDATE_STEPS> {
public:
    TPlatformUpdateStepsUIEvent(TObject* sender, std::int32_t steps) : TFixedTypeUIEvent(sender), Steps(steps) {}
    std::int32_t Steps;
};

class TPlatformUpdateWorkAngleUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_UPDATE_WORK_ANGLE> {
public:
    TPlatformUpdateWorkAngleUIEvent(TObject* sender, std::int32_t angle)
        : TFixedTypeUIEvent(sender), Angle(angle) {}
    std::int32_t Angle;
};

class TPlatformSendInfoUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_SEND_INFO> {
public:
    TPlatformSendInfoUIEvent(TObject* sender, std::string text) : TFixedTypeUIEvent(sender), Text(std::move(text)) {}
    std::string Text;
};

class TPlatformProgramStartUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_PROGRAM_START> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformProgramEndUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_PROGRAM_END> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformFreeRotateStartUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_FREE_ROTATE_START> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformFreeRotateEndUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_FREE_ROTATE_END> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformProgramSerieStartUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_PROGRAM_SERIE_START> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformProgramSerieEndUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_PROGRAM_SERIE_END> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformUpdateProgramSeriesUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_UPDATE_PROGRAM_SERIES> {
public:
    TPlatformUpdateProgramSeriesUIEvent(TObject* sender, std::int32_t series)
        : TFixedTypeUIEvent(sender), Series(series) {}
    std::int32_t Series;
};

class TPlatformCalibrationDoneUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_CALIBRATION_DONE> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformCommandErrorUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_COMMAND_ERROR> {
public:
    TPlatformCommandErrorUIEvent(TObject* sender, const TPlatformCommandResult& result)
        : TFixedTypeUIEvent(sender), Result(result) {}
    TPlatformCommandResult Result;
};

class TPlatformPauseOnUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_PAUSE_ON> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformPauseOffUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_PAUSE_OFF> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformPausedUIEvent final : public TFixedTypeUIEvent<UEV_PLATFORM_PAUSED> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TPlatformLaserCenteringStatusUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_LASER_CENTERING_STATUS> {
public:
    TPlatformLaserCenteringStatusUIEvent(TObject* sender, std::int32_t status)
        : TFixedTypeUIEvent(sender), Status(status) {}
    std::int32_t Status; // 1 = on
};

class TPlatformStandbyStatusUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_STANDBY_STATUS> {
public:
    TPlatformStandbyStatusUIEvent(TObject* sender, std::int32_t status)
        : TFixedTypeUIEvent(sender), Status(status) {}
    std::int32_t Status; // 1 = on
};

class TPlatformArmAngleUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_ARM_ANGLE> {
public:
    TPlatformArmAngleUIEvent(TObject* sender, std::int32_t angle) : TFixedTypeUIEvent(sender), Angle(angle) {}
    std::int32_t Angle;
};

class TPlatformArmHeightUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_ARM_HEIGHT> {
public:
    TPlatformArmHeightUIEvent(TObject* sender, std::int32_t height) : TFixedTypeUIEvent(sender), Height(height) {}
    std::int32_t Height;
};

class TPlatformArmAngularStateUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_ARM_ANGULAR_STATE> {
public:
    TPlatformArmAngularStateUIEvent(TObject* sender, std::int32_t state) : TFixedTypeUIEvent(sender), State(state) {}
    std::int32_t State;
};

class TPlatformArmVerticalStateUIEvent : public TFixedTypeUIEvent<UEV_PLATFORM_ARM_VERTICAL_STATE> {
public:
    TPlatformArmVerticalStateUIEvent(TObject* sender, std::int32_t state)
        : TFixedTypeUIEvent(sender), State(state) {}
    std::int32_t State;
};

// ---- application ----

// A camera or the turntable has carried out its close request.
class TApplicationCloseUIEvent final : public TFixedTypeUIEvent<UEV_APPLICATION_CLOSE> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TResetImageDimensionUIEvent final : public TFixedTypeUIEvent<UEV_RESET_IMAGE_DIMENSION> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TRefreshPictureBrowserUIEvent final : public TFixedTypeUIEvent<UEV_REFRESH_PICTURE_BROWSER> {
public:
    using TFixedTypeUIEvent::TFixedTypeUIEvent;
};

class TImageProcessorCommandFinishedUIEvent : public TFixedTypeUIEvent<UEV_IMAGEPROCESSOR_COMMAND_FINISHED> {
public:
    static constexpr std::int32_t ImageProgramCommand = 1;

    TImageProcessorCommandFinishedUIEvent(TObject* sender, std::int32_t commandType, std::int32_t commandResult,
                                          const TPictureInfo& pictureInfo,
                                          const TImageProgramCommandAdditionalInfo& additionalInfo)
        : TFixedTypeUIEvent(sender), CommandType(commandType), CommandResult(commandResult),
          PictureInfo(pictureInfo), AdditionalInfo(additionalInfo) {}
    std::int32_t CommandType;
    std::int32_t CommandResult; // 0 after a successful run
    TPictureInfo PictureInfo;
    TImageProgramCommandAdditionalInfo AdditionalInfo;
};
