// Reading the shots and writing the result picture and masks.
#include "clipora2/picture_input.hpp"
#include "clipora2/picture_output.hpp"
#include "clipora2/png_encoder.hpp"
#include "clipora2/run_driver.hpp"
#include "clipora2/tool_error.hpp"
#include "clipora2/value_grammar.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace clipora2::test {
namespace {

using Graphics::PathParts;

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ToolError& e) {
        return e.what();
    }
    return "no error";
}

TEST(SplitPath, SplitsAtTheLastSeparatorOfEitherKind)
{
    const struct {
        std::string path, folder, file;
    } cases[] = {
        {"/a/b/c.png", "/a/b/", "c.png"},
        {"C:\\shots\\c.png", "C:\\shots\\", "c.png"},
        {"/a\\b/c.png", "/a\\b/", "c.png"},
        {"dir/", "dir/", ""},
        {"c.png", "", ""},
        {"/c.png", "", ""}, // the first character is not examined
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const PathParts parts = Graphics::splitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.fileName, c.file) << c.path;
    }
}

TEST(LoadImages, ReadsShotsInPathOrderAndLeavesOptionalOnesEmpty)
{
    const TempFolder folder;
    const cv::Mat a(20, 30, CV_8UC3, cv::Scalar(1, 2, 3));
    const cv::Mat grey(20, 30, CV_8UC1, cv::Scalar(77));
    writePicture(folder.file("a.png"), a);
    writePicture(folder.file("b.png"), grey);
    CoutCapture capture;
    const auto pictures = Graphics::loadImages({folder.file("a.png"), folder.file("b.png"), "0", ""});
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures[0].at<cv::Vec3b>(5, 5), cv::Vec3b(1, 2, 3));
    EXPECT_EQ(pictures[1].type(), CV_8UC3); // grey files are read as colour
    EXPECT_EQ(pictures[1].at<cv::Vec3b>(0, 0), cv::Vec3b(77, 77, 77));
    EXPECT_TRUE(pictures[2].empty());
    EXPECT_TRUE(pictures[3].empty());
    EXPECT_NE(capture.text().find("  2: 0\n    0 x 0\n"), std::string::npos);
}

TEST(LoadImages, MissingFolderIsAnInvalidDirectory)
{
    const TempFolder folder;
    writePicture(folder.file("a.png"), cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(0)));
    const std::string missing = folder.file("nowhere") + "/";
    CoutCapture capture;
    EXPECT_EQ(errorOf([&] { Graphics::loadImages({folder.file("a.png"), missing + "b.png", "", ""}); }),
              "ERROR: ERR_INVALID_DIRECTORY | " + missing);
}

TEST(LoadImageTask, RefusesShotsItCannotUseNamingKeyAndPath)
{
    const TempFolder folder;
    cv::Mat picture(60, 80, CV_8UC3);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(256));
    std::vector<uchar> jpeg;
    ASSERT_TRUE(cv::imencode(".jpg", picture, jpeg));
    const auto write = [&](const std::string& name, std::vector<uchar> bytes) {
        std::ofstream(folder.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return folder.file(name);
    };
    const auto cut = [&](std::size_t length) { return std::vector<uchar>(jpeg.begin(), jpeg.begin() + length); };
    std::vector<uchar> trailed = jpeg;
    // What cameras append after the picture, markers included.
    trailed.insert(trailed.end(), {0xFF, 0xDA, 0x00, 0x08, 'e', 'x', 't', 'r', 'a', 0xFF, 0x00, 0x12});

    EXPECT_EQ(Graphics::loadImageTask(write("whole.jpg", jpeg), "-i0").size(), picture.size());
    EXPECT_EQ(Graphics::loadImageTask(write("trailed.jpg", trailed), "-i0").size(), picture.size());
    const struct {
        std::string name;
        std::vector<uchar> bytes;
        std::string error;
    } refused[] = {
        {"cut.jpg", cut(jpeg.size() * 2 / 3), "ERROR: ERR_PICTURE_TRUNCATED | -i1 "},
        {"no-end.jpg", cut(jpeg.size() - 1), "ERROR: ERR_PICTURE_TRUNCATED | -i1 "}, // the end marker's FF stays
        {"text.png", {'n', 'o', 't'}, "ERROR: ERR_EMPTY_IMAGE | -i1 "},
    };
    for (const auto& c : refused) {
        const std::string path = write(c.name, c.bytes);
        const std::string tail = c.name == "text.png" ? ": not a picture that can be read" : "";
        EXPECT_EQ(errorOf([&] { Graphics::loadImageTask(path, "-i1"); }), c.error + path + tail);
    }
    EXPECT_EQ(errorOf([&] { Graphics::loadImageTask("/dev/zero", "-is"); }),
              "ERROR: ERR_EMPTY_IMAGE | -is /dev/zero: not a regular file");
    // "\" separates folders as "/" does.
    std::string windows = folder.file("whole.jpg");
    std::replace(windows.begin(), windows.end(), '/', '\\');
    EXPECT_EQ(Graphics::loadImageTask(windows, "-i0").size(), picture.size());
}

