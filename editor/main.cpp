// The picture editor program.
#include "core/application_exception.h"
#include "core/embedded_resources.h"
#include "core/init_list.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/ui/form_translator.h"
#include "editor/console_dialog_service.h"
#include "editor/editor_command_line.h"
#include "editor/flat_track_bar_drawer.h"
#include "editor/imprella_form.h"
#include "imaging/image_handlers_manager.h"
#include "look/theme_manager.h"
#include "look/widget_dialog_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

// No exception leaves the event dispatch: each reaches the main form's handler.
class TImprellaApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            RouteApplicationException(std::current_exception());
            return false;
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    TImprellaApplication app(argc, argv);
    QApplication::setApplicationName("Imprella");

    TInitList program;
    program.Add(
        "logger", [] { InitLogger(); }, FinalizeLogger);
    program.Add("picture readers and writers", RegisterVyxImageHandlers);
    program.Add("theme manager", InitThemeManager, FinalizeThemeManager);
    program.Add("embedded resources", RegisterEmbeddedResources);
    program.Add("flat track-bar drawer", RegisterFlatTrackBarDrawer);
    program.Add("dialog service", InitDialogService, FinalizeDialogService);
    program.Add("window translation", InitFormTranslation, FinalizeFormTranslation);
    if (!program.Run()) {
        // Already on standard error; the user sees it too.
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromStdString(program.FailureText()));
        return 1;
    }

    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The window-less mode never waits on a box no one sees: its messages go to standard error and the
    // log.
    if (ParseEditorCommandLine(argv[0], arguments).EditorMode == emMultiImage)
        SetDialogService(std::make_shared<TConsoleDialogService>());
    int exitCode = 0;
    {
        TForm1 form(argv[0], arguments);
        if (form.EditorMode == emMultiImage) {
            // The window never shows: the run ends the program, whatever it found.
            QTimer::singleShot(0, &form, [&form, &exitCode] {
                exitCode = form.RunMultiImageMode();
                QApplication::exit(exitCode);
            });
        } else {
            form.show();
            // A log that cannot be written (a full disk) is said once; the editing goes on.
            SetLogFailureListener([&form](const std::string& text) {
                QMetaObject::invokeMethod(
                    &form, [text] { AppMessageBox(text, std::string(), MB_OK | MB_ICONEXCLAMATION, false); },
                    Qt::QueuedConnection);
            });
        }
        const int loop = app.exec();
        if (form.EditorMode != emMultiImage)
            exitCode = loop;
    }
    SetLogFailureListener(nullptr);
    SetApplicationExceptionHandler(nullptr);
    return exitCode;
}
