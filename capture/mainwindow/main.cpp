// The capture program.
#include "core/init_list.h"
#include "core/message_box.h"
#include "look/widget_dialog_service.h"
#include "mainwindow/capture_program_start.h"
#include "mainwindow/kavenda_application.h"

#include <memory>

int main(int argc, char* argv[]) {
    TKavendaApplication app(argc, argv);
    // So that a start refused by the lock file is shown; the start list sets the service again.
    SetDialogService(std::make_shared<TWidgetDialogService>());

    // The process-wide objects, in the order they are created once the lock is held; they are freed in
    // reverse order before the application object goes.
    TInitList program;
    AddCaptureProgramStart(program);
    return RunCaptureProgram(app, program);
}
