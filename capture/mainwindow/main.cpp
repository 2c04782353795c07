// The capture program.
#include "core/embedded_resources.h"
#include "core/init_list.h"
#include "core/logger.h"
#include "imaging/image_handlers_manager.h"
#include "look/theme_manager.h"
#include "mainwindow/kavenda_application.h"
#include "platform/platform_runtime.h"

int main(int argc, char* argv[]) {
    TKavendaApplication app(argc, argv);

    // The process-wide objects, in the order they are created; they are freed in reverse order before
    // the application object goes. Later subsystems add theirs at their place in this list.
    TInitList program;
    program.Add("logger", [] { InitLogger(); }, FinalizeLogger);
    program.Add("picture readers and writers", RegisterVyxImageHandlers);
    program.Add("turntables", InitPlatformLayer, FinalizePlatformLayer);
    program.Add("theme manager", InitThemeManager, FinalizeThemeManager);
    program.Add("embedded resources", RegisterEmbeddedResources);
    if (!program.Run()) {
        return 1;
    }
    return RunCaptureProgram(app);
}
