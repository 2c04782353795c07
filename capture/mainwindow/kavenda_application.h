// The capture program's application object: no exception leaves its event dispatch.
#pragma once

#include <QApplication>

class TKavendaApplication : public QApplication {
public:
    TKavendaApplication(int& argc, char** argv);

    // Hands an exception thrown by an event handler to the application exception handler.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Restores (from minimised or maximised), raises and activates the top-level window whose caption is
// exactly Caption; false when there is none.
bool RestoreTopLevelWindow(const QString& caption);

class TInitList;

// The main body: takes the lock file, or asks the running instance to come forward and ends; only then
// runs the start list Program, creates the main window and runs the event loop.
int RunCaptureProgram(TKavendaApplication& app, TInitList& program);
