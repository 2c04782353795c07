// Everything the program does to a Nikon module object, one command class an operation, and the
// guarded capability accessors the commands share.
#include "nikon/nikon_camera_commands.h"

#include "camera/camera_command_executor.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/uievents.h"
#include "nikon/nikon_module_family.h"
#include "nikon/nikon_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

using namespace maid;

namespace {

// The guard of every accessor: listed, of the capability type, allowing the operation.
std::int32_t Check(const TNikonObject& object, std::uint32_t capability, std::uint32_t capabilityType,
                   std::uint32_t operation)
{
    if (!object.HasCapability(capability))
        return result::NotSupported;
    if (object.FindCapabilityInfo(capability).type != capabilityType)
        return result::UnexpectedDataType;
    return object.CheckCapabilityOperation(capability, operation);
}

// Fetches an enumeration's element array into Bytes (sized count x bytes per element).
std::int32_t FetchElements(TNikonObject& object, std::uint32_t capability, MaidEnum& e, std::vector<char>& bytes)
{
    bytes.assign(size_t(e.count) * e.bytesPerElement + 1, '\0');
    e.data = bytes.data();
    return object.GetCapabilityArray(capability, type::EnumPtr, &e);
}

bool IsPendingAnswer(std::int32_t answer)
{
    return answer == result::Pending ||
           (answer >= result::CapturePendingFirst && answer <= result::CapturePendingLast);
}

std::string TextUpToZero(const MaidString& text)
{
    return std::string(text.text, strnlen(text.text, sizeof text.text));
}

void DispatchZoomInfo(TCamera& camera, std::uint32_t index)
{
    camera.DispatchUIEvent(std::make_unique<TCameraZoomInfoUIEvent>(&camera, index != 0, index == 8, index == 0));
}

// Sets the zoom rate to the index the step gives and reports the zoom.
std::int32_t StepZoom(TNikonObject& object, std::uint32_t (*step)(std::uint32_t))
{
    TPropertyList list;
    std::int32_t index = 0;
    std::int32_t answer = NikonGetEnumList(object, cap::LiveViewZoomRate, list, index);
    if (answer != result::Ok)
        return answer;
    const std::uint32_t next = step(static_cast<std::uint32_t>(index));
    answer = NikonSetEnumIndex(object, cap::LiveViewZoomRate, next);
    if (answer == result::Ok)
        DispatchZoomInfo(object, next);
    return answer;
}

std::int32_t MoveZoomCentre(TNikonObject& object, std::int32_t x, std::int32_t y)
{
    const std::int32_t answer = NikonSetPointValue(object, cap::LiveViewZoomCentre, MaidPoint{x, y});
    if (answer == result::Ok) {
        TRect position = object.GetZoomPosition();
        position.Left = x;
        position.Top = y;
        object.SetZoomPosition(position);
    }
    return answer;
}

std::int32_t FocusAmount(std::int32_t level)
{
    switch (level) {
    case 1:
        return 10;
    case 2:
        return 100;
    case 3:
        return 500;
    default:
        return 0;
    }
}

std::int32_t DriveFocus(TNikonObject& object, std::int32_t level, std::uint32_t direction)
{
    std::int32_t answer = NikonSetRangeValue(object, cap::FocusDriveAmount, FocusAmount(level));
    if (answer == result::Ok)
        answer = NikonSetUnsignedValue(object, cap::FocusDriveDirection, direction);
    return answer;
}

// Count + 1 single steps; stops at the first failure; each step is followed by the step delay.
void DriveFocusSteps(TNikonObject& object, std::int32_t level, std::uint32_t direction, std::int32_t count,
                     TCameraCommandResult& result)
{
    for (std::int32_t i = 0; i <= count; ++i) {
        result.ResultCode = DriveFocus(object, level, direction);
        if (result.ResultCode != result::Ok)
            return;
        object.Pause(std::chrono::milliseconds(object.MultiFocusStepDelay));
    }
}

}  // namespace

// ---- guarded accessors ----

std::int32_t NikonGetUnsignedValue(TNikonObject& object, std::uint32_t capability, std::uint32_t& value)
{
    if (const std::int32_t refused = Check(object, capability, captype::Unsigned, op::Get))
        return refused;
    return object.GetUnsignedCapability(capability, value);
}

