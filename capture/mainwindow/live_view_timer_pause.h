// Holds the cameras' live-view timer while a dialog or a long step runs: stopped on construction,
// started again when the object goes, also after an exception.
#pragma once

#include "camera/camera_event.h"
#include "camera/camera_manager.h"

#include <memory>

class TLiveViewTimerPause {
public:
    explicit TLiveViewTimerPause(TCameraManager& cameras) : cameras_(cameras) {
        cameras_.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
    }
    ~TLiveViewTimerPause() { cameras_.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER)); }
    TLiveViewTimerPause(const TLiveViewTimerPause&) = delete;
    TLiveViewTimerPause& operator=(const TLiveViewTimerPause&) = delete;

private:
    TCameraManager& cameras_;
};
