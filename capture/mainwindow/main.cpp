// The capture program.
#include "camera/camera_manager.h"
#include "camera/canon/canon_camera_detector.h"
#include "camera/nikon/nikon_camera_detector.h"
#include "camera/simulated/mock_camera_detector.h"
#include "core/app_config.h"
#include "core/check_new_version.h"
#include "core/embedded_resources.h"
#include "core/init_list.h"
#include "core/logger.h"
#include "core/ui/form_translator.h"
#include "core/ui_model.h"
#include "core/version.h"
#include "imaging/filtrano_launch.h"
#include "imaging/image_handlers_manager.h"
#include "look/theme_manager.h"
#include "core/ui/widget_dialog_service.h"
#include "mainwindow/kavenda_application.h"
#include "platform/platform_runtime.h"
#include "programs/mask_and_picture_cut_out.h"

#include <QMessageBox>

#include <cstdlib>
#include <cstring>

namespace {

} // namespace

int main(int argc, char* argv[]) {
    TKavendaApplication app(argc, argv);

    // The process-wide objects, in the order they are created; they are freed in reverse order before
    // the application object goes. Later subsystems add theirs at their place in this list.
    TInitList program;
    program.Add("logger", [] { InitLogger(); }, FinalizeLogger);
    program.Add("picture readers and writers", RegisterVyxImageHandlers);
    program.Add("Mask & Photo cut-out", RegisterMaskAndPictureCutOut);
    // A damaged JSON configuration stops the start with its message shown.
    program.Add("JSON configurations", InitAppConfigs, FinalizeAppConfigs);
    program.Add("image-tools host launcher", InitFiltranoHostLauncher, FinalizeFiltranoHostLauncher);
    program.Add("turntables", InitPlatformLayer, FinalizePlatformLayer);
    program.Add("camera manager", InitCameraManager, FinalizeCameraManager);
    program.Add("UI model", InitUIModel, FinalizeUIModel);
    program.Add("theme manager", InitThemeManager, FinalizeThemeManager);
    // Created stopped; the main window starts the one of the configured camera vendor.
    program.Add("Canon camera detector", InitCanonCameraDetector, FinalizeCanonCameraDetector);
    program.Add("Nikon camera detector", InitNikonCameraDetector, FinalizeNikonCameraDetector);
    program.Add("embedded resources", RegisterEmbeddedResources);
    program.Add("dialog service", InitDialogService, FinalizeDialogService);
    program.Add("window translation", InitFormTranslation, FinalizeFormTranslation);
    program.Add("update checks", [] {}, FinalizeUpdateChecks);
    // Development switch until the main window has its own: connect the simulated camera.
    program.Add(
        "simulated camera",
        [] {
            if (const char* simulate = std::getenv(SimulateDevicesVariable);
                simulate && std::strcmp(simulate, "1") == 0) {
                StartMockCameraDetector();
            }
        },
        FinalizeMockCameraDetectors);
    if (!program.Run()) {
        // Already on standard error; the user sees it too.
        QMessageBox::critical(nullptr, KavendaApplicationTitle, QString::fromStdString(program.FailureText()));
        return 1;
    }
    return RunCaptureProgram(app);
}
