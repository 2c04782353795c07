#include "camera/camera_event_listener.h"

#include "camera/camera.h"
#include "core/logger.h"

#include <QTimer>

bool TCameraEventListener::ProcessEvent(const TCameraEvent& event) {
    LogNoThrow(this, "Processing Event: " + event.GetEventTypeName());
    switch (event.EventType) {
    case CEV_START_LIVE_VIEW_TIMER:
        Camera->LiveViewTimer().start();
        break;
    case CEV_STOP_LIVE_VIEW_TIMER:
        Camera->LiveViewTimer().stop();
        break;
    case CEV_SET_LIVE_VIEW_SPEED:
        Camera->LiveViewTimer().setInterval(static_cast<std::int32_t>(event.Value));
        break;
    // A plain event of a payload type carries no payload and changes nothing.
    case CEV_SET_CAMERA_PICTURE_PATH:
        if (const auto* pathEvent = dynamic_cast<const TCameraSetPicturePathEvent*>(&event)) {
            Camera->SetPicturePath(pathEvent->Path);
        }
        break;
    case CEV_SET_CAMERA_PICTURE_NAME:
        if (const auto* nameEvent = dynamic_cast<const TCameraSetPictureNameEvent*>(&event)) {
            Camera->SetPictureName(nameEvent->Name);
        }
        break;
    case CEV_SET_CAMERA_EXTRA_PARAMS:
        if (const auto* paramsEvent = dynamic_cast<const TCameraSetExtraParamsEvent*>(&event)) {
            Camera->SetExtraParams(paramsEvent->ExtraParams.StepSize, paramsEvent->ExtraParams.StepDelay);
        }
        break;
    default:
        break;
    }
    return true;
}
