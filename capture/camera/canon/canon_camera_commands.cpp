// Everything the program does to a Canon camera, one command class an operation.
#include "canon/canon_camera_commands.h"

#include "camera/camera_command_executor.h"
#include "canon/canon_properties.h"
#include "core/logger.h"
#include "core/uievents.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

using namespace eds;

namespace {

constexpr std::int32_t kExceptionKind = TCameraCommandResult::KindDownloadPicture;

TCanonCamera& CanonOf(TCamera* camera)
{
    return *static_cast<TCanonCamera*>(camera);
}

void Code(TCameraCommandResult& result, EdsError e)
{
    result.ResultCode = static_cast<std::int32_t>(e);
}

TUIEventType ListEventOf(std::uint32_t propertyId)
{
    switch (propertyId) {
    case prop::ShutterSpeed:
        return UEV_CAMERA_SHUTTER_SPEED_LIST;
    case prop::ImageQuality:
        return UEV_CAMERA_IMAGE_SIZE_LIST;
    case prop::Aperture:
        return UEV_CAMERA_APERTURE_SIZE_LIST;
    case prop::IsoSpeed:
        return UEV_CAMERA_ISO_SPEED_LIST;
    case prop::WhiteBalance:
        return UEV_CAMERA_WHITE_BALANCE_PROGRAM_LIST;
    default:
        return UEV_NONE;
    }
}

void DispatchZoomInfo(TCamera& camera, std::int32_t zoom)
{
    camera.DispatchUIEvent(std::make_unique<TCameraZoomInfoUIEvent>(&camera, zoom != 1, zoom == 10, zoom == 1));
}

// Runs a command at once, outside the queue, on the same result record.
template <typename Command, typename... Args>
void RunNow(TCameraCommandResult& result, Args&&... args)
{
    Command command(std::forward<Args>(args)...);
    command.Execute(result);
}

}  // namespace

void TCanonBaseCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = Camera->GetOKResultCode();
    result.ErrorText.clear();
    result.Kind = TCameraCommandResult::KindOrdinary;
}

EdsError TCanonBaseCommand::LockedWrite(std::uint32_t propertyId, const void* data, std::uint32_t size)
{
    TCanonCamera& camera = Canon();
    if (EdsSendStatusCommand(camera.CameraRef, cmd::LockControls, 0) == err::Ok)
        camera.UILocked = true;
    const EdsError e = EdsSetPropertyData(camera.CameraRef, propertyId, 0, size, data);
    if (camera.UILocked)
        EdsSendStatusCommand(camera.CameraRef, cmd::UnlockControls, 0);
    return e;
}

// ---- the session ----

void TCanonGetDeviceInfo::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    EdsDeviceInfo info{};
    const EdsError e = EdsGetDeviceInfo(Ref(), &info);
    if (e == err::Ok) {
        Camera->SetDeviceName(info.deviceDescription);
        Camera->SetPortName(info.portName);
        Log(this, "Camera connected: " + Camera->DeviceName() + " [Port:" + Camera->PortName() + "]");
    }
    Code(result, e);
}

void TCanonSetSpecialPropertiesBeforeSession::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    EdsError e = CanonWriteProperty(Ref(), prop::FeatureSwitch, static_cast<std::int32_t>(prop::FixedMovie), kActivateFixedMovie);
    Log(this, e == err::Ok ? "Fixed movie mode enabled for this camera" : "Fixed movie not supported by this camera");
    e = CanonWriteProperty(Ref(), prop::FeatureSwitch, static_cast<std::int32_t>(prop::EvfRollPitch), kActivateRollPitch);
    Log(this, e == err::Ok ? "Rolling Pitching mode enabled for this camera"
                           : "Rolling Pitching not supported by this camera");
    // A camera without the level sensor lacks a feature; that is no failure to report.
    Code(result, e == err::PropertyUnavailable ? err::Ok : e);
}

void TCanonOpenSession::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    const EdsError e = EdsOpenSession(Ref());
    if (e == err::Ok) {
        Camera->QueueCommand(std::make_unique<TCanonGetCameraPropertiesCommand>(&Canon()));
        Camera->DispatchUIEvent(
            std::make_unique<TCameraConnectedUIEvent>(Camera, Camera->DeviceName(), Camera->GetPortNumber()));
    }
    Code(result, e);
}

