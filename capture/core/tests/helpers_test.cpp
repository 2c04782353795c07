#include "core/embedded_resources.h"
#include "core/file_utils.h"
#include "core/image_header.h"
#include "core/resource_bundle.h"
#include "core/testing/temp_home.h"
#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// SOI, an APP0 segment, then a start-of-frame marker of the given kind with the size.
std::vector<std::uint8_t> JpegHeader(std::uint8_t frameMarker, std::uint16_t width, std::uint16_t height) {
    return {0xFF,
            0xD8,
            0xFF,
            0xE0,
            0x00,
            0x04,
            0x00,
            0x00,
            0xFF,
            0xFF,
            frameMarker,
            0x00,
            0x11,
            0x08,
            static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(width),
            0x03};
}

TEST(ImageHeader, SizesFromJpegPngAndGifHeaders) {
    TTempHome home;
    const fs::path dir = home.Path();
    Write(dir / "base.jpg", JpegHeader(0xC0, 640, 480));
    Write(dir / "ext.JPEG", JpegHeader(0xC1, 30, 20));
    Write(dir / "prog.jpg", JpegHeader(0xC2, 640, 480));
    Write(dir / "bad.jpg", {0xFF, 0xD9, 0xFF, 0xC0});
    std::vector<std::uint8_t> png = {0x89, 'P', 'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0,    0,
                                     0,    13,  'I',  'H',  'D',  'R',  0,    0,    0x01, 0x02,
                                     0,    0,   0x03, 0x04, 8,    6,    0,    0,    0};
    Write(dir / "a.png", png);
    // GIF89a, screen 10 x 10 with a 256-entry colour table, then an image of 300 x 200.
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0xF7, 0, 0};
    gif.insert(gif.end(), 3 * 256, 0);
    gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 0x2C, 0x01, 0xC8, 0x00, 0, 0});
    Write(dir / "a.gif", gif);

    const struct {
        const char* name;
        std::int32_t x;
        std::int32_t y;
    } cases[] = {
        {"base.jpg", 640, 480},    {"ext.JPEG", 30, 20}, {"prog.jpg", 0, 0},    {"bad.jpg", 0, 0},
        {"a.png", 0x0102, 0x0304}, {"a.gif", 300, 200},  {"missing.jpg", 0, 0}, {"a.bmp", 0, 0},
    };
    for (const auto& c : cases) {
        const TPoint size = ReadImageDimensions((dir / c.name).string());
        EXPECT_EQ(size.x, c.x) << c.name;
        EXPECT_EQ(size.y, c.y) << c.name;
    }
}

TEST(VersionText, NormalisesAndCompares) {
    EXPECT_EQ(NormalizeVersionText("5.1"), "5.1");
    EXPECT_EQ(NormalizeVersionText("5.1 beta 2"), "5.1.0.2");
    EXPECT_EQ(NormalizeVersionText("5.1b"), "5.1.0.1");
    EXPECT_EQ(GetNewerVersion("5.1", "5.1"), "");
    EXPECT_EQ(GetNewerVersion("5.2", "5.10"), "5.10");
    EXPECT_EQ(GetNewerVersion("5.10", "5.9"), "5.10");
    EXPECT_EQ(GetNewerVersion("5.1", "5.1.0"), "5.1.0");
    EXPECT_EQ(GetNewerVersion("5.1 beta 2", "5.1"), "5.1 beta 2");
}