std::int32_t NikonSetUnsignedValue(TNikonObject& object, std::uint32_t capability, std::uint32_t value)
{
    if (const std::int32_t refused = Check(object, capability, captype::Unsigned, op::Set))
        return refused;
    return object.SetUnsignedCapability(capability, value);
}

std::int32_t NikonGetPointValue(TNikonObject& object, std::uint32_t capability, MaidPoint& value)
{
    if (const std::int32_t refused = Check(object, capability, captype::Point, op::Get))
        return refused;
    return object.GetCapability(capability, type::PointPtr, &value);
}

std::int32_t NikonSetPointValue(TNikonObject& object, std::uint32_t capability, MaidPoint value)
{
    if (const std::int32_t refused = Check(object, capability, captype::Point, op::Set))
        return refused;
    return object.SetCapability(capability, type::PointPtr, reinterpret_cast<intptr_t>(&value));
}

std::int32_t NikonSetRangeValue(TNikonObject& object, std::uint32_t capability, double value)
{
    if (const std::int32_t refused = Check(object, capability, captype::Range, op::Get | op::Set))
        return refused;
    MaidRange range{};
    std::int32_t answer = object.GetCapability(capability, type::RangePtr, &range);
    if (answer != result::Ok)
        return answer;
    if (range.steps != 0 && range.lower <= value && value <= range.upper && range.upper > range.lower)
        range.valueIndex = static_cast<std::uint32_t>(
            std::trunc((range.steps - 1) * (value - range.lower) / (range.upper - range.lower)));
    return object.SetCapability(capability, type::RangePtr, reinterpret_cast<intptr_t>(&range));
}

std::int32_t NikonSetEnumIndex(TNikonObject& object, std::uint32_t capability, std::uint32_t index)
{
    if (const std::int32_t refused = Check(object, capability, captype::Enum, op::Get | op::Set))
        return refused;
    MaidEnum e{};
    std::int32_t answer = object.GetEnumCapability(capability, e);
    if (answer != result::Ok)
        return answer;
    if (e.type == enumtype::Unsigned) {
        e.value = index;
        return object.SetEnumCapability(capability, e);
    }
    if (e.type != enumtype::PackedString)
        return result::Ok;
    if (e.bytesPerElement != 1)
        return result::UnexpectedError;
    if (e.count == 0)
        return result::Ok;
    std::vector<char> bytes;
    answer = FetchElements(object, capability, e, bytes);
    if (answer != result::Ok || index >= e.count)
        return answer;
    e.value = index;
    return object.SetEnumCapability(capability, e);
}

std::int32_t NikonGetEnumList(TNikonObject& object, std::uint32_t capability, TPropertyList& list, std::int32_t& index)
{
    if (const std::int32_t refused = Check(object, capability, captype::Enum, op::Get))
        return refused;
    MaidEnum e{};
    std::int32_t answer = object.GetEnumCapability(capability, e);
    if (answer != result::Ok)
        return answer;
    index = static_cast<std::int32_t>(e.value);
    if (e.type == enumtype::Unsigned) {
        if (e.bytesPerElement != 4)
            return result::UnexpectedError;
        std::vector<char> bytes;
        answer = FetchElements(object, capability, e, bytes);
        if (answer != result::Ok)
            return answer;
        for (std::uint32_t i = 0; i < e.count; ++i) {
            std::uint32_t value = 0;
            std::memcpy(&value, bytes.data() + size_t(i) * 4, sizeof value);
            list.push_back(TPropertyListItem{NikonEnumValueText(capability, value), static_cast<std::int64_t>(i)});
        }
    } else if (e.type == enumtype::PackedString) {
        if (e.bytesPerElement != 1)
            return result::UnexpectedError;
        std::vector<char> bytes;
        answer = FetchElements(object, capability, e, bytes);
        if (answer != result::Ok)
            return answer;
        for (size_t at = 0; at < e.count;) {
            const std::string text(bytes.data() + at);
            list.push_back(TPropertyListItem{text, static_cast<std::int64_t>(list.size())});
            at += text.size() + 1;
        }
    }
    return answer;
}

std::uint32_t NikonGetWhiteBalanceShiftCapability(TNikonObject& object)
{
    TPropertyList modes;
    std::int32_t index = 0;
    NikonGetEnumList(object, cap::WhiteBalanceMode, modes, index);
    const std::string mode = index >= 0 && static_cast<size_t>(index) < modes.size() ? modes[size_t(index)].Text : "";
    return NikonWhiteBalanceShiftCapability(mode);
}