void TCanonSetPictureDestination::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    EdsError e = CanonWriteProperty(Ref(), prop::SaveTo, value::SaveToHost);
    if (e == err::Ok)
        e = EdsSendStatusCommand(Ref(), cmd::LockControls, 0);
    if (e == err::Ok) {
        e = EdsSetCapacity(Ref(), Canon().Capacity);
        EdsSendStatusCommand(Ref(), cmd::UnlockControls, 0);
    }
    Code(result, e);
}

void TCanonSetCameraStateEventHandler::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    Code(result, EdsSetCameraStateEventHandler(Ref(), event::StateAll, TCanonCamera::HandleStateEvent, &Canon()));
}

void TCanonSetCameraObjectEventHandler::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    Code(result, EdsSetObjectEventHandler(Ref(), event::ObjectAll, TCanonCamera::HandleObjectEvent, &Canon()));
}

void TCanonSetCameraPropertyEventHandler::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    Code(result,
         EdsSetPropertyEventHandler(Ref(), event::PropertyAll, TCanonCamera::HandlePropertyEvent, &Canon()));
}

void TCanonCloseSession::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    const EdsError e = EdsCloseSession(Ref());
    Camera->SetState(TCamera::StateNotConnected);
    if (Camera->LiveView())
        Camera->SetLiveView(false);
    Camera->PostUIEvent(
        std::make_unique<TCameraDisconnectedUIEvent>(Camera, Camera->DeviceName(), Camera->GetPortNumber()));
    Code(result, e);
}

// ---- pictures ----

void TCanonTakePicture::Execute(TCameraCommandResult& result)
{
    const bool sample = Camera->SamplePicture;
    RunNow<TCanonPressShutterButton>(result, &CanonOf(Camera), sample ? cmd::ShutterFullyNoAutofocus : cmd::ShutterFully,
                                     sample);
}

void TCanonPressShutterButton::Execute(TCameraCommandResult& result)
{
    TCameraTakePictureCommand::Execute(result);
    const EdsCameraRef ref = CanonOf(Camera).CameraRef;
    EdsError e = EdsSendCommand(ref, cmd::ShutterButton, Param);
    if (e == err::Ok)
        e = EdsSendCommand(ref, cmd::ShutterButton, cmd::ShutterOff);
    if (e == err::Ok)
        Camera->DispatchUIEvent(std::make_unique<TCameraTakePictureSuccessUIEvent>(Camera));
    Code(result, e);
}

TCanonDownloadPictureCommand::~TCanonDownloadPictureCommand()
{
    if (Item)
        EdsRelease(Item);
}

void TCanonDownloadPictureCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    Camera->ClearDownloadedPicture();
    const TCameraDownloadScope downloading(*Camera);
    EdsDirectoryItemInfo info{};
    const EdsError e = EdsGetDirectoryItemInfo(Item, &info);
    if (e != err::Ok) {
        Code(result, e);
        return;
    }
    EdsStreamRef stream = nullptr;
    try {
        Download(result, info, stream);
    } catch (const std::exception& ex) {
        result.ResultCode = TCameraCommandResult::ExceptionResultCode;
        result.ErrorText = ex.what();
        result.Kind = kExceptionKind;
    }
    if (stream)
        EdsRelease(stream);
    EdsRelease(Item);
    Item = nullptr;
    Camera->SamplePicture = false;
}

