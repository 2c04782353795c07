#include "common/picture_checks.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

using Bytes = std::vector<unsigned char>;

namespace {

Bytes Png(std::uint32_t width, std::uint32_t height)
{
    Bytes data{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(static_cast<unsigned char>(value >> shift));
    data.insert(data.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return data;
}

// Start, an application segment, a frame header of the given kind, a scan with one byte, and the end.
Bytes Jpeg(unsigned char frame, std::uint16_t width, std::uint16_t height, bool ended = true)
{
    Bytes data{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F'};
    data.insert(data.end(), {0xFF, frame, 0, 11, 8, static_cast<unsigned char>(height >> 8),
                             static_cast<unsigned char>(height), static_cast<unsigned char>(width >> 8),
                             static_cast<unsigned char>(width), 1, 1, 0x11, 0});
    data.insert(data.end(), {0xFF, 0xDA, 0, 2, 0x12});
    if (ended)
        data.insert(data.end(), {0xFF, 0xD9});
    return data;
}

} // namespace

TEST(ToolPictureChecks, HeadersDeclareTheirSizeAndTheLimitRefusesLargerOnes)
{
    ::unsetenv(toolpictures::MaxDecodedPixelsVariable);
    const Bytes tiny = Png(1, 1);
    const struct {
        const char* name;
        Bytes data;
        bool known;
        std::uint64_t width, height;
        std::string refusal;
    } cases[] = {
        {"PNG", Png(640, 480), true, 640, 480, ""},
        {"PNG bomb", Png(20000, 20000), true, 20000, 20000,
         "20000 x 20000 pixels, more than the limit of 200 megapixels"},
        {"largest PNG", Png(0xFFFFFFFFu, 0xFFFFFFFFu), true, 0xFFFFFFFFu, 0xFFFFFFFFu,
         "4294967295 x 4294967295 pixels, more than the limit of 200 megapixels"},
        {"baseline JPEG", Jpeg(0xC0, 300, 200), true, 300, 200, ""},
        {"progressive JPEG", Jpeg(0xC2, 65535, 65535), true, 65535, 65535,
         "65535 x 65535 pixels, more than the limit of 200 megapixels"},
        {"other data", Bytes{'B', 'M', 0, 0}, false, 0, 0, ""},
        {"cut header", Bytes(tiny.begin(), tiny.begin() + 20), false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const toolpictures::DeclaredSize size = toolpictures::declaredSize(c.data);
        EXPECT_EQ(size.known, c.known) << c.name;
        EXPECT_EQ(size.width, c.width) << c.name;
        EXPECT_EQ(size.height, c.height) << c.name;
        EXPECT_EQ(toolpictures::sizeRefusal(c.data), c.refusal) << c.name;
    }

    ::setenv(toolpictures::MaxDecodedPixelsVariable, "1000", 1);
    EXPECT_EQ(toolpictures::sizeRefusal(Png(40, 25)), "");
    EXPECT_EQ(toolpictures::sizeRefusal(Png(40, 26)), "40 x 26 pixels, more than the limit of 0 megapixels");
    ::setenv(toolpictures::MaxDecodedPixelsVariable, "many", 1);
    EXPECT_EQ(toolpictures::maxDecodedPixels(), toolpictures::DefaultMaxDecodedPixels);
    ::unsetenv(toolpictures::MaxDecodedPixelsVariable);
}

TEST(ToolPictureChecks, AJpegWithoutItsEndAfterTheLastScanIsTruncated)
{
    EXPECT_FALSE(toolpictures::isTruncatedJpeg(Jpeg(0xC0, 3, 2)));
    EXPECT_TRUE(toolpictures::isTruncatedJpeg(Jpeg(0xC0, 3, 2, false)));
    const Bytes full = Jpeg(0xC2, 3, 2);
    EXPECT_TRUE(toolpictures::isTruncatedJpeg(Bytes(full.begin(), full.end() - 4)));
    EXPECT_FALSE(toolpictures::isTruncatedJpeg(Png(3, 2))) << "no JPEG at all";
}

namespace {

TEST(WholeFileTest, ReadsEveryByteOrReportsAMissingFile)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/kv-whole-file-" + std::to_string(::getpid());
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3 << 20}}) {
        Bytes written(size);
        for (std::size_t k = 0; k < size; ++k)
            written[k] = static_cast<unsigned char>(k * 7 + k / 251);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(written.data(), 1, written.size(), file);
        std::fclose(file);
        Bytes read{1, 2, 3};
        ASSERT_TRUE(toolpictures::readWholeFile(path, read)) << size;
        EXPECT_EQ(read, written) << size;
    }
    std::remove(path.c_str());
    Bytes read;
    EXPECT_FALSE(toolpictures::readWholeFile(path, read));
}

} // namespace
