#include "simbody/test_picture.h"

#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

namespace {

struct Size {
    int width = 0;
    int height = 0;
};

Size DecodeSize(const std::vector<uint8_t>& bytes)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    Size size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    jpeg_destroy_decompress(&info);
    return size;
}

TEST(TestPicture, JpegHasTheAskedSizeAndDiffersBySeed)
{
    const auto first = simbody::MakeTestJpeg(64, 48, 1);
    const auto second = simbody::MakeTestJpeg(64, 48, 2);
    const Size size = DecodeSize(first);
    EXPECT_EQ(size.width, 64);
    EXPECT_EQ(size.height, 48);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, simbody::MakeTestJpeg(64, 48, 1));
    EXPECT_THROW(simbody::MakeTestJpeg(0, 10, 1), std::invalid_argument);
}

TEST(TestPicture, RawHasTheAskedSize)
{
    EXPECT_EQ(simbody::MakeTestRaw(1000, 3).size(), 1000u);
    EXPECT_NE(simbody::MakeTestRaw(1000, 3), simbody::MakeTestRaw(1000, 4));
}

}  // namespace
