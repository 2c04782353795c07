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

#include <algorithm>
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

int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments, std::string* output) {
    TChildProcess process;
    process.Executable = program;
    process.Parameters = arguments;
    process.Environment = ProcessEnvironment();
    process.UsePipes = output != nullptr;
    try {
        process.Start();
    } catch (const std::system_error& error) {
        Log(nullptr, FORMAT("Cannot start %s: %s", program, error.code().message()));
        return -1;
    }
    QCoreApplication* app = QCoreApplication::instance();
    const bool guiThread = app && QThread::currentThread() == app->thread();
    const int slice = guiThread ? 20 : -1;
    if (output) {
        // What the program says is kept up to a limit; the rest is read and dropped.
        constexpr std::size_t kept = 64 * 1024;
        char buffer[4096];
        for (long read; (read = process.Read(buffer, sizeof buffer, slice)) != 0;) {
            if (read > 0 && output->size() < kept)
                output->append(buffer, std::min<std::size_t>(std::size_t(read), kept - output->size()));
            if (guiThread)
                QCoreApplication::processEvents();
        }
    }
    while (!process.WaitForExit(slice)) {
        QCoreApplication::processEvents();
    }
    return process.ExitCode();
}