// ---- opening, procedures and passes ----

void TNikonOpenCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    result.ResultCode = object.OpenObject(ChildID);
    if (object.Parent())
        Log(this, "Open parent: " + object.Parent()->GetCameraName() + ", child: " + object.GetCameraName());
}

void TNikonEnumChildrenCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = Nikon().EnumChildren();
}

void TNikonSetEventProcCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    result.ResultCode = object.SetCapability(cap::EventProc, type::CallbackPtr,
                                             reinterpret_cast<intptr_t>(&object.EventProcRecord));
    if (result.ResultCode == result::Ok)
        object.SetAsyncTimerEnabled(true);
}

void TNikonSetDataProcCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    result.ResultCode =
        object.SetCapability(cap::DataProc, type::CallbackPtr, reinterpret_cast<intptr_t>(&object.DataProcRecord));
}

void TNikonAsyncLoopCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = Nikon().DoAsyncLoop(nullptr);
    // An answer that more work is under way is no failure.
    if (result.ResultCode == result::Pending)
        result.ResultCode = result::Ok;
}

void TNikonGetDeviceInfoCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    MaidString name{};
    std::int32_t answer = object.GetCapability(cap::Name, type::StringPtr, &name);
    if (answer == result::Ok) {
        object.SetDeviceName(TextUpToZero(name));
        if (object.Object.type == object::Source) {
            Log(this, "Camera connected: " + object.DeviceName());
            // Announced once the camera's name is known, with its port, as the other drivers do.
            object.DispatchUIEvent(
                std::make_unique<TCameraConnectedUIEvent>(&object, object.DeviceName(), object.GetPortNumber()));
        }
    }
    std::uint32_t kind = 0;
    const std::int32_t kindAnswer = object.GetUnsignedCapability(cap::DeviceKind, kind);
    if (answer == result::Ok && kindAnswer != result::NotSupported)
        answer = kindAnswer;
    result.ResultCode = answer;
}

void TNikonGetCapabilitiesCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    std::vector<MaidCapInfo> infos;
    std::int32_t answer = result::BufferSize;
    // The list can change between its count and its fetch; a bounded number of tries.
    for (int attempt = 0; attempt < 10 && answer == result::BufferSize; ++attempt) {
        std::uint32_t count = 0;
        answer = object.GetCapabilityCount(count);
        if (answer != result::Ok)
            break;
        infos.assign(count, MaidCapInfo{});
        answer = object.GetCapabilityInfo(infos.data(), count);
        if (answer == result::BufferSize)
            infos.clear();
    }
    if (answer == result::Ok)
        object.SetCapabilities(std::move(infos));
    result.ResultCode = answer;
}

// ---- pictures ----

void TNikonTakePictureCommand::Execute(TCameraCommandResult& result)
{
    TCameraTakePictureCommand::Execute(result);
    auto& object = *static_cast<TNikonObject*>(Camera);
    std::uint32_t capability = cap::CaptureWithAutofocus;
    bool liveViewStopped = false;
    if (!NoAutoFocus) {
        if (object.IsLiveViewActive()) {
            RunNikonCommand<TNikonStopLiveViewCommand>(&object);
            liveViewStopped = true;
        }
        if (!object.HasCapability(cap::CaptureWithAutofocus))
            capability = cap::Capture;
    } else {
        capability = cap::Capture;
    }
    if (object.HasCapability(cap::PreCapture))
        object.SetUnsignedCapability(cap::PreCapture, 1);

    // The completion's answer counts: a capture that is still under way is not a failure.
    std::int32_t answer = object.StartCapabilityAndWait(capability);
    if (answer != result::Ok && !IsPendingAnswer(answer)) {
        Log(this, "Capture not available: " + std::to_string(answer));
        answer = object.StartCapabilityAndWait(cap::Capture);
    }
    if (IsPendingAnswer(answer))
        answer = result::Ok;
    if (answer == result::Ok || answer == result::NotSupported)
        object.DispatchUIEvent(std::make_unique<TCameraTakePictureSuccessUIEvent>(&object));
    if (liveViewStopped)
        object.QueueCommand(std::make_unique<TNikonStartLiveViewCommand>(&object));
    result.ResultCode = answer;
}

