// The Exif orientation of JPEG files, read before deciding who decodes them.
#include "common/jpeg_decoder.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

// A small JPEG with an Exif block holding only the orientation, in either byte order.
std::vector<uchar> orientedJpeg(int orientation, bool little) {
    cv::Mat picture(8, 16, CV_8UC3, cv::Scalar(10, 120, 230));
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", picture, jpeg);
    auto put16 = [&](std::vector<uchar>& to, unsigned value) {
        if (little) {
            to.push_back(static_cast<uchar>(value & 0xFF));
            to.push_back(static_cast<uchar>(value >> 8));
        } else {
            to.push_back(static_cast<uchar>(value >> 8));
            to.push_back(static_cast<uchar>(value & 0xFF));
        }
    };
    std::vector<uchar> tiff{little ? uchar('I') : uchar('M'), little ? uchar('I') : uchar('M')};
    put16(tiff, 42);
    put16(tiff, little ? 8 : 0); // the directory's offset, 8, as a 32-bit value
    put16(tiff, little ? 0 : 8);
    put16(tiff, 1);      // one entry
    put16(tiff, 0x0112); // orientation
    put16(tiff, 3);      // SHORT
    put16(tiff, 1);
    put16(tiff, 0);
    put16(tiff, static_cast<unsigned>(orientation));
    put16(tiff, 0);
    for (int k = 0; k < 4; ++k)
        tiff.push_back(0); // no next directory
    std::vector<uchar> block{'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), tiff.begin(), tiff.end());
    const std::size_t length = block.size() + 2;
    std::vector<uchar> file{0xFF, 0xD8, 0xFF, 0xE1, static_cast<uchar>(length >> 8), static_cast<uchar>(length & 0xFF)};
    file.insert(file.end(), block.begin(), block.end());
    file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
    return file;
}

TEST(JpegOrientation, ReadFromTheExifBlockInEitherByteOrder) {
    std::vector<uchar> plain;
    cv::imencode(".jpg", cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(90)), plain);
    EXPECT_EQ(toolpictures::jpegOrientation(plain.data(), plain.size()), 1);
    for (const bool little : {true, false})
        for (const int orientation : {1, 3, 6, 8}) {
            const std::vector<uchar> file = orientedJpeg(orientation, little);
            EXPECT_EQ(toolpictures::jpegOrientation(file.data(), file.size()), orientation) << little;
            // The image library turns the picture by the same value.
            const cv::Mat read = cv::imdecode(file, cv::IMREAD_COLOR);
            EXPECT_EQ(read.cols, orientation >= 5 ? 8 : 16) << orientation;
        }
    // Cut inside the block, or no JPEG at all: upright.
    const std::vector<uchar> file = orientedJpeg(6, true);
    EXPECT_EQ(toolpictures::jpegOrientation(file.data(), 20), 1);
    const std::vector<uchar> text{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'};
    EXPECT_EQ(toolpictures::jpegOrientation(text.data(), text.size()), 1);
}

// Four-channel rows hold the three-channel pixels and an opaque alpha, whoever makes the colour: half-size
// chroma split across threads, or the library.
TEST(JpegLayout, FourChannelRowsHoldTheSamePixelsAndOpaqueAlpha) {
    cv::Mat colour(517, 333, CV_8UC3);
    cv::randu(colour, cv::Scalar::all(0), cv::Scalar::all(256));
    cv::GaussianBlur(colour, colour, cv::Size(5, 5), 0);
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    const std::pair<const char*, cv::Mat> cases[] = {
        {"half-size chroma", colour},
        {"grey", grey},
        {"narrower than a split", colour(cv::Rect(0, 0, 63, 300)).clone()},
    };
    for (const auto& [name, picture] : cases) {
        std::vector<uchar> jpeg;
        ASSERT_TRUE(cv::imencode(".jpg", picture, jpeg)) << name;
        for (const auto where : {toolpictures::JpegColour::BesideDecoding, toolpictures::JpegColour::ByLibrary}) {
            cv::Mat bgr, bgra;
            ASSERT_EQ(toolpictures::decodeJpeg(jpeg.data(), jpeg.size(), bgr, where), toolpictures::JpegDecodeResult::Decoded);
            ASSERT_EQ(toolpictures::decodeJpeg(jpeg.data(), jpeg.size(), bgra, where, toolpictures::JpegLayout::Bgra),
                      toolpictures::JpegDecodeResult::Decoded);
            ASSERT_EQ(bgra.type(), CV_8UC4) << name;
            cv::Mat expected;
            cv::cvtColor(bgr, expected, cv::COLOR_BGR2BGRA);
            EXPECT_EQ(cv::norm(bgra, expected, cv::NORM_INF), 0) << name;
        }
    }
}

} // namespace
