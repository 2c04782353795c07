#include "core/message_box.h"

#include "core/camera_access.h"
#include "core/logger.h"

#include <QCoreApplication>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

class THeadlessDialogService : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        LogNoThrow(nullptr, "Message box not shown: " + caption + ": " + text);
        switch (flags & 0x0F) {
        case MB_OK:
            return IDOK;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
    int ShowInfoWindow(const TInfoWindowRequest& request) override {
        LogNoThrow(nullptr, "Information window not shown: " + request.Caption + ": " + request.Text);
        return request.Modal && request.ShowCancel ? IDCANCEL : IDOK;
    }
    void SetWaitCursor(bool) override {}
};

} // namespace

std::shared_ptr<IDialogService> CreateHeadlessDialogService() {
    return std::make_shared<THeadlessDialogService>();
}

namespace {

std::mutex serviceLock;
std::shared_ptr<IDialogService> registered;

std::shared_ptr<IDialogService> Current() {
    std::lock_guard<std::mutex> guard(serviceLock);
    if (!registered) {
        registered = CreateHeadlessDialogService();
    }
    return registered;
}

std::string ApplicationTitle() {
    return QCoreApplication::instance() ? QCoreApplication::applicationName().toStdString() : std::string();
}

} // namespace

std::string GetSettingValue(const TSettingsList& list, const std::string& name) {
    for (const std::string& line : list) {
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
            line[name.size()] == '=') {
            return line.substr(name.size() + 1);
        }
    }
    return std::string();
}

void SetSettingValue(TSettingsList& list, const std::string& name, const std::string& value) {
    for (std::string& line : list) {
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
            line[name.size()] == '=') {
            line = name + "=" + value;
            return;
        }
    }
    list.push_back(name + "=" + value);
}

void SetDialogService(std::shared_ptr<IDialogService> service) {
    std::lock_guard<std::mutex> guard(serviceLock);
    registered = std::move(service);
}

IDialogService& DialogService() {
    return *Current();
}

int AppMessageBox(const std::string& text, const std::string& caption, int flags, bool stopLiveView) {
    const std::string shownCaption = caption.empty() ? ApplicationTitle() : caption;
    const std::shared_ptr<IDialogService> service = Current();
    const TLiveViewPause pause(stopLiveView);
    return service->MessageBox(text, shownCaption, flags);
}

std::string InfoMessageIconName(int flags) {
    std::string name;
    if ((flags & MB_ICONERROR) == MB_ICONERROR) {
        name = "imgError";
    }
    if ((flags & MB_ICONQUESTION) == MB_ICONQUESTION) {
        name = "imgQuestion";
    }
    if ((flags & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION) {
        name = "imgExclamation";
    }
    if ((flags & MB_ICONINFORMATION) == MB_ICONINFORMATION) {
        name = "imgInformation";
    }
    return name;
}

int InfoMessageDlg(const std::string& text, const std::string& caption, int flags, TSettingsList* settings,
                   const std::string& settingName, bool resizable, bool modal, int height, int width,
                   bool showAlways) {
    if (settings && !settingName.empty() && !showAlways && GetSettingValue(*settings, settingName) == "0") {
        return IDCANCEL;
    }
    TInfoWindowRequest request;
    request.Text = text;
    request.Caption = caption;
    request.IconName = InfoMessageIconName(flags);
    request.ShowCancel = (flags & MB_OKCANCEL) != 0;
    request.Resizable = resizable;
    request.Modal = modal;
    request.Height = height;
    request.Width = width;
    request.Settings = settings;
    request.SettingName = settingName;
    const int result = Current()->ShowInfoWindow(request);
    return modal ? result : IDOK;
}

void ShowControlHint(const std::string& hint) {
    AppMessageBox(hint, ApplicationTitle(), MB_ICONINFORMATION, true);
}

void DelayWithMessages(int milliseconds) {
    const std::shared_ptr<IDialogService> service = Current();
    service->SetWaitCursor(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    try {
        while (std::chrono::steady_clock::now() < end) {
            if (QCoreApplication::instance()) {
                QCoreApplication::processEvents();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } catch (...) {
        service->SetWaitCursor(false);
        throw;
    }
    service->SetWaitCursor(false);
}
