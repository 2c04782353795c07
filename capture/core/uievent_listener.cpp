#include "core/uievent_listener.h"

#include "core/logger.h"

void TUIEventListener::ProcessEvent(const TUIEvent& event) {
    switch (event.EventType) {
    case UEV_LIVE_VIEW:
    case UEV_CAMERA_PICTURE_SIZE_INFO:
    case UEV_CAMERA_PICTURE_ZOOM_INFO:
    case UEV_CAMERA_PICTURE_FOCUS_INFO:
        return; // these come with every live-view frame
    default:
        // A lost log line must not keep the subclass from acting on the event.
        LogNoThrow(this, "TUIEventListener.ProcessEvent " + event.GetEventTypeName() + " (" +
                             ObjectText(event.Sender) + ")");
    }
}
