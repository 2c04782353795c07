#include "imaging/edit_commands.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/text_helpers.h"
#include "imaging/background_removal.h"
#include "imaging/command_json.h"
#include "imaging/image_handler.h"
#include "imaging/picture_files.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_transparency.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {

constexpr TEditCommandKind RotateKind{udaRotate, "Rotate", "Rotate", "commonstringsunit.rscommandrotate",
                                      3,         false};
constexpr TEditCommandKind TransparentKind{
    udaTransparent, "Transparent", "Transparent", "commonstringsunit.rscommandtransparent", 3, false};
constexpr TEditCommandKind ObjectDetectionKind{udaObjectDetection,
                                               "Object Detection",
                                               "Object Detection",
                                               "commonstringsunit.rscommandobjectdetection",
                                               3,
                                               false};
constexpr TEditCommandKind AdjustKind{udaAdjust, "Adjust", "Adjust", "commonstringsunit.rscommandadjust",
                                      7,         false};
constexpr TEditCommandKind CropKind{udaCrop, "Crop", "Crop", "commonstringsunit.rscommandcrop", 2, false};
constexpr TEditCommandKind ResizeKind{udaResize, "Resize", "Resize", "commonstringsunit.rscommandresize",
                                      1,         false};
constexpr TEditCommandKind TextAndWatermarkKind{udaTextAndWatermark,
                                                "Text And Watermark",
                                                "Text And Watermark",
                                                "commonstringsunit.rscommandtextandwatermark",
                                                102,
                                                false};
constexpr TEditCommandKind GhostKind{udaGhost, "Ghost", "Ghost", "commonstringsunit.rscommandghost",
                                     1,        false};
constexpr TEditCommandKind MaskAndPictureKind{udaMaskAndPicture,
                                              "MaskAndPicture",
                                              "MaskAndPicture",
                                              "commonstringsunit.rscommandmaskandpicture",
                                              -10,
                                              true};
constexpr TEditCommandKind BackgroundRemovalKind{udaBackgroundRemoval,
                                                 "BackgroundRemoval",
                                                 "Background Removal",
                                                 "commonstringsunit.rsbackgroundremoval",
                                                 99,
                                                 true};

TJSONObject Point(TPoint p) {
    return TJSONObject{{"x", p.x}, {"y", p.y}};
}

TPoint ReadPoint(const TJSONReader& reader) {
    return TPoint{reader.Integer<std::int32_t>("x"), reader.Integer<std::int32_t>("y")};
}

void WriteColor(TJSONObject& object, const char* prefix, const char* alphaKey, TBGRAPixel color) {
    const std::string p = prefix;
    object[p + "R"] = color.red;
    object[p + "G"] = color.green;
    object[p + "B"] = color.blue;
    if (alphaKey)
        object[alphaKey] = color.alpha;
}

TBGRAPixel ReadColor(const TJSONReader& reader, const char* prefix, const char* alphaKey) {
    const std::string p = prefix;
    return BGRA(reader.Integer<std::uint8_t>((p + "R").c_str()),
                reader.Integer<std::uint8_t>((p + "G").c_str()),
                reader.Integer<std::uint8_t>((p + "B").c_str()),
                alphaKey ? reader.Integer<std::uint8_t>(alphaKey) : std::uint8_t(255));
}

// The point list's text as one line: every line followed by a vertical bar in place of its line break.
std::string PointsText(const TObjectDetectionPoints& points) {
    std::string text;
    for (const TObjectDetectionPointItem& item : points)
        text += item.Text + "|";
    return text;
}

// The lines of such a text; the bar after the last line does not start another one.
std::vector<std::string> PointsLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return lines;
}

} // namespace

// --- Rotate

TURRotateCommand::TURRotateCommand(float angle, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                                   bool uniqueKind, const std::string& id, std::int16_t order)
    : TURBaseCommand(RotateKind, uniqueKind, id, order), Angle(angle) {}

void TURRotateCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    Log(this, FORMAT("UndoRedo - Execute: %s - rotate: %f", GetName(), Angle));
    bitmap = RotateImage(bitmap, Angle, false);
}

