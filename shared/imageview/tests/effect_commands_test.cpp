#include "bgra/tests/test_pictures.h"
#include "core/testing/temp_home.h"
#include "imageview/effect_commands.h"
#include "imaging/picture_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TShadowParameters SomeShadow() {
    TShadowParameters p;
    p.OffsetPercentX = 12345; // 1.2345
    p.OffsetPercentY = -5000;
    p.Angle = 450000;
    p.Magnification = 10000;
    p.Radius = 3;
    p.Opacity = 120;
    p.OffsetX = -4;
    p.OffsetY = 7;
    p.Color = BGRA(150, 150, 150);
    return p;
}

TTextureParameters SomeTexture() {
    TTextureParameters p;
    p.Mode = TTextureParametersMode::tpTile;
    p.Grey = true;
    p.BackgroundColor = BGRA(1, 2, 3, 4);
    p.Opacity = 200;
    return p;
}

// The message of the TEditCommandJSONException that reading the object raises, empty without one.
std::string LoadError(IURCommand& command, const std::string& json) {
    try {
        command.LoadFromJSON(TJSONObject::parse(json));
    } catch (const TEditCommandJSONException& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(EffectCommands, KindsAndExecution) {
    const TBGRABitmap picture = NoisePicture(12, 9);
    TReflectionParameters r{0.8, 1.5, 0.5};
    TURReflectionCommand reflection(r, false, -1);
    TURShadowCommand shadow(SomeShadow(), false, -1);
    TURTextureCommand texture(nullptr, SomeTexture(), false, -1);
    TURBackgroundTypeCommand background(BGRABlack, 1, false, "", -1);

    struct Case {
        TURBaseCommand& command;
        TUndoRedoAction action;
        const char* name;
        int order;
        TBGRABitmap expected;
    };
    TBGRABitmap filled = picture;
    FillBackgroundColor(filled, BGRABlack);
    // Without its picture the texture leaves the picture over the background colour.
    TBGRABitmap overColor(picture.Width(), picture.Height(), SomeTexture().BackgroundColor);
    overColor.PutImage(0, 0, picture, TDrawMode::dmDrawWithTransparency);
    const Case cases[] = {
        {reflection, udaReflection, "Reflection", 5, ApplyReflection(picture, r)},
        {shadow, udaShadow, "Shadow", 5,
         CreateShadowImage(picture, SomeShadow(), true, nullptr, 10000, 10000)},
        {texture, udaTexture, "Texture", 5, overColor},
        {background, udaBackgroundType, "Background type", 3, filled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.command.GetAction(), c.action);
        EXPECT_EQ(c.command.GetName(), c.name);
        EXPECT_EQ(c.command.GetDisplayName(), c.name);
        EXPECT_EQ(c.command.GetDefaultOrder(), c.order);
        EXPECT_EQ(c.command.GetOrder(), c.order);
        EXPECT_FALSE(c.command.CanUnExecute());
        EXPECT_TRUE(c.command.IsMultiPicturesCapable());
        TBGRABitmap b = picture;
        c.command.Execute(b, 0);
        EXPECT_EQ(b, c.expected) << c.name;
        c.command.UnExecute(b);
        EXPECT_EQ(b, c.expected) << c.name;
    }
    EXPECT_EQ(reflection.GetID().size(), 38u);
    EXPECT_NE(reflection.GetID(), shadow.GetID());
}

TEST(EffectCommands, BackgroundTypePixelRule) {
    TBGRABitmap b(4, 1);
    b.SetPixel(0, 0, BGRA(9, 9, 9, 0));         // transparent: the colour
    b.SetPixel(1, 0, BGRA(255, 255, 255, 128)); // half white over black
    b.SetPixel(2, 0, BGRA(200, 100, 0, 255));   // opaque: unchanged
    b.SetPixel(3, 0, BGRA(0, 0, 255, 1));       // nearly transparent blue over the colour
    const TBGRABitmap before = b;

    TURBackgroundTypeCommand none(BGRA(0, 0, 0, 10), 0, false, "", -1);
    TBGRABitmap unchanged = b;
    none.Execute(unchanged, 0);
    EXPECT_EQ(unchanged, before);
    EXPECT_EQ(none.Color.alpha, 10);

    TURBackgroundTypeCommand fill(BGRA(0, 0, 0, 10), 1, false, "", -1);
    fill.Execute(b, 0);
    EXPECT_EQ(fill.Color, BGRABlack); // made opaque, and kept so
    EXPECT_EQ(b.GetPixel(0, 0), BGRABlack);
    EXPECT_EQ(b.GetPixel(1, 0), BGRA(128, 128, 128));
    EXPECT_EQ(b.GetPixel(2, 0), BGRA(200, 100, 0));
    EXPECT_EQ(b.GetPixel(3, 0), BGRA(0, 0, 1));
    EXPECT_EQ(fill.SaveToJSON()["BackgroundColor"]["Alpha"], 255);

    TBGRABitmap opaque(3, 2, BGRA(5, 6, 7));
    const TBGRABitmap opaqueBefore = opaque;
    TURBackgroundTypeCommand(BGRAWhite, 1, false, "", -1).Execute(opaque, 0);
    EXPECT_EQ(opaque, opaqueBefore);
}

TEST(EffectCommands, KeysInTheirWrittenOrderAndBack) {
    TTempHome dir;
    TURReflectionCommand reflection({0.25, 1.5, 0.75}, false, -1);
    TURShadowCommand shadow(SomeShadow(), false, -1);
    TURBackgroundTypeCommand background(BGRA(1, 2, 3, 4), 1, false, "", -1);
    TURTextureCommand texture(nullptr, SomeTexture(), false, -1);
    texture.SideFileFolder = dir.Path().string(); // no trailing delimiter: one is added
    texture.SideFilePosition = 3;
    const std::string side = (dir.Path() / "_texture_bitmap3.png").string();

    const std::pair<IURCommand*, std::string> cases[] = {
        {&reflection, R"({"Name":"Reflection","PositionFromTop":0.75,"Intensity":0.25,"Gamma":1.5})"},
        {&shadow, R"({"Name":"Shadow","OffsetPercent":{"X":1.2345,"Y":-0.5},"Offset":{"X":-4,"Y":7},)"
                  R"("Angle":45.0,"Magnification":1.0,"Opacity":120,"Radius":3,"Color":"969696FF"})"},
        {&background, R"({"Name":"Background type","BackgroundType":1,)"
                      R"("BackgroundColor":{"Red":1,"Green":2,"Blue":3,"Alpha":4}})"},
        {&texture, R"({"Name":"Texture","Opacity":200,"Grayscale":true,"BackgroundColor":"01020304",)"
                   R"("FileName":")" +
                       side + R"(","Mode":"Tile"})"},
    };
    for (const auto& [command, text] : cases) {
        const TJSONObject saved = command->SaveToJSON();
        EXPECT_EQ(saved.dump(), text);
        const TURCommandPtr read = CreateEffectCommandFromJSON(saved);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetAction(), command->GetAction());
        if (auto* t = dynamic_cast<TURTextureCommand*>(read->GetSelf())) {
            EXPECT_EQ(t->GetTextureFileName(), "_texture_bitmap0.png"); // not told where yet
            t->SideFileFolder = texture.SideFileFolder;
            t->SideFilePosition = texture.SideFilePosition;
        }
        EXPECT_EQ(read->SaveToJSON(), saved);
    }
    // A texture without a texture picture writes no side file.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(EffectCommands, TextureSideFileAndReadingDefaults) {
    TTempHome dir;
    const TBGRABitmap tile = NoisePicture(5, 4);
    TURTextureCommand texture(&tile, SomeTexture(), false, -1);
    texture.SideFileFolder = dir.Path().string() + "/";
    texture.SideFilePosition = 0;
    const TJSONObject saved = texture.SaveToJSON();
    const fs::path side = dir.Path() / "_texture_bitmap0.png";
    ASSERT_TRUE(fs::exists(side));
    EXPECT_EQ(saved["FileName"], side.string());
    TBGRABitmap written;
    TPoint resolution;
    LoadPictureWithResolution(side, written, resolution);
    EXPECT_EQ(written, tile);
    EXPECT_EQ(resolution, (TPoint{72, 72}));

    const auto read = std::dynamic_pointer_cast<TURTextureCommand>(CreateEffectCommandFromJSON(saved));
    ASSERT_TRUE(read && read->Texture);
    EXPECT_EQ(*read->Texture, tile);

    // A side file that is not there: no texture; an unknown mode: Stretch; an unreadable colour: black.
    TJSONObject other = saved;
    other["FileName"] = (dir.Path() / "gone.png").string();
    other["Mode"] = "tiled";
    other["BackgroundColor"] = "#000";
    const auto bare = std::dynamic_pointer_cast<TURTextureCommand>(CreateEffectCommandFromJSON(other));
    EXPECT_FALSE(bare->Texture);
    EXPECT_EQ(bare->Parameters.Mode, TTextureParametersMode::tpStretch);
    EXPECT_EQ(bare->Parameters.BackgroundColor, BGRABlack);
    other["Mode"] = "cEnTeR";
    EXPECT_EQ(
        std::dynamic_pointer_cast<TURTextureCommand>(CreateEffectCommandFromJSON(other))->Parameters.Mode,
        TTextureParametersMode::tpCenter);

    // The shadow's unreadable colour is transparent black; fixed-point values round to four places.
    TURShadowCommand shadow(SomeShadow(), false, -1);
    TJSONObject s = shadow.SaveToJSON();
    s["Color"] = "grey";
    s["Angle"] = 1.23456;
    shadow.LoadFromJSON(s);
    EXPECT_EQ(shadow.Parameters.Color, BGRAPixelTransparent);
    EXPECT_EQ(shadow.Parameters.Angle, 12346);
}