TEST(LoadImageTask, JpegShotsDecodeToTheImageLibrarysPixels)
{
    const TempFolder folder;
    // Odd sizes, and sizes that end inside a block row and column; noise and flat areas, so that the
    // colour conversion meets both ends of its range.
    const auto shot = [](int rows, int cols) {
        cv::Mat picture(rows, cols, CV_8UC3);
        cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(256));
        cv::GaussianBlur(picture, picture, cv::Size(5, 5), 0);
        picture(cv::Rect(0, 0, cols / 3, rows / 2)).setTo(cv::Scalar(255, 0, 255));
        picture(cv::Rect(cols / 3, rows / 2, cols / 3, rows / 2)).setTo(cv::Scalar(0, 255, 0));
        return picture;
    };
    const cv::Mat colour = shot(75, 101);
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    const struct {
        const char* name;
        cv::Mat picture;
        std::vector<int> parameters;
    } cases[] = {
        {"colour, quality 95", colour, {cv::IMWRITE_JPEG_QUALITY, 95}},
        {"optimised Huffman tables", colour, {cv::IMWRITE_JPEG_OPTIMIZE, 1}},
        {"progressive", colour, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}},
        {"restart markers", colour, {cv::IMWRITE_JPEG_RST_INTERVAL, 2}},
        {"grey", grey, {}},
        {"the smallest picture of split decoding", shot(64, 64), {}},
        {"many block rows", shot(517, 333), {cv::IMWRITE_JPEG_QUALITY, 100}},
        {"narrower than the split decoding", shot(300, 63), {}},
        {"a single pixel", shot(1, 1), {}},
    };
    for (const auto& c : cases) {
        std::vector<uchar> jpeg;
        ASSERT_TRUE(cv::imencode(".jpg", c.picture, jpeg, c.parameters)) << c.name;
        const std::string path = folder.file("shot.jpg");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                    static_cast<std::streamsize>(jpeg.size()));
        const cv::Mat expected = cv::imdecode(jpeg, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
        // Colour made beside the decoding (a shot alone) and by the library (shots side by side).
        for (const auto colour : {toolpictures::JpegColour::BesideDecoding, toolpictures::JpegColour::ByLibrary}) {
            const cv::Mat read = Graphics::loadImageTask(path, "-i0", colour);
            ASSERT_EQ(read.type(), CV_8UC3) << c.name;
            ASSERT_EQ(read.size(), expected.size()) << c.name;
            EXPECT_EQ(cv::norm(read, expected, cv::NORM_INF), 0) << c.name;
        }
    }
}

