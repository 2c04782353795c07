#include "bgra/qt/bgra_file.h"
#include "core/testing/bounded_run.h"
#include "core/testing/temp_home.h"
#include "imaging/jpeg_codec.h"
#include "imaging/opencv_bridge.h"
#include "imaging/picture_decoding.h"
#include "imaging/picture_files.h"
#include "imaging/tests/decoder_bombs.h"
#include "imaging/tests/sample_pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>

#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

using sample_pictures::Bytes;
using decoder_bombs::Bombs;
using decoder_bombs::TBomb;

// No decoder may take more than this for a picture it refuses.
constexpr std::uint64_t Bound = 200u << 20;

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every decoder of the capture program and the editor for a picture file, each by its entry.
const std::vector<std::pair<std::string, std::function<std::string(const fs::path&)>>>& Decoders() {
    static const std::vector<std::pair<std::string, std::function<std::string(const fs::path&)>>> decoders = {
        {"OpenCV bridge",
         [](const fs::path& file) {
             const TIplImagePtr image = LoadIplImageFile(file.string(), cv::IMREAD_UNCHANGED);
             return image ? "decoded " + std::to_string(image->width) + " x " + std::to_string(image->height)
                          : std::string("none");
         }},
        {"picture loader",
         [](const fs::path& file) {
             TBGRABitmap picture;
             TPoint resolution;
             LoadPictureWithResolution(file, picture, resolution);
             return "decoded " + std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
         }},
        {"picture data",
         [](const fs::path& file) {
             const TBGRABitmap picture = DecodePictureData(ReadFileBytes(file));
             return "decoded " + std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
         }},
        {"header",
         [](const fs::path& file) {
             const TSize size = GetImageFileSize(file);
             return "decoded " + std::to_string(size.cx) + " x " + std::to_string(size.cy);
         }},
    };
    return decoders;
}

} // namespace

TEST(DecodedSizeLimit, EveryDecoderRefusesAPictureOverTheLimitBeforeDecodingIt) {
    const TTempHome folder;
    for (const TBomb& bomb : Bombs()) {
        const fs::path file = folder.Path() / bomb.Name;
        WriteBytes(file, bomb.Data);
        for (const auto& [decoder, decode] : Decoders()) {
            if (decoder == "header")
                continue;
            SCOPED_TRACE(bomb.Name + " through the " + decoder);
            const std::string answer = bounded_run::RunWithMemoryBound([&] { return decode(file); }, Bound);
            if (decoder == "OpenCV bridge" && bomb.Refusal != PictureSizeUnknownText &&
                bomb.Refusal.find("20000") == std::string::npos) {
                EXPECT_EQ(answer, "none");
                continue;
            }
            EXPECT_EQ(answer.rfind("exception: ", 0), 0u) << answer;
            EXPECT_NE(answer.find(bomb.Refusal), std::string::npos) << answer;
            if (decoder != "picture data") {
                EXPECT_NE(answer.find(file.string()), std::string::npos) << "names the file: " << answer;
            }
        }
    }
}

TEST(DecodedSizeLimit, PicturesWithinTheLimitDecodeThroughEveryDecoder) {
    const TTempHome folder;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 220));
    std::vector<std::pair<std::string, Bytes>> files = {{"a.gif", sample_pictures::Gif(30, 20, BGRA(200, 60, 30))}};
    for (const char* format : {"png", "jpg", "tif", "bmp", "webp", "ppm", "xpm"})
        files.emplace_back(std::string("a.") + format, sample_pictures::QtFile(image, format));
    for (const auto& [name, bytes] : files) {
        ASSERT_FALSE(bytes.empty()) << name;
        WriteBytes(folder.Path() / name, bytes);
        for (const auto& [decoder, decode] : Decoders()) {
            SCOPED_TRACE(name + " through the " + decoder);
            const bool openCVLacks = name == "a.gif" || name == "a.xpm";
            EXPECT_EQ(decode(folder.Path() / name),
                      decoder == "OpenCV bridge" && openCVLacks ? "none" : "decoded 30 x 20");
        }
    }

    // The limit is the setting's: a lower one refuses the same picture, and says so in pixels.
    const uint64_t before = MaxDecodedPixels();
    SetMaxDecodedPixels(500);
    try {
        TBGRABitmap picture;
        TPoint resolution;
        LoadPictureWithResolution(folder.Path() / "a.tif", picture, resolution);
        ADD_FAILURE() << "decoded";
    } catch (const TImageCodecException& error) {
        EXPECT_NE(std::string(error.what()).find("30 x 20 pixels, more than the limit of 500 pixels."),
                  std::string::npos)
            << error.what();
    }
    SetMaxDecodedPixels(before);
}

TEST(JPEGEnd, DataCutShortIsToldFromDataWithBytesAfterItsEnd) {
    const Bytes whole = sample_pictures::Jpeg(sample_pictures::Busy());
    Bytes trailing = whole;
    trailing.insert(trailing.end(), {'E', 'x', 't', 'r', 'a', 0xFF, 0xD8, 0xFF, 0xE1});
    Bytes progressive = sample_pictures::Jpeg(sample_pictures::Busy(), [](jpeg_compress_struct& settings) {
        jpeg_simple_progression(&settings);
    });
    const struct {
        const char* name;
        Bytes data;
        bool endsEarly;
    } cases[] = {
        {"whole", whole, false},
        {"followed by other bytes", trailing, false},
        {"cut in its scan", sample_pictures::Cut(whole), true},
        {"cut in its header", sample_pictures::Cut(whole, 0.02), true},
        {"progressive", progressive, false},
        {"progressive, cut in a later scan", sample_pictures::Cut(progressive, 0.8), true},
        {"without its end marker", Bytes(whole.begin(), whole.end() - 2), true},
        {"no JPEG", Bytes{'G', 'I', 'F', '8'}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JPEGDataEndsEarly(c.data.data(), c.data.size()), c.endsEarly) << c.name;

    // The OpenCV bridge, which would fill the missing rows with grey, refuses it.
    const TTempHome folder;
    WriteBytes(folder.Path() / "cut.jpg", sample_pictures::Cut(whole));
    WriteBytes(folder.Path() / "trailing.jpg", trailing);
    try {
        LoadIplImageFile((folder.Path() / "cut.jpg").string(), cv::IMREAD_UNCHANGED);
        ADD_FAILURE() << "decoded";
    } catch (const TImageCodecException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read picture \"" + (folder.Path() / "cut.jpg").string() + "\": " + JPEGDataEndsEarlyText);
    }
    EXPECT_TRUE(LoadIplImageFile((folder.Path() / "trailing.jpg").string(), cv::IMREAD_UNCHANGED));
}
