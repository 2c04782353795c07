#include "imaging/jpeg_codec.h"

#include "imaging/tests/sample_pictures.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

TBGRABitmap Smooth(int w, int h) {
    TBGRABitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, BGRA(uint8_t(x * 3), uint8_t(y * 4), uint8_t(128 + x - y)));
    return b;
}

double MeanAbsoluteError(const TBGRABitmap& a, const TBGRABitmap& b) {
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TBGRAPixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            sum += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
        }
    return sum / (3.0 * a.Width() * a.Height());
}

TBGRABitmap Read(const Bytes& data, TVyxReaderJPEG& reader) {
    TBGRABitmap b;
    reader.ImageRead(data, b);
    return b;
}

} // namespace

TEST(JPEGWriter, QualityHundredRoundTripIsCloseAndKeepsDensity) {
    const TBGRABitmap picture = Smooth(64, 48);
    TVyxWriterJPEG writer;
    writer.CompressionQuality = 100;
    writer.XDensity = 300;
    writer.YDensity = 300;
    TVyxReaderJPEG reader;
    const TBGRABitmap back = Read(writer.ImageWrite(picture), reader);
    ASSERT_EQ(back.Width(), 64);
    ASSERT_EQ(back.Height(), 48);
    EXPECT_EQ(reader.Width, 64);
    EXPECT_EQ(reader.Height, 48);
    EXPECT_LT(MeanAbsoluteError(picture, back), 1.5);
    EXPECT_EQ(reader.XDensity, 300);
    EXPECT_EQ(reader.YDensity, 300);
    EXPECT_FALSE(reader.GrayScale);
    EXPECT_FALSE(reader.ProgressiveEncoding);
    EXPECT_EQ(back.GetPixel(10, 10).alpha, 255);
}

TEST(JPEGWriter, DefaultsWrite72DotsPerInchAndDropAlpha) {
    TBGRABitmap transparent = Smooth(16, 16);
    transparent.AlphaFill(0);
    const Bytes data = TVyxWriterJPEG().ImageWrite(transparent);
    // The JFIF header: APP0 right after SOI, unit 1, densities 72.
    ASSERT_GT(data.size(), 20u);
    EXPECT_EQ(data[2], 0xFF);
    EXPECT_EQ(data[3], 0xE0);
    EXPECT_EQ(std::string(data.begin() + 6, data.begin() + 10), "JFIF");
    EXPECT_EQ(data[13], 1);
    EXPECT_EQ(data[14] << 8 | data[15], 72);
    EXPECT_EQ(data[16] << 8 | data[17], 72);
    TVyxReaderJPEG reader;
    EXPECT_EQ(Read(data, reader).GetPixel(3, 3).alpha, 255);
}

TEST(JPEGReader, DensityWithoutJFIFAndWithoutUnit) {
    auto sample = [](int, int, int) { return uint8_t(100); };
    const Bytes exifOnly = sample_pictures::Jpeg(
        8, 8, 3, JCS_RGB, JCS_YCbCr, [](jpeg_compress_struct& c) { c.write_JFIF_header = FALSE; }, sample);
    TVyxReaderJPEG reader;
    Read(exifOnly, reader);
    EXPECT_EQ(reader.XDensity, 72);
    EXPECT_EQ(reader.YDensity, 72);
    const Bytes noUnit = sample_pictures::Jpeg(
        8, 8, 3, JCS_RGB, JCS_YCbCr,
        [](jpeg_compress_struct& c) {
            c.density_unit = 0;
            c.X_density = 1;
            c.Y_density = 1;
        },
        sample);
    Read(noUnit, reader);
    EXPECT_EQ(reader.XDensity, 1);
    EXPECT_EQ(reader.YDensity, 1);
}

