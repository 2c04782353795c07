#include "mainwindow/close_handshake.h"

#include "camera/camera_manager.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/ui_model.h"
#include "core/xml_prop_storage.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"

#include <QTimer>

#include <iostream>

namespace {

constexpr TResourceString rsCloseApplication{"mainunit.rscloseapplication",
                                             "Are you sure you want to close the application?"};

} // namespace

TCloseHandshake::TCloseHandshake(const TMainWindowDevices& devices, std::function<void()> beforeSave,
                                 std::function<void()> saveSettings, TClock clock)
    : devices_(devices), beforeSave_(std::move(beforeSave)), saveSettings_(std::move(saveSettings)),
      clock_(std::move(clock)) {}

TCloseHandshake::~TCloseHandshake() = default;

bool TCloseHandshake::CloseQuery() {
    TUIModel& model = devices_.Model;
    if (!model.ApplicationClosing) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW_TIMER));
        const int answer =
            AppMessageBox(rsCloseApplication.Text(), std::string(), MB_YESNO | MB_ICONINFORMATION, false);
        if (answer == IDNO) {
            model.ApplicationClosing = false;
            devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_START_LIVE_VIEW_TIMER));
            return false;
        }
        if (answer == IDYES) {
            if (beforeSave_) {
                beforeSave_();
            }
            try {
                if (saveSettings_) {
                    saveSettings_();
                }
            } catch (const std::exception& error) {
                // The devices must still be closed; the user learns what was not kept.
                const std::string text = FORMAT(rsSettingsNotSaved.Text(), std::string(error.what()));
                LogNoThrow(nullptr, std::string("Settings not saved while closing: ") + error.what());
                std::cerr << "Kavenda: settings not saved while closing: " << error.what() << std::endl;
                AppMessageBox(text, std::string(), MB_OK | MB_ICONERROR, false);
            }
            model.ApplicationClosing = true;
            devices_.Platforms.SendEvent(std::make_unique<TStopPlatformDetectionEvent>());
            closeStartTime_ = clock_();
            closeTimer_ = std::make_unique<QTimer>();
            closeTimer_->setInterval(CloseTimerInterval);
            QObject::connect(closeTimer_.get(), &QTimer::timeout, [this] { ApplicationCloseTimer(); });
            closeTimer_->start();
        }
    }
    if (model.GetCanClose()) {
        if (closeTimer_) {
            closeTimer_->stop();
            // Freed later: the timer may be the one whose tick led here.
            closeTimer_.release()->deleteLater();
        }
        return true;
    }
    if (!model.CameraClosed()) {
        devices_.Cameras.SendEvent(std::make_unique<TCameraEvent>(CEV_STOP_LIVE_VIEW));
        devices_.Cameras.SendEvent(std::make_unique<TApplicationCloseCameraEvent>());
    }
    if (!model.PlatformClosed()) {
        devices_.Platforms.SendEvent(std::make_unique<TApplicationClosePlatformEvent>());
    }
    return false;
}

void TCloseHandshake::ApplicationCloseTimer() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clock_() - closeStartTime_).count();
    if (seconds > CloseTimeout) {
        TUIModel& model = devices_.Model;
        model.SetCameraClosed(true);
        model.SetPlatformClosed(true);
    }
}