TJSONObject TURRotateCommand::SaveToJSON() {
    TJSONObject object{{"Name", GetName()}, {"RotateAngle", SingleToJSON(Angle)}};
    WriteColor(object, "BackgroundColor", "BackgroundColorAlfa", BackgroundColor);
    return object;
}

void TURRotateCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader reader(object, GetName());
    const float angle = reader.Single("RotateAngle");
    BackgroundColor = ReadColor(reader, "BackgroundColor", "BackgroundColorAlfa");
    Angle = angle;
}

// --- Transparent

TURTransparentCommand::TURTransparentCommand(std::int32_t tolerance, std::uint8_t red, std::uint8_t green,
                                             std::uint8_t blue, std::uint8_t backgroundRed,
                                             std::uint8_t backgroundGreen, std::uint8_t backgroundBlue,
                                             std::uint8_t backgroundAlpha, bool uniqueKind,
                                             const std::string& id, std::int16_t order)
    : TURBaseCommand(TransparentKind, uniqueKind, id, order), Tolerance(tolerance),
      Color(BGRA(red, green, blue)),
      BackgroundColor(BGRA(backgroundRed, backgroundGreen, backgroundBlue, backgroundAlpha)) {}

void TURTransparentCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    Log(this, FORMAT("UndoRedo - Execute: %s - r:%d, g:%d, b:%d, a:%d", GetName(), int(BackgroundColor.red),
                     int(BackgroundColor.green), int(BackgroundColor.blue), int(BackgroundColor.alpha)));
    TBGRAPixel color = Color;
    color.alpha = 255;
    ChangeColorToTransparent(bitmap, Tolerance, color, BackgroundColor);
    SmoothAlphaEdges(bitmap, 3);
}

TJSONObject TURTransparentCommand::SaveToJSON() {
    TJSONObject object{{"Name", GetName()}, {"Tolerance", Tolerance}};
    WriteColor(object, "Color", nullptr, Color);
    WriteColor(object, "BackgroundColor", "BackgroundColorAlpha", BackgroundColor);
    return object;
}

void TURTransparentCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader reader(object, GetName());
    const std::int32_t tolerance = reader.Integer<std::int32_t>("Tolerance");
    const TBGRAPixel color = ReadColor(reader, "Color", nullptr);
    BackgroundColor = ReadColor(reader, "BackgroundColor", "BackgroundColorAlpha");
    Tolerance = tolerance;
    Color = color;
}

// --- ObjectDetection

TURObjectDetectionCommand::TURObjectDetectionCommand(std::int32_t value, const TObjectDetectionPoints& points,
                                                     bool keepTransparency, std::uint8_t backgroundRed,
                                                     std::uint8_t backgroundGreen,
                                                     std::uint8_t backgroundBlue,
                                                     std::uint8_t backgroundAlpha, bool uniqueKind,
                                                     const std::string& id, std::int16_t order,
                                                     const TBGRABitmap* brushMask)
    : TURBaseCommand(ObjectDetectionKind, uniqueKind, id, order), Value(value), Points(points),
      KeepTransparency(keepTransparency),
      BackgroundColor(BGRA(backgroundRed, backgroundGreen, backgroundBlue, backgroundAlpha)) {
    if (brushMask && !IsUniformColor(*brushMask, BGRA(255, 0, 0)))
        BrushMask = *brushMask;
}

void TURObjectDetectionCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    Log(this, FORMAT("UndoRedo - Execute: %s", GetName()));
    TBGRABitmap work = bitmap;
    TImageOperations::ApplyObjectDetection(work, Points, KeepTransparency, BackgroundColor.red,
                                           BackgroundColor.green, BackgroundColor.blue, BackgroundColor.alpha,
                                           false, BrushMask ? &*BrushMask : nullptr);
    bitmap = std::move(work);
}

std::string TURObjectDetectionCommand::BrushMaskFileName() const {
    std::string folder = BrushMaskFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "_detection_mask_bitmap" + std::to_string(BrushMaskIndex) + ".png";
}

