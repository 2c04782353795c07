#include "imaging/png_codec.h"
#include "core/tool_run.h"
#include "png_test_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace png_test;

namespace {

Bytes Write(const TBGRABitmap& b, bool useAlpha, uint16_t xd = 0, uint16_t yd = 0) {
    TVyxWriterPNG w;
    w.UseAlpha = useAlpha;
    w.XDensity = xd;
    w.YDensity = yd;
    return w.ImageWrite(b);
}

// The chunk types of a file in order, and the data of each.
std::vector<ChunkSpec> Chunks(const Bytes& file) {
    std::vector<ChunkSpec> out;
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const uint32_t len = png_chunks::ReadUInt32(&file[pos]);
        out.push_back({std::string(file.begin() + long(pos) + 4, file.begin() + long(pos) + 8),
                       Bytes(file.begin() + long(pos) + 8, file.begin() + long(pos + 8 + len))});
        pos += 12 + len;
    }
    return out;
}

std::string Types(const Bytes& file) {
    std::string s;
    for (const ChunkSpec& c : Chunks(file))
        s += (s.empty() ? "" : " ") + c.type;
    return s;
}

TBGRABitmap Read(const Bytes& file, TVyxReaderPNG* reader = nullptr) {
    TVyxReaderPNG own;
    TBGRABitmap b;
    (reader ? *reader : own).ImageRead(file, b);
    return b;
}

TBGRABitmap Gradient(int w, int h, uint8_t alpha = 255) {
    TBGRABitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, BGRA(uint8_t(x * 13), uint8_t(y * 29), uint8_t(x * y), alpha));
    return b;
}

} // namespace

TEST(PNGWriter, ColourTypeDecision) {
    TBGRABitmap opaque = Gradient(6, 4);
    TBGRABitmap keyed = opaque;
    keyed.FillRect(Rect(0, 0, 3, 2), BGRA(255, 255, 255, 0));
    TBGRABitmap keyedWithOpaqueWhite = keyed;
    keyedWithOpaqueWhite.SetPixel(5, 3, BGRAWhite);
    TBGRABitmap partial = opaque;
    partial.SetPixel(2, 2, BGRA(1, 2, 3, 128));
    TBGRABitmap twoTransparentColours = keyed;
    twoTransparentColours.SetPixel(5, 3, BGRA(0, 0, 0, 0));

    struct Case {
        const char* name;
        const TBGRABitmap& picture;
        bool useAlpha;
        uint8_t colorType;
        const char* chunks;
    } cases[] = {
        {"opaque", opaque, true, 2, "IHDR pHYs IDAT IEND"},
        {"alpha ignored", partial, false, 2, "IHDR pHYs IDAT IEND"},
        {"one transparent colour", keyed, true, 2, "IHDR tRNS pHYs IDAT IEND"},
        {"that colour also opaque", keyedWithOpaqueWhite, true, 6, "IHDR pHYs IDAT IEND"},
        {"half transparent pixel", partial, true, 6, "IHDR pHYs IDAT IEND"},
        {"two transparent colours", twoTransparentColours, true, 6, "IHDR pHYs IDAT IEND"},
    };
    for (const Case& c : cases) {
        const Bytes file = Write(c.picture, c.useAlpha);
        EXPECT_EQ(Types(file), c.chunks) << c.name;
        const ChunkSpec header = Chunks(file)[0];
        EXPECT_EQ(header.data[8], 8) << c.name;
        EXPECT_EQ(header.data[9], c.colorType) << c.name;
    }
    EXPECT_EQ(Chunks(Write(keyed, true))[1].data, (Bytes{0, 255, 0, 255, 0, 255}));
}

