#include "imaging/picture_compositing.h"

#include "core/shared_tables.h"
#include "core/text_helpers.h"

#include <algorithm>
#include <cmath>

namespace {

double Fixed(int64_t value) {
    return double(value) / 10000.0;
}
int Round(double v) {
    return int(std::nearbyint(v));
}

// An offset far beyond any picture (from an operation file) places the shadow off the picture, as any
// offset past its size does, without overflowing the pixel coordinates.
int OffsetPixels(double v) {
    constexpr double Far = 1 << 30;
    return Round(std::clamp(v, -Far, Far));
}

// `source` centred on a transparent picture of the given size.
TBGRABitmap Centred(const TBGRABitmap& source, int width, int height) {
    TBGRABitmap result(width, height);
    result.PutImage((width - source.Width()) / 2, (height - source.Height()) / 2, source, TDrawMode::dmSet);
    return result;
}

} // namespace

std::string TextureModeToString(TTextureParametersMode mode) {
    const auto index = static_cast<size_t>(mode);
    return TextureFitWords[index < TextureFitWords.size() ? index : 0];
}

TTextureParametersMode StringToTextureMode(const std::string& text, TTextureParametersMode defaultMode) {
    TTextureParametersMode mode = defaultMode;
    const std::string upper = UpperCase(text);
    for (size_t i = 0; i < TextureFitWords.size(); ++i) {
        if (upper == UpperCase(TextureFitWords[i]))
            mode = static_cast<TTextureParametersMode>(i);
    }
    return mode;
}

TBGRABitmap CreateShadowImage(const TBGRABitmap& picture, const TShadowParameters& parameters,
                              bool drawPictureOnTop, const TBGRABitmap* readyShadow, int64_t horizontalScale,
                              int64_t verticalScale) {
    if (picture.Empty())
        return TBGRABitmap();
    const int w = picture.Width(), h = picture.Height();
    const double hs = Fixed(horizontalScale), vs = Fixed(verticalScale);
    const int offsetX = OffsetPixels(hs * parameters.OffsetX + Fixed(parameters.OffsetPercentX) * w / 100);
    const int offsetY = OffsetPixels(vs * parameters.OffsetY + Fixed(parameters.OffsetPercentY) * h / 100);
    const double blur = std::nearbyint(std::sqrt(std::max(hs * vs, 0.0)) * parameters.Radius);
    const uint8_t opacity = uint8_t(std::clamp(parameters.Opacity, 0, 255));

    TBGRABitmap shadow;
    if (readyShadow) {
        shadow = *readyShadow;
    } else {
        shadow.SetSize(w, h);
        shadow.DrawRotated(picture, w / 2.0, h / 2.0, Fixed(parameters.Angle), opacity);
        const double scale = Fixed(parameters.Magnification);
        if (scale != 1)
            shadow = Centred(shadow.Resample(Round(scale * w), Round(scale * h)), w, h);
        const TBGRAPixel colour =
            BGRA(parameters.Color.red, parameters.Color.green, parameters.Color.blue, opacity);
        TBGRAPixel* p = shadow.Data();
        for (size_t i = 0; i < shadow.NbPixels(); ++i)
            if (p[i].alpha != 0)
                p[i] = colour;
        shadow = shadow.FilterBlurRadial(blur);
    }
    TBGRABitmap result(w, h);
    result.PutImage(offsetX, offsetY, shadow, TDrawMode::dmDrawWithTransparency);
    if (drawPictureOnTop)
        result.PutImage(0, 0, picture, TDrawMode::dmDrawWithTransparency);
    return result;
}

TBGRABitmap CreateTextureImage(const TBGRABitmap& picture, const TBGRABitmap* texture,
                               const TTextureParameters& parameters, bool drawPictureOnTop,
                               int64_t horizontalScale, int64_t verticalScale) {
    const int w = picture.Width(), h = picture.Height();
    TBGRABitmap result(w, h, parameters.BackgroundColor);
    if (picture.Empty() || !texture || texture->Empty())
        return result;
    auto prepared = [&](int tw, int th) {
        TBGRABitmap t = texture->Resample(tw, th);
        return parameters.Grey ? t.FilterGrayscale() : t;
    };
    const int tw = Round(texture->Width() * Fixed(horizontalScale));
    const int th = Round(texture->Height() * Fixed(verticalScale));
    switch (parameters.Mode) {
    case TTextureParametersMode::tpStretch:
        result.PutImage(0, 0, prepared(w, h), TDrawMode::dmDrawWithTransparency, parameters.Opacity);
        break;
    case TTextureParametersMode::tpCenter:
        result.PutImage((w - tw) / 2, (h - th) / 2, prepared(tw, th), TDrawMode::dmDrawWithTransparency,
                        parameters.Opacity);
        break;
    case TTextureParametersMode::tpTile: {
        if (tw < 1 || th < 1)
            break;
        const TBGRABitmap tile = prepared(tw, th);
        for (int col = 0; col <= w / tw + 1; ++col)
            for (int row = 0; row <= h / th + 1; ++row)
                result.PutImage(col * tw, row * th, tile, TDrawMode::dmDrawWithTransparency,
                                parameters.Opacity);
        break;
    }
    }
    if (drawPictureOnTop)
        result.PutImage(0, 0, picture, TDrawMode::dmDrawWithTransparency);
    return result;
}

void MakeGrayscale(TBGRABitmap& picture, bool) {
    TBGRAPixel* p = picture.Data();
    for (size_t i = 0; i < picture.NbPixels(); ++i) {
        const uint8_t g = uint8_t(std::nearbyint((p[i].red + p[i].green + p[i].blue) / 3.0));
        p[i].red = p[i].green = p[i].blue = g;
    }
}

void DrawCheckerboard(TBGRABitmap& picture, const TRect& rect, int cellSize) {
    DrawCheckerboardWithColors(picture, rect, cellSize, BGRA(220, 220, 220), BGRAWhite);
}

void DrawCheckerboardWithColors(TBGRABitmap& picture, const TRect& rect, int cellSize, TBGRAPixel color1,
                                TBGRAPixel color2) {
    if (cellSize < 1)
        return;
    picture.SetClipRect(rect);
    for (int y = rect.Top, row = 0; y < rect.Bottom; y += cellSize, ++row)
        for (int x = rect.Left, col = 0; x < rect.Right; x += cellSize, ++col)
            picture.FillRect(TRect{x, y, x + cellSize, y + cellSize}, (row + col) % 2 == 0 ? color2 : color1);
    picture.NoClip();
}