TJSONObject TURObjectDetectionCommand::SaveToJSON() {
    TJSONObject object{{"Name", GetName()}};
    WriteColor(object, "BackgroundColor", "BackgroundColorAlpha", BackgroundColor);

    object["ObjectDetectionPointsString"] = PointsText(Points);
    TJSONObject list = TJSONObject::array();
    for (const TObjectDetectionPointItem& item : Points) {
        const TObjectDetectionPoint& p = item.Point;
        list.push_back(TJSONObject{{"X", p.X},
                                   {"Y", p.Y},
                                   {"Tolerance", p.Tolerance},
                                   {"ImageSize", {{"cx", p.ImageSize.cx}, {"cy", p.ImageSize.cy}}},
                                   {"ImagePoint", Point(p.ImagePoint)},
                                   {"RGBChannel", p.RGBChannel}});
    }
    object["ObjectDetectionPoints"] = std::move(list);    object["KeepTransparency"] = KeepTransparency;
    if (BrushMask) {
        if (BrushMaskFolder.empty())
            throw std::logic_error("The folder of the object detection's brush mask is not set.");
        TBGRABitmap mask = *BrushMask;
        SaveImageToFile(mask, BrushMaskFileName(), 95, "default", 72, 72);
        object["BrushMaskFile"] = BrushMaskFileName();
    }
    return object;
}

void TURObjectDetectionCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader reader(object, GetName());
    const TBGRAPixel background = ReadColor(reader, "BackgroundColor", "BackgroundColorAlpha");
    const std::vector<std::string> lines = PointsLines(reader.String("ObjectDetectionPointsString"));
    TObjectDetectionPoints points;
    const TJSONObject& list = reader.Array("ObjectDetectionPoints");
    for (size_t i = 0; i < list.size(); ++i) {
        const TJSONReader element(list[i], GetName(), "ObjectDetectionPoints/" + std::to_string(i));
        const TJSONReader size = element.Object("ImageSize");
        TObjectDetectionPoint p;
        p.X = element.Integer<std::int32_t>("X");
        p.Y = element.Integer<std::int32_t>("Y");
        p.Tolerance = element.Integer<std::int32_t>("Tolerance");
        p.ImageSize = TSize{size.Integer<std::int32_t>("cx"), size.Integer<std::int32_t>("cy")};
        p.ImagePoint = ReadPoint(element.Object("ImagePoint"));
        p.RGBChannel = std::int32_t(element.Integer("RGBChannel", 0, 3));
        // Each record goes under the text line of its index; a record without a line gets an empty one.
        points.push_back({i < lines.size() ? lines[i] : std::string(), p});
    }
    // Files written before the flag was stored read as they did then.
    const bool keepTransparency = reader.Has("KeepTransparency") && reader.Boolean("KeepTransparency");
    std::optional<TBGRABitmap> brushMask;
    if (reader.Has("BrushMaskFile")) {
        const std::string fileName = reader.String("BrushMaskFile");
        std::error_code error;
        if (!fileName.empty() && std::filesystem::is_regular_file(fileName, error)) {
            TBGRABitmap mask;
            TPoint resolution;
            LoadPictureWithResolution(fileName, mask, resolution);
            brushMask = std::move(mask);
        }
    }
    BackgroundColor = background;
    Points = std::move(points);
    KeepTransparency = keepTransparency;
    BrushMask = std::move(brushMask);
}

// --- Adjust

TURAdjustCommand::TURAdjustCommand(const TColorAdjustRecord& adjust, bool uniqueKind, const std::string& id,
                                   std::int16_t order)
    : TURBaseCommand(AdjustKind, uniqueKind, id, order), Adjust(adjust) {}

void TURAdjustCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    AdjustColorsInOnePass(bitmap, Adjust);
}

