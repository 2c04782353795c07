#include "mainwindow/lights_standby.h"

#include "core/ui_model.h"
#include "platform/platform.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"

TLightsStandby::TLightsStandby(TUIModel& model, TPlatformManager& platforms, TStandbyEnvironment environment)
    : model_(model), platforms_(platforms), environment_(std::move(environment)) {
    tmrStandby.setInterval(500);
    tmrStandbyDeactivator.setInterval(500);
    QObject::connect(&tmrStandby, &QTimer::timeout, [this] { tmrStandbyTimer(); });
    QObject::connect(&tmrStandbyDeactivator, &QTimer::timeout, [this] { tmrStandbyDeactivatorTimer(); });
    LastActivityTick = environment_.Now();
}

void TLightsStandby::SetTurntableConnected(bool connected) {
    if (connected) {
        LastActivityTick = environment_.Now();
        tmrStandby.start();
        tmrStandbyDeactivator.start();
    } else {
        tmrStandby.stop();
        tmrStandbyDeactivator.stop();
    }
}

void TLightsStandby::PauseTimers() {
    pausedStandby_ = tmrStandby.isActive();
    pausedDeactivator_ = tmrStandbyDeactivator.isActive();
    tmrStandby.stop();
    tmrStandbyDeactivator.stop();
}

void TLightsStandby::ResumeTimers() {
    if (pausedStandby_) {
        tmrStandby.start();
    }
    if (pausedDeactivator_) {
        tmrStandbyDeactivator.start();
    }
    pausedStandby_ = pausedDeactivator_ = false;
}

void TLightsStandby::tmrStandbyDeactivatorTimer() {
    const QPoint cursor = environment_.CursorPos();
    if (environment_.CursorOverActiveMainWindow() && cursor != lastCursorPos_) {
        TPlatform* platform = platforms_.ConnectedPlatform();
        if (platform && platform->HasStandby() && platform->StandbyStatus != 0) {
            platforms_.SendEvent(std::make_unique<TPlatformStandbyStatusEvent>(0));
        }
        LastActivityTick = environment_.Now();
    }
    lastCursorPos_ = cursor;
}

void TLightsStandby::tmrStandbyTimer() {
    if (active_ || !model_.UseStandby || platforms_.IsProgramRunning() ||
        platforms_.IsVideoProgramRunning()) {
        return;
    }
    const std::int64_t now = environment_.Now();
    if (environment_.OtherWindowActive()) {
        LastActivityTick = now;
        return;
    }
    if (platforms_.IsOperationInProgress() ||
        now - LastActivityTick <= static_cast<std::int64_t>(model_.StandbyTime) * 1000) {
        return;
    }
    if (platforms_.AreAllLightsOff()) {
        LastActivityTick = now;
        return;
    }
    if (LightsOff) {
        LightsOff();
    }
    tmrStandby.stop();
    if (EnableMainWindow) {
        EnableMainWindow(false);
    }
    active_ = true;
    if (ShowStandbyWindow) {
        ShowStandbyWindow();
    }
}

void TLightsStandby::WakeFromStandby() {
    if (!active_) {
        return;
    }
    active_ = false;
    if (RestoreLights) {
        RestoreLights();
    }
    if (EnableMainWindow) {
        EnableMainWindow(true);
    }
    if (!tmrStandby.isActive()) {
        tmrStandby.start();
    }
    LastActivityTick = environment_.Now();
}
