// The program's message boxes and information windows, shown through one injectable dialog service so
// that nothing in the logic blocks on a modal window; the wait that keeps the user interface alive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Message box flags and answers, as the message boxes of the program take and give them.
inline constexpr int MB_OK = 0;
inline constexpr int MB_OKCANCEL = 1;
inline constexpr int MB_ABORTRETRYIGNORE = 2;
inline constexpr int MB_YESNOCANCEL = 3;
inline constexpr int MB_YESNO = 4;
inline constexpr int MB_RETRYCANCEL = 5;
inline constexpr int MB_ICONERROR = 16;
inline constexpr int MB_ICONQUESTION = 32;
inline constexpr int MB_ICONEXCLAMATION = 48;
inline constexpr int MB_ICONINFORMATION = 64;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A list of "name=value" lines; the information windows keep their do-not-show answers in one.
using TSettingsList = std::vector<std::string>;
// The value of Name, empty when the list has no such line.
std::string GetSettingValue(const TSettingsList& list, const std::string& name);
// Replaces the value of Name or appends a line.
void SetSettingValue(TSettingsList& list, const std::string& name, const std::string& value);

// What an information window shows.
struct TInfoWindowRequest {
    std::string Text;
    std::string Caption;
    std::string IconName; // "imgError", "imgQuestion", "imgExclamation", "imgInformation" or empty
    bool ShowCancel = false;
    bool Resizable = false;
    bool Modal = true;
    bool StayOnTop = true;
    int Height = 0; // above 0: fixed height and minimum height
    int Width = 0;
    // Where the window writes its do-not-show answer ("0" ticked, "-1" not), when given.
    TSettingsList* Settings = nullptr;
    std::string SettingName;
};

// Shows the windows; the capture program registers one that uses widgets, tests register fakes.
class IDialogService {
public:
    virtual ~IDialogService() = default;
    // Shows a box with the flags' buttons and icon and waits for the answer (IDOK, IDCANCEL, ...).
    virtual int MessageBox(const std::string& text, const std::string& caption, int flags) = 0;
    // Shows an information window: modally it answers the window's result, otherwise IDOK at once.
    virtual int ShowInfoWindow(const TInfoWindowRequest& request) = 0;
    // The hourglass cursor while a wait runs.
    virtual void SetWaitCursor(bool on) = 0;
};

// The service that shows nothing: boxes are only logged and answer their safe choice (below).
std::shared_ptr<IDialogService> CreateHeadlessDialogService();
// Registers the service for the whole process; null restores the one that shows nothing.
void SetDialogService(std::shared_ptr<IDialogService> service);
// The registered service. Without one, boxes are only logged and answer their safe choice: IDOK for a
// plain box, otherwise Cancel or No.
IDialogService& DialogService();

// Shows a message box. An empty caption stands for the application title. With StopLiveView the
// cameras' live-view timer stands still while the box is open.
int AppMessageBox(const std::string& text, const std::string& caption, int flags, bool stopLiveView);

// Shows an information window, unless the user asked before not to see it again (Settings holds "0" under
// SettingName) and ShowAlways is off; then it answers IDCANCEL without showing anything.
int InfoMessageDlg(const std::string& text, const std::string& caption, int flags, TSettingsList* settings,
                   const std::string& settingName, bool resizable, bool modal, int height, int width,
                   bool showAlways);
// The icon of an information window for the flags; the last test that holds wins (48 is exclamation).
std::string InfoMessageIconName(int flags);

// Shows a control's hint text in an information box.
void ShowControlHint(const std::string& hint);

// Waits Milliseconds on the monotonic clock while the application keeps processing its events.
void DelayWithMessages(int milliseconds);