TJSONObject TURAdjustCommand::SaveToJSON() {
    const TColorAdjustRecord& a = Adjust;
    return TJSONObject{{"Name", GetName()},
                       {"Adjust",
                        {{"Brightness", a.Brightness},
                         {"BrightnessMin", a.BrightnessMin},
                         {"BrightnessMax", a.BrightnessMax},
                         {"Saturation", a.Saturation},
                         {"SaturationMin", a.SaturationMin},
                         {"SaturationMax", a.SaturationMax},
                         {"Hue", a.Hue},
                         {"HueMax", a.HueMax},
                         {"Sharpen", a.Sharpen},
                         {"GammaRed", a.GammaRed},
                         {"GammaGreen", a.GammaGreen},
                         {"GammaBlue", a.GammaBlue},
                         {"GammaMin", a.GammaMin},
                         {"GammaMax", a.GammaMax},
                         {"Contrast", a.Contrast},
                         {"ContrastMin", a.ContrastMin},
                         {"ContrastMax", a.ContrastMax}}}};
}

void TURAdjustCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader r = TJSONReader(object, GetName()).Object("Adjust");
    TColorAdjustRecord a;
    a.Brightness = r.Integer<std::int32_t>("Brightness");
    a.BrightnessMin = r.Integer<std::int32_t>("BrightnessMin");
    a.BrightnessMax = r.Integer<std::int32_t>("BrightnessMax");
    a.Saturation = r.Integer<std::int32_t>("Saturation");
    a.SaturationMin = r.Integer<std::int32_t>("SaturationMin");
    a.SaturationMax = r.Integer<std::int32_t>("SaturationMax");
    a.Hue = r.Integer<std::int32_t>("Hue");
    a.HueMax = r.Integer<std::int32_t>("HueMax");
    a.Sharpen = r.Integer<std::int32_t>("Sharpen");
    a.GammaRed = r.Integer<std::int16_t>("GammaRed");
    a.GammaGreen = r.Integer<std::int16_t>("GammaGreen");
    a.GammaBlue = r.Integer<std::int16_t>("GammaBlue");
    a.GammaMin = r.Integer<std::int16_t>("GammaMin");
    a.GammaMax = r.Integer<std::int16_t>("GammaMax");
    a.Contrast = r.Integer<std::int32_t>("Contrast");
    a.ContrastMin = r.Integer<std::int32_t>("ContrastMin");
    a.ContrastMax = r.Integer<std::int32_t>("ContrastMax");
    Adjust = a;
}

// --- Crop

TURCropCommand::TURCropCommand(const TRect& rect, bool removeBackgroundOnly, bool uniqueKind,
                               const std::string& id, std::int16_t order)
    : TURBaseCommand(CropKind, uniqueKind, id, order), Rect(rect),
      RemoveBackgroundOnly(removeBackgroundOnly) {}

void TURCropCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    Log(this, FORMAT("UndoRedo - Execute: %s - left:%d, top:%d, right:%d, bottom:%d", GetName(), Rect.Left,
                     Rect.Top, Rect.Right, Rect.Bottom));
    CropImage(bitmap, Rect, RemoveBackgroundOnly);
}

TJSONObject TURCropCommand::SaveToJSON() {
    return TJSONObject{{"Name", GetName()},
                       {"CropArea",
                        {{"Left", Rect.Left},
                         {"TopLeft", Point({Rect.Left, Rect.Top})},
                         {"Top", Rect.Top},
                         {"Right", Rect.Right},
                         {"BottomRight", Point({Rect.Right, Rect.Bottom})},
                         {"Bottom", Rect.Bottom},
                         {"RemoveBackgroundOnly", RemoveBackgroundOnly}}}};
}

void TURCropCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader area = TJSONReader(object, GetName()).Object("CropArea");
    TRect rect{area.Integer<std::int32_t>("Left"), area.Integer<std::int32_t>("Top"),
               area.Integer<std::int32_t>("Right"), area.Integer<std::int32_t>("Bottom")};
    const bool removeBackgroundOnly = area.Boolean("RemoveBackgroundOnly");
    // The corners, where present, win over the four sides.
    if (area.Has("TopLeft")) {
        const TPoint p = ReadPoint(area.Object("TopLeft"));
        rect.Left = p.x;
        rect.Top = p.y;
    }
    if (area.Has("BottomRight")) {
        const TPoint p = ReadPoint(area.Object("BottomRight"));
        rect.Right = p.x;
        rect.Bottom = p.y;
    }
    Rect = rect;
    RemoveBackgroundOnly = removeBackgroundOnly;
}

