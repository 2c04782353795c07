// The bridge to the outside image libraries: the graphics and clipora2 libraries, loaded at run time, and
// the addresses of their functions. One object, owned by the host; the plug-ins call through it.
#pragma once

#include "clipora2lib/alter_mask_matrices.h"
#include "graphics/graphics_filters.h"

#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <opencv2/core.hpp>

class FilterHostLibraries {
public:
    using BeautyFilter = decltype(&::beauty_filter);
    using HueSat = decltype(&::hue_sat);
    using AlterMask = decltype(&::alterMaskMatrices);
    using ImWrite = decltype(&::im_write);

    // Loads both libraries from the folders in "GRAPHICS_PATH" and "CLIPORA_MODULE_PATH" (empty: the
    // program folder, the application's own unless given) and resolves the functions; a missing library
    // or function is logged and left null.
    explicit FilterHostLibraries(const QString& programFolder = QString());
    FilterHostLibraries(const FilterHostLibraries&) = delete;
    FilterHostLibraries& operator=(const FilterHostLibraries&) = delete;

    // Writes the picture through the graphics library's writer; false without one.
    bool imWrite(const QFileInfo& file, cv::InputArray image) const;

    QLibrary clipora2;
    QLibrary graphics;
    BeautyFilter beauty_filter = nullptr;
    HueSat hue_sat = nullptr;
    AlterMask alterMask = nullptr;
    ImWrite im_write = nullptr;

    // The libraries' file names on this platform.
    static const char GraphicsFileName[];
    static const char Clipora2FileName[];
    // The clipora2 library's entry with the host's argument list.
    static const char AlterMaskEntry[];

private:
    static bool load(const char* variable, const QString& defaultFolder, const QString& fileName, QLibrary& library);
};
