#include "bgra/qt/bgra_file.h"
#include "core/logger.h"
#include "core/testing/temp_home.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_files.h"
#include "imaging/png_codec.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>
#include <sstream>

namespace {

TBGRABitmap WithHole() {
    TBGRABitmap b(8, 6, BGRA(200, 100, 50));
    b.FillRect(Rect(2, 2, 5, 4), BGRA(0, 0, 0, 0));
    return b;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        InitLogger();
        Logger()->SetLogTarget(TLogger::TargetStrings);
        Logger()->SetLogStrings(&lines);
        folder = home.Path() / "pictures";
    }
    void TearDown() override {
        Logger()->SetLogStrings(nullptr);
        FinalizeLogger();
    }
    TTempHome home;
    std::vector<std::string> lines;
    std::filesystem::path folder;
};

} // namespace

TEST_F(PictureFiles, PNGKeepsAlphaAndResolution) {
    TBGRABitmap picture = WithHole();
    const std::filesystem::path file = folder / "deeper" / "a.PNG";
    SaveImageToFile(picture, file, 90, "max", 300, 200);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Save image to file - " + file.string()), std::string::npos);
    TBGRABitmap back;
    TPoint resolution{-1, -1};
    LoadPictureWithResolution(file, back, resolution);
    EXPECT_EQ(back, WithHole());
    EXPECT_EQ(resolution, (TPoint{300, 200}));
    EXPECT_EQ(GetImageFileSize(file), (TSize{8, 6}));
}

TEST_F(PictureFiles, JPEGUpperCaseExtensionPutsTransparencyOnWhite) {
    // The hole fills whole 8 x 8 blocks, so colour subsampling does not tint its middle.
    TBGRABitmap picture(32, 16, BGRA(200, 100, 50));
    picture.FillRect(Rect(8, 0, 24, 16), BGRA(0, 0, 0, 0));
    const std::filesystem::path file = folder / "b.JPG";
    SaveImageToFile(picture, file, 100, "", 0, 0);
    EXPECT_EQ(picture.GetPixel(16, 8), BGRAWhite); // the caller's picture changed
    TBGRABitmap back;
    TPoint resolution;
    LoadPictureWithResolution(file, back, resolution);
    EXPECT_EQ(resolution, (TPoint{72, 72}));
    const TBGRAPixel hole = back.GetPixel(16, 8);
    EXPECT_GE(hole.red, 245);
    EXPECT_GE(hole.blue, 245);
    EXPECT_EQ(hole.alpha, 255);
}

TEST_F(PictureFiles, OtherExtensionsUseTheBitmapsOwnSaverAndLoader) {
    TBGRABitmap picture(5, 4, BGRA(1, 2, 3));
    const std::filesystem::path file = folder / "c.bmp";
    SaveImageToFile(picture, file, 90, "default", 300, 300);
    TBGRABitmap back;
    TPoint resolution{5, 5};
    LoadPictureWithResolution(file, back, resolution);
    EXPECT_EQ(back, picture);
    EXPECT_EQ(resolution, (TPoint{0, 0}));
}

TEST_F(PictureFiles, FailuresLeaveFilesAndPicturesAlone) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "keep.png";
    { std::ofstream(file) << "old"; }
    TBGRABitmap empty;
    EXPECT_THROW(SaveImageToFile(empty, file, 90, "default", 0, 0), TImageCodecException);
    EXPECT_EQ(FileBytes(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    TBGRABitmap picture(2, 2, BGRAWhite);
    EXPECT_THROW(SaveImageToFile(picture, "bare.png", 90, "default", 0, 0), std::system_error);

    TBGRABitmap target(1, 1, BGRA(1, 1, 1));
    TPoint resolution;
    EXPECT_THROW(LoadPictureWithResolution(folder / "missing.jpg", target, resolution), TBitmapFileException);
    EXPECT_THROW(LoadPictureWithResolution(file, target, resolution), TImageCodecException);
    EXPECT_THROW(LoadPictureWithResolution(folder / "missing.tif", target, resolution), TBitmapFileException);
    EXPECT_EQ(target, TBGRABitmap(1, 1, BGRA(1, 1, 1)));
}

TEST(PictureStreams, JPEGAndPNGFromTheStart) {
    TBGRABitmap picture = WithHole();
    picture.SetPixel(0, 0, BGRA(9, 9, 9, 0));
    std::stringstream stream;
    stream << "some earlier content that is longer than nothing";
    SaveImageToStream(picture, 1, stream, 90, "fastest", 150, 150);
    EXPECT_EQ(picture.GetPixel(0, 0), BGRA(255, 255, 255, 0)); // transparent white first
    const std::string bytes = stream.str();
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    TVyxReaderPNG png;
    TBGRABitmap back;
    png.ImageRead(std::vector<uint8_t>(bytes.begin(), bytes.end()), back);
    EXPECT_EQ(back, picture);
    EXPECT_EQ(png.XDensity, 150);

    std::stringstream jpeg;
    TBGRABitmap opaque(4, 4, BGRA(10, 200, 30));
    SaveImageToStream(opaque, 0, jpeg, 100, "", 0, 0);
    EXPECT_EQ(static_cast<unsigned char>(jpeg.str()[0]), 0xFF);
    std::stringstream none;
    SaveImageToStream(opaque, 2, none, 100, "", 0, 0);
    EXPECT_TRUE(none.str().empty());
}

TEST(PictureFilesText, PNGCompressionLevels) {
    EXPECT_EQ(PNGCompressionLevelFromText(" None "), 0);
    EXPECT_EQ(PNGCompressionLevelFromText("FASTEST"), 1);
    EXPECT_EQ(PNGCompressionLevelFromText("default"), 2);
    EXPECT_EQ(PNGCompressionLevelFromText("max"), 3);
    EXPECT_EQ(PNGCompressionLevelFromText("best"), 2);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
