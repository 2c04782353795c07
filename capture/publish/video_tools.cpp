#include "publish/video_tools.h"

#include "core/app_paths.h"
#include "core/child_process.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/tool_run.h"
#include "imaging/picture_editor_launch.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <mutex>
#include <system_error>

namespace {

std::mutex toolsLock;
std::string ffplayOverride;
TDocumentOpener documentOpener;

QStringList ToQStringList(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    return list;
}

} // namespace

void SetFFplayPath(const std::string& path) {
    std::lock_guard<std::mutex> guard(toolsLock);
    ffplayOverride = path;
}

std::string FFplayPath() {
    {
        std::lock_guard<std::mutex> guard(toolsLock);
        if (!ffplayOverride.empty()) {
            return ffplayOverride;
        }
    }
    return FindExecutableOnSearchPath("ffplay", "/usr/bin/ffplay");
}

void SetImageEditorPath(const std::string& path) {
    SetPictureEditorPath(path);
}

std::string ImageEditorPath() {
    return PictureEditorPath();
}

void SetDocumentOpener(TDocumentOpener opener) {
    std::lock_guard<std::mutex> guard(toolsLock);
    documentOpener = std::move(opener);
}

bool OpenDocument(const std::string& target) {
    TDocumentOpener opener;
    {
        std::lock_guard<std::mutex> guard(toolsLock);
        opener = documentOpener;
    }
    if (opener) {
        return opener(target);
    }
    return StartDetachedProgram("xdg-open", {target});
}

bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return QProcess::startDetached(QString::fromStdString(program), ToQStringList(arguments));
}

int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments) {
    TChildProcess process;
    process.Executable = program;
    process.Parameters = arguments;
    process.Environment = ProcessEnvironment();
    process.UsePipes = false;
    try {
        process.Start();
    } catch (const std::system_error& error) {
        Log(nullptr, FORMAT("Cannot start %s: %s", program, error.code().message()));
        return -1;
    }
    QCoreApplication* app = QCoreApplication::instance();
    const bool guiThread = app && QThread::currentThread() == app->thread();
    while (!process.WaitForExit(guiThread ? 20 : -1)) {
        QCoreApplication::processEvents();
    }
    return process.ExitCode();
}