// --- Resize

TURResizeCommand::TURResizeCommand(const TRect& target, TPoint previousResolution, TPoint newResolution,
                                   bool uniqueKind, const std::string& id, std::int16_t order)
    : TURBaseCommand(ResizeKind, uniqueKind, id, order), Target(target),
      PreviousResolution(previousResolution), NewResolution(newResolution) {}

void TURResizeCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    if (Target.Width() < 1 || Target.Height() < 1)
        return;
    bitmap = bitmap.Resample(Target.Width(), Target.Height(), TResampleMode::rmFineResample);
}

TJSONObject TURResizeCommand::SaveToJSON() {
    return TJSONObject{
        {"Name", GetName()},
        {"ImageSize",
         {{"Left", Target.Left}, {"Top", Target.Top}, {"Right", Target.Right}, {"Bottom", Target.Bottom}}}};
}

void TURResizeCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader size = TJSONReader(object, GetName()).Object("ImageSize");
    const TRect target{size.Integer<std::int32_t>("Left"), size.Integer<std::int32_t>("Top"),
                       size.Integer<std::int32_t>("Right"), size.Integer<std::int32_t>("Bottom")};
    if (std::int64_t(target.Right) - target.Left < 1 || std::int64_t(target.Bottom) - target.Top < 1)
        throw TEditCommandJSONException(
            "Operation \"" + GetName() + "\": \"ImageSize\" " +
            FORMAT("(%d, %d, %d, %d)", target.Left, target.Top, target.Right, target.Bottom) +
            " has no width or no height.");
    // The resized picture is held to the decoded-size limit, as a picture read from a file is.
    const std::uint64_t width = std::uint64_t(std::int64_t(target.Right) - target.Left);
    const std::uint64_t height = std::uint64_t(std::int64_t(target.Bottom) - target.Top);
    if (width * height > MaxDecodedPixels())
        throw TEditCommandJSONException("Operation \"" + GetName() + "\": \"ImageSize\" " +
                                        FORMAT("(%d, %d, %d, %d)", target.Left, target.Top, target.Right,
                                               target.Bottom) +
                                        ": " + DecodedSizeText(width, height, MaxDecodedPixels()));
    Target = target;
}

// --- TextAndWatermark

TURTextAndWatermarkCommand::TURTextAndWatermarkCommand(TPoint position, const TBGRABitmap& overlay,
                                                       bool uniqueKind, const std::string& id,
                                                       std::int16_t order)
    : TURBaseCommand(TextAndWatermarkKind, uniqueKind, id, order), Position(position), Overlay(overlay) {}

std::string TURTextAndWatermarkCommand::BitmapFileName() const {
    std::string folder = BitmapFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "_watermark_bitmap" + std::to_string(BitmapIndex) + ".png";
}

void TURTextAndWatermarkCommand::Execute(TBGRABitmap& bitmap, std::int64_t) {
    Log(this, FORMAT("UndoRedo - Execute: %s", GetName()));
    bitmap.PutImage(Position.x, Position.y, Overlay, TDrawMode::dmLinearBlend);
}

TJSONObject TURTextAndWatermarkCommand::SaveToJSON() {
    const std::string fileName = BitmapFileName();
    if (!Overlay.Empty()) {
        if (BitmapFolder.empty())
            throw std::logic_error("The folder of the text and watermark picture is not set.");
        TBGRABitmap overlay = Overlay;
        SaveImageToFile(overlay, fileName, 95, "default", 72, 72);
    }
    return TJSONObject{{"Name", GetName()}, {"BitmapPosition", Point(Position)}, {"BitmapFile", fileName}};
}