void TNikonAcquireCommand::Execute(TCameraCommandResult& result)
{
    std::int32_t answer = Nikon().StartCapabilityAndWait(cap::Acquire);
    if (IsPendingAnswer(answer))
        answer = result::Ok;
    result.ResultCode = answer;
}

void TNikonDownloadPictureCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& source = Nikon();
    const std::uint32_t total = DataInfo->totalLength;
    const std::uint32_t start = DataInfo->start;
    const std::uint32_t length = DataInfo->length;
    if (start == 0) {
        source.ClearDownloadedPicture();
        source.DownloadInProgress = true;
    }
    // A picture is kept whole or not at all: a block that does not follow the last one ends it.
    if (start != source.PictureStream.size() || uint64_t(start) + length > total) {
        source.ClearDownloadedPicture();
        source.DownloadInProgress = false;
        result.ResultCode = result::UnexpectedError;
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(Data);
    source.PictureStream.insert(source.PictureStream.end(), bytes, bytes + length);
    if (start + length != total)
        return;
    source.DownloadInProgress = false;

    const std::uint32_t encoded = DataObject->Parent() ? DataObject->Parent()->Object.id >> 27 : 0;
    const std::int32_t pictureType = encoded == 1 || encoded == 5 ? static_cast<std::int32_t>(encoded) : 0;
    if (!source.SamplePicture) {
        source.SaveDownloadedItem(pictureType);
    } else {
        source.SetPictureInfo(pictureType, "", "", 0, 0);
        if (pictureType == 5)
            source.PostUIEvent(std::make_unique<TCameraDownloadSamplePictureSuccessUIEvent>(&source));
        source.SamplePicture = false;
    }
    source.PostUIEvent(std::make_unique<TCameraDownloadPictureSuccessUIEvent>(&source, source.PictureStream, pictureType));
}

void TNikonCloseCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    result.ResultCode = object.CloseObject();
    object.SetState(TCamera::StateNotConnected);
    // A closed object polls no more: its passes would only pile up in its stopped queue.
    object.SetAsyncTimerEnabled(false);
    if (object.LiveView())
        object.SetLiveView(false);
    if (object.Object.type == object::Source)
        object.PostUIEvent(
            std::make_unique<TCameraDisconnectedUIEvent>(&object, object.DeviceName(), object.GetPortNumber()));
}

// ---- live view ----

void TNikonStartLiveViewCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    std::uint32_t prohibited = 0;
    const bool allowed = object.GetUnsignedCapability(cap::LiveViewProhibited, prohibited) == result::Ok && prohibited == 0;
    if (!allowed) {
        Log(this, "Cannot start LiveView - reason: " + std::to_string(prohibited));
        result.ResultCode = result::Ok;
        return;
    }
    bool switched = false;
    if (!object.IsLiveViewActive())
        switched = object.SetLiveViewStatus(1);
    else if (!object.LiveView())
        switched = object.SetLiveViewStatus(0) && object.SetLiveViewStatus(1);
    if (switched) {
        object.SetLiveView(true);
        object.DispatchUIEvent(std::make_unique<TBeginLiveViewUIEvent>(&object));
    }
    result.ResultCode = result::Ok;
}

void TNikonStopLiveViewCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    result.ResultCode = object.SetUnsignedCapability(cap::LiveViewStatus, 0);
    if (result.ResultCode == result::Ok)
        object.SetLiveView(false);
}

void TNikonDownloadLiveViewCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    const std::string module = object.Parent() ? object.Parent()->DeviceName() : std::string();
    const std::optional<TNikonLiveViewLayout> layout = NikonLiveViewLayout(module);
    if (!layout) {
        Log(this, "Unsupported LV header for module " + module);
        RunNikonCommand<TNikonStopLiveViewCommand>(&object);
        result.ResultCode = result::NotSupported;
        return;
    }
    MaidArray frame{};
    std::int32_t answer = object.GetCapability(cap::LiveViewImage, type::ArrayPtr, &frame);
    std::vector<std::uint8_t> bytes;
    if (answer == result::Ok) {
        bytes.resize(size_t(frame.count) * frame.bytesPerElement);
        frame.data = bytes.data();
        answer = object.GetCapabilityArray(cap::LiveViewImage, type::ArrayPtr, &frame);
    }
    if (answer != result::Ok) {
        result.ResultCode = answer;
        return;
    }
    const auto header = ReadNikonLiveViewHeader(bytes.data(), bytes.size(), *layout);
    if (!header) {
        result.ResultCode = result::UnexpectedError;
        return;
    }
    object.SetZoomPosition(TRect{header->CentreX - header->ZoomWidth / 2, header->CentreY - header->ZoomHeight / 2,
                                 header->ZoomHeight, header->ZoomWidth});
    object.LiveViewImageRect = TRect{0, 0, header->Width, header->Height};
    object.DispatchUIEvent(std::make_unique<TLiveViewUIEvent>(
        &object, TBytes(bytes.begin() + layout->HeaderSize, bytes.end())));
    result.ResultCode = result::Ok;
}

