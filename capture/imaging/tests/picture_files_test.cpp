#include "bgra/qt/bgra_file.h"
#include "core/logger.h"
#include "core/testing/temp_home.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_files.h"
#include "imaging/png_codec.h"
#include "imaging/tests/png_test_files.h"
#include "imaging/tests/sample_pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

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

TEST_F(PictureFiles, TheDensityFollowsTheUnitItIsStoredIn) {
    std::filesystem::create_directories(folder);
    TBGRABitmap picture(16, 8, BGRA(90, 90, 90));
    const auto jfif = [&](UINT8 unit, UINT16 density) {
        return sample_pictures::Jpeg(picture, [unit, density](jpeg_compress_struct& c) {
            c.density_unit = unit;
            c.X_density = density;
            c.Y_density = density;
        });
    };
    const auto phys = [&](std::uint8_t unit, std::uint32_t density) {
        TVyxWriterPNG writer;
        std::vector<uint8_t> data = writer.ImageWrite(picture);
        // The writer's pHYs stands right after IHDR (8 signature and 25 header bytes): its length and
        // type, 9 bytes of data, its CRC.
        for (int i = 0; i < 2; ++i)
            for (int b = 0; b < 4; ++b)
                data[41 + 4 * i + b] = std::uint8_t(density >> (24 - 8 * b));
        data[49] = unit;
        const uLong crc = crc32(0, data.data() + 37, 13);
        for (int b = 0; b < 4; ++b)
            data[50 + b] = std::uint8_t(crc >> (24 - 8 * b));
        return data;
    };
    const struct {
        const char* what;
        const char* name;
        std::vector<uint8_t> data;
        TPoint expected;
    } cases[] = {
        {"JFIF in dots per inch", "a.jpg", jfif(1, 300), {300, 300}},
        {"JFIF in dots per centimetre", "b.jpg", jfif(2, 37), {94, 94}},
        {"JFIF with the aspect ratio only", "c.jpg", jfif(0, 1), {0, 0}},
        {"pHYs with the aspect ratio only", "d.png", phys(0, 1), {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.name).find(".png") != std::string::npos) {
            TVyxReaderPNG check;
            TBGRABitmap ignored;
            ASSERT_NO_THROW(check.ImageRead(c.data, ignored)) << "the changed chunk must stay sound";
        }
        std::ofstream(folder / c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.data.data()), std::streamsize(c.data.size()));
        TBGRABitmap back;
        TPoint resolution{-1, -1};
        LoadPictureWithResolution(folder / c.name, back, resolution);
        EXPECT_EQ(resolution, c.expected);
    }
    // BMP and TIFF carry the density written, and 72 when the picture has none.
    for (const char* name : {"e.bmp", "f.tif"}) {
        for (const int dpi : {300, 0}) {
            SaveImageToFile(picture, folder / name, 90, "default", dpi, dpi);
            const QImage written(QString::fromStdString((folder / name).string()));
            EXPECT_NEAR(written.dotsPerMeterX() * 0.0254, dpi == 0 ? 72 : dpi, 0.5) << name;
            EXPECT_NEAR(written.dotsPerMeterY() * 0.0254, dpi == 0 ? 72 : dpi, 0.5) << name;
        }
    }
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

