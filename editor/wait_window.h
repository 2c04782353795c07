// The please-wait window of the editor's long steps, behind a small interface: the forms show the
// program's wait window, tests and runs without a display take one that shows nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

class IWaitWindow {
public:
    virtual ~IWaitWindow() = default;
    // The first line of the window.
    virtual void SetMessage(const std::string& text) = 0;
    // Shows the progress bar with its range and position.
    virtual void SetProgress(int minimum, int maximum, int position) = 0;
    virtual void StepProgress() = 0;
    // The bar moves on its own instead of showing a position.
    virtual void SetMarquee(bool on) = 0;
    virtual void HideProgress() = 0;
    virtual void Show() = 0;
    // Lets the user interface process its pending events, so the window repaints.
    virtual void ProcessMessages() = 0;
};

using TWaitWindowFactory = std::function<std::unique_ptr<IWaitWindow>()>;

// A wait window that shows nothing.
std::unique_ptr<IWaitWindow> CreateSilentWaitWindow();

// "Please Wait - operation in progress", the message of the editor's wait windows.
inline constexpr const char* PleaseWaitMessage = "Please Wait - operation in progress";

// Shows a wait window with the message and no progress bar (or a moving one), lets pending events be
// processed and runs the step; the window goes in every case.
void RunWithWaitWindow(const TWaitWindowFactory& factory, const std::function<void()>& step,
                       bool marquee = false, const std::string& message = PleaseWaitMessage);

class QWidget;
// The program's please-wait window over the owner's window (none: centred on the screen).
std::unique_ptr<IWaitWindow> CreatePleaseWaitWindow(QWidget* owner);