TEST(EffectCommands, BadValuesNameTheKeyAndChangeNothing) {
    TURShadowCommand shadow(SomeShadow(), false, -1);
    TURTextureCommand texture(nullptr, SomeTexture(), false, -1);
    TURBackgroundTypeCommand background(BGRA(1, 2, 3, 4), 1, false, "", -1);
    TURReflectionCommand reflection({1, 1, 0}, false, -1);
    struct Case {
        IURCommand& command;
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {reflection, R"({"Name":"Reflection","PositionFromTop":0.5,"Intensity":"1","Gamma":1})",
         R"(Operation "Reflection": "Intensity" is not a number.)"},
        {reflection, R"({"Name":"Reflection","PositionFromTop":0.5,"Intensity":1})",
         R"(Operation "Reflection": "Gamma" is missing.)"},
        {shadow, R"({"Name":"Shadow","OffsetPercent":{"X":1},"Offset":{"X":0,"Y":0}})",
         R"(Operation "Shadow": "OffsetPercent/Y" is missing.)"},
        {shadow,
         R"({"Name":"Shadow","OffsetPercent":{"X":1,"Y":1},"Offset":{"X":0,"Y":0},"Angle":1e300,)"
         R"("Magnification":1,"Opacity":1,"Radius":1,"Color":"00000000"})",
         R"(Operation "Shadow": "Angle" is 1e+300, outside the range of the value.)"},
        // A magnification beyond the shadow panel's range would scale the shadow into gigabytes.
        {shadow,
         R"({"Name":"Shadow","OffsetPercent":{"X":1,"Y":1},"Offset":{"X":0,"Y":0},"Angle":1,)"
         R"("Magnification":410,"Opacity":1,"Radius":1,"Color":"00000000"})",
         R"(Operation "Shadow": "Magnification" is 410, outside 0.01..2.)"},
        {shadow,
         R"({"Name":"Shadow","OffsetPercent":{"X":1,"Y":1},"Offset":{"X":0,"Y":0},"Angle":1,)"
         R"("Magnification":0,"Opacity":1,"Radius":1,"Color":"00000000"})",
         R"(Operation "Shadow": "Magnification" is 0, outside 0.01..2.)"},
        {texture,
         R"({"Name":"Texture","Opacity":256,"Grayscale":true,"BackgroundColor":"","FileName":"","Mode":""})",
         R"(Operation "Texture": "Opacity" is 256, outside 0..255.)"},
        {texture,
         R"({"Name":"Texture","Opacity":1,"Grayscale":1,"BackgroundColor":"","FileName":"","Mode":""})",
         R"(Operation "Texture": "Grayscale" is not true or false.)"},
        {background, R"({"Name":"Background type","BackgroundType":1,"BackgroundColor":[1,2,3,4]})",
         R"(Operation "Background type": "BackgroundColor" is not an object.)"},
        {background, R"({"Name":"Background type","BackgroundType":1.5})",
         R"(Operation "Background type": "BackgroundType" is not a whole number.)"},
    };
    for (const Case& c : cases) {
        const TJSONObject before = c.command.SaveToJSON();
        EXPECT_EQ(LoadError(c.command, c.json), c.message);
        EXPECT_EQ(c.command.SaveToJSON(), before) << c.json;
    }
    EXPECT_FALSE(CreateEffectCommandFromJSON(TJSONObject::parse(R"({"Name":"Crop"})")));
    EXPECT_THROW(CreateEffectCommandFromJSON(TJSONObject::parse(R"({"name":"Shadow"})")),
                 TEditCommandJSONException);
}
