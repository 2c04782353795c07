// The close handshake of the main window: closing is confirmed, the settings are saved, and the window
// waits until the cameras and the turntable report that they closed, at most a little over 5 s.
#pragma once

#include "core/clock.h"
#include "mainwindow/main_form.h"

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

class TCloseHandshake {
public:
    static constexpr int CloseTimerInterval = 1000; // ms
    static constexpr int CloseTimeout = 5;          // whole seconds that may pass before the flags are forced

    // BeforeSave runs after the user confirmed and before the settings are saved; SaveSettings saves them.
    TCloseHandshake(const TMainWindowDevices& devices, std::function<void()> beforeSave,
                    std::function<void()> saveSettings, TClock clock = SystemClock());
    ~TCloseHandshake();
    TCloseHandshake(const TCloseHandshake&) = delete;
    TCloseHandshake& operator=(const TCloseHandshake&) = delete;

    // The window's close query: true when it may close now. The first request asks the user; while
    // closing, a request only tests whether both device layers have closed and asks them to close.
    bool CloseQuery();
    // The close timer's handler; after more than CloseTimeout whole seconds both flags are set, which
    // lets the window close through the model's can-close event. Tests call it to tick.
    void ApplicationCloseTimer();
    // Null until closing was confirmed, and again once the window may close.
    QTimer* CloseTimer() const { return closeTimer_.get(); }

private:
    TMainWindowDevices devices_;
    std::function<void()> beforeSave_;
    std::function<void()> saveSettings_;
    TClock clock_;
    std::unique_ptr<QTimer> closeTimer_;
    std::chrono::system_clock::time_point closeStartTime_{};
};
