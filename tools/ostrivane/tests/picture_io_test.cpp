// TIFF strips decoded and encoded side by side give the image library's pixels; other files are left to it.
#include "ostrivane/picture_io.hpp"
#include "ostrivane/strip_tiff.hpp"
#include "testing/focus_series.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace ostrivane {
namespace {

// The bytes as a file, decoded from there.
bool decodeBytes(const std::vector<unsigned char>& bytes, cv::Mat& decoded,
                 std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()) {
    const std::string path = ::testing::TempDir() + "strip_tiff_test.tif";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    const bool decodedOk = decodeStripTiffFile(path, limit, decoded);
    std::remove(path.c_str());
    return decodedOk;
}

std::vector<unsigned char> encodeTiff(const cv::Mat& picture, const std::vector<int>& parameters = {}) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(cv::imencode(".tif", picture, bytes, parameters));
    return bytes;
}

TEST(StripTiffTest, DecodesRgbStripsAsTheImageLibraryDoes) {
    const cv::Mat texture = testing::makeTexture({203, 157}, 5);
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> raw = encodeTiff(texture, {cv::IMWRITE_TIFF_COMPRESSION, 1});
    for (const Case& c : std::vector<Case>{{"library default (LZW, a row a strip)", encodeTiff(texture)},
                                           {"uncompressed", raw},
                                           {"one pixel", encodeTiff(texture(cv::Rect(3, 4, 1, 1)))}}) {
        cv::Mat decoded;
        ASSERT_TRUE(decodeBytes(c.bytes, decoded)) << c.name;
        const cv::Mat expected = cv::imdecode(c.bytes, cv::IMREAD_COLOR);
        ASSERT_EQ(decoded.size(), expected.size()) << c.name;
        EXPECT_EQ(cv::norm(decoded, expected, cv::NORM_INF), 0.0) << c.name;
    }
    // Above the pixel limit nothing is decoded; a missing file is no picture.
    cv::Mat refused;
    EXPECT_FALSE(decodeBytes(raw, refused, 203 * 157 - 1));
    EXPECT_TRUE(refused.empty());
    EXPECT_FALSE(decodeStripTiffFile(::testing::TempDir() + "no such picture.tif", 1000, refused));
}

TEST(StripTiffTest, OtherFilesAreLeftToTheImageLibrary) {
    const cv::Mat texture = testing::makeTexture({64, 48}, 6);
    cv::Mat grey, withAlpha, deep;
    cv::cvtColor(texture, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(texture, withAlpha, cv::COLOR_BGR2BGRA);
    texture.convertTo(deep, CV_16UC3, 257);
    std::vector<unsigned char> png;
    cv::imencode(".png", texture, png);
    std::vector<unsigned char> cut = encodeTiff(texture);
    cut.resize(cut.size() / 2); // strips cut short: the library's decoder decides what that gives
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::vector<unsigned char>>>{
             {"grey", encodeTiff(grey)},
             {"with alpha", encodeTiff(withAlpha)},
             {"16-bit", encodeTiff(deep)},
             {"PNG", png},
             {"cut short", cut},
             {"empty", {}}}) {
        cv::Mat decoded;
        EXPECT_FALSE(decodeBytes(bytes, decoded)) << name;
        EXPECT_TRUE(decoded.empty()) << name;
    }
}

TEST(StripTiffTest, EncodesWhatTheImageLibraryReadsBackAsWritten) {
    // Wide pictures take a row a strip, narrow ones several rows; one strip and many bands alike.
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(203, 157), cv::Size(3001, 70), cv::Size(97, 2000)}) {
        const cv::Mat texture = testing::makeTexture(size, 7);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(encodeStripTiff(texture, bytes)) << size;
        const cv::Mat read = cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
        ASSERT_EQ(read.size(), texture.size()) << size;
        ASSERT_EQ(read.type(), CV_8UC3) << size;
        EXPECT_EQ(cv::norm(read, texture, cv::NORM_INF), 0.0) << size;
        // The library's own file: same compression, a little larger or smaller only by layout.
        const std::vector<unsigned char> library = encodeTiff(texture);
        EXPECT_NEAR(static_cast<double>(bytes.size()), static_cast<double>(library.size()),
                    0.02 * library.size() + 64)
            << size;
    }
    cv::Mat grey(8, 8, CV_8UC1, cv::Scalar(3));
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(encodeStripTiff(grey, bytes));
}

TEST(PictureReadTest, JpegAndOtherFilesReadAsTheImageLibraryReadsThem) {
    // Colour JPEG, grey JPEG and PNG, read from absolute paths.
    const cv::Mat texture = testing::makeTexture({203, 157}, 8);
    cv::Mat grey;
    cv::cvtColor(texture, grey, cv::COLOR_BGR2GRAY);
    struct Case {
        const char* name;
        cv::Mat picture;
        std::vector<int> parameters;
    };
    for (const Case& c : std::vector<Case>{
             {"half.jpg", texture, {cv::IMWRITE_JPEG_QUALITY, 94}},
             {"best.jpg", texture, {cv::IMWRITE_JPEG_QUALITY, 100}},
             {"grey.jpg", grey, {}},
             {"picture.png", texture, {}}}) {
        const std::string path = ::testing::TempDir() + c.name;
        ASSERT_TRUE(cv::imwrite(path, c.picture, c.parameters)) << c.name;
        const cv::Mat read = loadImage(path, RetryPolicy());
        const cv::Mat expected = cv::imread(path, cv::IMREAD_COLOR);
        ASSERT_EQ(read.size(), expected.size()) << c.name;
        ASSERT_EQ(read.type(), CV_8UC3) << c.name;
        EXPECT_EQ(cv::norm(read, expected, cv::NORM_INF), 0.0) << c.name;
        std::remove(path.c_str());
    }
}

} // namespace
} // namespace ostrivane