TEST(PNGWriter, RoundTripIsExactAndKeepsDensity) {
    TBGRABitmap keyed = Gradient(9, 7);
    keyed.FillRect(Rect(2, 2, 5, 6), BGRA(10, 20, 30, 0));
    TBGRABitmap rgba = Gradient(9, 7);
    for (int x = 0; x < 9; ++x)
        rgba.SetPixel(x, 3, BGRA(uint8_t(x), 9, 99, uint8_t(x * 28)));
    for (const TBGRABitmap& picture : {Gradient(9, 7), keyed, rgba}) {
        TVyxReaderPNG reader;
        EXPECT_EQ(Read(Write(picture, true, 300, 150), &reader), picture);
        EXPECT_EQ(reader.XDensity, 300);
        EXPECT_EQ(reader.YDensity, 150);
    }
    // 300 dots per inch are 11811 pixels per metre; 0 writes 72, that is 2834.
    const Bytes phys = Chunks(Write(Gradient(2, 2), false, 300, 0))[1].data;
    EXPECT_EQ(png_chunks::ReadUInt32(&phys[0]), 11811u);
    EXPECT_EQ(png_chunks::ReadUInt32(&phys[4]), 2834u);
    EXPECT_EQ(phys[8], 1);
    // Without alpha the colours stay and every pixel comes back opaque.
    TBGRABitmap opaqueCopy = rgba;
    opaqueCopy.AlphaFill(255);
    EXPECT_EQ(Read(Write(rgba, false)), opaqueCopy);
}

TEST(PNGWriter, CompressionLevelsAndEmptyPicture) {
    const TBGRABitmap picture = Gradient(40, 30);
    for (auto level : {TPNGCompressionLevel::clNone, TPNGCompressionLevel::clFastest,
                       TPNGCompressionLevel::clDefault, TPNGCompressionLevel::clMax}) {
        TVyxWriterPNG w;
        w.CompressionLevel = level;
        EXPECT_EQ(Read(w.ImageWrite(picture)), picture);
    }
    TVyxWriterPNG none, best;
    best.CompressionLevel = TPNGCompressionLevel::clMax;
    none.CompressionLevel = TPNGCompressionLevel::clNone;
    EXPECT_GT(none.ImageWrite(picture).size(), best.ImageWrite(picture).size());
    EXPECT_THROW(none.ImageWrite(TBGRABitmap()), TImageCodecException);
}

struct ReadCase {
    const char* name;
    uint8_t depth, colorType;
    bool interlaced;
    SampleFn samples;
    std::vector<ChunkSpec> before; // chunks between IHDR and IDAT
    std::function<TBGRAPixel(uint32_t x, uint32_t y)> expected;
};