void TCanonDownloadPictureCommand::Download(TCameraCommandResult& result, const EdsDirectoryItemInfo& info,
                                            EdsStreamRef& stream)
{
    if (Camera->RecordingCancelled) {
        EdsDeleteDirectoryItem(Item);
        Camera->DispatchUIEvent(std::make_unique<TCameraItemCancelledUIEvent>(Camera));
        return;
    }
    const std::int32_t pictureType = CanonPictureType(info.format, info.fileName);
    Camera->DispatchUIEvent(std::make_unique<TCameraItemAvailableUIEvent>(Camera, pictureType));

    void* pointer = nullptr;
    std::uint64_t length = 0;
    EdsError e = EdsCreateMemoryStream(0, &stream);
    if (e == err::Ok)
        e = EdsDownload(Item, info.size, stream);
    if (e == err::Ok)
        e = EdsGetPointer(stream, &pointer);
    if (e == err::Ok)
        e = EdsGetLength(stream, &length);
    // A picture is kept whole or not at all.
    if (e == err::Ok && length != info.size)
        e = err::LengthError;
    if (e == err::Ok) {
        const auto* bytes = static_cast<const std::uint8_t*>(pointer);
        Camera->PictureStream.assign(bytes, bytes + length);
        e = EdsDownloadComplete(Item);
    }
    if (e != err::Ok) {
        Code(result, e);
        return;
    }

    std::string fileName;
    if (!Camera->SamplePicture) {
        fileName = Camera->SaveDownloadedItem(pictureType);
    } else {
        Camera->SetPictureInfo(pictureType, "", "", 0, 0);
        if (pictureType == 5 || pictureType == 6)
            Camera->DispatchUIEvent(std::make_unique<TCameraDownloadSamplePictureSuccessUIEvent>(Camera));
        Camera->SamplePicture = false;
    }
    if (pictureType >= 9 && pictureType <= 13) {
        Camera->DispatchUIEvent(std::make_unique<TCameraDownloadMovieSuccessUIEvent>(Camera, fileName));
        Code(result, EdsDeleteDirectoryItem(Item));
    } else {
        Camera->DispatchUIEvent(
            std::make_unique<TCameraDownloadPictureSuccessUIEvent>(Camera, Camera->PictureStream, pictureType));
    }
}

// ---- properties and settings ----

void TCanonSetPropertyCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    const auto value = static_cast<std::int32_t>(Value & 0xFFFFFFFF);
    Code(result, LockedWrite(PropertyId, &value, sizeof value));
}

void TCanonSetWhiteBalanceShiftCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    SetKind(0);
    const std::int32_t shift[2] = {ShiftA, ShiftB};
    Code(result, LockedWrite(PropertyId, shift, sizeof shift));
}

void TCanonGetCameraPropertiesCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    TCanonCamera& camera = Canon();
    const std::pair<std::uint32_t, TCanonValueText> lists[] = {
        {prop::ImageQuality, CanonImageQualityText}, {prop::ShutterSpeed, CanonShutterSpeedText},
        {prop::Aperture, CanonApertureText},         {prop::IsoSpeed, CanonIsoSpeedText},
        {prop::WhiteBalance, CanonWhiteBalanceText},
    };
    for (const auto& [propertyId, textOf] : lists)
        camera.QueueCommand(std::make_unique<TCanonGetPropertyDescCommand>(&camera, propertyId, textOf));
    TCameraWhiteBalanceResolution resolution;
    camera.GetWhiteBalanceResolution(resolution);
    camera.DispatchUIEvent(std::make_unique<TCameraWhiteBalanceResolutionUIEvent>(&camera, resolution));
    std::int32_t shift[2] = {0, 0};
    TCameraWhiteBalanceShift value;
    if (CanonReadProperty(Ref(), prop::WhiteBalanceShift, shift) == err::Ok)
        value = TCameraWhiteBalanceShift{shift[0], -shift[1], false};
    else
        value = TCameraWhiteBalanceShift{0, 0, true};
    camera.DispatchUIEvent(std::make_unique<TCameraWhiteBalanceValueUIEvent>(&camera, value));
}

void TCanonGetPropertyDescCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    EdsPropertyDesc desc{};
    std::int32_t current = 0;
    EdsError e = EdsGetPropertyDesc(Ref(), PropertyId, &desc);
    if (e == err::Ok)
        e = CanonReadProperty(Ref(), PropertyId, current);
    if (e == err::Ok) {
        auto list = std::make_unique<TPropertyList>();
        const int count = std::clamp(desc.count, 0, kEdsMaxPropertyValues);
        for (int i = 0; i < count; ++i)
            list->push_back(TPropertyListItem{TextOf(static_cast<std::uint32_t>(desc.codes[i])), desc.codes[i]});
        Camera->DispatchUIEvent(
            std::make_unique<TCameraPropertiesListUIEvent>(Camera, std::move(list), current, ListEventOf(PropertyId)));
    }
    Code(result, e);
}

