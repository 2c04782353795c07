#include "interface/filter_host_libraries.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

#include <string>

const char FilterHostLibraries::GraphicsFileName[] = "libgraphics.so";
const char FilterHostLibraries::Clipora2FileName[] = "libclipora2.so";
const char FilterHostLibraries::AlterMaskEntry[] = "alterMask";

FilterHostLibraries::FilterHostLibraries(const QString& programFolder) {
    // The program's start makes its folder the current one; in-process callers may have another.
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    if (load("GRAPHICS_PATH", folder, GraphicsFileName, graphics)) {
        qInfo() << "loaded graphics library" << ".";
        beauty_filter = reinterpret_cast<BeautyFilter>(graphics.resolve("beauty_filter"));
        if (beauty_filter == nullptr) {
            qCritical() << "error loading 'beauty_filter' function!";
        }
        im_write = reinterpret_cast<ImWrite>(graphics.resolve("im_write"));
        if (im_write == nullptr) {
            qCritical() << "error loading 'im_write' function!";
        }
        hue_sat = reinterpret_cast<HueSat>(graphics.resolve("hue_sat"));
        if (hue_sat == nullptr) {
            qCritical() << "error loading 'hue_sat' function!";
        }
    } else {
        qCritical() << "error loading libGraphics library from:" << ".";
    }

    if (load("CLIPORA_MODULE_PATH", folder, Clipora2FileName, clipora2)) {
        qInfo() << "loaded clipora2 library" << ".";
        alterMask = reinterpret_cast<AlterMask>(clipora2.resolve(AlterMaskEntry));
        if (alterMask == nullptr) {
            qCritical() << "error loading 'alterMask' function!" << clipora2.errorString();
        }
    } else {
        qCritical() << "error loading clipora2 library!";
    }
}

bool FilterHostLibraries::load(const char* variable, const QString& defaultFolder, const QString& fileName,
                               QLibrary& library) {
    QString folder = QString::fromUtf8(qgetenv(variable));
    if (folder.isEmpty()) {
        folder = defaultFolder;
    }
    const QString path = QDir(folder).filePath(fileName);
    library.setFileName(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        qCritical() << path << "not found!";
        return false;
    }
    const bool loaded = library.load();
    qInfo() << "load" << library.fileName() << ":" << loaded;
    return loaded;
}

bool FilterHostLibraries::imWrite(const QFileInfo& file, cv::InputArray image) const {
    const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
    qInfo() << "saving file" << path;
    if (im_write == nullptr) {
        return false;
    }
    const std::wstring widePath = path.toStdWString();
    return (im_write(widePath.c_str(), &image, 96) & 0xFF) != 0;
}