TEST(PNGReader, EveryColourTypeDepthFilterAndInterlace) {
    const uint32_t w = 13, h = 11;
    const std::vector<ReadCase> cases = {
        {"gray 1",
         1,
         0,
         false,
         [](uint32_t x, uint32_t y) { return std::vector<uint32_t>{(x + y) % 2}; },
         {},
         [](uint32_t x, uint32_t y) { return (x + y) % 2 ? BGRAWhite : BGRABlack; }},
        {"gray 2",
         2,
         0,
         true,
         [](uint32_t x, uint32_t) { return std::vector<uint32_t>{x % 4}; },
         {},
         [](uint32_t x, uint32_t) {
             const uint8_t v = uint8_t(x % 4 * 85);
             return BGRA(v, v, v);
         }},
        {"gray 4 with key",
         4,
         0,
         false,
         [](uint32_t x, uint32_t) { return std::vector<uint32_t>{x}; },
         {{"tRNS", {0, 5}}},
         [](uint32_t x, uint32_t) {
             const uint8_t v = uint8_t(x * 17);
             return BGRA(v, v, v, x == 5 ? 0 : 255);
         }},
        {"gray 16",
         16,
         0,
         true,
         [](uint32_t x, uint32_t y) { return std::vector<uint32_t>{x * 4000 + y}; },
         {},
         [](uint32_t x, uint32_t y) {
             const uint8_t v = uint8_t((x * 4000 + y) >> 8);
             return BGRA(v, v, v);
         }},
        {"gray alpha 8",
         8,
         4,
         false,
         [](uint32_t x, uint32_t y) {
             return std::vector<uint32_t>{x * 9, y * 20};
         },
         {},
         [](uint32_t x, uint32_t y) {
             return BGRA(uint8_t(x * 9), uint8_t(x * 9), uint8_t(x * 9), uint8_t(y * 20));
         }},
        {"rgb 16 with key",
         16,
         2,
         false,
         [](uint32_t x, uint32_t y) {
             return std::vector<uint32_t>{x * 5000, y * 6000, 0x0102};
         },
         {{"tRNS", {0x27, 0x10, 0x00, 0x00, 0x01, 0x02}}},
         [](uint32_t x, uint32_t y) {
             return BGRA(uint8_t(x * 5000 >> 8), uint8_t(y * 6000 >> 8), 1, x == 2 && y == 0 ? 0 : 255);
         }},
        {"palette 4",
         4,
         3,
         true,
         [](uint32_t x, uint32_t y) { return std::vector<uint32_t>{(x + y) % 5}; },
         {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {0, 128}}},
         [](uint32_t x, uint32_t y) {
             const TBGRAPixel pal[] = {BGRA(255, 0, 0, 0), BGRA(0, 255, 0, 128), BGRA(0, 0, 255)};
             const uint32_t i = (x + y) % 5;
             return i < 3 ? pal[i] : BGRABlack; // past the palette: opaque black
         }},
        {"rgba 8 interlaced",
         8,
         6,
         true,
         [](uint32_t x, uint32_t y) {
             return std::vector<uint32_t>{x * 19, y * 23, (x * y) % 256, 255 - x * 7};
         },
         {},
         [](uint32_t x, uint32_t y) {
             return BGRA(uint8_t(x * 19), uint8_t(y * 23), uint8_t(x * y), uint8_t(255 - x * 7));
         }},
    };
    for (const ReadCase& c : cases) {
        const int channels = c.colorType == 0 || c.colorType == 3 ? 1
                             : c.colorType == 4                   ? 2
                             : c.colorType == 2                   ? 3
                                                                  : 4;
        std::vector<ChunkSpec> chunks{{"IHDR", HeaderData(w, h, c.depth, c.colorType, c.interlaced)}};
        chunks.insert(chunks.end(), c.before.begin(), c.before.end());
        chunks.push_back({"IDAT", Deflate(FilteredData(w, h, c.depth, channels, c.interlaced, c.samples))});
        chunks.push_back({"IEND", {}});
        TVyxReaderPNG reader;
        const TBGRABitmap b = Read(File(chunks), &reader);
        ASSERT_EQ(b.Width(), int(w)) << c.name;
        ASSERT_EQ(b.Height(), int(h)) << c.name;
        EXPECT_EQ(reader.Header.BitDepth, c.depth);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                ASSERT_EQ(b.GetPixel(int(x), int(y)), c.expected(x, y)) << c.name << " at " << x << "," << y;
    }
}

namespace {

// A valid 4 x 3 RGB file whose chunks a test can change before it is put together.
std::vector<ChunkSpec> SmallRGB() {
    auto samples = [](uint32_t x, uint32_t y) { return std::vector<uint32_t>{x * 60, y * 80, 7}; };
    return {{"IHDR", HeaderData(4, 3, 8, 2)},
            {"IDAT", Deflate(FilteredData(4, 3, 8, 3, false, samples))},
            {"IEND", {}}};
}

} // namespace

TEST(PNGReader, DensityFromPhys) {
    struct Case {
        Bytes phys;
        int32_t x, y;
    } cases[] = {{{0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1}, 72, 72}, // 2835 per metre
                 {{0, 0, 0, 1, 0, 0, 0, 1, 0}, 1, 1},               // no unit: as stored
                 {{0, 0, 0x2E, 0x23, 0, 0, 0x0B, 0x12, 1}, 300, 72}};
    for (const Case& c : cases) {
        std::vector<ChunkSpec> chunks = SmallRGB();
        chunks.insert(chunks.begin() + 1, {"pHYs", c.phys});
        TVyxReaderPNG reader;
        Read(File(chunks), &reader);
        EXPECT_EQ(reader.XDensity, c.x);
        EXPECT_EQ(reader.YDensity, c.y);
    }
    TVyxReaderPNG reader;
    Read(File(SmallRGB()), &reader);
    EXPECT_EQ(reader.XDensity, 0);
    EXPECT_EQ(reader.YDensity, 0);
}

