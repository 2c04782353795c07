// The capture program.
#include "core/init_list.h"
#include "mainwindow/capture_program_objects.h"
#include "mainwindow/kavenda_application.h"

int main(int argc, char* argv[]) {
    TKavendaApplication app(argc, argv);
    TInitList program;
    AddCaptureProgramObjects(program);
    if (!program.Run()) {
        return 1;
    }
    return RunCaptureProgram(app);
}
