// The edit commands of the capture program's editing program: their parameters, how each applies
// itself to a picture, and their operation-file objects.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"
#include "core/clock.h"
#include "core/records.h"
#include "imaging/colour_adjustment.h"
#include "imaging/edit_command.h"
#include "imaging/image_operations.h"

#include <cstdint>
#include <optional>
#include <string>

// Turns the picture by Angle degrees about its centre into a picture of the rotated size.
class TURRotateCommand : public TURBaseCommand {
public:
    float Angle = 0;
    TBGRAPixel BackgroundColor = BGRAPixelTransparent; // carried; set only by LoadFromJSON

    // Keeps only the angle; the colour arguments are not stored.
    TURRotateCommand(float angle, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
                     bool uniqueKind, const std::string& id, std::int16_t order);

    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override;
    void LoadFromJSON(const TJSONObject& object) override;
};

// Replaces the colour (within the tolerance) by the background colour, then softens the edges.
class TURTransparentCommand : public TURBaseCommand {
public:
    std::int32_t Tolerance = 0;
    TBGRAPixel Color = BGRABlack; // opaque
    TBGRAPixel BackgroundColor = BGRAPixelTransparent;

    TURTransparentCommand(std::int32_t tolerance, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                          std::uint8_t backgroundRed, std::uint8_t backgroundGreen,
                          std::uint8_t backgroundBlue, std::uint8_t backgroundAlpha, bool uniqueKind,
                          const std::string& id, std::int16_t order);

    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override;
    void LoadFromJSON(const TJSONObject& object) override;
};

// Removes the background around detection points (TImageOperations::ApplyObjectDetection).
class TURObjectDetectionCommand : public TURBaseCommand {
public:
    std::int32_t Value = 0; // kept for copies
    TObjectDetectionPoints Points;
    bool KeepTransparency = false;
    TBGRAPixel BackgroundColor = BGRAPixelTransparent;
    std::optional<TBGRABitmap> BrushMask;
    // Where SaveToJSON writes the brush mask: BrushMaskFolder/_detection_mask_bitmap<BrushMaskIndex>.png.
    std::string BrushMaskFolder;
    std::int32_t BrushMaskIndex = 0;

    // Copies the points; keeps a copy of the brush mask unless it is all pure red (nothing brushed).
    TURObjectDetectionCommand(std::int32_t value, const TObjectDetectionPoints& points, bool keepTransparency,
                              std::uint8_t backgroundRed, std::uint8_t backgroundGreen,
                              std::uint8_t backgroundBlue, std::uint8_t backgroundAlpha, bool uniqueKind,
                              const std::string& id, std::int16_t order,
                              const TBGRABitmap* brushMask = nullptr);

    std::string BrushMaskFileName() const;
    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    // Writes "KeepTransparency", and the brush mask's side file (PNG) when there is a mask; that needs a
    // folder.
    TJSONObject SaveToJSON() override;
    // A file without "KeepTransparency" does not keep it. The brush mask is loaded from "BrushMaskFile"
    // when that file exists; otherwise there is none.
    void LoadFromJSON(const TJSONObject& object) override;
};

// The colour adjustment in one pass (AdjustColorsInOnePass).
class TURAdjustCommand : public TURBaseCommand {
public:
    TColorAdjustRecord Adjust;

    TURAdjustCommand(const TColorAdjustRecord& adjust, bool uniqueKind, const std::string& id,
                     std::int16_t order);

    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override;
    void LoadFromJSON(const TJSONObject& object) override;
};

// Crops to the rectangle, or with RemoveBackgroundOnly clears what lies outside it.
class TURCropCommand : public TURBaseCommand {
public:
    TRect Rect;
    bool RemoveBackgroundOnly = false;

    TURCropCommand(const TRect& rect, bool removeBackgroundOnly, bool uniqueKind, const std::string& id,
                   std::int16_t order);

    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override;
    void LoadFromJSON(const TJSONObject& object) override;
};

