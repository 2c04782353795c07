// TCanonCamera: one Canon camera reached through the Canon SDK layer.
#include "canon/canon_camera.h"

#include "camera/camera_command_executor.h"
#include "camera/camera_manager.h"
#include "canon/canon_camera_commands.h"
#include "canon/canon_properties.h"
#include "canon/canon_texts.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/uievents.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

using namespace eds;

namespace {

std::string Hex8(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

TCanonCamera* CameraOf(void* context)
{
    return static_cast<TCanonCamera*>(context);
}

// A callback's work; nothing it raises may go back into the SDK.
template <typename Work>
void Guarded(TCanonCamera* camera, const char* where, Work&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        LogNoThrow(camera, std::string(where) + " failed: " + e.what());
    }
}

}  // namespace

std::int32_t CanonPictureType(std::uint32_t format, const std::string& fileName)
{
    switch (format & 0xFF) {
    case 0:
        return 0;
    case 1:
        return 5;
    case 2:
        return 7;
    case 3:
        return 3;
    case 8:
        return 4;
    default:
        break;
    }
    return MoviePictureTypeOfFile(fileName);
}

TCameraFocusInfo CanonFocusInfo(const EdsFocusInfo& info)
{
    TCameraFocusInfo focus;
    const std::uint32_t points = std::min<std::uint32_t>(info.pointCount, kEdsMaxFocusPoints);
    for (std::uint32_t i = 0; i < points && focus.Count < TCameraFocusInfo::MaxPoints; ++i) {
        const EdsFocusPoint& point = info.points[i];
        if (point.valid != 1 || point.rect.width == 0 || point.rect.height == 0)
            continue;
        const std::uint32_t state = point.state & 0xF;
        TCameraFocusPoint& entry = focus.Points[static_cast<size_t>(focus.Count++)];
        entry.Left = point.rect.x;
        entry.Top = point.rect.y;
        entry.Right = point.rect.x + point.rect.width;
        entry.Bottom = point.rect.y + point.rect.height;
        entry.State = (state == 1 || state == 2 || state == 4) ? static_cast<std::int32_t>(state) : 0;
    }
    return focus;
}

TCanonCamera::TCanonCamera(TCameraManager* owner, EdsCameraRef ref)
    : TCamera(owner), CameraRef(ref), CameraName(MakeCameraName(ref))
{
}

TCanonCamera::~TCanonCamera()
{
    if (CameraRef) {
        // No callback may reach this camera once it is gone.
        EdsSetCameraStateEventHandler(CameraRef, event::StateAll, nullptr, nullptr);
        EdsSetObjectEventHandler(CameraRef, event::ObjectAll, nullptr, nullptr);
        EdsSetPropertyEventHandler(CameraRef, event::PropertyAll, nullptr, nullptr);
        EdsRelease(CameraRef);
    }
}

std::string TCanonCamera::MakeCameraName(EdsCameraRef ref)
{
    const auto low = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ref) & 0xFFFFFFFFu);
    return "TCanonCamera:" + Hex8(low);
}

std::string TCanonCamera::GetBatteryLevel()
{
    const std::int32_t level = GetPropertyValue(prop::BatteryLevel);
    if (level > 100)
        return "charging...";
    return std::to_string(level) + "%";
}

void TCanonCamera::GetCameraMode(TCameraModeRec& mode)
{
    std::int32_t code = 0;
    CanonReadSizedProperty(CameraRef, prop::ShootingMode, code);
    std::int32_t kind = TCameraModeRec::KindOther;
    if (code == value::ModeManual)
        kind = TCameraModeRec::KindManual;
    else if (code == value::ModeMovie)
        kind = TCameraModeRec::KindMovie;
    else if (code >= 100 && code <= 1000)
        kind = TCameraModeRec::KindRawCode;
    mode.Name = GetShootingModeName(code);
    mode.Kind = kind;
    mode.Code = code;
    ModeKind = kind;
    ModeName = mode.Name;
}

