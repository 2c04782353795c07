#include "bgra/tests/test_pictures.h"
#include "imaging/edit_commands.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_transparency.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TColorAdjustRecord SomeAdjustment() {
    TColorAdjustRecord a;
    a.Brightness = 40000;
    a.BrightnessMax = 65535;
    a.Saturation = 10;
    a.SaturationMin = -100;
    a.SaturationMax = 100;
    a.Hue = 30;
    a.HueMax = 360;
    a.Sharpen = 2;
    a.GammaRed = -7;
    a.GammaGreen = 8;
    a.GammaBlue = 9;
    a.GammaMin = -100;
    a.GammaMax = 100;
    a.Contrast = 12;
    a.ContrastMin = -255;
    a.ContrastMax = 255;
    return a;
}

TObjectDetectionPoints TwoPoints() {
    return {{"a", MakeObjectDetectionPoint(1, 2, 3, {4, 5}, {6, 7}, 1)},
            {"b", MakeObjectDetectionPoint(10, 20, 30, {40, 50}, {60, 70}, 0)}};
}

// One command of every kind, with parameters that differ from the defaults.
std::vector<TURCommandPtr> EveryKind() {
    return {
        std::make_shared<TURRotateCommand>(12.5f, 1, 2, 3, 4, true, "", -1),
        std::make_shared<TURTransparentCommand>(20, 1, 2, 3, 4, 5, 6, 7, true, "", -1),
        std::make_shared<TURObjectDetectionCommand>(9, TwoPoints(), true, 11, 12, 13, 14, true, "", -1),
        std::make_shared<TURAdjustCommand>(SomeAdjustment(), true, "", -1),
        std::make_shared<TURCropCommand>(Rect(1, 2, 3, 4), true, true, "", -1),
        std::make_shared<TURResizeCommand>(Rect(0, 0, 8, 6), TPoint{72, 72}, TPoint{300, 300}, true, "", -1),
        std::make_shared<TURTextAndWatermarkCommand>(TPoint{3, 4}, TBGRABitmap(), true, "", -1),
        std::make_shared<TURGhostCommand>(TBGRABitmap(2, 2, BGRAWhite)),
        std::make_shared<TURMaskAndPictureCommand>(3),
        std::make_shared<TURBackgroundRemovalCommand>()};
}