// Resamples the picture (fine) to the target rectangle's width and height.
class TURResizeCommand : public TURBaseCommand {
public:
    TRect Target;
    TPoint PreviousResolution; // pixels per inch, horizontal in x
    TPoint NewResolution;

    TURResizeCommand(const TRect& target, TPoint previousResolution, TPoint newResolution, bool uniqueKind,
                     const std::string& id, std::int16_t order);

    // A target without width or height leaves the picture as it is.
    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override;
    // Refuses a target without width or height, or of more pixels than the decoded-size limit.
    void LoadFromJSON(const TJSONObject& object) override;
};

// Draws the overlay at Position: transparent pixels leave the picture, opaque ones replace it, the
// others are blended linearly.
class TURTextAndWatermarkCommand : public TURBaseCommand {
public:
    TPoint Position;
    TBGRABitmap Overlay; // empty when there is none
    // Where SaveToJSON writes the overlay: BitmapFolder/_watermark_bitmap<BitmapIndex>.png.
    std::string BitmapFolder;
    std::int32_t BitmapIndex = 0;

    TURTextAndWatermarkCommand(TPoint position, const TBGRABitmap& overlay, bool uniqueKind,
                               const std::string& id, std::int16_t order);

    std::string BitmapFileName() const;
    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    // Writes the overlay's side file (PNG, 72 pixels per inch) when there is an overlay; that needs a
    // folder.
    TJSONObject SaveToJSON() override;
    // Loads the side file as the overlay when it exists; otherwise there is no overlay.
    void LoadFromJSON(const TJSONObject& object) override;
};

// Lays the ghost of an earlier picture (alpha 40) over the picture, stretched to the size in the
// context value: width in its low 32 bits, height in its high 32 bits.
class TURGhostCommand : public TURBaseCommand {
public:
    TBGRABitmap Ghost;

    explicit TURGhostCommand(const TBGRABitmap& ghost);

    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override { return {}; }
    void LoadFromJSON(const TJSONObject&) override {}
};
// The context value of a Ghost command for a picture size.
constexpr std::int64_t GhostContext(std::int32_t width, std::int32_t height) {
    return std::int64_t(std::uint64_t(std::uint32_t(width)) | std::uint64_t(std::uint32_t(height)) << 32);
}

// Turns a mask shot into a cut-out; the work happens in the image program replay.
class TURMaskAndPictureCommand : public TURBaseCommand {
public:
    std::int32_t Mode = 0;
    TBytes Mask; // the mask shot's file bytes; empty when none is held
    TPictureInfo MaskInfo;
    // Set once a position's pair is complete: the next shot starts a new pair.
    bool PictureShotFlag = false;

    explicit TURMaskAndPictureCommand(std::int32_t mode);

    void SetMask(const TBytes& stream, const TPictureInfo& info);
    bool HasMask() const { return !Mask.empty(); }
    void Execute(TBGRABitmap&, std::int64_t) override {}
    TJSONObject SaveToJSON() override { return {}; }
    void LoadFromJSON(const TJSONObject&) override {}
};

// Runs the background-removal tool; only through its run with the tool's parameters.
class TURBackgroundRemovalCommand : public TURBaseCommand {
public:
    TURBackgroundRemovalCommand();

    // Always raises: the tool run needs its parameters.
    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    // Runs the record's tool (RunBackgroundRemoval, imaging/background_removal.h).
    void ExecuteWithAdditionalPArametrs(TBGRABitmap& bitmap, TBackgroundRemovalInfo& info,
                                        const TClock& clock = SystemClock());
    TJSONObject SaveToJSON() override { return {}; }
    void LoadFromJSON(const TJSONObject&) override {}
};

// A command of the kind the object's "Name" names (without regard to case), read from the object: one of the seven kinds the
// operation file holds, created with the unique-kind flag, a new identifier and its default order.
// Null for other names; TEditCommandJSONException for an object without a "Name" text or with bad
// values.
TURCommandPtr CreateEditCommandFromJSON(const TJSONObject& object, bool uniqueKind);
