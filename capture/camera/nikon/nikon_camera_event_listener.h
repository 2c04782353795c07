// TNikonCameraEventListener: turns camera events into Nikon commands.
#pragma once

#include "camera/camera_event_listener.h"

class TNikonObject;

class TNikonCameraEventListener : public TCameraEventListener {
public:
    explicit TNikonCameraEventListener(TNikonObject* object);

    // Queues the command of the event on the object's executor. Stopping live view and preparing a
    // movie recording run at once; the answer is false when the preparation failed.
    bool ProcessEvent(const TCameraEvent& event) override;
};