class TTempFolder {
public:
    TTempFolder() : path_(fs::temp_directory_path() / ("kv_edit_commands_" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~TTempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

template <class T> T& As(const TURCommandPtr& command) {
    return dynamic_cast<T&>(*command->GetSelf());
}

} // namespace

TEST(EditCommands, KindsNamesAndOrders) {
    const struct {
        TUndoRedoAction action;
        const char* name;
        const char* displayName;
        const char* key;
        int order;
        bool canUnExecute;
    } kinds[] = {
        {udaRotate, "Rotate", "Rotate", "commonstringsunit.rscommandrotate", 3, false},
        {udaTransparent, "Transparent", "Transparent", "commonstringsunit.rscommandtransparent", 3, false},
        {udaObjectDetection, "Object Detection", "Object Detection",
         "commonstringsunit.rscommandobjectdetection", 3, false},
        {udaAdjust, "Adjust", "Adjust", "commonstringsunit.rscommandadjust", 7, false},
        {udaCrop, "Crop", "Crop", "commonstringsunit.rscommandcrop", 2, false},
        {udaResize, "Resize", "Resize", "commonstringsunit.rscommandresize", 1, false},
        {udaTextAndWatermark, "Text And Watermark", "Text And Watermark",
         "commonstringsunit.rscommandtextandwatermark", 102, false},
        {udaGhost, "Ghost", "Ghost", "commonstringsunit.rscommandghost", 1, false},
        {udaMaskAndPicture, "MaskAndPicture", "MaskAndPicture", "commonstringsunit.rscommandmaskandpicture",
         -10, true},
        {udaBackgroundRemoval, "BackgroundRemoval", "Background Removal",
         "commonstringsunit.rsbackgroundremoval", 99, true},
    };
    const std::vector<TURCommandPtr> commands = EveryKind();
    ASSERT_EQ(commands.size(), std::size(kinds));
    for (size_t i = 0; i < commands.size(); ++i) {
        const IURCommand& c = *commands[i];
        SCOPED_TRACE(kinds[i].name);
        EXPECT_EQ(c.GetAction(), kinds[i].action);
        EXPECT_EQ(c.GetName(), kinds[i].name);
        EXPECT_EQ(c.GetDisplayName(), kinds[i].displayName);
        EXPECT_EQ(As<TURBaseCommand>(commands[i]).DisplayNameKey(), kinds[i].key);
        EXPECT_EQ(c.GetDefaultOrder(), kinds[i].order);
        EXPECT_EQ(c.GetOrder(), kinds[i].order); // created with -1
        EXPECT_EQ(c.CanUnExecute(), kinds[i].canUnExecute);
    }
    EXPECT_FALSE(As<TURBaseCommand>(commands[0]).UniqueKind == false);
    EXPECT_FALSE(As<TURBaseCommand>(commands[7]).UniqueKind); // the ghost sets it off itself
}

TEST(EditCommands, IdentifiersOrdersAndMultiplePictures) {
    TURCropCommand explicitOrder(Rect(0, 0, 1, 1), false, false, "{MY-ID}", 50);
    EXPECT_EQ(explicitOrder.GetOrder(), 50);
    EXPECT_EQ(explicitOrder.GetDefaultOrder(), 2);
    EXPECT_EQ(explicitOrder.GetID(), "{MY-ID}");

    std::set<std::string> ids;
    const std::regex guid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    for (const TURCommandPtr& c : EveryKind()) {
        EXPECT_TRUE(std::regex_match(c->GetID(), guid)) << c->GetID();
        ids.insert(c->GetID());
    }
    EXPECT_EQ(ids.size(), 10u);

    EXPECT_TRUE(explicitOrder.IsMultiPicturesCapable());
    EXPECT_TRUE(explicitOrder.IsMultiPicturesActive());
    explicitOrder.SetMultiPicturesExcluded(true);
    EXPECT_FALSE(explicitOrder.IsMultiPicturesActive());
    EXPECT_EQ(explicitOrder.GetSelf(), &explicitOrder);
}

TEST(EditCommands, ObjectsKeepTheirKeysInOrderAndReadBackEqual) {
    TTempFolder folder;
    std::vector<TURCommandPtr> commands = EveryKind();
    auto& text = As<TURTextAndWatermarkCommand>(commands[6]);
    text.BitmapFolder = folder.Path().string();
    text.BitmapIndex = 2;
    const std::string file = (folder.Path() / "_watermark_bitmap2.png").string();
    const std::vector<std::string> expected = {
        R"({"Name":"Rotate","RotateAngle":12.5,"BackgroundColorR":0,"BackgroundColorG":0,"BackgroundColorB":0,)"
        R"("BackgroundColorAlfa":0})",
        R"({"Name":"Transparent","Tolerance":20,"ColorR":1,"ColorG":2,"ColorB":3,"BackgroundColorR":4,)"
        R"("BackgroundColorG":5,"BackgroundColorB":6,"BackgroundColorAlpha":7})",
        R"({"Name":"Object Detection","BackgroundColorR":11,"BackgroundColorG":12,"BackgroundColorB":13,)"
        R"("BackgroundColorAlpha":14,"ObjectDetectionPointsString":"a|b|","ObjectDetectionPoints":[)"
        R"({"X":1,"Y":2,"Tolerance":3,"ImageSize":{"cx":4,"cy":5},"ImagePoint":{"x":6,"y":7},"RGBChannel":1},)"
        R"({"X":10,"Y":20,"Tolerance":30,"ImageSize":{"cx":40,"cy":50},"ImagePoint":{"x":60,"y":70},"RGBChannel":0}],)"
        R"("KeepTransparency":true})",
        R"({"Name":"Adjust","Adjust":{"Brightness":40000,"BrightnessMin":0,"BrightnessMax":65535,"Saturation":10,)"
        R"("SaturationMin":-100,"SaturationMax":100,"Hue":30,"HueMax":360,"Sharpen":2,"GammaRed":-7,"GammaGreen":8,)"
        R"("GammaBlue":9,"GammaMin":-100,"GammaMax":100,"Contrast":12,"ContrastMin":-255,"ContrastMax":255}})",
        R"({"Name":"Crop","CropArea":{"Left":1,"TopLeft":{"x":1,"y":2},"Top":2,"Right":3,"BottomRight":{"x":3,"y":4},)"
        R"("Bottom":4,"RemoveBackgroundOnly":true}})",
        R"({"Name":"Resize","ImageSize":{"Left":0,"Top":0,"Right":8,"Bottom":6}})",
        R"({"Name":"Text And Watermark","BitmapPosition":{"x":3,"y":4},"BitmapFile":")" + file + R"("})",
        "null",
        "null",
        "null",
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        const TJSONObject saved = commands[i]->SaveToJSON();
        EXPECT_EQ(saved.dump(), expected[i]);
        if (saved.is_null())
            continue;
        const TURCommandPtr read = CreateEditCommandFromJSON(saved, false);
        ASSERT_TRUE(read) << expected[i];
        EXPECT_EQ(read->GetAction(), commands[i]->GetAction());
        if (auto* readText = dynamic_cast<TURTextAndWatermarkCommand*>(read->GetSelf())) {
            // the side file's folder and index are the history's to set
            readText->BitmapFolder = text.BitmapFolder;
            readText->BitmapIndex = text.BitmapIndex;
        }
        EXPECT_EQ(read->SaveToJSON(), saved);
    }
    EXPECT_FALSE(fs::exists(file)); // no overlay, no side file
}

TEST(EditCommands, ReadingRestoresTheParameters) {
    auto rotate = std::make_shared<TURRotateCommand>(0.1f, 0, 0, 0, 0, false, "", -1);
    TJSONObject object = rotate->SaveToJSON();
    EXPECT_EQ(object["RotateAngle"].dump(), "0.1"); // the shortest form of the single value
    object["BackgroundColorAlfa"] = 200;
    const TURCommandPtr read = CreateEditCommandFromJSON(object, true);
    EXPECT_EQ(As<TURRotateCommand>(read).Angle, 0.1f);
    EXPECT_EQ(As<TURRotateCommand>(read).BackgroundColor, BGRA(0, 0, 0, 200));
    EXPECT_TRUE(As<TURRotateCommand>(read).UniqueKind);
    EXPECT_NE(read->GetID(), rotate->GetID());

    const TURCommandPtr adjust =
        CreateEditCommandFromJSON(TURAdjustCommand(SomeAdjustment(), false, "", -1).SaveToJSON(), false);
    EXPECT_EQ(As<TURAdjustCommand>(adjust).Adjust, SomeAdjustment());

    const TURCommandPtr points = CreateEditCommandFromJSON(
        TURObjectDetectionCommand(9, TwoPoints(), true, 1, 2, 3, 4, false, "", -1).SaveToJSON(), false);
    const auto& od = As<TURObjectDetectionCommand>(points);
    ASSERT_EQ(od.Points.size(), 2u);
    EXPECT_EQ(od.Points[1].Text, "b");
    EXPECT_EQ(od.Points[1].Point.ImagePoint, (TPoint{60, 70}));
    EXPECT_EQ(od.Points[0].Point.ImageSize, (TSize{4, 5}));
    EXPECT_EQ(od.BackgroundColor, BGRA(1, 2, 3, 4));
}

TEST(EditCommands, CropCornersWinOverTheSides) {
    const TJSONObject object = TJSONObject::parse(
        R"({"Name":"Crop","CropArea":{"Left":1,"TopLeft":{"x":10,"y":20},"Top":2,"Right":3,)"
        R"("BottomRight":{"x":30,"y":40},"Bottom":4,"RemoveBackgroundOnly":false}})");
    const TURCommandPtr crop = CreateEditCommandFromJSON(object, false);
    EXPECT_EQ(As<TURCropCommand>(crop).Rect, Rect(10, 20, 30, 40));
    EXPECT_FALSE(As<TURCropCommand>(crop).RemoveBackgroundOnly);
}

TEST(EditCommands, PointTextLinesCarryTheRecordsInOrder) {
    TJSONObject object =
        TURObjectDetectionCommand(0, TwoPoints(), false, 0, 0, 0, 0, false, "", -1).SaveToJSON();
    object["ObjectDetectionPointsString"] = "first|second";
    const TURCommandPtr read = CreateEditCommandFromJSON(object, false);
    const auto& od = As<TURObjectDetectionCommand>(read);
    ASSERT_EQ(od.Points.size(), 2u);
    EXPECT_EQ(od.Points[0].Text, "first");
    EXPECT_EQ(od.Points[0].Point.X, 1);
    EXPECT_EQ(od.Points[1].Text, "second");
    EXPECT_EQ(od.Points[1].Point.X, 10);

    // The records make the list: a record without a text line gets an empty one, spare lines go.
    object["ObjectDetectionPointsString"] = "only";
    EXPECT_EQ(As<TURObjectDetectionCommand>(CreateEditCommandFromJSON(object, false)).Points[1].Text, "");
    object["ObjectDetectionPointsString"] = "1|2|3|";
    EXPECT_EQ(As<TURObjectDetectionCommand>(CreateEditCommandFromJSON(object, false)).Points.size(), 2u);
}

TEST(EditCommands, BadObjectsAreRefusedAndChangeNothing) {
    const struct {
        std::shared_ptr<TURBaseCommand> command;
        const char* json;
        const char* message;
    } cases[] = {
        {std::make_shared<TURRotateCommand>(5.0f, 0, 0, 0, 0, false, "", -1),
         R"({"Name":"Rotate","BackgroundColorR":0,"BackgroundColorG":0,"BackgroundColorB":0,"BackgroundColorAlfa":0})",
         R"(Operation "Rotate": "RotateAngle" is missing.)"},
        {std::make_shared<TURRotateCommand>(5.0f, 0, 0, 0, 0, false, "", -1),
         R"({"Name":"Rotate","RotateAngle":"90","BackgroundColorR":0,"BackgroundColorG":0,"BackgroundColorB":0,)"
         R"("BackgroundColorAlfa":0})",
         R"(Operation "Rotate": "RotateAngle" is not a number.)"},
        {std::make_shared<TURTransparentCommand>(5, 0, 0, 0, 0, 0, 0, 0, false, "", -1),
         R"({"Name":"Transparent","Tolerance":20,"ColorR":300,"ColorG":2,"ColorB":3,"BackgroundColorR":4,)"
         R"("BackgroundColorG":5,"BackgroundColorB":6,"BackgroundColorAlpha":7})",
         R"(Operation "Transparent": "ColorR" is 300, outside 0..255.)"},
        {std::make_shared<TURAdjustCommand>(SomeAdjustment(), false, "", -1),
         R"({"Name":"Adjust","Adjust":[]})", R"(Operation "Adjust": "Adjust" is not an object.)"},
        {std::make_shared<TURAdjustCommand>(SomeAdjustment(), false, "", -1),
         R"({"Name":"Adjust","Adjust":{"Brightness":1.5}})",
         R"(Operation "Adjust": "Adjust/Brightness" is not a whole number.)"},
        {std::make_shared<TURCropCommand>(Rect(1, 2, 3, 4), true, false, "", -1),
         R"({"Name":"Crop","CropArea":{"Left":1,"Top":2,"Right":3,"Bottom":4,"RemoveBackgroundOnly":1}})",
         R"(Operation "Crop": "CropArea/RemoveBackgroundOnly" is not true or false.)"},
        {std::make_shared<TURResizeCommand>(Rect(0, 0, 8, 6), TPoint{}, TPoint{}, false, "", -1),
         R"({"Name":"Resize","ImageSize":{"Left":5,"Top":0,"Right":5,"Bottom":6}})",
         R"(Operation "Resize": "ImageSize" (5, 0, 5, 6) has no width or no height.)"},
        {std::make_shared<TURResizeCommand>(Rect(0, 0, 8, 6), TPoint{}, TPoint{}, false, "", -1),
         R"({"Name":"Resize","ImageSize":{"Left":0,"Top":0,"Right":100000,"Bottom":100000}})",
         R"(Operation "Resize": "ImageSize" (0, 0, 100000, 100000): The picture is 100000 x 100000 pixels, )"
         R"(more than the limit of 200 megapixels.)"},
        {std::make_shared<TURResizeCommand>(Rect(0, 0, 8, 6), TPoint{}, TPoint{}, false, "", -1),
         R"({"Name":"Resize","ImageSize":{"Left":-2147483648,"Top":0,"Right":2147483647,"Bottom":1}})",
         R"(Operation "Resize": "ImageSize" (-2147483648, 0, 2147483647, 1): The picture is 4294967295 x 1 )"
         R"(pixels, more than the limit of 200 megapixels.)"},
        {std::make_shared<TURObjectDetectionCommand>(0, TwoPoints(), false, 0, 0, 0, 0, false, "", -1),
         R"({"Name":"Object Detection","BackgroundColorR":0,"BackgroundColorG":0,"BackgroundColorB":0,)"
         R"("BackgroundColorAlpha":0,"ObjectDetectionPointsString":"a|","ObjectDetectionPoints":[{"X":1,"Y":2,)"
         R"("Tolerance":3,"ImageSize":{"cx":4,"cy":5},"ImagePoint":{"x":6,"y":7},"RGBChannel":4}]})",
         R"(Operation "Object Detection": "ObjectDetectionPoints/0/RGBChannel" is 4, outside 0..3.)"},
        {std::make_shared<TURTextAndWatermarkCommand>(TPoint{1, 2}, TBGRABitmap(), false, "", -1),
         R"({"Name":"Text And Watermark","BitmapPosition":{"x":3}})",
         R"(Operation "Text And Watermark": "BitmapPosition/y" is missing.)"},
    };
    for (const auto& c : cases) {
        const TJSONObject before = c.command->SaveToJSON();
        try {
            c.command->LoadFromJSON(TJSONObject::parse(c.json));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const TEditCommandJSONException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(c.command->SaveToJSON(), before) << c.json;
    }
    EXPECT_THROW(CreateEditCommandFromJSON(TJSONObject::parse(R"({"Angle":1})"), false),
                 TEditCommandJSONException);
    EXPECT_THROW(CreateEditCommandFromJSON(TJSONObject::parse("[1]"), false), TEditCommandJSONException);
    EXPECT_FALSE(CreateEditCommandFromJSON(TJSONObject::parse(R"({"Name":"Shadow"})"), false));
    TJSONObject anyCase = TURCropCommand(TRect{1, 2, 3, 4}, false, false, "", -1).SaveToJSON();
    anyCase["Name"] = "cROP";
    EXPECT_EQ(CreateEditCommandFromJSON(anyCase, false)->GetAction(), udaCrop);
    EXPECT_FALSE(CreateEditCommandFromJSON(TJSONObject::parse(R"({"Name":"Ghost"})"), false));
}

TEST(EditCommands, GeometryCommandsOnAPicture) {
    const TBGRABitmap picture = NoisePicture(6, 4, 5);

    TBGRABitmap b = picture;
    TURRotateCommand(90, 0, 0, 0, 0, false, "", -1).Execute(b, 0);
    EXPECT_EQ(b, RotateImage(picture, 90, false));
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 6);

    b = picture;
    TURCropCommand(Rect(1, 1, 4, 3), false, false, "", -1).Execute(b, 0);
    EXPECT_EQ(b, picture.GetPart(Rect(1, 1, 4, 3)));
    b = picture;
    TURCropCommand(Rect(1, 1, 4, 3), true, false, "", -1).Execute(b, 0);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.GetPixel(0, 0), BGRAPixelTransparent);

    b = picture;
    TURResizeCommand(Rect(10, 10, 22, 18), TPoint{}, TPoint{}, false, "", -1).Execute(b, 0);
    EXPECT_EQ(b, picture.Resample(12, 8, TResampleMode::rmFineResample));
    b = picture;
    TURResizeCommand(Rect(10, 10, 10, 18), TPoint{}, TPoint{}, false, "", -1).Execute(b, 0);
    EXPECT_EQ(b, picture);
}

TEST(EditCommands, ColourCommandsOnAPicture) {
    TBGRABitmap picture(6, 6, BGRA(0, 200, 0));
    picture.FillRect(Rect(2, 2, 4, 4), BGRA(200, 0, 0));

    TBGRABitmap b = picture;
    TURTransparentCommand(40, 0, 200, 0, 255, 255, 255, 0, false, "", -1).Execute(b, 0);
    EXPECT_EQ(b.GetPixel(0, 0), BGRA(255, 255, 255, 0));
    EXPECT_EQ(b.GetPixel(2, 2).alpha, 64); // edges softened in three steps
    TBGRABitmap expected = picture;
    ChangeColorToTransparent(expected, 40, BGRA(0, 200, 0), BGRA(255, 255, 255, 0));
    SmoothAlphaEdges(expected, 3);
    EXPECT_EQ(b, expected);

    b = picture;
    TURTransparentCommand(0, 0, 200, 0, 255, 255, 255, 0, false, "", -1).Execute(b, 0);
    EXPECT_EQ(b, picture);

    TObjectDetectionPoints points{{"p", MakeObjectDetectionPoint(0, 0, 40, {6, 6}, {0, 0}, 0)}};
    b = picture;
    TURObjectDetectionCommand(0, points, false, 0, 0, 255, 255, false, "", -1).Execute(b, 0);
    expected = picture;
    TImageOperations::ApplyObjectDetection(expected, points, false, 0, 0, 255, 255, false, nullptr);
    EXPECT_EQ(b, expected);
    EXPECT_EQ(b.GetPixel(0, 0), BGRA(0, 0, 255));
}

TEST(EditCommands, ObjectDetectionKeepsOnlyABrushedMask) {
    const TBGRABitmap red(3, 3, BGRA(255, 0, 0, 10));
    TBGRABitmap brushed = red;
    brushed.SetPixel(1, 1, BGRABlack);
    EXPECT_FALSE(TURObjectDetectionCommand(0, {}, false, 0, 0, 0, 0, false, "", -1, &red).BrushMask);
    const TURObjectDetectionCommand kept(0, {}, false, 0, 0, 0, 0, false, "", -1, &brushed);
    ASSERT_TRUE(kept.BrushMask);
    EXPECT_EQ(*kept.BrushMask, brushed);
}

TEST(EditCommands, OverlayAndGhostDrawing) {
    TBGRABitmap overlay(3, 1);
    overlay.SetPixel(0, 0, BGRA(10, 20, 30, 0));
    overlay.SetPixel(1, 0, BGRA(200, 0, 0, 255));
    overlay.SetPixel(2, 0, BGRA(255, 255, 255, 128));
    TBGRABitmap b(5, 2, BGRABlack);
    TURTextAndWatermarkCommand(TPoint{1, 1}, overlay, false, "", -1).Execute(b, 0);
    EXPECT_EQ(b.GetPixel(1, 1), BGRABlack);
    EXPECT_EQ(b.GetPixel(2, 1), BGRA(200, 0, 0));
    EXPECT_EQ(b.GetPixel(3, 1), BGRA(128, 128, 128)); // linear: (255 * 32640 + 32512) div 65025
    EXPECT_EQ(b.GetPixel(3, 0), BGRABlack);

    const TURGhostCommand ghost(TBGRABitmap(1, 1, BGRA(255, 255, 255)));
    EXPECT_EQ(ghost.Ghost.GetPixel(0, 0), BGRA(255, 255, 255, 40));
    TURGhostCommand drawn = ghost;
    b = TBGRABitmap(4, 3, BGRABlack);
    drawn.Execute(b, GhostContext(2, 3));
    TBGRAPixel over = BGRABlack;
    DrawPixelGamma(over, BGRA(255, 255, 255, 40));
    EXPECT_EQ(b.GetPixel(1, 2), over); // stretched to 2 x 3
    EXPECT_EQ(b.GetPixel(2, 0), BGRABlack);
}

TEST(EditCommands, OverlaySideFile) {
    TTempFolder folder;
    TBGRABitmap overlay(4, 3, BGRA(10, 20, 30, 128));
    overlay.SetPixel(0, 0, BGRA(255, 255, 255, 0));
    TURTextAndWatermarkCommand command(TPoint{5, 6}, overlay, false, "", -1);
    command.BitmapFolder = folder.Path().string() + "/";
    command.BitmapIndex = 3;
    const TJSONObject object = command.SaveToJSON();
    EXPECT_EQ(object["BitmapFile"], (folder.Path() / "_watermark_bitmap3.png").string());
    ASSERT_TRUE(fs::exists(folder.Path() / "_watermark_bitmap3.png"));

    const TURCommandPtr read = CreateEditCommandFromJSON(object, false);
    EXPECT_EQ(As<TURTextAndWatermarkCommand>(read).Overlay, overlay);
    EXPECT_EQ(As<TURTextAndWatermarkCommand>(read).Position, (TPoint{5, 6}));

    fs::remove(folder.Path() / "_watermark_bitmap3.png");
    EXPECT_TRUE(As<TURTextAndWatermarkCommand>(CreateEditCommandFromJSON(object, false)).Overlay.Empty());

    TURTextAndWatermarkCommand noFolder(TPoint{}, overlay, false, "", -1);
    EXPECT_THROW(noFolder.SaveToJSON(), std::logic_error);
}

TEST(EditCommands, MaskAndPictureAndBackgroundRemoval) {
    TURMaskAndPictureCommand mask(2);
    EXPECT_FALSE(mask.HasMask());
    TPictureInfo info;
    info.PictureType = 5;
    mask.SetMask(TBytes{1, 2, 3}, info);
    EXPECT_TRUE(mask.HasMask());
    EXPECT_EQ(mask.MaskInfo.PictureType, 5);
    mask.SetMask(TBytes{}, info);
    EXPECT_FALSE(mask.HasMask());
    TBGRABitmap b(2, 2, BGRAWhite);
    mask.Execute(b, 0);
    EXPECT_EQ(b, TBGRABitmap(2, 2, BGRAWhite));

    TURBackgroundRemovalCommand removal;
    try {
        removal.Execute(b, 0);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Use TURBackgroundRemovalCommand.ExecuteWithAdditionalPArametrs");
    }
}
