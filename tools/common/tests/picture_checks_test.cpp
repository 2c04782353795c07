// The checks on a picture file before it is decoded: declared sizes, the limit, JPEG ends, and what
// counts as a file that can be read.
#include "common/picture_checks.hpp"
#include "common/testing/picture_bombs.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using Bytes = std::vector<unsigned char>;

namespace {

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

class ScratchFolder {
public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() / ("kv-picture-checks-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file(name);
    }

private:
    std::filesystem::path path_;
};

class LimitVariable {
public:
    explicit LimitVariable(const char* value)
    {
        if (value != nullptr)
            ::setenv(toolpictures::MaxDecodedPixelsVariable, value, 1);
        else
            ::unsetenv(toolpictures::MaxDecodedPixelsVariable);
    }
    ~LimitVariable() { ::unsetenv(toolpictures::MaxDecodedPixelsVariable); }
};

} // namespace

TEST(ToolPictureChecks, EveryFormatTheToolsReadDeclaresItsSize)
{
    const ScratchFolder folder;
    cv::Mat colour(50, 70, CV_8UC3, cv::Scalar(10, 200, 30)), grey(50, 70, CV_8UC1, cv::Scalar(99)), real;
    colour.convertTo(real, CV_32FC3, 1 / 255.0);
    const struct {
        const char* extension;
        cv::Mat picture;
        std::vector<int> parameters;
    } files[] = {
        {".png", colour, {}},     {".jpg", colour, {}}, {".jpg", colour, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}},
        {".tif", colour, {}},     {".bmp", colour, {}}, {".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 101}},
        {".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 80}}, {".ppm", colour, {}},
        {".pgm", grey, {cv::IMWRITE_PXM_BINARY, 0}},       {".pbm", grey, {}}, {".pam", colour, {}},
        {".pfm", real, {}},       {".ras", colour, {}}, {".hdr", real, {}},   {".jp2", colour, {}},
    };
    for (const auto& f : files) {
        // Through a file: the JPEG 2000 encoder writes no memory buffer.
        const std::string path = folder.file(std::string("picture") + f.extension);
        ASSERT_TRUE(cv::imwrite(path, f.picture, f.parameters)) << f.extension;
        Bytes data;
        ASSERT_TRUE(toolpictures::readWholeFile(path, data));
        const toolpictures::DeclaredSize size = toolpictures::declaredSize(data);
        EXPECT_TRUE(size.known) << f.extension;
        EXPECT_EQ(size.width, 70u) << f.extension;
        EXPECT_EQ(size.height, 50u) << f.extension;
        data.resize(data.size() > 6 ? 6 : data.size());
        EXPECT_FALSE(toolpictures::declaredSize(data).known) << f.extension << ", header cut short";
    }
    EXPECT_FALSE(toolpictures::declaredSize(Bytes{'B', 'M', 0, 0}).known);
    EXPECT_FALSE(toolpictures::declaredSize(Bytes{'G', 'I', 'F', '8', '9', 'a'}).known);
}

TEST(ToolPictureChecks, TheLimitRefusesLargerPicturesOfEveryFormat)
{
    {
        const LimitVariable unset(nullptr);
        for (const tooltesting::PictureBomb& bomb : tooltesting::pictureBombs(20000, 20000))
            EXPECT_EQ(toolpictures::sizeRefusal(bomb.bytes),
                      "20000 x 20000 pixels, more than the limit of 200 megapixels")
                << bomb.name;
        for (const tooltesting::PictureBomb& bomb : tooltesting::pictureBombs(16000, 12500))
            EXPECT_EQ(toolpictures::sizeRefusal(bomb.bytes), "") << bomb.name; // 200 megapixels exactly
        const Bytes largest = tooltesting::pictureBombs(0xFFFFFFFFu, 0xFFFFFFFFu).front().bytes;
        EXPECT_EQ(toolpictures::sizeRefusal(largest),
                  "4294967295 x 4294967295 pixels, more than the limit of 200 megapixels");
        EXPECT_EQ(toolpictures::sizeRefusal(Jpeg(0xC2, 65535, 65535)),
                  "65535 x 65535 pixels, more than the limit of 200 megapixels");
    }
    const LimitVariable small("100000");
    const Bytes png = tooltesting::pictureBombs(400, 251).front().bytes;
    EXPECT_EQ(toolpictures::sizeRefusal(png), "400 x 251 pixels, more than the limit of 100000 pixels");
    EXPECT_EQ(toolpictures::sizeRefusal(tooltesting::pictureBombs(400, 250).front().bytes), "");
    ::setenv(toolpictures::MaxDecodedPixelsVariable, "many", 1);
    EXPECT_EQ(toolpictures::maxDecodedPixels(), toolpictures::DefaultMaxDecodedPixels);
}

TEST(ToolPictureChecks, AJpegIsTruncatedOnlyWhenItEndsBeforeItsEndMarker)
{
    cv::Mat picture(40, 60, CV_8UC3);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(256));
    Bytes real, progressive;
    cv::imencode(".jpg", picture, real);
    cv::imencode(".jpg", picture, progressive, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    Bytes trailed = real;
    // What cameras and phones append: a second picture, or data holding scan and end markers.
    trailed.insert(trailed.end(), {0x00, 0xFF, 0xDA, 0x00, 0x04, 0x01, 0x02, 0xFF, 0x00});
    Bytes twoPictures = real;
    twoPictures.insert(twoPictures.end(), real.begin(), real.end() - 2);
    // A thumbnail in an application segment ends with its own end marker.
    Bytes thumbnailed(real.begin(), real.begin() + 2);
    thumbnailed.insert(thumbnailed.end(), {0xFF, 0xE1, static_cast<unsigned char>((real.size() + 2) >> 8),
                                           static_cast<unsigned char>(real.size() + 2)});
    thumbnailed.insert(thumbnailed.end(), real.begin(), real.end());
    thumbnailed.insert(thumbnailed.end(), real.begin() + 2, real.end());
    const auto cut = [](const Bytes& data, std::size_t drop) { return Bytes(data.begin(), data.end() - drop); };
    const struct {
        const char* name;
        Bytes data;
        bool truncated;
    } cases[] = {
        {"whole", real, false},
        {"progressive", progressive, false},
        {"trailing bytes with markers", trailed, false},
        {"a second picture cut short after the first", twoPictures, false},
        {"thumbnail and picture", thumbnailed, false},
        {"hand-made", Jpeg(0xC0, 3, 2), false},
        {"without its end", Jpeg(0xC0, 3, 2, false), true},
        {"the end marker's first byte only", cut(real, 1), true},
        {"cut in the scan", cut(real, real.size() / 3), true},
        {"progressive cut between scans", cut(progressive, progressive.size() / 2), true},
        {"picture cut after its thumbnail", cut(thumbnailed, real.size() / 2), true},
        {"cut inside a segment", Bytes(real.begin(), real.begin() + 30), true},
        {"no JPEG at all", tooltesting::pictureBombs(3, 2).front().bytes, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolpictures::isTruncatedJpeg(c.data), c.truncated) << c.name;
}

TEST(ToolPictureChecks, OnlyRegularFilesAreReadAndTheSizeIsCheckedBeforeTheFileIs)
{
    const ScratchFolder folder;
    Bytes small(3 << 20);
    for (std::size_t k = 0; k < small.size(); ++k)
        small[k] = static_cast<unsigned char>(k * 7 + k / 251);
    for (const Bytes& written : {Bytes{}, Bytes{1}, small}) {
        const std::string path = folder.write("bytes", written);
        Bytes read{1, 2, 3};
        ASSERT_TRUE(toolpictures::readWholeFile(path, read)) << written.size();
        EXPECT_EQ(read, written) << written.size();
        EXPECT_EQ(toolpictures::readPictureBytes(path).bytes, written);
    }
    const std::string fifo = folder.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        toolpictures::PictureProblem problem;
    } cases[] = {
        {folder.file("missing"), toolpictures::PictureProblem::CannotOpen},
        {folder.file(""), toolpictures::PictureProblem::NotRegularFile},
        {"/dev/zero", toolpictures::PictureProblem::NotRegularFile}, // would be read until memory runs out
        {fifo, toolpictures::PictureProblem::NotRegularFile},        // would wait for a writer for ever
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolpictures::checkInputFile(c.path), c.problem) << c.path;
        EXPECT_EQ(toolpictures::readPictureBytes(c.path).problem, c.problem) << c.path;
        Bytes read;
        EXPECT_FALSE(toolpictures::readWholeFile(c.path, read)) << c.path;
    }

    // A bomb's header followed by gigabytes (sparse here): refused without reading them.
    const LimitVariable unset(nullptr);
    const std::string huge = folder.write("huge.bmp", tooltesting::pictureBombs(20000, 20000)[4].bytes);
    ASSERT_EQ(::truncate(huge.c_str(), off_t{6} << 30), 0);
    const toolpictures::PictureBytes refused = toolpictures::readPictureBytes(huge);
    EXPECT_EQ(refused.problem, toolpictures::PictureProblem::TooLarge);
    EXPECT_EQ(refused.detail, "20000 x 20000 pixels, more than the limit of 200 megapixels");
    EXPECT_TRUE(refused.bytes.empty());

    const std::string cut = folder.write("cut.jpg", Jpeg(0xC0, 3, 2, false));
    EXPECT_EQ(toolpictures::readPictureBytes(cut).problem, toolpictures::PictureProblem::Truncated);
}
