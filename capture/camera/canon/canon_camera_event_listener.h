// TCanonCameraEventListener: turns camera events into Canon commands.
#pragma once

#include "camera/camera_event_listener.h"

class TCanonCamera;

class TCanonCameraEventListener : public TCameraEventListener {
public:
    explicit TCanonCameraEventListener(TCanonCamera* camera);

    // Queues the command of the event on the camera's executor. The preparation and the start of
    // a movie recording run at once: the answer is false when the camera refused them.
    bool ProcessEvent(const TCameraEvent& event) override;
};