TEST(JPEGReader, GrayScaleGivesEqualChannels) {
    // 8 x 8 blocks of one level each survive quality 100.
    const uint8_t levels[] = {0, 77, 128, 255};
    const Bytes data = sample_pictures::Jpeg(
        32, 8, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
        [&](int x, int, int) { return levels[x / 8]; });
    TVyxReaderJPEG reader;
    const TBGRABitmap b = Read(data, reader);
    EXPECT_TRUE(reader.GrayScale);
    for (int i = 0; i < 4; ++i) {
        const TBGRAPixel p = b.GetPixel(i * 8 + 3, 4);
        EXPECT_EQ(p.red, p.green);
        EXPECT_EQ(p.red, p.blue);
        EXPECT_NEAR(p.red, levels[i], 1);
    }
    EXPECT_EQ(b.GetPixel(29, 4), BGRAWhite);
}

TEST(JPEGReader, CMYKAndYCCKTakeTheBlackInkIntoAccount) {
    // Ink amounts (255 is full ink) and the colour they print. Files with an Adobe marker, as the print
    // programs write CMYK and YCCK, store the amounts inverted.
    struct Case {
        const char* name;
        J_COLOR_SPACE stored;
        bool adobe;
        uint8_t c, m, y, k;
        TBGRAPixel expected;
    } cases[] = {
        {"plain CMYK", JCS_CMYK, false, 200, 200, 200, 100, BGRA(33, 33, 33)},
        {"plain CMYK, no black", JCS_CMYK, false, 0, 155, 255, 0, BGRA(255, 100, 0)},
        {"Adobe CMYK", JCS_CMYK, true, 200, 200, 200, 100, BGRA(33, 33, 33)},
        {"Adobe CMYK, black only", JCS_CMYK, true, 0, 0, 0, 255, BGRA(0, 0, 0)},
        {"Adobe YCCK", JCS_YCCK, true, 0, 155, 255, 51, BGRA(204, 80, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t ink[] = {c.c, c.m, c.y, c.k};
        const Bytes data = sample_pictures::Jpeg(
            16, 16, 4, JCS_CMYK, c.stored,
            [&](jpeg_compress_struct& info) { info.write_Adobe_marker = c.adobe ? TRUE : FALSE; },
            [&](int, int, int ch) { return uint8_t(c.adobe ? 255 - ink[ch] : ink[ch]); });
        TVyxReaderJPEG reader;
        const TBGRAPixel p = Read(data, reader).GetPixel(5, 5);
        EXPECT_NEAR(p.red, c.expected.red, 2);
        EXPECT_NEAR(p.green, c.expected.green, 2);
        EXPECT_NEAR(p.blue, c.expected.blue, 2);
        EXPECT_EQ(p.alpha, 255);
    }
}

TEST(JPEGReader, DataThatEndsEarlyIsAnErrorUnlessAccepted) {
    // Busy content, so that half the file lies well inside the picture data.
    const TBGRABitmap picture = sample_pictures::Busy();
    auto sample = [&](int x, int y, int c) {
        const TBGRAPixel p = picture.GetPixel(x, y);
        return c == 0 ? p.red : c == 1 ? p.green : p.blue;
    };
    const Bytes baseline = TVyxWriterJPEG().ImageWrite(picture);
    const Bytes progressive = sample_pictures::Jpeg(
        64, 64, 3, JCS_RGB, JCS_YCbCr, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); }, sample);
    for (const Bytes* whole : {&baseline, &progressive}) {
        ASSERT_GT(whole->size(), 2000u);
        const Bytes cut(whole->begin(), whole->begin() + long(whole->size() / 2));
        TBGRABitmap target(3, 3, BGRAWhite);
        TVyxReaderJPEG reader;
        try {
            reader.ImageRead(cut, target);
            ADD_FAILURE() << "no error";
        } catch (const TImageCodecException& e) {
            EXPECT_STREQ(e.what(), JPEGDataEndsEarlyText);
        }
        EXPECT_EQ(target, TBGRABitmap(3, 3, BGRAWhite));

        // Live view frames are shown as far as they go.
        TVyxReaderJPEG tolerant;
        tolerant.AcceptDataEndingEarly = true;
        EXPECT_EQ(Read(cut, tolerant).Width(), 64);
        EXPECT_TRUE(tolerant.DataEndedEarly);
        Read(*whole, tolerant);
        EXPECT_FALSE(tolerant.DataEndedEarly);
    }
}