// ---- properties ----

namespace {

std::uint32_t ListCapability(TUIEventType list)
{
    switch (list) {
    case UEV_CAMERA_SHUTTER_SPEED_LIST:
        return cap::ShutterSpeed;
    case UEV_CAMERA_IMAGE_SIZE_LIST:
        return cap::ImageSize;
    case UEV_CAMERA_IMAGE_QUALITY_LIST:
        return cap::ImageQuality;
    case UEV_CAMERA_APERTURE_SIZE_LIST:
        return cap::Aperture;
    case UEV_CAMERA_ISO_SPEED_LIST:
        return cap::IsoSpeed;
    case UEV_CAMERA_WHITE_BALANCE_PROGRAM_LIST:
        return cap::WhiteBalanceMode;
    default:
        return 0;
    }
}

}  // namespace

void TNikonGetCameraPropertyCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    Log(this, "Getting camera property " + UIEventTypeName(PropertyList));
    result.ResultCode = result::Ok;
    if (const std::uint32_t capability = ListCapability(PropertyList)) {
        auto list = std::make_unique<TPropertyList>();
        std::int32_t index = 0;
        result.ResultCode = NikonGetEnumList(object, capability, *list, index);
        object.DispatchUIEvent(std::make_unique<TCameraPropertiesListUIEvent>(&object, std::move(list), index, PropertyList));
        return;
    }
    switch (PropertyList) {
    case UEV_CAMERA_AF_STATUS_INFO:
        object.ReportAutoFocusStatus();
        break;
    case UEV_CAMERA_WHITE_BALANCE_SHIFT_VALUE: {
        TCameraWhiteBalanceResolution resolution;
        object.GetWhiteBalanceResolution(resolution);
        MaidRange range{};
        const std::int32_t answer =
            object.GetCapability(NikonGetWhiteBalanceShiftCapability(object), type::RangePtr, &range);
        TCameraWhiteBalanceShift shift;
        if (answer == result::Ok)
            shift = NikonShiftFromIndex(range.valueIndex, resolution);
        shift.NotAvailable = false;
        object.DispatchUIEvent(std::make_unique<TCameraWhiteBalanceValueUIEvent>(&object, shift));
        result.ResultCode = answer;
        break;
    }
    case UEV_CAMERA_WHITE_BALANCE_RESOLUTION: {
        TCameraWhiteBalanceResolution resolution;
        object.GetWhiteBalanceResolution(resolution);
        object.DispatchUIEvent(std::make_unique<TCameraWhiteBalanceResolutionUIEvent>(&object, resolution));
        break;
    }
    default:
        break;
    }
}

void TNikonSetCameraPropertyCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    Log(this, "Setting camera property " + CameraEventTypeName(PropertyEvent));
    const auto index = static_cast<std::uint32_t>(Value);
    result.ResultCode = result::Ok;
    switch (PropertyEvent) {
    case CEV_SET_CAMERA_SHUTTER_SPEED: {
        MaidEnum e{};
        result.ResultCode = object.GetEnumCapability(cap::ShutterSpeed, e);
        if (result.ResultCode == result::Ok) {
            e.value = index;
            result.ResultCode = object.SetEnumCapability(cap::ShutterSpeed, e);
        }
        break;
    }
    case CEV_SET_CAMERA_IMAGE_QUALITY:
        result.ResultCode = NikonSetEnumIndex(object, cap::ImageQuality, index);
        break;
    case CEV_SET_CAMERA_IMAGE_SIZE:
        result.ResultCode = NikonSetEnumIndex(object, cap::ImageSize, index);
        break;
    case CEV_SET_CAMERA_APERTURE_VALUE:
        result.ResultCode = NikonSetEnumIndex(object, cap::Aperture, index);
        break;
    case CEV_SET_CAMERA_ISO_SPEED:
        result.ResultCode = NikonSetEnumIndex(object, cap::IsoSpeed, index);
        break;
    case CEV_SET_CAMERA_WHITE_BALANCE_PROGRAM:
        result.ResultCode = NikonSetEnumIndex(object, cap::WhiteBalanceMode, index);
        break;
    default:
        break;
    }
}

void TNikonSetWhiteBalanceShiftCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    TCameraWhiteBalanceResolution resolution;
    object.GetWhiteBalanceResolution(resolution);
    const std::uint32_t capability = NikonGetWhiteBalanceShiftCapability(object);
    result.ResultCode = NikonSetRangeValue(object, capability, NikonShiftToValue(ShiftA, ShiftB, resolution));
}

// ---- focus ----

void TNikonSetFocusNearCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = DriveFocus(Nikon(), Level, 0);
}

void TNikonSetFocusFarCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = DriveFocus(Nikon(), Level, 1);
}

TNikonSetFocusNearMultiCommand::TNikonSetFocusNearMultiCommand(TNikonObject* object, std::int32_t count)
    : TNikonSetFocusNearCommand(object, object->MultiFocusStepSize), Count(count)
{
}

void TNikonSetFocusNearMultiCommand::Execute(TCameraCommandResult& result)
{
    DriveFocusSteps(Nikon(), Level, 0, Count, result);
}

TNikonSetFocusFarMultiCommand::TNikonSetFocusFarMultiCommand(TNikonObject* object, std::int32_t count)
    : TNikonSetFocusFarCommand(object, object->MultiFocusStepSize), Count(count)
{
}

void TNikonSetFocusFarMultiCommand::Execute(TCameraCommandResult& result)
{
    DriveFocusSteps(Nikon(), Level, 1, Count, result);
}

void TNikonStartAutofocusCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    std::uint32_t state = 0;
    result.ResultCode = NikonGetUnsignedValue(object, cap::Autofocus, state);
    if (result.ResultCode == result::Ok && state != 18)
        result.ResultCode = NikonSetUnsignedValue(object, cap::Autofocus, 0);
}

void TNikonStopAutofocusCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = NikonSetUnsignedValue(Nikon(), cap::Autofocus, 1);
}

// ---- zoom ----

void TNikonZoomInCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = StepZoom(Nikon(), [](std::uint32_t index) -> std::uint32_t {
        return index < 5 ? index + 1 : index == 5 ? 0 : index;
    });
}

void TNikonZoomOutCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = StepZoom(Nikon(), [](std::uint32_t index) -> std::uint32_t {
        return index >= 1 && index <= 5 ? index - 1 : index;
    });
}

void TNikonZoomResetCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = result::Ok;
    if (Nikon().IsLiveViewActive())
        result.ResultCode = StepZoom(Nikon(), [](std::uint32_t) -> std::uint32_t { return 0; });
}

void TNikonZoomMoveCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    const TRect position = object.GetZoomPosition();
    std::int32_t x = position.Left;
    std::int32_t y = position.Top;
    switch (Direction) {
    case 0:
        x = std::max(x - 100, 190);
        break;
    case 1:
        x += 100;
        break;
    case 2:
        y = std::max(y - 100, 120);
        break;
    case 3:
        y += 100;
        break;
    default:
        break;
    }
    result.ResultCode = MoveZoomCentre(object, x, y);
}

void TNikonZoomMoveToCommand::Execute(TCameraCommandResult& result)
{
    result.ResultCode = MoveZoomCentre(Nikon(), Target.Left + (Target.Right - Target.Left) / 2,
                                       Target.Top + (Target.Bottom - Target.Top) / 2);
}

// ---- movies ----

void TNikonInitializeVideoCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    if (!object.IsLiveViewActive()) {
        Log(this, "LiveView Status: Off; Turning it on....");
        RunNikonCommand<TNikonStartLiveViewCommand>(&object);
    } else {
        Log(this, "LiveView Status: On");
    }
    Log(this, "Asking for permission to make a video...");
    std::uint32_t spot = 0;
    if (object.GetUnsignedCapability(cap::SpotWhiteBalance, spot) == result::Ok && spot == 1)
        Log(this, "kNkMAIDCapability_SpotWBMode cannot be on!");
    MaidEnum selector{};
    if (object.GetEnumCapability(cap::LiveViewSelector, selector) == result::Ok && selector.value == 0)
        Log(this, "kNkMAIDCapability_LiveViewSelector cannot be off!");
    std::uint32_t status = 0;
    const std::int32_t answer = object.GetUnsignedCapability(cap::MovieCardStatus, status);
    Log(this, "Result code: $d, recInCardStatus: " + std::to_string(result.ResultCode));
    result.ResultCode = answer == result::Ok ? static_cast<std::int32_t>(status) : answer;
}

void TNikonStartVideoCommand::Execute(TCameraCommandResult& result)
{
    Camera->RecordingCancelled = false;
    result.ResultCode = Nikon().SetUnsignedCapability(cap::MovieRecording, 1);
}

void TNikonStopVideoCommand::Execute(TCameraCommandResult& result)
{
    Camera->RecordingCancelled = Cancel;
    result.ResultCode = Nikon().SetUnsignedCapability(cap::MovieRecording, 0);
}

void TNikonFinalizeVideoCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    if (object.IsLiveViewActive())
        RunNikonCommand<TNikonStopLiveViewCommand>(&object);
    object.DoAsyncLoop(std::make_shared<TNikonCompletion>());
    result.ResultCode = result::Ok;
}

void TNikonDownloadVideoCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& file = Nikon();
    TNikonObject* source = file.SourceOfData();
    if (!source) {
        result.ResultCode = result::UnexpectedError;
        return;
    }
    MaidString name{};
    std::int32_t answer = file.GetCapability(cap::Name, type::StringPtr, &name);
    if (answer != result::Ok) {
        result.ResultCode = answer;
        return;
    }
    const std::int32_t pictureType = MoviePictureTypeOfFile(TextUpToZero(name));
    source->PostUIEvent(std::make_unique<TCameraItemAvailableUIEvent>(source, pictureType));
    // The stop command with cancel set marks the source: its movie is not kept.
    if (source->RecordingCancelled) {
        source->PostUIEvent(std::make_unique<TCameraItemCancelledUIEvent>(source));
        result.ResultCode = result::Ok;
        return;
    }

    MaidMovieTransfer transfer{};
    answer = file.GetCapability(cap::MovieTransfer, type::GenericPtr, &transfer);
    if (answer != result::Ok) {
        result.ResultCode = answer;
        return;
    }
    const std::uint64_t total = transfer.totalLength;
    std::vector<std::uint8_t> buffer(BlockSize);
    transfer.mode = 2;
    transfer.offset = 0;
    transfer.blockLength = 0;
    transfer.bufferSize = BlockSize;
    transfer.buffer = buffer.data();
    source->ClearDownloadedPicture();
    while (answer == result::Ok && transfer.offset < total) {
        answer = file.GetCapabilityArray(cap::MovieTransfer, type::GenericPtr, &transfer);
        if (answer == result::Ok && (transfer.blockLength == 0 || transfer.blockLength > BlockSize))
            answer = result::UnexpectedError;
        if (answer != result::Ok)
            break;
        transfer.offset += transfer.blockLength;
        source->PictureStream.insert(source->PictureStream.end(), buffer.begin(), buffer.begin() + transfer.blockLength);
    }
    if (answer != result::Ok) {
        source->ClearDownloadedPicture();
        result.ResultCode = answer;
        return;
    }
    const std::string stored = source->SaveDownloadedItem(pictureType);
    source->PostUIEvent(std::make_unique<TCameraDownloadMovieSuccessUIEvent>(source, stored));
    source->QueueCommand(std::make_unique<TNikonStartLiveViewCommand>(source));
    result.ResultCode = result::Ok;
}

// ---- closing ----

void TNikonApplicationCloseCommand::Execute(TCameraCommandResult& result)
{
    TNikonObject& object = Nikon();
    result.ResultCode = result::Ok;
    if (object.IsLiveViewActive() && !object.SetLiveViewStatus(0))
        result.ResultCode = result::Aborted;
    object.SetLiveView(false);
    if (result.ResultCode == result::Ok)
        object.DispatchUIEvent(std::make_unique<TApplicationCloseUIEvent>(&object));
}