void TCanonDepthOfFieldPreviewCommand::Execute(TCameraCommandResult& result)
{
    Code(result, CanonWriteProperty(Ref(), prop::DepthOfFieldPreview, On ? 1 : 0));
}

// ---- live view and zoom ----

void TCanonStartLiveViewCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    TCanonCamera& camera = Canon();
    EdsError e = err::Ok;
    bool started = false;
    if (!camera.IsLiveViewActive()) {
        e = camera.StartLiveViewOutput();
        started = e == err::Ok;
    } else if (!camera.LiveView()) {
        e = camera.StopLiveViewOutput();
        if (e == err::Ok)
            e = camera.StartLiveViewOutput();
        started = e == err::Ok;
    }
    if (started) {
        camera.SetLiveView(true);
        camera.DispatchUIEvent(std::make_unique<TBeginLiveViewUIEvent>(&camera));
    }
    Code(result, e);
}

void TCanonStopLiveViewCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    TCanonCamera& camera = Canon();
    EdsError e = err::Ok;
    if (camera.IsLiveViewActive()) {
        e = camera.StopLiveViewOutput();
        if (e == err::Ok)
            camera.SetLiveView(false);
    }
    Code(result, e);
}

void TCanonZoomInCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    std::int32_t zoom = Canon().GetPropertyValue(prop::Zoom);
    if (zoom != 10) {
        if (zoom < 2 || zoom == 5)
            zoom = 10;
        Code(result, CanonWriteProperty(Ref(), prop::Zoom, zoom));
    }
    if (result.ResultCode == Camera->GetOKResultCode())
        DispatchZoomInfo(*Camera, zoom);
}

void TCanonZoomOutCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    std::int32_t zoom = Canon().GetPropertyValue(prop::Zoom);
    if (zoom != 1) {
        if (zoom == 0 || zoom == 5 || zoom == 10)
            zoom = 1;
        Code(result, CanonWriteProperty(Ref(), prop::Zoom, zoom));
    }
    if (result.ResultCode == Camera->GetOKResultCode())
        DispatchZoomInfo(*Camera, zoom);
}

void TCanonZoomResetCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    const EdsError e = CanonWriteProperty(Ref(), prop::Zoom, 1);
    if (e == err::Ok)
        DispatchZoomInfo(*Camera, 1);
    Code(result, e);
}

namespace {

// Writes the zoomed area's corner and keeps it in the camera's zoom position.
EdsError MoveZoom(TCamera& camera, std::int32_t x, std::int32_t y, const std::function<EdsError(const EdsPoint&)>& write)
{
    const EdsPoint point{x, y};
    const EdsError e = write(point);
    if (e == err::Ok) {
        TRect position = camera.GetZoomPosition();
        position.Left = x;
        position.Top = y;
        camera.SetZoomPosition(position);
    }
    return e;
}

}  // namespace

void TCanonZoomMoveCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    SetKind(0);
    const TRect position = Camera->GetZoomPosition();
    std::int32_t x = position.Left;
    std::int32_t y = position.Top;
    switch (Value) {
    case 0:
        x -= 128;
        break;
    case 1:
        x += 128;
        break;
    case 2:
        y -= 128;
        break;
    case 3:
        y += 128;
        break;
    default:
        break;
    }
    Code(result, MoveZoom(*Camera, x, y, [this](const EdsPoint& p) {
             return LockedWrite(PropertyId, &p, sizeof p);
         }));
}

void TCanonZoomMoveToCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    SetKind(0);
    Code(result, MoveZoom(*Camera, X, Y, [this](const EdsPoint& p) {
             return LockedWrite(PropertyId, &p, sizeof p);
         }));
}

// ---- focus ----

void TCanonSendCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    Code(result, EdsSendCommand(Ref(), CommandId, Param));
}

