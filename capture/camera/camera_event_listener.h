// The base of the per-camera listeners that turn camera events into commands.
#pragma once

#include "camera/camera_event.h"
#include "core/object.h"

class TCamera;

// Logs every event and handles the six that need no camera command: the live-view timer's start, stop
// and speed, the picture path and name, and the multi-step focus settings. Drivers' listeners call it
// first and then queue their commands.
class TCameraEventListener : public TObject {
public:
    explicit TCameraEventListener(TCamera* camera) : Camera(camera) {}

    // False only from a driver that ran a request at once and saw it fail.
    virtual bool ProcessEvent(const TCameraEvent& event);

    TCamera* const Camera; // not owned: the camera owns its listener
};
