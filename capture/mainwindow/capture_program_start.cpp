#include "mainwindow/capture_program_start.h"

#include "camera/camera_manager.h"
#include "camera/canon/canon_camera_detector.h"
#include "camera/nikon/nikon_camera_detector.h"
#include "camera/simulated/mock_camera_detector.h"
#include "core/app_config.h"
#include "core/app_paths.h"
#include "core/check_new_version.h"
#include "core/embedded_resources.h"
#include "core/init_list.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/translations.h"
#include "core/ui/form_translator.h"
#include "core/ui_model.h"
#include "imaging/filtrano_launch.h"
#include "imaging/image_handlers_manager.h"
#include "look/theme_manager.h"
#include "look/widget_dialog_service.h"
#include "mainwindow/main_window_settings.h"
#include "platform/platform_runtime.h"
#include "programs/mask_and_picture_cut_out.h"
#include "programs/mask_and_picture_presets.h"


void AddCaptureProgramStart(TInitList& program, std::shared_ptr<IDialogService> dialogs) {
    // Later subsystems add theirs at their place in this list.
    program.Add(
        "logger", [] { InitLogger(); }, FinalizeLogger);
    // First, so that what the start has to tell (a damaged seed file) reaches the user.
    program.Add(
        "dialog service",
        [dialogs] { SetDialogService(dialogs ? dialogs : std::make_shared<TWidgetDialogService>()); },
        FinalizeDialogService);
    // The stored language before anything can ask or tell the user something.
    program.Add("language", [] {
        try {
            SetTranslationLanguage(StoredApplicationLanguage(GetAppSettingsFileName()));
        } catch (const std::exception& error) {
            Log(nullptr, std::string("The language file could not be read: ") + error.what());
        }
    });
    program.Add("picture readers and writers", RegisterVyxImageHandlers);
    program.Add("Mask & Photo cut-out", RegisterMaskAndPictureCutOut);
    program.Add("JSON configurations", InitAppConfigs, FinalizeAppConfigs);
    program.Add("Mask & Photo presets", CheckAndCopyMPPresetsFile);
    program.Add("image-tools host launcher", InitFiltranoHostLauncher, FinalizeFiltranoHostLauncher);
    program.Add("turntables", InitPlatformLayer, FinalizePlatformLayer);
    program.Add("camera manager", InitCameraManager, FinalizeCameraManager);
    program.Add("UI model", InitUIModel, FinalizeUIModel);
    program.Add("theme manager", InitThemeManager, FinalizeThemeManager);
    // Created stopped; the main window starts the one of the configured camera vendor.
    program.Add("Canon camera detector", InitCanonCameraDetector, FinalizeCanonCameraDetector);
    program.Add("Nikon camera detector", InitNikonCameraDetector, FinalizeNikonCameraDetector);
    program.Add("embedded resources", RegisterEmbeddedResources);
    program.Add("window translation", InitFormTranslation, FinalizeFormTranslation);
    program.Add(
        "update checks", [] {}, FinalizeUpdateChecks);
    // The simulated camera (KAVENDA_SIMULATE=1) is started by the main window after its first-run
    // questions, so its own questions come after them; its detectors go here.
    program.Add("simulated camera", [] {}, FinalizeMockCameraDetectors);
}