void TCanonCamera::DownloadLiveViewImage()
{
    if (!CanDownloadLiveViewImage() || !IsLiveViewActive())
        return;
    std::int32_t output = 0;
    if (CanonReadProperty(CameraRef, prop::LiveViewOutput, output) == err::Ok && output == value::LiveViewOff)
        return;

    EdsStreamRef stream = nullptr;
    EdsEvfImageRef image = nullptr;
    void* pointer = nullptr;
    std::uint64_t length = 0;
    bool fetched = EdsCreateMemoryStream(0, &stream) == err::Ok && EdsCreateEvfImageRef(stream, &image) == err::Ok &&
                   EdsDownloadEvfImage(CameraRef, image) == err::Ok && EdsGetPointer(stream, &pointer) == err::Ok &&
                   EdsGetLength(stream, &length) == err::Ok;
    if (fetched) {
        const auto* bytes = static_cast<const std::uint8_t*>(pointer);
        DispatchUIEvent(std::make_unique<TLiveViewUIEvent>(this, TBytes(bytes, bytes + length)));
        EdsSize size{};
        if (CanonReadProperty(image, prop::EvfCoordinateSystem, size) == err::Ok)
            DispatchUIEvent(std::make_unique<TCameraPictureSizeInfoUIEvent>(this, size.width, size.height));
        EdsRect zoom{};
        if (CanonReadProperty(image, prop::EvfZoomRect, zoom) == err::Ok)
            DispatchUIEvent(
                std::make_unique<TCameraPictureZoomInfoUIEvent>(this, zoom.x, zoom.y, zoom.width, zoom.height));
        EdsRollPitch level{};
        if (CanonReadProperty(image, prop::EvfRollPitch, level) == err::Ok)
            DispatchUIEvent(std::make_unique<TCameraPositionInfoUIEvent>(this, level.status, level.roll, level.pitch,
                                                                         level.reserved));
    }
    if (image)
        EdsRelease(image);
    if (stream)
        EdsRelease(stream);
}

bool TCanonCamera::IsLiveViewActive()
{
    std::int32_t output = 0;
    const bool active = CanonReadProperty(CameraRef, prop::LiveViewOutput, output) == err::Ok && output != value::LiveViewOff;
    SetLiveViewActive(active);
    return active;
}

void TCanonCamera::GetWhiteBalanceResolution(TCameraWhiteBalanceResolution& resolution)
{
    resolution = TCameraWhiteBalanceResolution{18, 10000, 10000};
}

std::string TCanonCamera::GetErrorText(std::int32_t code)
{
    return CanonErrorText(static_cast<std::uint32_t>(code));
}

std::int32_t TCanonCamera::GetSaveTo()
{
    return GetPropertyValue(prop::SaveTo);
}

std::string TCanonCamera::GetShootingModeName(std::int32_t code)
{
    return CanonShootingModeName(static_cast<std::uint32_t>(code));
}

std::int32_t TCanonCamera::GetPropertyValue(std::uint32_t propertyId)
{
    EdsDataType type{};
    std::uint32_t size = 0;
    if (EdsGetPropertySize(CameraRef, propertyId, 0, &type, &size) != err::Ok)
        return 0;
    std::int32_t value = 0;
    EdsGetPropertyData(CameraRef, propertyId, 0, sizeof value, &value);
    return value;
}

EdsError TCanonCamera::StartLiveViewOutput()
{
    EdsError e = err::Ok;
    if (GetPropertyValue(prop::LiveViewMode) == value::LiveViewModeOff)
        e = CanonWriteProperty(CameraRef, prop::LiveViewMode, value::LiveViewModePhoto);
    if (e == err::Ok)
        e = CanonWriteProperty(CameraRef, prop::LiveViewOutput, value::LiveViewToComputer);
    return e;
}

EdsError TCanonCamera::StopLiveViewOutput()
{
    if (!IsLiveViewActive())
        return err::Ok;
    EdsError e = err::Ok;
    if (DOFPreview != 0) {
        e = CanonWriteProperty(CameraRef, prop::DepthOfFieldPreview, 0);
        if (e == err::Ok)
            Pause(std::chrono::milliseconds(500));
    }
    if (e == err::Ok)
        e = CanonWriteProperty(CameraRef, prop::LiveViewOutput, value::LiveViewOff);
    return e;
}

