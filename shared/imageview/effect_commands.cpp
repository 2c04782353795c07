#include "imageview/effect_commands.h"

#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "imageview/operation_file.h"
#include "imaging/command_json.h"
#include "imaging/picture_files.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

constexpr TEditCommandKind ReflectionKind{
    udaReflection, "Reflection", "Reflection", "commonstringsunit.rscommandreflection", 5, false};
constexpr TEditCommandKind ShadowKind{udaShadow, "Shadow", "Shadow", "commonstringsunit.rscommandshadow",
                                      5,         false};
constexpr TEditCommandKind TextureKind{udaTexture, "Texture", "Texture", "commonstringsunit.rscommandtexture",
                                       5,          false};
constexpr TEditCommandKind BackgroundTypeKind{udaBackgroundType,
                                              "Background type",
                                              "Background type",
                                              "commonstringsunit.rscommandbackgroundtype",
                                              3,
                                              false};

// Fixed-point values (times 10000) travel as numbers.
TJSONObject FixedToJSON(std::int64_t value) {
    return double(value) / 10000.0;
}

// Rounded to four decimal places, within the range of the fixed-point type or the given one.
std::int64_t ReadFixed(const TJSONReader& reader, const char* key, std::int64_t min = -9000000000000000000,
                       std::int64_t max = 9000000000000000000) {
    return std::int64_t(std::nearbyint(reader.Number(key, double(min) / 10000.0, double(max) / 10000.0) * 10000.0));
}

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

} // namespace

TURReflectionCommand::TURReflectionCommand(const TReflectionParameters& parameters, bool uniqueKind,
                                           std::int16_t order)
    : TURBaseCommand(ReflectionKind, uniqueKind, std::string(), order), Parameters(parameters) {}

void TURReflectionCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    bitmap = ApplyReflection(bitmap, Parameters);
}

TJSONObject TURReflectionCommand::SaveToJSON() {
    return TJSONObject{{"Name", GetName()},
                       {"PositionFromTop", Parameters.PositionFromTop},
                       {"Intensity", Parameters.Intensity},
                       {"Gamma", Parameters.Gamma}};
}

void TURReflectionCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader reader(object, GetName());
    TReflectionParameters p;
    p.PositionFromTop = reader.Number("PositionFromTop");
    p.Intensity = reader.Number("Intensity");
    p.Gamma = reader.Number("Gamma");
    Parameters = p;
}

TURShadowCommand::TURShadowCommand(const TShadowParameters& parameters, bool uniqueKind, std::int16_t order)
    : TURBaseCommand(ShadowKind, uniqueKind, std::string(), order), Parameters(parameters) {}

void TURShadowCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    bitmap = CreateShadowImage(bitmap, Parameters, true, nullptr, 10000, 10000);
}

TJSONObject TURShadowCommand::SaveToJSON() {
    const TShadowParameters& p = Parameters;
    return TJSONObject{{"Name", GetName()},
                       {"OffsetPercent", TJSONObject{{"X", FixedToJSON(p.OffsetPercentX)},
                                                     {"Y", FixedToJSON(p.OffsetPercentY)}}},
                       {"Offset", TJSONObject{{"X", p.OffsetX}, {"Y", p.OffsetY}}},
                       {"Angle", FixedToJSON(p.Angle)},
                       {"Magnification", FixedToJSON(p.Magnification)},
                       {"Opacity", p.Opacity},
                       {"Radius", p.Radius},
                       {"Color", ColorToText(p.Color)}};
}

void TURShadowCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader reader(object, GetName());
    TShadowParameters p;
    const TJSONReader percent = reader.Object("OffsetPercent");
    p.OffsetPercentX = ReadFixed(percent, "X");
    p.OffsetPercentY = ReadFixed(percent, "Y");
    const TJSONReader offset = reader.Object("Offset");
    p.OffsetX = std::int32_t(offset.Integer("X", Int32Min, Int32Max));
    p.OffsetY = std::int32_t(offset.Integer("Y", Int32Min, Int32Max));
    p.Angle = ReadFixed(reader, "Angle");
    p.Magnification = ReadFixed(reader, "Magnification", ShadowMagnificationMin, ShadowMagnificationMax);
    p.Opacity = std::int32_t(reader.Integer("Opacity", Int32Min, Int32Max));
    p.Radius = std::int32_t(reader.Integer("Radius", Int32Min, Int32Max));
    p.Color = TextToColor(reader.String("Color"), BGRAPixelTransparent);
    Parameters = p;
}

TURTextureCommand::TURTextureCommand(const TBGRABitmap* texture, const TTextureParameters& parameters,
                                     bool uniqueKind, std::int16_t order)
    : TURBaseCommand(TextureKind, uniqueKind, std::string(), order), Parameters(parameters) {
    if (texture)
        Texture = *texture;
}

std::string TURTextureCommand::GetTextureFileName() const {
    // Without a folder the name stays relative rather than landing in the root folder.
    const std::string folder =
        SideFileFolder.empty() ? std::string() : IncludeTrailingPathDelimiter(SideFileFolder);
    return folder + "_texture_bitmap" + std::to_string(SideFilePosition) + ".png";
}

