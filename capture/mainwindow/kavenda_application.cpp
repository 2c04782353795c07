#include "mainwindow/kavenda_application.h"

#include "core/application_exception.h"
#include "core/config_folder.h"
#include "core/init_list.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/single_instance.h"
#include "core/version.h"
#include "mainwindow/form1.h"

#include <QMessageBox>
#include <QWidget>

#include <iostream>

namespace {

// A later start gives up on the running instance after this long.
constexpr int RestoreTimeout = 900; // ms

} // namespace

TKavendaApplication::TKavendaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKavendaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        RouteApplicationException(std::current_exception());
        return false;
    }
}

bool RestoreTopLevelWindow(const QString& caption) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() != caption || !window->isWindow()) {
            continue;
        }
        if (window->isMinimized() || window->isMaximized() || !window->isVisible()) {
            window->showNormal();
        }
        window->raise();
        window->activateWindow();
        return true;
    }
    return false;
}

int RunCaptureProgram(TKavendaApplication& app, TInitList& program) {
    QApplication::setApplicationName(QString::fromUtf8(KavendaApplicationTitle));

    // The lock comes before every other step: a later start must not touch the running instance's files.

    const std::string configFolder = GetAppConfigDirectory();
    TSingleInstance instance(configFolder);
    const TSingleInstance::TLockState state = instance.Acquire();
    if (state != TSingleInstance::Taken) {
        std::string text;
        if (state == TSingleInstance::Unusable) {
            text = "The configuration folder cannot be used: " + instance.ErrorText();
        } else if (TSingleInstance::AskToRestore(configFolder, KavendaProgramVersion, RestoreTimeout) ==
                   TSingleInstance::NobodyListens) {
            text = "Kavenda cannot start: its lock file \"" + instance.LockFilePath() +
                   "\" is held by a process that does not answer (another user's, or a Kavenda that no "
                   "longer responds). End that process and start again.";
        } else {
            return 0; // the running instance brings its window forward
        }
        std::cerr << "Kavenda: " << text << std::endl;
        AppMessageBox(text, std::string(), MB_OK | MB_ICONERROR, false);
        return 1;
    }
    if (!program.Run()) {
        // The dialog service of the start list is gone again; the user sees it here and on standard error.
        QMessageBox::critical(nullptr, KavendaApplicationTitle, QString::fromStdString(program.FailureText()));
        return 1;
    }

    // Listening before the window is built, so that a start meanwhile finds this one busy, not absent.
    if (!instance.Listen(
            [](const std::string& caption) { RestoreTopLevelWindow(QString::fromStdString(caption)); })) {
        LogNoThrow(nullptr, "Later starts cannot reach this instance: its restore socket could not be opened");
    }
    TForm1 form;
    form.show();
    return app.exec();
}