TEST(LoadImageTask, APictureAboveTheDecodedSizeLimitIsRefusedBeforeDecoding)
{
    const TempFolder folder;
    // A PNG header of 20000 x 20000: nothing more is needed to be refused.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 2, 0, 0, 0, 0, 0, 0, 0};
    std::ofstream(folder.file("bomb.png"), std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    EXPECT_EQ(errorOf([&] { Graphics::loadImageTask(folder.file("bomb.png"), "-i0"); }),
              "ERROR: ERR_PICTURE_TOO_LARGE | -i0 " + folder.file("bomb.png") +
                  ": 20000 x 20000 pixels, more than the limit of 200 megapixels");
}

TEST(SaveImage, WritesWholeFilesAndReportsFolderAndWriteFailures)
{
    const TempFolder folder;
    const cv::Mat mask(8, 8, CV_8UC1, cv::Scalar(200));
    const auto parameters = Clipora::writerParameters();
    CoutCapture capture;

    Graphics::saveImage(folder.file("m.png"), mask, parameters);
    EXPECT_EQ(cv::imread(folder.file("m.png"), cv::IMREAD_UNCHANGED).at<uchar>(3, 3), 200);
    EXPECT_NE(capture.text().find("S: " + folder.file("m.png") + "\n"), std::string::npos);

    EXPECT_EQ(errorOf([&] { Graphics::saveImage("mask.png", mask, parameters); }),
              "ERROR: ERR_INVALID_DIRECTORY | ");
    const std::string missing = folder.file("none") + "/";
    EXPECT_EQ(errorOf([&] { Graphics::saveImage(missing + "m.png", mask, parameters); }),
              "ERROR: ERR_INVALID_DIRECTORY | " + missing);

    // A folder standing where the file should go cannot be replaced.
    std::filesystem::create_directory(folder.file("taken.png"));
    EXPECT_EQ(errorOf([&] { Graphics::saveImage(folder.file("taken.png"), mask, parameters); }),
              "ERROR: ERR_NOT_IMAGE_SAVED | " + folder.file("taken.png"));
    // No temporary file stays behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1); // m.png alone
}

TEST(SaveMask, SkipsShortPathsAndPrintsTheMaskLine)
{
    const TempFolder folder;
    const cv::Mat mask(4, 4, CV_8UC1, cv::Scalar(1));
    CoutCapture capture;
    Graphics::saveMask("0", mask, Clipora::writerParameters());
    Graphics::saveMask("a.pn", mask, Clipora::writerParameters());
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(errorOf([&] { Graphics::saveMask("a.png", mask, Clipora::writerParameters()); }),
              "ERROR: ERR_INVALID_DIRECTORY | ");
    EXPECT_EQ(capture.text(), "Powrot maski: a.png\n");
}

// The names in Folder, temporary files included.
std::vector<std::string> namesIn(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PendingOutputs, MasksTakeTheirNamesOnlyWithThePicture)
{
    const TempFolder folder;
    const auto parameters = Clipora::writerParameters();
    const cv::Mat mask(6, 6, CV_8UC1, cv::Scalar(9));
    const cv::Mat picture(6, 6, CV_8UC3, cv::Scalar(1, 2, 3));
    const std::string out = folder.file("o.png"), mask1 = folder.file("o-mask.png"),
                      mask2 = folder.file("o-shmask.png");
    CoutCapture capture;
    {
        Graphics::PendingOutputs pending;
        pending.addMask(mask1, mask, parameters);
        pending.addMask("0", mask, parameters);
        pending.addMask(mask2, mask, parameters);
        EXPECT_FALSE(std::filesystem::exists(mask1)) << "not before the picture";
        pending.savePicture(out, picture, parameters);
    }
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"o-mask.png", "o-shmask.png", "o.png"}));
    EXPECT_EQ(cv::imread(mask1, cv::IMREAD_UNCHANGED).at<uchar>(2, 2), 9);
    EXPECT_EQ(cv::imread(out, cv::IMREAD_UNCHANGED).channels(), 4);
    EXPECT_EQ(capture.text(), "Powrot maski: " + mask1 + "\nS: " + mask1 + "\nPowrot maski: " + mask2 + "\nS: " + mask2 +
                                  "\nPowrot do domu -o: " + out + "\nS: " + out + "\n");

    // A picture that cannot be written leaves the earlier pair as it was, and no temporary file.
    std::ofstream(out, std::ios::binary) << "old picture";
    std::ofstream(mask1, std::ios::binary) << "old mask";
    {
        Graphics::PendingOutputs pending;
        pending.addMask(mask1, mask, parameters);
        EXPECT_EQ(errorOf([&] { pending.savePicture(folder.file("gone") + "/o.png", picture, parameters); }),
                  "ERROR: ERR_INVALID_DIRECTORY | " + folder.file("gone") + "/");
    }
    EXPECT_EQ(fileText(out), "old picture");
    EXPECT_EQ(fileText(mask1), "old mask");
    EXPECT_EQ(namesIn(folder).size(), 3u);
}