TBGRABitmap TextureUnderPicture(const TBGRABitmap& picture, const TBGRABitmap* texture,
                                const TTextureParameters& parameters, bool drawPictureOnTop,
                                std::int64_t horizontalScale, std::int64_t verticalScale) {
    if (texture && !texture->Empty())
        return CreateTextureImage(picture, texture, parameters, drawPictureOnTop, horizontalScale,
                                  verticalScale);
    TBGRABitmap result(picture.Width(), picture.Height(), parameters.BackgroundColor);
    if (drawPictureOnTop)
        result.PutImage(0, 0, picture, TDrawMode::dmDrawWithTransparency);
    return result;
}

void TURTextureCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    bitmap = TextureUnderPicture(bitmap, Texture ? &*Texture : nullptr, Parameters, true, 10000, 10000);
}

TJSONObject TURTextureCommand::SaveToJSON() {
    const std::string fileName = GetTextureFileName();
    if (Texture)
        SaveImageToFile(*Texture, fileName, 95, "default", 72, 72);
    return TJSONObject{{"Name", GetName()},
                       {"Opacity", Parameters.Opacity},
                       {"Grayscale", Parameters.Grey},
                       {"BackgroundColor", ColorToText(Parameters.BackgroundColor)},
                       {"FileName", fileName},
                       {"Mode", TextureModeToString(Parameters.Mode)}};
}

void TURTextureCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader reader(object, GetName());
    TTextureParameters p;
    p.Opacity = reader.Integer<std::uint8_t>("Opacity");
    p.Grey = reader.Boolean("Grayscale");
    p.BackgroundColor = TextToColor(reader.String("BackgroundColor"), BGRABlack);
    const std::string fileName = reader.String("FileName");
    p.Mode = StringToTextureMode(reader.String("Mode"), TTextureParametersMode::tpStretch);
    std::optional<TBGRABitmap> texture = Texture;
    std::error_code error;
    if (!fileName.empty() && std::filesystem::is_regular_file(fileName, error)) {
        try {
            TBGRABitmap picture;
            TPoint resolution;
            LoadPictureWithResolution(fileName, picture, resolution);
            texture = std::move(picture);
        } catch (const std::exception& e) {
            throw TEditCommandJSONException("Operation \"" + GetName() + "\": the texture \"" + fileName +
                                            "\" cannot be read: " + e.what());
        }
    }
    Parameters = p;
    Texture = std::move(texture);
}

TURBackgroundTypeCommand::TURBackgroundTypeCommand(TBGRAPixel color, std::int32_t backgroundType,
                                                   bool uniqueKind, const std::string& id, std::int16_t order)
    : TURBaseCommand(BackgroundTypeKind, uniqueKind, id, order), Color(color),
      BackgroundType(backgroundType) {}

void TURBackgroundTypeCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    if (BackgroundType != 1)
        return;
    Color.alpha = 255;
    FillBackgroundColor(bitmap, Color);
}

TJSONObject TURBackgroundTypeCommand::SaveToJSON() {
    return TJSONObject{{"Name", GetName()},
                       {"BackgroundType", BackgroundType},
                       {"BackgroundColor", TJSONObject{{"Red", Color.red},
                                                       {"Green", Color.green},
                                                       {"Blue", Color.blue},
                                                       {"Alpha", Color.alpha}}}};
}

void TURBackgroundTypeCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader reader(object, GetName());
    const std::int32_t type = std::int32_t(reader.Integer("BackgroundType", Int32Min, Int32Max));
    const TJSONReader color = reader.Object("BackgroundColor");
    const TBGRAPixel c = BGRA(color.Integer<std::uint8_t>("Red"), color.Integer<std::uint8_t>("Green"),
                              color.Integer<std::uint8_t>("Blue"), color.Integer<std::uint8_t>("Alpha"));
    BackgroundType = type;
    Color = c;
}

void FillBackgroundColor(TBGRABitmap& bitmap, TBGRAPixel color) {
    color.alpha = 255;
    TBGRAPixel* p = bitmap.Data();
    for (size_t i = 0, n = bitmap.NbPixels(); i < n; ++i) {
        const int a = p[i].alpha;
        if (a == 0) {
            p[i] = color;
        } else if (a != 255) {
            const auto mix = [a](int pixel, int key) {
                return uint8_t((255 * a * pixel + 255 * (255 - a) * key + 32512) / 65025);
            };
            p[i] = BGRA(mix(p[i].red, color.red), mix(p[i].green, color.green), mix(p[i].blue, color.blue));
        }
    }
}

TURCommandPtr CreateEffectCommandFromJSON(const TJSONObject& object) {
    if (!object.is_object() || !object.contains("Name") || !object["Name"].is_string())
        throw TEditCommandJSONException("An operation without a \"Name\" text cannot be read.");
    const std::string name = UpperCase(object["Name"].get<std::string>());
    TURCommandPtr command;
    if (name == UpperCase(ReflectionKind.Name))
        command = std::make_shared<TURReflectionCommand>(TReflectionParameters(), false, -1);
    else if (name == UpperCase(ShadowKind.Name))
        command = std::make_shared<TURShadowCommand>(TShadowParameters(), false, -1);
    else if (name == UpperCase(TextureKind.Name))
        command = std::make_shared<TURTextureCommand>(nullptr, TTextureParameters(), false, -1);
    else if (name == UpperCase(BackgroundTypeKind.Name))
        command = std::make_shared<TURBackgroundTypeCommand>(TBGRAPixel(), 0, false, std::string(), -1);
    if (command)
        command->LoadFromJSON(object);
    return command;
}
