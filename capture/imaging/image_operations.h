// TImageOperations: the image engine's pixel operations on pictures of the editing program:
// colour adjustment, the object-detection fill and the automatic crop.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"
#include "core/object.h"
#include "imaging/colour_adjustment.h"
#include "imaging/object_detection_point.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A picture outside the range of an operation that counts pixels in 16 bits.
class TPictureTooLargeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The detection points of an ObjectDetection command: a text line and its point record each.
struct TObjectDetectionPointItem {
    std::string Text;
    TObjectDetectionPoint Point;
};
using TObjectDetectionPoints = std::vector<TObjectDetectionPointItem>;

// Settings of the automatic crop.
struct TAutoCropParameters {
    std::int32_t Contrast = 0;        // -255..255
    std::int32_t Reserved = 0;        // not read by the crop; the image view's padding switch (not 0: on)
    std::int32_t Padding = 0;         // logged by the crop; the image view's padding per cent
    std::int32_t Border = 0;          // per cent of each side left out of the classification
    std::int32_t Diameter = 0;        // search radius, per cent of the classified area's shorter side
    std::int32_t ThresholdOffset = 0; // added to the computed threshold
};
// The values the mask-and-photo code uses.
constexpr TAutoCropParameters MaskAndPictureAutoCropParameters{90, 1, 10, 6, 28, 0};

// An object shown over the image view (a text-and-watermark box) whose visibility the view sets.
class IImageOverlayObject {
public:
    virtual ~IImageOverlayObject() = default;
    virtual void SetObjectVisible(bool visible) = 0;
};
struct TImageOperationsObject {
    std::string Name;
    IImageOverlayObject* Object = nullptr; // not owned
};

// Milliseconds of a steady tick count; a seam for the automatic crop's time limit.
using TTickCount = std::function<std::uint64_t()>;
TTickCount SystemTickCount();

class TImageOperations : public TObject {
public:
    // Logs the graphics library's version line.
    explicit TImageOperations(TTickCount tickCount = SystemTickCount());

    // The saving settings of replayed pictures (GUI thread; a replay works on the copies in its
    // TImageProgram). Alpha 0 keeps transparent results transparent.
    TBGRAPixel PictureBackgroundColor = BGRAPixelTransparent;
    std::int32_t JPGCompressionQuality = 90;
    std::string PNGCompressionLevel = "default"; // "none", "fastest", "default" or "max"
    // Stores the quality limited to 0..100.
    void SetJPGCompressionQuality(std::int32_t quality);
    // The capture program's picture state: a live-view frame has been shown, and the colours of the
    // remove-background tools (packed BGRA, blue in the low byte).
    bool LiveViewImageShown = false;
    std::uint32_t PickedColor = 0xFFFFFFFF;
    std::uint32_t BackgroundColor = 0xFFFFFFFF;
    std::uint32_t DetectedBackgroundColor = 0xFFFFFFFF;

    // Quarter turns: 1 clockwise, 2 half a turn, 3 counter-clockwise; anything else leaves the picture.
    static void TurnByCameraRotation(TBGRABitmap& bitmap, std::int32_t cameraRotation);
    // The overlay objects over the image view, by name.
    std::vector<TImageOperationsObject> Objects;

    // The weighted blend of two pixels: C2 for W1 = 0 (transparent when W2 is 0 too), C1 for W2 = 0,
    // otherwise alpha and alpha-weighted colours rounded (exact for weights up to 257).
    static TBGRAPixel BlendPixelsWeighted(TBGRAPixel c1, std::uint16_t w1, TBGRAPixel c2, std::uint16_t w2);

    // Colour adjustment, the four steps the image program replays in this order.
    // Amount 1 or more: the sharpen filter with strength amount / 5; below 1 nothing.
    static void Sharpen(TBGRABitmap& bitmap, std::int32_t amount);
    // Hue turn and saturation factor through GSBA, then the lightness rule with Brightness unless it is
    // its range's neutral value.
    static void AdjustHueSaturationBrightness(TBGRABitmap& bitmap, std::int32_t hue, std::int32_t hueMax,
                                              std::int32_t saturation, std::int32_t saturationMin,
                                              std::int32_t saturationMax, std::int32_t brightness,
                                              std::int32_t brightnessMin, std::int32_t brightnessMax);
    // Adds each channel's offset (GammaOffsets) where it differs from the range's middle.
    static void AdjustGamma(TBGRABitmap& bitmap, std::int16_t gammaRed, std::int16_t gammaGreen,
                            std::int16_t gammaBlue, std::int16_t gammaMin, std::int16_t gammaMax);
    // Contrast 0 does nothing; otherwise each channel c becomes rnd(-Contrast + (2 Contrast + 255) c / 255)
    // in single precision, limited to 0..255.
    static void AdjustContrast(TBGRABitmap& bitmap, std::int32_t contrast);

    // Removes the background around the detection points: each point's fill region becomes
    // transparent (keepTransparency) or the background colour. Preview draws the kept area's outline
    // in red instead of softening its edges. A brush mask of the picture's size forces keeping (opaque
    // white) or removal (opaque black). Pictures over 32767 pixels wide or high raise
    // TPictureTooLargeException.
    static void ApplyObjectDetection(TBGRABitmap& bitmap, const TObjectDetectionPoints& points,
                                     bool keepTransparency, std::uint8_t backgroundRed,
                                     std::uint8_t backgroundGreen, std::uint8_t backgroundBlue,
                                     std::uint8_t backgroundAlpha, bool preview,
                                     const TBGRABitmap* brushMask);
    // Scanline flood fill from (x, y) over pixels closer than tolerance / 4 to the seed colour,
    // painting opaque black into the fill mask; within the source's clip rectangle.
    static void FillFromDetectionPoint(const TBGRABitmap& source, TBGRABitmap& fillMask,
                                       std::uint8_t tolerance, std::int32_t x, std::int32_t y,
                                       std::int32_t channel);
    // Over the size both share: every pixel whose mask pixel has red 0 gets alpha 0.
    static void ClearAlphaOutsideMask(TBGRABitmap& bitmap, const TBGRABitmap& fillMask);
    // Paints the border of the opaque area in the colour, with its alpha lowered by one.
    static void DrawMaskOutline(TBGRABitmap& bitmap, TBGRAPixel color);

    // The rectangle of the darker object on a bright background around the picture's centre, in the
    // bitmap's coordinates (even numbers); the whole picture when none is found.
    void FastAutoCrop(TRect& result, const TBGRABitmap& bitmap, const TAutoCropParameters& parameters) const;

private:
    TTickCount tickCount_;
};