TEST(PendingOutputs, AKillBetweenMaskAndPictureKeepsTheEarlierPair)
{
    const TempFolder folder;
    const std::string out = folder.file("o.png"), mask = folder.file("o-mask.png");
    std::ofstream(out, std::ios::binary) << "old picture";
    std::ofstream(mask, std::ios::binary) << "old mask";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Graphics::PendingOutputs pending;
        pending.addMask(mask, cv::Mat(6, 6, CV_8UC1, cv::Scalar(9)), Clipora::writerParameters());
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(fileText(out), "old picture");
    EXPECT_EQ(fileText(mask), "old mask");
}

TEST(SaveResultPicture, ChannelsFollowTheCaseSensitiveJpgEnding)
{
    const TempFolder folder;
    cv::Mat picture(10, 10, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    picture(cv::Rect(0, 0, 5, 10)).setTo(cv::Scalar(10, 20, 30, 255));
    const cv::Mat opaque(10, 10, CV_8UC3, cv::Scalar(10, 20, 30));
    const auto parameters = Clipora::writerParameters();
    CoutCapture capture;

    Graphics::saveResultPicture(folder.file("r.png"), picture, parameters);
    const cv::Mat png = cv::imread(folder.file("r.png"), cv::IMREAD_UNCHANGED);
    EXPECT_EQ(png.channels(), 4);
    EXPECT_EQ(png.at<cv::Vec4b>(5, 8)[3], 0);

    Graphics::saveResultPicture(folder.file("o.png"), opaque, parameters);
    EXPECT_EQ(cv::imread(folder.file("o.png"), cv::IMREAD_UNCHANGED).at<cv::Vec4b>(1, 1), cv::Vec4b(10, 20, 30, 255));

    Graphics::saveResultPicture(folder.file("r.jpg"), picture, parameters);
    const cv::Mat jpg = cv::imread(folder.file("r.jpg"), cv::IMREAD_UNCHANGED);
    EXPECT_EQ(jpg.channels(), 3);
    EXPECT_GT(jpg.at<cv::Vec3b>(5, 8)[0], 240); // transparent parts over white

    // "JPG" is not "jpg": the picture gets four channels before the encoder drops them.
    Graphics::saveResultPicture(folder.file("U.JPG"), opaque, parameters);
    EXPECT_EQ(cv::imread(folder.file("U.JPG"), cv::IMREAD_UNCHANGED).channels(), 3);

    EXPECT_THROW(Graphics::saveResultPicture("ab", picture, parameters), std::out_of_range);
    EXPECT_NE(capture.text().find("Powrot do domu -o: " + folder.file("r.png") + "\nS: "), std::string::npos);
}

// Noise, a flat band and ramps, so that every row filter gets chosen somewhere.
cv::Mat mixedPicture(int rows, int cols, int type)
{
    cv::Mat picture(rows, cols, type);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(256));
    picture(cv::Rect(0, rows / 3, cols, rows / 3)).setTo(cv::Scalar(10, 200, 30, 128));
    const std::size_t rowBytes = picture.cols * picture.elemSize();
    for (int y = 2 * rows / 3; y < rows; ++y) {
        uchar* row = picture.ptr<uchar>(y);
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = static_cast<uchar>(i * 3 + y);
    }
    return picture;
}