EdsError TCanonCamera::ReadFocusInfo()
{
    EdsFocusInfo info{};
    const EdsError e = CanonReadSizedProperty(CameraRef, prop::FocusInfo, info);
    if (e == err::Ok)
        DispatchUIEvent(std::make_unique<TCameraPictureFocusInfoUIEvent>(this, CanonFocusInfo(info)));
    return e;
}

void TCanonCamera::ReadAutoFocusMode()
{
    std::int32_t mode = 0;
    if (CanonReadSizedProperty(CameraRef, prop::FocusMode, mode) == err::Ok)
        DispatchUIEvent(std::make_unique<TCameraAutoFocusStatusInfoUIEvent>(this, mode != value::FocusModeManual));
}

void TCanonCamera::ReadDOFPreview()
{
    DOFPreview = GetPropertyValue(prop::DepthOfFieldPreview);
}

void TCanonCamera::PropertyChanged(std::uint32_t propertyId)
{
    auto describe = [this, propertyId](TCanonValueText textOf) {
        QueueCommand(std::make_unique<TCanonGetPropertyDescCommand>(this, propertyId, textOf));
    };
    switch (propertyId) {
    case prop::ImageQuality:
        describe(CanonImageQualityText);
        break;
    case prop::FocusInfo:
        ReadFocusInfo();
        break;
    case prop::WhiteBalance:
        describe(CanonWhiteBalanceText);
        break;
    case prop::ShootingMode: {
        TCameraModeRec mode;
        GetCameraMode(mode);
        DispatchUIEvent(std::make_unique<TCameraChangeModeUIEvent>(this));
        break;
    }
    case prop::IsoSpeed:
        describe(CanonIsoSpeedText);
        break;
    case prop::FocusMode:
        ReadAutoFocusMode();
        break;
    case prop::Aperture:
        describe(CanonApertureText);
        break;
    case prop::ShutterSpeed:
        describe(CanonShutterSpeedText);
        break;
    case prop::DepthOfFieldPreview:
        ReadDOFPreview();
        break;
    default:
        break;
    }
}

EdsError TCanonCamera::HandleStateEvent(std::uint32_t event, std::uint32_t param, void* context)
{
    TCanonCamera* camera = CameraOf(context);
    Guarded(camera, "HandleStateEvent", [&] {
        Log(camera, "HandleStateEvent: StateEvent " + Hex8(event) + "; EventData " + Hex8(param));
        if (event == event::StateShutdown) {
            TCanonCloseSession close(camera);
            TCameraCommandResult result;
            close.Execute(result);
        }
    });
    return err::Ok;
}

EdsError TCanonCamera::HandleObjectEvent(std::uint32_t event, EdsBaseRef item, void* context)
{
    TCanonCamera* camera = CameraOf(context);
    // The download command takes the item over; any other item is let go at once.
    auto download = std::make_unique<TCanonDownloadPictureCommand>(camera, item);
    Guarded(camera, "HandleObjectEvent", [&] {
        // The download is queued before anything is logged about it.
        if ((event == event::ObjectItemToTransfer || event == event::ObjectItemToHost) && camera->CommandExecutor())
            camera->CommandExecutor()->AddCommand(std::move(download));
        Log(camera, "HandleObjectEvent: ObjectEvent " + Hex8(event));
    });
    return err::Ok;
}

EdsError TCanonCamera::HandlePropertyEvent(std::uint32_t event, std::uint32_t propertyId, std::uint32_t, void* context)
{
    TCanonCamera* camera = CameraOf(context);
    Guarded(camera, "HandlePropertyEvent", [&] {
        Log(camera, "HandlePropertyEvent: Property " + Hex8(propertyId));
        if (event == event::PropertyChanged)
            camera->PropertyChanged(propertyId);
    });
    return err::Ok;
}