TEST(PNGReader, SkipsAncillaryChunks) {
    std::vector<ChunkSpec> chunks = SmallRGB();
    chunks.insert(chunks.begin() + 1, {"tEXt", {'a', 0, 'b'}});
    chunks.insert(chunks.begin() + 1, {"weRd", {1, 2, 3}});
    chunks.insert(chunks.begin() + 1, {"PLTE", {1, 2}}); // ignored outside palette files
    EXPECT_EQ(Read(File(chunks)), Read(File(SmallRGB())));
}

TEST(PNGReader, BadFilesGiveTheirErrorAndLeaveThePicture) {
    auto withChunk = [](size_t at, ChunkSpec c) {
        std::vector<ChunkSpec> chunks = SmallRGB();
        chunks.insert(chunks.begin() + long(at), std::move(c));
        return File(chunks);
    };
    auto palette = [](std::vector<ChunkSpec> extra) {
        std::vector<ChunkSpec> chunks{{"IHDR", HeaderData(2, 1, 8, 3)}};
        chunks.insert(chunks.end(), extra.begin(), extra.end());
        chunks.push_back({"IDAT", Deflate({0, 0, 1})});
        chunks.push_back({"IEND", {}});
        return File(chunks);
    };
    const Bytes good = File(SmallRGB());
    Bytes badCRC = good;
    badCRC[badCRC.size() - 13] ^= 1; // the IDAT CRC
    Bytes hugeLength = good;
    hugeLength[33] = 0x80; // the IDAT length's top byte
    Bytes notPNG = good;
    notPNG[1] = 'Q';
    Bytes badFilter = File({{"IHDR", HeaderData(1, 1, 8, 0)}, {"IDAT", Deflate({7, 0})}, {"IEND", {}}});
    Bytes brokenZlib =
        File({{"IHDR", HeaderData(1, 1, 8, 0)}, {"IDAT", {0x78, 0x9C, 0xFF, 0xFF}}, {"IEND", {}}});
    Bytes tooFewRows =
        File({{"IHDR", HeaderData(4, 40, 8, 0)}, {"IDAT", Deflate({0, 1, 2, 3, 4})}, {"IEND", {}}});
    Bytes noIEND = File({SmallRGB()[0], SmallRGB()[1]});

    struct Case {
        const char* name;
        Bytes file;
        std::string error;
    } cases[] = {
        {"second IHDR", withChunk(1, {"IHDR", HeaderData(4, 3, 8, 2)}), "Second IHDR chunk found"},
        {"PLTE of 10 bytes", palette({{"PLTE", Bytes(10, 1)}}), "Impossible length for PLTE-chunk"},
        {"too many alphas", palette({{"PLTE", Bytes(6, 1)}, {"tRNS", {1, 2, 3}}}),
         "To much alpha values for palette"},
        {"pHYs of 8 bytes", withChunk(1, {"pHYs", Bytes(8, 0)}), "Incorrect length for pHYs-chunk"},
        {"critical chunk", withChunk(1, {"WHAT", {}}), "Critical chunk WHAT not recognized"},
        {"CRC", badCRC, "CRC check failed"},
        {"length above 2^31 - 1", hugeLength, "Invalid chunklength"},
        {"cut in IDAT", Bytes(good.begin(), good.end() - 20), "Chunk length exceeds stream length"},
        {"no IEND", noIEND, "Chunk length exceeds stream length"},
        {"filter 7", badFilter, "Invalid filter type in PNG data"},
        {"too few rows", tooFewRows, "Decompression error: data ended early"},
        {"signature", notPNG, WrongImageFormatText},
        {"empty", {}, WrongImageFormatText},
        {"zero width", File({{"IHDR", HeaderData(0, 3, 8, 2)}}), WrongImageFormatText},
        {"16 bit palette", File({{"IHDR", HeaderData(3, 3, 16, 3)}}), WrongImageFormatText},
        {"interlace 2", File({{"IHDR", HeaderData(3, 3, 8, 2, 2)}}), WrongImageFormatText},
        {"gigantic", File({{"IHDR", HeaderData(100000, 100000, 8, 6)}, {"IEND", {}}}),
         "The picture is 100000 x 100000 pixels, more than the limit of 200 megapixels."},
    };
    for (const Case& c : cases) {
        TBGRABitmap target(2, 2, BGRA(255, 0, 0));
        TVyxReaderPNG reader;
        try {
            reader.ImageRead(c.file, target);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TImageCodecException& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error) << c.name;
        }
        EXPECT_EQ(target, TBGRABitmap(2, 2, BGRA(255, 0, 0))) << c.name;
    }
    // A broken zlib stream names zlib's reason.
    TBGRABitmap target;
    try {
        TVyxReaderPNG().ImageRead(brokenZlib, target);
        ADD_FAILURE() << "no error";
    } catch (const TImageCodecException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Decompression error: ", 0), 0u) << e.what();
    }
}

