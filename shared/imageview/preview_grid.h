// The preview grid that the capture program draws over the live view, and the file-type tables of the
// picture display (the tools' paths are BackgroundRemovalToolPath's, core/tool_run.h).
#pragma once

#include <array>

class QPainter;

inline constexpr std::array<const char*, 3> PictureFileExtensions = {".jpg", ".png", ".jpeg"};
inline constexpr std::array<const char*, 5> MovieFileExtensions = {".mov", ".avi", ".mp4", ".mpg", ".mpeg"};
inline constexpr std::array<const char*, 2> PageFileExtensions = {".html", ".htm"};

class TPreviewGrid {
public:
    // Lines every `step` pixels out from the centre both ways, each black and then dotted white, the
    // vertical ones from y = 20 to height - 20 and the horizontal ones from x = 20 to width - 20, each
    // labelled with its number 10 pixels from both ends. The centre lines are always drawn.
    static void DrawGrid(QPainter& canvas, int step, int width, int height);
};