TEST(ResourceBundle, WritesItsFilesButNeverTheWeight) {
    TTempHome home;
    const std::string folder = (home.Path() / "out").string() + "/";
    const std::string json = R"({"weight": 3, "a.js": "aGVsbG8=", "b.css": "eA"})";
    ExtractResourceBundleStream(TBytes(json.begin(), json.end()), folder);
    EXPECT_TRUE(fs::exists(folder + "a.js"));
    EXPECT_FALSE(fs::exists(folder + "weight"));
    std::ifstream in(folder + "a.js");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello");

    const std::string array = R"([{"c.js": "eA=="}])";
    const std::string other = (home.Path() / "array").string() + "/";
    ExtractResourceBundleStream(TBytes(array.begin(), array.end()), other);
    EXPECT_TRUE(fs::is_empty(other));
    EXPECT_THROW(ExtractResourceBundleStream(TBytes{'{'}, other), std::exception);

    // A member name that leaves the folder is refused and nothing lands outside it.
    const std::string inner = (home.Path() / "deep" / "bundle").string() + "/";
    for (const char* name : {"../escaped.js", "sub/../../escaped.js", "/tmp/escaped.js", "..\\escaped.js"}) {
        const std::string text = nlohmann::json{{name, "eA=="}}.dump();
        EXPECT_THROW(ExtractResourceBundleStream(TBytes(text.begin(), text.end()), inner), std::runtime_error)
            << name;
        EXPECT_FALSE(fs::exists(home.Path() / "deep" / "escaped.js")) << name;
    }
    EXPECT_FALSE(fs::exists("/tmp/escaped.js"));

    RegisterEmbeddedResources();
    EXPECT_EQ(GetResourceBundleWeight("QuillaneScripts.json"), 1025);
}

TEST(TextHelpers, SmallRoutines) {
    TTempHome home;
    const fs::path dir = home.Path();
    for (const char* name : {"a.jpg", "b.png", "c.JPG"}) {
        Write(dir / name, {1});
    }
    fs::create_directory(dir / "d.jpg");
    EXPECT_EQ(FindFilesByMasks(dir.string(), {"*.jpg", "a*"}),
              (std::vector<std::string>{(dir / "a.jpg").string(), (dir / "c.JPG").string(),
                                        (dir / "a.jpg").string()}));
    EXPECT_EQ(TrimText(" \t a b \r\n"), "a b");

    EXPECT_EQ(IndexOfInteger(3, {}), -1);
    EXPECT_EQ(IndexOfInteger(3, {1, 3, 3}), 1);
    EXPECT_EQ(CharIndex('x', {}), -1);
    EXPECT_EQ(RoundUp(2.0001), 3);
    EXPECT_EQ(RoundUp(-2.5), -2);
    EXPECT_EQ(GetParentDir("/a/b/c/"), "/a/b/");
    EXPECT_EQ(GetParentDir("/a/b/c.jpg"), "/a/b/");
    EXPECT_EQ(UpperCase("Text And watermark \xc3\xa4"), "TEXT AND WATERMARK \xc3\xa4"); // ASCII only
    const std::string guid = NewGUIDString();
    EXPECT_EQ(guid.size(), 38u);
    EXPECT_EQ(guid.front(), '{');
    EXPECT_NE(guid, NewGUIDString());
    EXPECT_EQ(GetTempFileNameWithExt(".png").substr(GetTempFileNameWithExt(".png").size() - 4), ".png");

    const fs::path pages = dir / "show" / "Presentation_for_Local_Computer";
    fs::create_directories(pages);
    std::ofstream(pages / "other.html") << "<html>nothing</html>";
    std::ofstream(pages / "view.htm") << "<html>made by quillane</html>";
    std::string page;
    EXPECT_TRUE(FindPresentationHtmlFile((dir / "show").string(), page));
    EXPECT_EQ(page, (pages / "view.htm").string());
    EXPECT_FALSE(FindPresentationHtmlFile(dir.string(), page));
    EXPECT_EQ(page, "");
}

} // namespace

TEST(SaveDialogName, TakesTheDefaultExtensionOnlyWhenItHasNone) {
    const struct {
        const char* chosen;
        const char* result;
    } cases[] = {
        {"/home/u/Desktop/PresetExport_202612271845", "/home/u/Desktop/PresetExport_202612271845.pex"},
        {"/home/u/Desktop/mine.pex", "/home/u/Desktop/mine.pex"},
        {"/home/u/Desktop/mine.zip", "/home/u/Desktop/mine.zip"},
        {"/home/u/my.folder/mine", "/home/u/my.folder/mine.pex"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithDefaultExtension(c.chosen, ".pex"), c.result) << c.chosen;
    }
}