TEST(PNGReader, TheDecodedSizeLimitIsASettingReadersTakeWhenMade) {
    // 20000 x 20000 declared, a little over a megabyte of zeros given: refused before anything inflates.
    const Bytes bomb = File({{"IHDR", HeaderData(20000, 20000, 8, 6)},
                             {"IDAT", Deflate(Bytes(1 << 20, 0))},
                             {"IEND", {}}});
    TBGRABitmap target;
    EXPECT_EQ(MaxDecodedPixels(), DefaultMaxDecodedPixels);
    TVyxReaderPNG reader;
    EXPECT_TRUE(reader.CheckContents(bomb.data(), bomb.size())) << "still a PNG";
    try {
        reader.ImageRead(bomb, target);
        ADD_FAILURE() << "no error";
    } catch (const TImageCodecException& e) {
        EXPECT_STREQ(e.what(), "The picture is 20000 x 20000 pixels, more than the limit of 200 megapixels.");
    }

    // Refused within a few hundred megabytes more than the process holds, far below the 1.6 GB the
    // picture would take.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(300) << 20);
        const rlimit space{limit, limit};
        ::setrlimit(RLIMIT_AS, &space);
        try {
            TBGRABitmap picture;
            TVyxReaderPNG().ImageRead(bomb, picture);
        } catch (const TImageCodecException& e) {
            ::_exit(std::string(e.what()).rfind("The picture is 20000 x 20000", 0) == 0 ? 0 : 2);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(4);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    SetMaxDecodedPixels(401000000);
    EXPECT_STREQ(std::getenv(MaxDecodedPixelsVariable), "401000000") << "handed to the programs started";
    TVyxReaderPNG larger;
    EXPECT_THROW(larger.ImageRead(bomb, target), TImageCodecException) << "the zeros end early";
    SetMaxDecodedPixels(11); // the file has 12
    EXPECT_THROW(TVyxReaderPNG().ImageRead(File(SmallRGB()), target), TImageCodecException);
    SetMaxDecodedPixels(DefaultMaxDecodedPixels);
    EXPECT_NO_THROW(TVyxReaderPNG().ImageRead(File(SmallRGB()), target));
}

TEST(PNGReader, FormatCheckKeepsTheStreamPosition) {
    const Bytes good = File(SmallRGB());
    std::stringstream stream(std::string(good.begin(), good.end()));
    TVyxReaderPNG reader;
    EXPECT_TRUE(reader.CheckContents(stream));
    EXPECT_EQ(stream.tellg(), 0);
    TBGRABitmap b;
    reader.ImageRead(stream, b);
    EXPECT_EQ(b.Width(), 4);
    std::stringstream other("GIF89a");
    EXPECT_FALSE(reader.CheckContents(other));
}
