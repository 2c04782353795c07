#include "core/application_exception.h"

#include "core/common_exceptions.h"
#include "core/exception_report.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/object.h"
#include "core/version.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <mutex>
#include <typeinfo>

namespace {

std::mutex handlerLock;
TApplicationExceptionHandler applicationHandler;

std::string Describe(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& caught) {
        return ClassNameOf(typeid(caught)) + ": " + caught.what();
    } catch (...) {
    }
    return "unknown exception";
}

void Handle(const std::exception_ptr& error) noexcept {
    TApplicationExceptionHandler handler;
    {
        std::lock_guard<std::mutex> guard(handlerLock);
        handler = applicationHandler;
    }
    try {
        if (handler) {
            handler(error);
            return;
        }
    } catch (...) {
        std::cerr << "Kavenda: the exception handler failed on " << Describe(error) << std::endl;
        return;
    }
    LogNoThrow(nullptr, "Unhandled exception: " + Describe(error));
    std::cerr << "Kavenda: unhandled exception: " << Describe(error) << std::endl;
}

std::string Fill(const char* pattern, const std::string& text) {
    std::string result = pattern;
    const auto at = result.find("%s");
    return at == std::string::npos ? result : result.replace(at, 2, text);
}

bool ContainsFormat(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text.find("format") != std::string::npos;
}

TApplicationExceptionAction Decide(const std::exception& error, bool destroying) {
    TApplicationExceptionAction action;
    // A format text that does not fit its arguments is only logged, also while the window goes.
    if (dynamic_cast<const TFormatError*>(&error) && ContainsFormat(error.what())) {
        action.LogReport = true;
        action.Report = std::string("Format function exception \"") + error.what() + "\"";
        return action;
    }
    if (destroying) {
        action.Ignore = true;
        return action;
    }
    if (dynamic_cast<const TCameraImageDimensionException*>(&error)) {
        action.ToImageDimensionRoutine = true;
        return action;
    }
    const std::string text = error.what();
    action.LogReport = true;
    action.Report = GetExceptionReport(&error);
    action.Show = TApplicationExceptionAction::ShowMessage;

    if (dynamic_cast<const TServerConnectionException*>(&error)) {
        action.Show = TApplicationExceptionAction::ShowErrorPanel;
        action.Text = text;
    } else if (dynamic_cast<const TImageProcessorException*>(&error) ||
               dynamic_cast<const TIntendedImageProcessorException*>(&error)) {
        action.StopPrograms = true;
        if (dynamic_cast<const TIntendedImageProcessorThreadException*>(&error)) {
            action.Text = text;
        } else if (dynamic_cast<const TImageProcessorException*>(&error)) {
            action.Text = Fill(ImageProcessorErrorMessage, text);
            action.Height = 200;
        } else {
            action.Show = TApplicationExceptionAction::ShowNothing;
        }
    } else if (dynamic_cast<const TInvalidCharactersInPathException*>(&error)) {
        action.Text = text;
        action.Caption = KavendaApplicationTitle;
    } else if (dynamic_cast<const TIntendedException*>(&error)) {
        action.Text = text;
    } else {
        action.Text = Fill(GenericErrorMessage, text);
        action.Icon = TApplicationExceptionAction::IconExclamation;
    }
    return action;
}

} // namespace

TApplicationExceptionAction DecideApplicationExceptionAction(const std::exception_ptr& error,
                                                             bool mainWindowDestroying) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
        throw std::runtime_error("unknown exception");
    } catch (const std::exception& caught) {
        return Decide(caught, mainWindowDestroying);
    } catch (...) {
        return Decide(std::runtime_error("unknown exception"), mainWindowDestroying);
    }
}

void SetApplicationExceptionHandler(TApplicationExceptionHandler handler) {
    std::lock_guard<std::mutex> guard(handlerLock);
    applicationHandler = std::move(handler);
}

void RouteApplicationException(std::exception_ptr error) noexcept {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        Handle(error);
        return;
    }
    try {
        QMetaObject::invokeMethod(app, [error] { Handle(error); }, Qt::QueuedConnection);
    } catch (...) {
        Handle(error);
    }
}
