// TCanonCameraEventListener: turns camera events into Canon commands.
#include "canon/canon_camera_event_listener.h"

#include "camera/camera_command_executor.h"
#include "canon/canon_camera.h"
#include "canon/canon_camera_commands.h"
#include "core/logger.h"
#include "core/uievents.h"

#include <exception>

using namespace eds;

namespace {

// Runs a command at once, outside the queue; true when the camera answered its OK code.
template <typename Command>
bool RunDirectly(TCanonCameraEventListener* listener, TCanonCamera* camera, const char* what)
{
    Command command(camera);
    TCameraCommandResult result;
    try {
        command.Execute(result);
    } catch (const std::exception& e) {
        result.ResultCode = TCameraCommandResult::ExceptionResultCode;
        result.ErrorText = e.what();
    }
    Log(listener, std::string("Canon ") + what + " Video Recording Value : " + std::to_string(result.ResultCode));
    return result.ResultCode == camera->GetOKResultCode();
}

}  // namespace

TCanonCameraEventListener::TCanonCameraEventListener(TCanonCamera* camera) : TCameraEventListener(camera) {}

bool TCanonCameraEventListener::ProcessEvent(const TCameraEvent& event)
{
    bool answer = TCameraEventListener::ProcessEvent(event);
    auto* camera = static_cast<TCanonCamera*>(Camera);
    auto queue = [camera](std::unique_ptr<TCameraCommand> command) { camera->QueueCommand(std::move(command)); };
    auto setProperty = [&](std::uint32_t propertyId) {
        queue(std::make_unique<TCanonSetPropertyCommand>(camera, propertyId, event.Value));
    };
    const auto value = static_cast<std::int32_t>(event.Value);

    switch (event.EventType) {
    case CEV_TAKE_PICTURE:
        camera->DispatchUIEvent(std::make_unique<TCameraBeforeTakePictureUIEvent>(camera));
        queue(std::make_unique<TCanonTakePicture>(camera, false));
        break;
    case CEV_TAKE_PICTURE_NOAF:
        camera->DispatchUIEvent(std::make_unique<TCameraBeforeTakePictureUIEvent>(camera));
        queue(std::make_unique<TCanonPressShutterButton>(camera, cmd::ShutterFullyNoAutofocus, false));
        break;
    case CEV_TAKE_SAMPLE_PICTURE:
        queue(std::make_unique<TCanonTakePicture>(camera, true));
        break;
    case CEV_START_LIVE_VIEW:
        queue(std::make_unique<TCanonStartLiveViewCommand>(camera));
        break;
    case CEV_STOP_LIVE_VIEW:
        queue(std::make_unique<TCanonStopLiveViewCommand>(camera));
        break;
    case CEV_GET_CAMERA_PROPERTIES:
        queue(std::make_unique<TCanonGetCameraPropertiesCommand>(camera));
        break;
    case CEV_SET_CAMERA_SHUTTER_SPEED:
        setProperty(prop::ShutterSpeed);
        break;
    case CEV_SET_CAMERA_IMAGE_SIZE:
        setProperty(prop::ImageQuality);
        break;
    case CEV_SET_CAMERA_APERTURE_VALUE:
        setProperty(prop::Aperture);
        break;
    case CEV_SET_CAMERA_ISO_SPEED:
        setProperty(prop::IsoSpeed);
        break;
    case CEV_SET_CAMERA_WHITE_BALANCE_PROGRAM:
        setProperty(prop::WhiteBalance);
        break;
    // A plain event of a payload type carries no payload and changes nothing.
    case CEV_SET_CAMERA_WHITE_BALANCE_SHIFT:
        if (const auto* change = dynamic_cast<const TCameraWhiteBalanceChangeEvent*>(&event)) {
            camera->DispatchUIEvent(std::make_unique<TCameraWhiteBalanceValueUIEvent>(
                camera, TCameraWhiteBalanceShift{change->ShiftA, change->ShiftB, false}));
            queue(std::make_unique<TCanonSetWhiteBalanceShiftCommand>(camera, change->ShiftA, change->ShiftB));
        }
        break;
    case CEV_SET_CAMERA_FOCUS_NEAR:
        queue(std::make_unique<TCanonSetFocusNearCommand>(camera, value));
        break;
    case CEV_SET_CAMERA_FOCUS_FAR:
        queue(std::make_unique<TCanonSetFocusFarCommand>(camera, value));
        break;
    case CEV_SET_CAMERA_FOCUS_NEAR_MULTI:
        queue(std::make_unique<TCanonSetFocusNearMultiCommand>(camera, value));
        break;
    case CEV_SET_CAMERA_FOCUS_FAR_MULTI:
        queue(std::make_unique<TCanonSetFocusFarMultiCommand>(camera, value));
        break;
    case CEV_ZOOM_IN:
        queue(std::make_unique<TCanonZoomInCommand>(camera));
        break;
    case CEV_ZOOM_OUT:
        queue(std::make_unique<TCanonZoomOutCommand>(camera));
        break;
    case CEV_ZOOM_RESET:
        queue(std::make_unique<TCanonZoomResetCommand>(camera));
        break;
    case CEV_ZOOM_MOVE_LEFT:
    case CEV_ZOOM_MOVE_RIGHT:
    case CEV_ZOOM_MOVE_UP:
    case CEV_ZOOM_MOVE_DOWN:
        queue(std::make_unique<TCanonZoomMoveCommand>(camera, event.EventType - CEV_ZOOM_MOVE_LEFT));
        break;
    case CEV_ZOOM_MOVE_TO:
        if (const auto* move = dynamic_cast<const TCameraZoomMoveToEvent*>(&event))
            queue(std::make_unique<TCanonZoomMoveToCommand>(camera, move->Target.Left, move->Target.Top));
        break;
    case CEV_AUTOFOCUS_START:
        queue(std::make_unique<TCanonAutofocusStartCommand>(camera));
        break;
    case CEV_AUTOFOCUS_STOP:
        queue(std::make_unique<TCanonAutofocusStopCommand>(camera));
        break;
    case CEV_REQUEST_ROLL_PITCH_LEVEL:
        queue(std::make_unique<TCanonRequestRollingPitchingCommand>(camera));
        break;
    case CEV_DOF_PREVIEW_ON:
    case CEV_DOF_PREVIEW_OFF:
        queue(std::make_unique<TCanonDepthOfFieldPreviewCommand>(camera, event.EventType == CEV_DOF_PREVIEW_ON));
        break;
    case CEV_APPLICATION_CLOSE:
        queue(std::make_unique<TCanonApplicationCloseCommand>(camera));
        break;
    case CEV_INITIALIZE_VIDEO_RECORDING:
        Log(this, "Start to initialize video recording...");
        answer = RunDirectly<TCanonVideoInitializeRecoringCommand>(this, camera, "Initialize");
        break;
    case CEV_FINALIZE_VIDEO_RECORDING:
        queue(std::make_unique<TCanonVideoFinalizeRecoringCommand>(camera));
        break;
    case CEV_START_VIDEO_RECORDING:
        answer = RunDirectly<TCanonVideoStartRecoringCommand>(this, camera, "Start");
        break;
    case CEV_STOP_VIDEO_RECORDING:
    case CEV_CANCEL_VIDEO_RECORDING:
        queue(std::make_unique<TCanonVideoStopRecoringCommand>(camera, event.EventType == CEV_CANCEL_VIDEO_RECORDING));
        break;
    default:
        break;
    }
    return answer;
}
