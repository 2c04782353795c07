// What the application's exception handler does with an uncaught exception, by the exception's class.
#pragma once

#include <exception>
#include <functional>
#include <string>

struct TApplicationExceptionAction {
    enum TShow { ShowNothing, ShowErrorPanel, ShowMessage };
    enum TIcon { IconError, IconExclamation };

    bool Ignore = false;                  // the main window is being destroyed
    bool ToImageDimensionRoutine = false; // a TCameraImageDimensionException: the main window's routine
    bool LogReport = false;               // log Report with the main window as sender
    std::string Report;                   // the exception report: class, text and call stack
    bool StopPrograms = false;            // stop a running turntable program and super-focus program
    TShow Show = ShowNothing;
    std::string Text;
    std::string Caption; // empty: the program's name
    TIcon Icon = IconError;
    int Height = 0; // window height; 0 leaves it to the box
};

// Decides for one exception, as caught by the application object or a thread body.
TApplicationExceptionAction DecideApplicationExceptionAction(const std::exception_ptr& error,
                                                             bool mainWindowDestroying);

// The texts of the handler's boxes; the message takes the exception's text in place of %s.
inline constexpr const char* ImageProcessorErrorMessage =
    "Image Processor encountered an error - usually this happens due to not sufficient memory.\r\n\r\n"
    "Try to lower the photo resolution or adjust the Image Processor parameters on the Advanced tab in "
    "Application Settings.\r\n\r\nError details: \r\n[%s]";
inline constexpr const char* GenericErrorMessage =
    "Application has encountered some problem. If the problem persists, \r\nplease try to restart the "
    "application, camera and platform.\r\n\r\nAfter the restart everything should be working fine again."
    "\r\n\r\n(Message: %s)";

// The one application exception handler: the main window sets it, the application object's event
// dispatch and every thread body hand it what they caught. It runs on the GUI thread.
using TApplicationExceptionHandler = std::function<void(const std::exception_ptr& error)>;
void SetApplicationExceptionHandler(TApplicationExceptionHandler handler);

// Hands a caught exception to the handler: at once on the GUI thread, queued to it from other threads.
// Without a handler (or without an application object) the exception is logged and written to
// standard error.
void RouteApplicationException(std::exception_ptr error) noexcept;
