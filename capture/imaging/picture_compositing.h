// Compositing for the effect previews: shadow, texture background, grey, checkerboards.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

#include <cstdint>
#include <string>

// Fixed-point values hold the number times 10000.
struct TShadowParameters {
    int64_t OffsetPercentX = 0;
    int64_t OffsetPercentY = 0;
    int64_t Angle = 0;             // degrees
    int64_t Magnification = 10000; // shadow scale
    int32_t Radius = 5;            // blur
    int32_t Opacity = 100;         // alpha of the shadow, 0..255
    int32_t OffsetX = 0;           // pixels
    int32_t OffsetY = 0;
    TBGRAPixel Color = BGRA(150, 150, 150);
};

// The shadow magnification a file may give (fixed-point): the shadow panel's 1 to 200 per cent. Larger
// ones would scale the shadow picture far beyond the picture it belongs to.
constexpr int64_t ShadowMagnificationMin = 100;
constexpr int64_t ShadowMagnificationMax = 20000;

enum class TTextureParametersMode { tpStretch = 0, tpCenter = 1, tpTile = 2 };

// "Stretch", "Center" or "Tile"; "Stretch" for a value outside the three.
std::string TextureModeToString(TTextureParametersMode mode);
// The mode whose name equals the text without regard to case, else the default.
TTextureParametersMode StringToTextureMode(const std::string& text, TTextureParametersMode defaultMode);

struct TTextureParameters {
    TTextureParametersMode Mode = TTextureParametersMode::tpStretch;
    bool Grey = false;
    TBGRAPixel BackgroundColor;
    uint8_t Opacity = 255;
};

// A transparent picture of the picture's size holding its shadow (turned by the angle, scaled,
// coloured, blurred, offset); the picture itself on top when asked. `readyShadow`, when given, is
// only placed. The scales are fixed-point. An empty picture gives an empty result.
TBGRABitmap CreateShadowImage(const TBGRABitmap& picture, const TShadowParameters& parameters,
                              bool drawPictureOnTop, const TBGRABitmap* readyShadow, int64_t horizontalScale,
                              int64_t verticalScale);
// A picture of the picture's size filled with the background colour, with the texture stretched,
// centred or tiled over it at the texture opacity, and the picture on top when asked.
TBGRABitmap CreateTextureImage(const TBGRABitmap& picture, const TBGRABitmap* texture,
                               const TTextureParameters& parameters, bool drawPictureOnTop,
                               int64_t horizontalScale, int64_t verticalScale);
// Red, green and blue := round((R + G + B) / 3). There is no drawing cache to refresh.
void MakeGrayscale(TBGRABitmap& picture, bool invalidate = false);
// Cells of light grey (220) and white; the top-left cell white.
void DrawCheckerboard(TBGRABitmap& picture, const TRect& rect, int cellSize);
// Square cells from the rectangle's top-left corner, cut at its edges; the top-left cell has
// colour 2 and the colours alternate. The picture's clipping is removed afterwards.
void DrawCheckerboardWithColors(TBGRABitmap& picture, const TRect& rect, int cellSize, TBGRAPixel color1,
                                TBGRAPixel color2);
