#include "imaging/picture_editor_launch.h"

#include "core/app_paths.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsNoEditor{"pictureeditorlaunch.rsnoeditor",
    "Imprella Error - There is no editor!!!"};

std::mutex editorLock;
std::string editorOverride;

} // namespace

void SetPictureEditorPath(const std::string& path) {
    std::lock_guard<std::mutex> guard(editorLock);
    editorOverride = path;
}

std::string PictureEditorPath() {
    std::lock_guard<std::mutex> guard(editorLock);
    return editorOverride.empty() ? GetAppDir() + "Imprella" : editorOverride;
}

bool OpenPictureInEditor(const std::string& path) {
    const std::string extension = UpperCase(fs::path(path).extension().string());
    if (extension == ".CR2" || extension == ".NEF") {
        AppMessageBox(FORMAT("%s files are not supported by Imprella!", extension), "Kavenda", MB_ICONERROR,
                      false);
        return false;
    }
    const std::string editor = PictureEditorPath();
    std::error_code error;
    if (!fs::is_regular_file(editor, error)) {
        AppMessageBox(rsNoEditor.Text(), "Kavenda", MB_ICONERROR, false);
        return false;
    }
    Log(nullptr, FORMAT("Open in editor: %s", path));
    if (!QProcess::startDetached(QString::fromStdString(editor),
                                 QStringList{QStringLiteral("e"), QString::fromStdString(path)})) {
        Log(nullptr, FORMAT("Cannot start the editor %s", editor));
        AppMessageBox(rsNoEditor.Text(), "Kavenda", MB_ICONERROR, false);
        return false;
    }
    return true;
}
