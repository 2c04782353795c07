// TLightsStandby: switches the turntable's lights off when the user has left the program alone for the
// standby time, shows the standby window and wakes again from its button. The two timers run while a
// turntable is connected.
#pragma once

#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <functional>

class TPlatformManager;
class TUIModel;

// What the standby asks of the window and the desktop; tests answer it.
struct TStandbyEnvironment {
    std::function<std::int64_t()> Now; // milliseconds
    std::function<QPoint()> CursorPos;
    // The cursor is over the main window and the main window is the active one.
    std::function<bool()> CursorOverActiveMainWindow;
    // The program is active but one of its other windows (a dialog) is the active one.
    std::function<bool()> OtherWindowActive;
};

class TLightsStandby {
public:
    TLightsStandby(TUIModel& model, TPlatformManager& platforms, TStandbyEnvironment environment);

    // A turntable connected or went: the timers start or stop.
    void SetTurntableConnected(bool connected);
    // The settings dialog holds both timers while it is open.
    void PauseTimers();
    void ResumeTimers();

    // The timers' handlers, callable by tests.
    void tmrStandbyDeactivatorTimer();
    void tmrStandbyTimer();
    void WakeFromStandby();

    bool Active() const { return active_; }
    std::int64_t LastActivityTick = 0;
    QTimer tmrStandby;
    QTimer tmrStandbyDeactivator;

    // The lights panel's switch-off and restore, the window's enabling, the standby window.
    std::function<void()> LightsOff;
    std::function<void()> RestoreLights;
    std::function<void(bool enabled)> EnableMainWindow;
    std::function<void()> ShowStandbyWindow;

private:
    TUIModel& model_;
    TPlatformManager& platforms_;
    TStandbyEnvironment environment_;
    QPoint lastCursorPos_;
    bool active_ = false;
    bool pausedStandby_ = false;
    bool pausedDeactivator_ = false;
};