namespace {

std::int32_t NearParam(std::int32_t level)
{
    return level >= 1 && level <= 3 ? level : 2;
}

std::int32_t FarParam(std::int32_t level)
{
    return 0x8000 + NearParam(level);
}

void RunSteps(TCanonSendCommand& step, TCamera& camera, std::int32_t count, TCameraCommandResult& result)
{
    for (std::int32_t i = 0; i < count; ++i) {
        step.TCanonSendCommand::Execute(result);
        if (result.ResultCode != 0)
            return;
        camera.Pause(std::chrono::milliseconds(camera.MultiFocusStepDelay));
    }
}

}  // namespace

TCanonSetFocusNearCommand::TCanonSetFocusNearCommand(TCanonCamera* camera, std::int32_t level)
    : TCanonSendCommand(camera, cmd::DriveLens, NearParam(level))
{
}

TCanonSetFocusFarCommand::TCanonSetFocusFarCommand(TCanonCamera* camera, std::int32_t level)
    : TCanonSendCommand(camera, cmd::DriveLens, FarParam(level))
{
}

TCanonSetFocusNearMultiCommand::TCanonSetFocusNearMultiCommand(TCanonCamera* camera, std::int32_t count)
    : TCanonSetFocusNearCommand(camera, camera->MultiFocusStepSize), Count(count)
{
}

void TCanonSetFocusNearMultiCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    RunSteps(*this, *Camera, Count, result);
}

TCanonSetFocusFarMultiCommand::TCanonSetFocusFarMultiCommand(TCanonCamera* camera, std::int32_t count)
    : TCanonSetFocusFarCommand(camera, camera->MultiFocusStepSize), Count(count)
{
}

void TCanonSetFocusFarMultiCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    RunSteps(*this, *Camera, Count, result);
}

void TCanonAutofocusStartCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    if (!Canon().IsLiveViewActive())
        Code(result, EdsSendCommand(Ref(), cmd::ShutterButton, cmd::ShutterHalfway));
    else
        Code(result, EdsSendCommand(Ref(), cmd::LiveViewAutofocus, 1));
}

void TCanonAutofocusStopCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    if (!Canon().IsLiveViewActive())
        Code(result, EdsSendCommand(Ref(), cmd::ShutterButton, cmd::ShutterOff));
    else
        Code(result, EdsSendCommand(Ref(), cmd::LiveViewAutofocus, 0));
    Canon().ReadFocusInfo();
}

void TCanonRequestRollingPitchingCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    if (Canon().IsLiveViewActive())
        Code(result, EdsSendCommand(Ref(), cmd::RequestRollPitch, 0));
}

// ---- movies ----

void TCanonVideoInitializeRecoringCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    TCanonCamera& camera = Canon();
    const EdsCameraRef ref = Ref();

    std::uint32_t slots = 0;
    EdsError e = EdsGetChildCount(ref, &slots);
    Log(this, "Number of camera slots: " + std::to_string(slots));
    if (e != err::Ok) {
        Code(result, e);
        return;
    }
    EdsError search = err::Ok;
    for (std::uint32_t i = 0; i < slots; ++i) {
        EdsVolumeRef volume = nullptr;
        EdsVolumeInfo info{};
        EdsError step = EdsGetChildAtIndex(ref, static_cast<std::int32_t>(i), &volume);
        if (step == err::Ok) {
            step = EdsGetVolumeInfo(volume, &info);
            EdsRelease(volume);
        }
        if (step != err::Ok) {
            search = step;
            continue;
        }
        if (info.storageType == 0) {
            search = err::CardNotInstalled;
            continue;
        }
        search = err::Ok;
        break;
    }
    Log(this, "Searching for any slot result: " + std::to_string(search));
    if (search != err::Ok) {
        Code(result, search);
        return;
    }

    std::int32_t fixedMovie = 0;
    e = CanonReadProperty(ref, prop::FixedMovie, fixedMovie);
    if (e == err::Ok && fixedMovie == 0) {
        e = EdsSendCommand(ref, cmd::MovieSelectorOn, 0);
    } else {
        // A camera without the fixed movie mode is put into movie mode through its settings.
        e = err::Ok;
        std::int32_t mode = 0;
        std::int32_t evfMode = 0;
        Log(this, "Searching for AEMode...");
        e = CanonReadSizedProperty(ref, prop::ShootingMode, mode);
        if (e == err::Ok) {
            Log(this, "AEMode: " + std::to_string(mode));
            camera.AEModeBeforeMovie = mode;
        }
        Log(this, "Searching for EVFMode...");
        if (e == err::Ok) {
            e = CanonReadSizedProperty(ref, prop::LiveViewMode, evfMode);
            if (e == err::Ok)
                Log(this, "EVFMode: " + std::to_string(evfMode));
        }
        if (e == err::Ok) {
            if (evfMode != value::LiveViewModeMovie) {
                Log(this, "Trying to set EVFMode to VIDEO...");
                const EdsError select = CanonWriteProperty(ref, prop::ShootingModeSelect, value::ModeMovie);
                Log(this, select == err::Ok ? "EVFMode should be now VIDEO" : "Error during setting the EVFMode to VIDEO");
                mode = value::ModeMovie;
            }
            if (mode != value::ModeMovie) {
                Log(this, "Trying to set AEMode to MOVIE...");
                e = CanonWriteProperty(ref, prop::LiveViewMode, value::LiveViewModeMovie);
                Log(this, e == err::Ok ? "AEMode should be now MOVIE" : "Error during setting the AEMode to MOVIE");
            }
            camera.Pause(std::chrono::milliseconds(500));
            if (camera.GetPropertyValue(prop::LiveViewMode) == value::LiveViewModeMovie) {
                e = err::Ok;
                Log(this, "Proper camera settings...");
            } else {
                Log(this, "Camera is not set properly, error code: " + std::to_string(e));
                e = err::NotSupported;
                result.ErrorText = "Cannot set camera to Animation mode - please use the camera Dial";
            }
        }
    }
    if (e == err::Ok)
        e = CanonWriteProperty(ref, prop::SaveTo, value::SaveToCamera);
    Code(result, e);
}

void TCanonVideoStartRecoringCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    Camera->RecordingCancelled = false;
    Code(result, CanonWriteProperty(Ref(), prop::Recording, value::RecordingStart));
}

void TCanonVideoStopRecoringCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    Camera->RecordingCancelled = Cancel;
    Code(result, CanonWriteProperty(Ref(), prop::Recording, value::RecordingStop));
}

void TCanonVideoFinalizeRecoringCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    TCanonCamera& camera = Canon();
    std::int32_t fixedMovie = 0;
    if (CanonReadProperty(Ref(), prop::FixedMovie, fixedMovie) == err::Ok && fixedMovie == 1) {
        Code(result, EdsSendCommand(Ref(), cmd::MovieSelectorOff, 0));
        return;
    }
    std::int32_t mode = 0;
    EdsError e = CanonReadSizedProperty(Ref(), prop::ShootingMode, mode);
    if (e == err::Ok && mode != camera.AEModeBeforeMovie && mode != value::ModeManual) {
        e = CanonWriteProperty(Ref(), prop::ShootingModeSelect, value::ModeManual);
        if (e != err::Ok)
            result.ErrorText = "Cannot set camera to Manual mode - please use the camera Dial";
        else
            camera.Pause(std::chrono::milliseconds(500));
    }
    if (e == err::Ok) {
        RunNow<TCanonSetPictureDestination>(result, &camera);
        return;
    }
    Code(result, e);
}

// ---- closing ----

void TCanonApplicationCloseCommand::Execute(TCameraCommandResult& result)
{
    TCanonBaseCommand::Execute(result);
    std::int32_t output = 0;
    if (CanonReadProperty(Ref(), prop::LiveViewOutput, output) != err::Ok)
        return;
    // The program lets go of the camera's live view as it closes.
    if (output != value::LiveViewOff)
        CanonWriteProperty(Ref(), prop::LiveViewOutput, value::LiveViewOff);
    Camera->SetLiveView(false);
    Camera->DispatchUIEvent(std::make_unique<TApplicationCloseUIEvent>(Camera));
}
