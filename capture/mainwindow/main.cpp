// The capture program.
#include "core/init_list.h"
#include "core/version.h"
#include "mainwindow/capture_program_start.h"
#include "mainwindow/kavenda_application.h"

#include <QMessageBox>

int main(int argc, char* argv[]) {
    TKavendaApplication app(argc, argv);

    // The process-wide objects, in the order they are created; they are freed in reverse order before
    // the application object goes.
    TInitList program;
    AddCaptureProgramStart(program);
    if (!program.Run()) {
        // Already on standard error; the user sees it too.
        QMessageBox::critical(nullptr, KavendaApplicationTitle, QString::fromStdString(program.FailureText()));
        return 1;
    }
    return RunCaptureProgram(app);
}