TEST(JPEGReader, ProgressiveFilesAndHalfScale) {
    const TBGRABitmap picture = Smooth(40, 24);
    auto sample = [&](int x, int y, int c) {
        const TBGRAPixel p = picture.GetPixel(x, y);
        return c == 0 ? p.red : c == 1 ? p.green : p.blue;
    };
    const Bytes data = sample_pictures::Jpeg(
        40, 24, 3, JCS_RGB, JCS_YCbCr, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); }, sample);
    TVyxReaderJPEG reader;
    const TBGRABitmap back = Read(data, reader);
    EXPECT_TRUE(reader.ProgressiveEncoding);
    EXPECT_LT(MeanAbsoluteError(picture, back), 1.5);
    TVyxReaderJPEG half;
    half.Scale = TJPEGScale::jsHalf;
    const TBGRABitmap small = Read(data, half);
    EXPECT_EQ(small.Width(), 20);
    EXPECT_EQ(small.Height(), 12);
    EXPECT_EQ(half.Width, 40);
}

TEST(JPEGReader, BadDataGivesJPEGErrorAndLeavesThePicture) {
    const Bytes good = TVyxWriterJPEG().ImageWrite(Smooth(32, 32));
    const Bytes cases[] = {
        Bytes{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'},
        Bytes(good.begin(), good.begin() + 40), // cut inside the header
        Bytes{0xFF, 0xD8, 0xFF, 0xD9},
    };
    for (const Bytes& data : cases) {
        TBGRABitmap target(3, 3, BGRAWhite);
        TVyxReaderJPEG reader;
        try {
            reader.ImageRead(data, target);
            ADD_FAILURE() << "no error";
        } catch (const TImageCodecException& e) {
            EXPECT_STREQ(e.what(), JPEGErrorText);
        }
        EXPECT_EQ(target, TBGRABitmap(3, 3, BGRAWhite));
    }
    // Empty data: nothing happens.
    TBGRABitmap target(3, 3, BGRAWhite);
    TVyxReaderJPEG reader;
    reader.ImageRead(Bytes{}, target);
    EXPECT_EQ(target, TBGRABitmap(3, 3, BGRAWhite));
    EXPECT_EQ(reader.Width, 0);
    // Writing an empty picture is a codec error too.
    EXPECT_THROW(TVyxWriterJPEG().ImageWrite(TBGRABitmap()), TImageCodecException);
}

TEST(JPEGReader, APictureAboveTheDecodedSizeLimitIsRefusedByItsHeader) {
    Bytes bomb = TVyxWriterJPEG().ImageWrite(Smooth(32, 32));
    // The frame header declares 20000 x 20000: height and width follow the marker, length and precision.
    for (size_t at = 2; at + 8 < bomb.size(); ++at) {
        if (bomb[at] == 0xFF && bomb[at + 1] == 0xC0) {
            bomb[at + 5] = 20000 >> 8;
            bomb[at + 6] = 20000 & 0xFF;
            bomb[at + 7] = 20000 >> 8;
            bomb[at + 8] = 20000 & 0xFF;
            break;
        }
    }
    TBGRABitmap target(3, 3, BGRAWhite);
    for (int scale : {1, 8}) {
        TVyxReaderJPEG reader;
        reader.Scale = decltype(reader.Scale)(scale);
        try {
            reader.ImageRead(bomb, target);
            ADD_FAILURE() << "no error";
        } catch (const TImageCodecException& e) {
            EXPECT_STREQ(e.what(), "The picture is 20000 x 20000 pixels, more than the limit of 200 megapixels.");
        }
    }
    EXPECT_EQ(target, TBGRABitmap(3, 3, BGRAWhite));
}

TEST(JPEGReader, ReportsProgressAroundTheRead) {
    std::vector<std::pair<TProgressStage, int>> events;
    TVyxReaderJPEG reader;
    reader.OnProgress = [&](TProgressStage s, int p) { events.emplace_back(s, p); };
    Read(TVyxWriterJPEG().ImageWrite(Smooth(8, 8)), reader);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_pair(TProgressStage::psStarting, 0));
    EXPECT_EQ(events[1], std::make_pair(TProgressStage::psEnding, 100));
}
