// The picture editor's parametric effect commands: reflection, shadow, texture and background type.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "imageview/reflection.h"
#include "imaging/edit_command.h"
#include "imaging/picture_compositing.h"

#include <cstdint>
#include <optional>
#include <string>

// The reflection of the picture below the line (ApplyReflection).
class TURReflectionCommand : public TURBaseCommand {
public:
    TReflectionParameters Parameters;

    TURReflectionCommand(const TReflectionParameters& parameters, bool uniqueKind, std::int16_t order);

    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override;
    void LoadFromJSON(const TJSONObject& object) override;
};

// The picture over its shadow (CreateShadowImage at scale 1).
class TURShadowCommand : public TURBaseCommand {
public:
    TShadowParameters Parameters;

    TURShadowCommand(const TShadowParameters& parameters, bool uniqueKind, std::int16_t order);

    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override;
    void LoadFromJSON(const TJSONObject& object) override;
};

// CreateTextureImage, except that the picture always stays on top when asked: without a texture only
// the background colour goes under it.
TBGRABitmap TextureUnderPicture(const TBGRABitmap& picture, const TBGRABitmap* texture,
                                const TTextureParameters& parameters, bool drawPictureOnTop,
                                std::int64_t horizontalScale, std::int64_t verticalScale);

// The picture over a texture and background colour (CreateTextureImage at scale 1).
class TURTextureCommand : public TURBaseCommand {
public:
    TTextureParameters Parameters;
    std::optional<TBGRABitmap> Texture;
    // Where SaveToJSON writes the texture; set by the operation-file writer.
    std::int32_t SideFilePosition = 0;
    std::string SideFileFolder;

    // Keeps its own copy of the texture, when one is given.
    TURTextureCommand(const TBGRABitmap* texture, const TTextureParameters& parameters, bool uniqueKind,
                      std::int16_t order);

    // SideFileFolder with a trailing delimiter (unless empty), "_texture_bitmap", SideFilePosition, ".png".
    std::string GetTextureFileName() const;
    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    // Writes the texture's side file (PNG, 72 dots per inch) first, when there is a texture; "FileName"
    // names it either way.
    TJSONObject SaveToJSON() override;
    // Loads the texture from "FileName" when that file exists; otherwise keeps the texture it has.
    void LoadFromJSON(const TJSONObject& object) override;
};

// Type 1 puts the picture over an opaque background colour; other types change nothing.
class TURBackgroundTypeCommand : public TURBaseCommand {
public:
    TBGRAPixel Color;
    std::int32_t BackgroundType = 0;

    TURBackgroundTypeCommand(TBGRAPixel color, std::int32_t backgroundType, bool uniqueKind,
                             const std::string& id, std::int16_t order);

    // With type 1 the colour becomes opaque (and stays so).
    void Execute(TBGRABitmap& bitmap, std::int64_t context) override;
    TJSONObject SaveToJSON() override;
    void LoadFromJSON(const TJSONObject& object) override;
};

// The background type's rule: transparent pixels take the opaque colour, partly transparent ones
// become the opaque mix (255 a p + 255 (255 - a) k + 32512) div 65025 of pixel p and colour k.
void FillBackgroundColor(TBGRABitmap& bitmap, TBGRAPixel color);

// A command of the kind the object's "Name" names (compared without regard to case), read from the
// object: one of the four effect kinds, not unique, with a new ID and its default order. Null for
// other names; TEditCommandJSONException for bad values.
TURCommandPtr CreateEffectCommandFromJSON(const TJSONObject& object);
