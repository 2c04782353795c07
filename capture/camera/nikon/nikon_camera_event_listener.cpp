// TNikonCameraEventListener: turns camera events into Nikon commands.
#include "nikon/nikon_camera_event_listener.h"

#include "camera/camera_command_executor.h"
#include "core/logger.h"
#include "core/uievents.h"
#include "nikon/nikon_camera_commands.h"
#include "nikon/nikon_object.h"

#include <exception>

namespace {

// Runs a command at once, outside the queue; its result code.
template <typename Command>
std::int32_t RunDirectly(TNikonObject* object)
{
    Command command(object);
    TCameraCommandResult result;
    try {
        command.Execute(result);
    } catch (const std::exception& e) {
        result.ResultCode = TCameraCommandResult::ExceptionResultCode;
        LogNoThrow(object, std::string("Direct command failed: ") + e.what());
    }
    return result.ResultCode;
}

}  // namespace

TNikonCameraEventListener::TNikonCameraEventListener(TNikonObject* object) : TCameraEventListener(object) {}

bool TNikonCameraEventListener::ProcessEvent(const TCameraEvent& event)
{
    bool answer = TCameraEventListener::ProcessEvent(event);
    auto* object = static_cast<TNikonObject*>(Camera);
    auto queue = [object](std::unique_ptr<TCameraCommand> command) { object->QueueCommand(std::move(command)); };
    const auto value = static_cast<std::int32_t>(event.Value);

    switch (event.EventType) {
    case CEV_TAKE_PICTURE:
    case CEV_TAKE_PICTURE_NOAF:
        object->DispatchUIEvent(std::make_unique<TCameraBeforeTakePictureUIEvent>(object));
        queue(std::make_unique<TNikonTakePictureCommand>(object, false, event.EventType == CEV_TAKE_PICTURE_NOAF));
        break;
    case CEV_TAKE_SAMPLE_PICTURE:
        queue(std::make_unique<TNikonTakePictureCommand>(object, true, false));
        break;
    case CEV_START_LIVE_VIEW:
        queue(std::make_unique<TNikonStartLiveViewCommand>(object));
        queue(std::make_unique<TNikonGetCapabilitiesCommand>(object));
        break;
    case CEV_STOP_LIVE_VIEW:
        RunDirectly<TNikonStopLiveViewCommand>(object);
        RunDirectly<TNikonGetCapabilitiesCommand>(object);
        break;
    // Another camera's tab may have shown its lists meanwhile.
    case CEV_GET_CAMERA_PROPERTIES:
        object->QueuePropertyLists();
        break;
    case CEV_SET_CAMERA_SHUTTER_SPEED:
    case CEV_SET_CAMERA_IMAGE_QUALITY:
    case CEV_SET_CAMERA_IMAGE_SIZE:
    case CEV_SET_CAMERA_APERTURE_VALUE:
    case CEV_SET_CAMERA_ISO_SPEED:
    case CEV_SET_CAMERA_WHITE_BALANCE_PROGRAM:
        queue(std::make_unique<TNikonSetCameraPropertyCommand>(object, event.EventType, event.Value));
        break;
    case CEV_GET_CAMERA_WHITE_BALANCE_SHIFT:
        queue(std::make_unique<TNikonGetCameraPropertyCommand>(object, UEV_CAMERA_WHITE_BALANCE_SHIFT_VALUE));
        break;
    // A plain event of a payload type carries no payload and changes nothing.
    case CEV_SET_CAMERA_WHITE_BALANCE_SHIFT:
        if (const auto* change = dynamic_cast<const TCameraWhiteBalanceChangeEvent*>(&event)) {
            object->DispatchUIEvent(std::make_unique<TCameraWhiteBalanceValueUIEvent>(
                object, TCameraWhiteBalanceShift{change->ShiftA, change->ShiftB, false}));
            queue(std::make_unique<TNikonSetWhiteBalanceShiftCommand>(object, change->ShiftA, change->ShiftB));
        }
        break;
    case CEV_SET_CAMERA_FOCUS_NEAR:
        queue(std::make_unique<TNikonSetFocusNearCommand>(object, value));
        break;
    case CEV_SET_CAMERA_FOCUS_FAR:
        queue(std::make_unique<TNikonSetFocusFarCommand>(object, value));
        break;
    case CEV_SET_CAMERA_FOCUS_NEAR_MULTI:
        queue(std::make_unique<TNikonSetFocusNearMultiCommand>(object, value));
        break;
    case CEV_SET_CAMERA_FOCUS_FAR_MULTI:
        queue(std::make_unique<TNikonSetFocusFarMultiCommand>(object, value));
        break;
    case CEV_ZOOM_IN:
        queue(std::make_unique<TNikonZoomInCommand>(object));
        break;
    case CEV_ZOOM_OUT:
        queue(std::make_unique<TNikonZoomOutCommand>(object));
        break;
    case CEV_ZOOM_RESET:
        queue(std::make_unique<TNikonZoomResetCommand>(object));
        break;
    case CEV_ZOOM_MOVE_LEFT:
    case CEV_ZOOM_MOVE_RIGHT:
    case CEV_ZOOM_MOVE_UP:
    case CEV_ZOOM_MOVE_DOWN:
        queue(std::make_unique<TNikonZoomMoveCommand>(object, event.EventType - CEV_ZOOM_MOVE_LEFT));
        break;
    case CEV_ZOOM_MOVE_TO:
        if (const auto* move = dynamic_cast<const TCameraZoomMoveToEvent*>(&event))
            queue(std::make_unique<TNikonZoomMoveToCommand>(object, move->Target));
        break;
    case CEV_AUTOFOCUS_START:
        queue(std::make_unique<TNikonStartAutofocusCommand>(object));
        break;
    case CEV_AUTOFOCUS_STOP:
        queue(std::make_unique<TNikonStopAutofocusCommand>(object));
        break;
    case CEV_APPLICATION_CLOSE:
        queue(std::make_unique<TNikonApplicationCloseCommand>(object));
        break;
    case CEV_INITIALIZE_VIDEO_RECORDING: {
        const std::int32_t code = RunDirectly<TNikonInitializeVideoCommand>(object);
        Log(this, "Nikon Initialize Video Recording Value : " + std::to_string(code));
        answer = code == object->GetOKResultCode();
        break;
    }
    case CEV_FINALIZE_VIDEO_RECORDING:
        queue(std::make_unique<TNikonFinalizeVideoCommand>(object));
        break;
    case CEV_START_VIDEO_RECORDING:
        queue(std::make_unique<TNikonStartVideoCommand>(object));
        break;
    case CEV_STOP_VIDEO_RECORDING:
    case CEV_CANCEL_VIDEO_RECORDING:
        queue(std::make_unique<TNikonStopVideoCommand>(object, event.EventType == CEV_CANCEL_VIDEO_RECORDING));
        break;
    default:
        break;
    }
    return answer;
}