namespace {

namespace sp = sample_pictures;

QImage Filled(QImage::Format format, QRgb colour) {
    QImage image(16, 12, format);
    image.fill(colour);
    return image;
}

// One file of the table: its content, and the colour and alpha it reads as or the error it gives.
struct TBadInputCase {
    std::string name;
    sp::Bytes bytes;
    TBGRAPixel expected;
    const char* error = nullptr;
};

std::vector<TBadInputCase> BadInputCases() {
    const TBGRAPixel colour = BGRA(200, 60, 30);
    const TBGRABitmap solid(16, 12, colour);
    const sp::Bytes baseline = sp::Jpeg(solid);
    const sp::Bytes rgbPng = sp::QtFile(Filled(QImage::Format_RGB32, qRgb(200, 60, 30)), "png");
    const uint8_t ink[] = {0, 155, 255, 0}; // prints (255, 100, 0)
    QImage palette(16, 12, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(200, 60, 30)});
    palette.fill(0);
    const auto interlaced = [] {
        using namespace png_test;
        return File({{"IHDR", HeaderData(16, 12, 8, 2, 1)},
                     {"IDAT", Deflate(FilteredData(16, 12, 8, 3, true,
                                                   [](uint32_t, uint32_t) {
                                                       return std::vector<uint32_t>{200, 60, 30};
                                                   }))},
                     {"IEND", {}}});
    };
    return {
        {"baseline.jpg", baseline, colour},
        {"progressive.jpg", sp::Jpeg(solid, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); }),
         colour},
        {"arithmetic.jpeg", sp::Jpeg(solid, [](jpeg_compress_struct& c) { c.arith_code = TRUE; }), colour},
        {"grey.jpg", sp::Jpeg(16, 12, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, {}, [](int, int, int) { return 128; }),
         BGRA(128, 128, 128)},
        {"cmyk.jpg",
         sp::Jpeg(16, 12, 4, JCS_CMYK, JCS_CMYK, {}, [&](int, int, int c) { return uint8_t(255 - ink[c]); }),
         BGRA(255, 100, 0)},
        {"truncated.jpg", sp::CutJpeg(), colour, JPEGDataEndsEarlyText},
        {"exif-rotated.jpg", sp::WithExifOrientation(baseline), colour},
        {"grey1.png", sp::QtFile(Filled(QImage::Format_Mono, qRgb(255, 255, 255)), "png"), BGRAWhite},
        {"grey8.png", sp::QtFile(Filled(QImage::Format_Grayscale8, qRgb(128, 128, 128)), "png"),
         BGRA(128, 128, 128)},
        {"grey16.png", sp::QtFile(Filled(QImage::Format_Grayscale16, qRgb(128, 128, 128)), "png"),
         BGRA(128, 128, 128)},
        {"palette.png", sp::QtFile(palette, "png"), colour},
        {"rgb.png", rgbPng, colour},
        {"rgba.png", sp::QtFile(Filled(QImage::Format_ARGB32, qRgba(200, 60, 30, 128)), "png"),
         BGRA(200, 60, 30, 128)},
        {"rgba16.png", sp::QtFile(Filled(QImage::Format_RGBA64, qRgb(200, 60, 30)), "png"), colour},
        {"interlaced.png", interlaced(), colour},
        {"damaged.png", sp::Cut(rgbPng, 0.7), colour, "Chunk length exceeds stream length"},
        {"picture.gif", sp::Gif(16, 12, colour), colour},
        {"picture.tif", sp::QtFile(Filled(QImage::Format_RGB32, qRgb(200, 60, 30)), "tiff"), colour},
        {"picture.tiff", sp::QtFile(Filled(QImage::Format_ARGB32, qRgba(200, 60, 30, 255)), "tiff"), colour},
        {"picture.bmp", sp::QtFile(Filled(QImage::Format_RGB32, qRgb(200, 60, 30)), "bmp"), colour},
        {"png-named.jpg", rgbPng, colour},
        {"jpeg-named.png", baseline, colour},
        {"empty.jpg", {}, colour, "the file is empty"},
        {"empty.png", {}, colour, "the file is empty"},
        {"empty.tif", {}, colour, "the file is empty"},
    };
}

void ExpectColour(const TBGRABitmap& picture, TBGRAPixel expected, const std::string& what) {
    ASSERT_EQ(picture.Width(), 16) << what;
    ASSERT_EQ(picture.Height(), 12) << what;
    const TBGRAPixel p = picture.GetPixel(7, 5);
    EXPECT_NEAR(p.red, expected.red, 3) << what;
    EXPECT_NEAR(p.green, expected.green, 3) << what;
    EXPECT_NEAR(p.blue, expected.blue, 3) << what;
    EXPECT_EQ(p.alpha, expected.alpha) << what;
}

} // namespace

// Every file users bring, good or damaged, reads as its picture or fails naming the file; what reads is
// written back in its own format and reads the same, and a failed read leaves the picture alone.
TEST_F(PictureFiles, EveryRealAndDamagedFileReadsRightOrFailsNamingIt) {
    std::filesystem::create_directories(folder / "out");
    for (const TBadInputCase& c : BadInputCases()) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder / c.name;
        {
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
        TBGRABitmap picture(2, 2, BGRA(1, 2, 3));
        TPoint resolution;
        if (c.error) {
            try {
                LoadPictureWithResolution(file, picture, resolution);
                ADD_FAILURE() << "read without an error";
            } catch (const std::exception& error) {
                const std::string text = error.what();
                EXPECT_NE(text.find(c.error), std::string::npos) << text;
                EXPECT_NE(text.find(file.string()), std::string::npos) << text;
            }
            EXPECT_EQ(picture, TBGRABitmap(2, 2, BGRA(1, 2, 3)));
            continue;
        }
        ASSERT_NO_THROW(LoadPictureWithResolution(file, picture, resolution));
        ExpectColour(picture, c.expected, "read");
        const std::filesystem::path copy = folder / "out" / c.name;
        if (!CanSaveImageFile(copy)) {
            EXPECT_EQ(copy.extension(), ".gif");
            continue;
        }
        SaveImageToFile(picture, copy, 100, "default", resolution.x, resolution.y);
        TBGRABitmap back;
        LoadPictureWithResolution(copy, back, resolution);
        ExpectColour(back, c.expected, "written back");
    }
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
