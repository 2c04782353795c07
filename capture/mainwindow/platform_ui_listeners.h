// TPlatformUIEventListener and TBoomtrakUIEventListener: the turntable's and the camera arm's reports turned
// into UI-model changes and main-window calls.
#pragma once

#include "core/uievent_listener.h"
#include "mainwindow/main_form.h"

class TPlatformUIEventListener : public TUIEventListener {
public:
    TPlatformUIEventListener(IMainForm& form, const TMainWindowDevices& devices);

    void ProcessEvent(const TUIEvent& event) override;

private:
    // A free turntable ends the running program's steps (outside mask and photo).
    void PlatformFreeReceived();

    IMainForm& form_;
    TMainWindowDevices devices_;
};

class TBoomtrakUIEventListener : public TUIEventListener {
public:
    explicit TBoomtrakUIEventListener(TUIModel& model);

    void ProcessEvent(const TUIEvent& event) override;

private:
    TUIModel& model_;
};