void TURTextAndWatermarkCommand::LoadFromJSON(const TJSONObject& object) {
    const TJSONReader reader(object, GetName());
    const TPoint position = ReadPoint(reader.Object("BitmapPosition"));
    const std::string fileName = reader.String("BitmapFile");
    TBGRABitmap overlay;
    std::error_code error;
    if (!fileName.empty() && std::filesystem::is_regular_file(fileName, error)) {
        TPoint resolution;
        LoadPictureWithResolution(fileName, overlay, resolution);
    }
    Position = position;
    Overlay = std::move(overlay);
}

// --- Ghost

TURGhostCommand::TURGhostCommand(const TBGRABitmap& ghost)
    : TURBaseCommand(GhostKind, false, {}, -1), Ghost(ghost) {
    Ghost.AlphaFill(40);
}

void TURGhostCommand::Execute(TBGRABitmap& bitmap, std::int64_t context) {
    if (bitmap.Empty())
        return;
    const std::int32_t width = std::int32_t(std::uint32_t(std::uint64_t(context)));
    const std::int32_t height = std::int32_t(std::uint32_t(std::uint64_t(context) >> 32));
    const TBGRABitmap stretched = Ghost.Resample(width, height, TResampleMode::rmSimpleStretch);
    bitmap.PutImage(0, 0, stretched, TDrawMode::dmDrawWithTransparency);
}

// --- MaskAndPicture

TURMaskAndPictureCommand::TURMaskAndPictureCommand(std::int32_t mode)
    : TURBaseCommand(MaskAndPictureKind, false, {}, -10), Mode(mode) {}

void TURMaskAndPictureCommand::SetMask(const TBytes& stream, const TPictureInfo& info) {
    Mask = stream;
    MaskInfo = info;
}

// --- BackgroundRemoval

TURBackgroundRemovalCommand::TURBackgroundRemovalCommand()
    : TURBaseCommand(BackgroundRemovalKind, false, {}, 99) {}

void TURBackgroundRemovalCommand::Execute(TBGRABitmap&, std::int64_t) {
    throw std::logic_error("Use TURBackgroundRemovalCommand.ExecuteWithAdditionalPArametrs");
}

void TURBackgroundRemovalCommand::ExecuteWithAdditionalPArametrs(TBGRABitmap& bitmap, TBackgroundRemovalInfo& info,
                                                                 const TClock& clock) {
    RunBackgroundRemoval(this, bitmap, info, clock);
}

// --- Reading commands from the operation file

TURCommandPtr CreateEditCommandFromJSON(const TJSONObject& object, bool uniqueKind) {
    if (!object.is_object() || !object.contains("Name") || !object["Name"].is_string())
        throw TEditCommandJSONException("An operation without a \"Name\" text cannot be read.");
    // The operation file matches names without regard to case.
    const std::string name = UpperCase(object["Name"].get<std::string>());
    const auto is = [&name](const TEditCommandKind& kind) { return name == UpperCase(kind.Name); };
    TURCommandPtr command;
    if (is(RotateKind))
        command = std::make_shared<TURRotateCommand>(0.0f, 0, 0, 0, 0, uniqueKind, std::string(), -1);
    else if (is(TransparentKind))
        command =
            std::make_shared<TURTransparentCommand>(0, 0, 0, 0, 0, 0, 0, 0, uniqueKind, std::string(), -1);
    else if (is(ObjectDetectionKind))
        command = std::make_shared<TURObjectDetectionCommand>(0, TObjectDetectionPoints(), false, 0, 0, 0, 0,
                                                              uniqueKind, std::string(), -1);
    else if (is(AdjustKind))
        command = std::make_shared<TURAdjustCommand>(TColorAdjustRecord(), uniqueKind, std::string(), -1);
    else if (is(CropKind))
        command = std::make_shared<TURCropCommand>(TRect(), false, uniqueKind, std::string(), -1);
    else if (is(ResizeKind))
        command =
            std::make_shared<TURResizeCommand>(TRect(), TPoint(), TPoint(), uniqueKind, std::string(), -1);
    else if (is(TextAndWatermarkKind))
        command = std::make_shared<TURTextAndWatermarkCommand>(TPoint(), TBGRABitmap(), uniqueKind,
                                                               std::string(), -1);
    if (command)
        command->LoadFromJSON(object);
    return command;
}