TEST(EncodePng, DecodesToTheSamePixelsWhateverTheShapeAndThreadCount)
{
    const cv::Mat wide = mixedPicture(40, 90, CV_8UC3);
    const struct {
        const char* name;
        cv::Mat picture;
    } cases[] = {
        {"one pixel", mixedPicture(1, 1, CV_8UC4)},
        {"grey, narrower than a vector", mixedPicture(7, 13, CV_8UC1)},
        {"colour", mixedPicture(61, 257, CV_8UC3)},
        {"colour with alpha, many bands", mixedPicture(1500, 301, CV_8UC4)},
        {"a view into a wider picture", wide(cv::Rect(3, 5, 41, 30))},
    };
    for (const auto& c : cases) {
        const std::vector<std::vector<uchar>> pieces = Graphics::encodePng(c.picture, 1, 0);
        std::vector<uchar> file;
        for (const std::vector<uchar>& piece : pieces)
            file.insert(file.end(), piece.begin(), piece.end());
        const cv::Mat decoded = cv::imdecode(file, cv::IMREAD_UNCHANGED);
        ASSERT_EQ(decoded.type(), c.picture.type()) << c.name;
        ASSERT_EQ(decoded.size(), c.picture.size()) << c.name;
        EXPECT_EQ(cv::norm(decoded, c.picture, cv::NORM_INF), 0) << c.name;

        // The bands do not follow the thread count, so neither do the bytes.
        const int threads = cv::getNumThreads();
        cv::setNumThreads(1);
        const std::vector<std::vector<uchar>> alone = Graphics::encodePng(c.picture, 1, 0);
        cv::setNumThreads(threads);
        EXPECT_EQ(alone, pieces) << c.name;
    }

    // A three-channel picture with its alpha beside it gives the bytes of the four-channel picture.
    const cv::Mat colour = mixedPicture(300, 77, CV_8UC3), alpha = mixedPicture(300, 77, CV_8UC1);
    cv::Mat four;
    const cv::Mat parts[] = {colour, alpha};
    cv::merge(parts, 2, four);
    EXPECT_EQ(Graphics::encodePng(colour, 1, 0, alpha), Graphics::encodePng(four, 1, 0));
}

TEST(HexToColor, ReadsRedGreenBlueIntoBlueGreenRedOrder)
{
    EXPECT_EQ(Graphics::hexToColor("00FF00"), cv::Scalar(0, 255, 0, 0));
    EXPECT_EQ(Graphics::hexToColor("102030"), cv::Scalar(0x30, 0x20, 0x10, 0));
    EXPECT_EQ(Graphics::hexToColor("zz0a"), cv::Scalar(0, 10, 0, 0));
    EXPECT_THROW(Graphics::hexToColor("abc"), std::out_of_range);
}

TEST(ValueGrammar, IntegerListsIgnoreWhiteSpaceAndCheckTheCount)
{
    std::vector<int> list;
    parseIntList(" 1 , -2,3 ", list, 3);
    EXPECT_EQ(list, (std::vector<int>{1, -2, 3}));
    parseIntList("4,5,6,", list, 3);
    EXPECT_EQ(list, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(errorOf([&] { parseIntList("1, 2", list, 3); }), "ERROR: ERR_INVALID_INPUT_VALUE | 1,2");
    EXPECT_EQ(errorOf([&] { parseIntList("1,,3", list, 3); }), "ERROR: ERR_INVALID_INPUT_VALUE | 1,,3");
    EXPECT_THROW(parseIntList("1,2,99999999999", list, 3), std::out_of_range);
}

TEST(ValueGrammar, CropTakesCornersInEitherOrderAndTheKeepFlag)
{
    const cv::Mat picture(60, 120, CV_8UC3);
    CoutCapture capture;
    bool keep = false;
    EXPECT_EQ(parseCrop("100,50,10,20", picture, keep), cv::Rect(10, 20, 90, 30));
    EXPECT_FALSE(keep);
    EXPECT_EQ(parseCrop("0, 0, 500, 500, true", picture, keep), cv::Rect(0, 0, 120, 60));
    EXPECT_TRUE(keep);
    EXPECT_EQ(parseCrop("130,10,140,20", picture, keep), cv::Rect(0, 10, 120, 10)); // left beyond the width
    EXPECT_TRUE(keep);                                                               // kept without a fifth piece
    parseCrop("1,1,5,5,False,junk", picture, keep);
    EXPECT_FALSE(keep);
    EXPECT_EQ(capture.text(), "10 20 90 30\n0 0 120 60\n0 10 120 10\n1 1 4 4\n");

    for (const std::string bad : {"10,10,11,500", "1,2,3", "1,-2,30,40", "a,2,30,40"})
        EXPECT_EQ(errorOf([&] { parseCrop(bad, picture, keep); }), "ERROR: ERR_INVALID_INPUT_CROP_VALUE | " + bad);
}

} // namespace
} // namespace clipora2::test
