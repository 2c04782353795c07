// Whole runs of the clipora2 program: argument pairing, checks, the parameter dump and the error lines.
#include "common/testing/picture_bombs.hpp"
#include "test_support.hpp"
#include "transcript.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace clipora2::test {
namespace {

class ClipToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Scene scene = makeScene(96, 64);
        shot0 = folder.file("shot0.png");
        shot1 = folder.file("shot1.png");
        writePicture(shot0, scene.front);
        writePicture(shot1, scene.backlit);
    }
    std::vector<std::string> withShots(std::vector<std::string> extra) const
    {
        std::vector<std::string> arguments = {"-i0", shot0, "-i1", shot1};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }
    TempFolder folder;
    std::string shot0, shot1;
};

TEST_F(ClipToolTest, RefusesBadArgumentsWithTheirErrorLineAndExitCode)
{
    const std::string missing = folder.file("missing.png");
    std::ofstream(folder.file("text.png")) << "not a picture";
    writePicture(folder.file("wide.png"), cv::Mat(64, 97, CV_8UC3, cv::Scalar(9, 9, 9)));
    {
        // A JPEG cut in half decodes into a grey-padded picture: it must count as unreadable.
        std::vector<uchar> encoded;
        cv::imencode(".jpg", makeScene(96, 64).backlit, encoded);
        std::ofstream(folder.file("cut.jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size() / 2));
    }
    const std::string wide = folder.file("wide.png");
    const std::string text = folder.file("text.png"), cut = folder.file("cut.jpg"), pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    const struct {
        std::vector<std::string> arguments;
        std::string error;
        int exitCode;
    } cases[] = {
        {{}, "ERROR: ERR_FILE_DOES_NOT_EXIST | -i0 ", 1},
        {{"-i0", shot0, "-i1", missing}, "ERROR: ERR_FILE_DOES_NOT_EXIST | -i1 " + missing, 1},
        {{"-i0", folder.path().string(), "-i1", shot1},
         "ERROR: ERR_FILE_DOES_NOT_EXIST | -i0 " + folder.path().string() + ": not a regular file", 1},
        // Read until memory runs out, or waited on for ever.
        {{"-i0", "/dev/zero", "-i1", shot1}, "ERROR: ERR_FILE_DOES_NOT_EXIST | -i0 /dev/zero: not a regular file", 1},
        {withShots({"-is", pipe}), "ERROR: ERR_FILE_DOES_NOT_EXIST | -is " + pipe + ": not a regular file", 1},
        {withShots({"-i2", missing}), "ERROR: ERR_FILE_DOES_NOT_EXIST | -i2 " + missing, 1},
        {withShots({"-c", "-s"}), "ERROR: ERR_NOT_ENOUGH_INPUT_PARAMS | ", 1},
        {withShots({"-con", "150"}), "ERROR: ERR_INVALID_RANGE_VALUE | -con 150 Range is: -100:100", 1},
        {withShots({"-con", "x"}), "ERROR: ERR_INVALID_INPUT_VALUE | -con x", 1},
        {withShots({"-con", "999999999999"}), "ERROR: ERR_INVALID_RANGE_VALUE | ", 1},
        {withShots({"-sh_fet", "-1"}), "ERROR: ERR_INVALID_RANGE_VALUE | -sh_fet -1 Range is: 0:100", 1},
        {withShots({"-den", "256"}), "ERROR: ERR_INVALID_RANGE_VALUE | -den 256 Range is: -1:255", 1},
        {withShots({"-p_id", "6"}), "ERROR: ERR_INVALID_INPUT_VALUE | -p_id 6", 1},
        {withShots({"-p_id", "00"}), "ERROR: ERR_INVALID_INPUT_VALUE | -p_id 00", 1},
        {withShots({"-bg", "12345"}), "ERROR: ERR_INVALID_INPUT_VALUE | -bg 12345", 1},
        {withShots({"-rot", "abc"}), "ERROR: ERR_INVALID_INPUT_VALUE | -rot abc", 1},
        {withShots({"-rot", "nan"}), "ERROR: ERR_INVALID_INPUT_VALUE | -rot nan", 1},
        {withShots({"-rot", "inf"}), "ERROR: ERR_INVALID_INPUT_VALUE | -rot inf", 1},
        {withShots({"-rot", "-Infinity"}), "ERROR: ERR_INVALID_INPUT_VALUE | -rot -Infinity", 1},
        {withShots({"-cr", "cr45"}), "ERROR: ERR_INVALID_INPUT_VALUE | -cr cr45", 1},
        {withShots({"-ex", "-sm 7\t-den"}), "ERROR: ERR_NOT_ENOUGH_INPUT_PARAMS | -den", 1},
        {withShots({"-hd", "abc"}), "ERROR: ERR_STANDARD_EXCEPTION | stoi", 1},
        {{"-i0", shot0, "-i1", wide}, "ERROR: ERR_IMG0_IMG1_HAVE_DIFFERENT_SIZE | ", 1},
        {withShots({"-i2", wide}), "ERROR: ERR_IMG0_IMG2_HAVE_DIFFERENT_SIZE | ", 1},
        {withShots({"-is", wide}), "ERROR: ERR_IMG1_IMGS_HAVE_DIFFERENT_SIZE | ", 1},
        {{"-i0", text, "-i1", shot1}, "ERROR: ERR_EMPTY_IMAGE | -i0 " + text + ": not a picture that can be read", 1},
        {{"-i0", shot0, "-i1", cut}, "ERROR: ERR_PICTURE_TRUNCATED | -i1 " + cut, 1},
        // A bad extra shot is not left out without a word.
        {withShots({"-i2", text}), "ERROR: ERR_EMPTY_IMAGE | -i2 " + text + ": not a picture that can be read", 1},
        {withShots({"-is", cut, "-s", "1"}), "ERROR: ERR_PICTURE_TRUNCATED | -is " + cut, 1},
        {withShots({"-c", "10,10,11,50"}), "ERROR: ERR_INVALID_INPUT_CROP_VALUE | 10,10,11,50", 1},
        {withShots({"-c", "1,2,30,40,yes"}), "ERROR: ERR_INVALID_INPUT_CROP_VALUE | yes: 1,2,30,40,yes", 1},
        {withShots({"-use_paths", "0"}), "ERROR: ERR_EMPTY_IMAGE | ", 1},
        {withShots({"-clipora", "0", "-o", folder.file("o.png")}), "ERROR: ERR_EMPTY_IMAGE | ", 1},
        {withShots({"-sat", "1, 2"}), "ERROR: ERR_INVALID_INPUT_VALUE | 1,2", 1},
        {withShots({"-s", "1"}), "ERROR: ERR_EMPTY_IMAGE | ", 1},
        {withShots({"-m_o", "mask.png"}), "ERROR: ERR_INVALID_DIRECTORY | ", 1},
        // The library's own text, without the source path it begins with.
        {withShots({"-o", folder.file("o.xyz")}),
         "ERROR: ERR_OPEN_CV | (-2:Unspecified error) could not find encoder for the specified extension in function "
         "'imencode'", 1},
        {withShots({"-o", folder.file("none") + "/o.png"}), "ERROR: ERR_INVALID_DIRECTORY | " + folder.file("none") + "/", 1},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.arguments)
            joined += a + " ";
        SCOPED_TRACE(joined);
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.err, c.error + "\n");
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out.find("!#"), std::string::npos);
    }
}

TEST_F(ClipToolTest, APictureOverTheSizeLimitIsRefusedInEveryFormatBeforeItIsDecoded)
{
    for (const tooltesting::PictureBomb& bomb : tooltesting::pictureBombs(20000, 20000)) {
        const std::string path = folder.file(bomb.name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bomb.bytes.data()), static_cast<std::streamsize>(bomb.bytes.size()));
        const ToolRun run = runTool({"-i0", shot0, "-i1", path});
        EXPECT_EQ(run.err, "ERROR: ERR_PICTURE_TOO_LARGE | -i1 " + path +
                               ": 20000 x 20000 pixels, more than the limit of 200 megapixels\n");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_LT(run.peakKiB, 200 * 1024) << bomb.name;
    }
}

TEST_F(ClipToolTest, TheErrorStreamCarriesOnlyTheToolsLines)
{
    // A JPEG with stray bytes before its end and bytes after it, and a PNG whose text chunk is damaged:
    // both decode, with the codecs' warnings.
    std::vector<uchar> jpeg, png;
    cv::imencode(".jpg", cv::imread(shot0), jpeg);
    jpeg.insert(jpeg.end() - 2, {0x12, 0x34, 0x56});
    jpeg.insert(jpeg.end(), {0xFF, 0xDA, 'a', 'p', 'p', 'e', 'n', 'd', 'e', 'd'});
    cv::imencode(".png", cv::imread(shot1), png);
    const unsigned char text[] = {0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 1, 2, 3, 4};
    png.insert(png.begin() + 33, text, text + sizeof text);
    for (const auto& [name, bytes] : {std::pair{"warned.jpg", &jpeg}, std::pair{"warned.png", &png}})
        std::ofstream(folder.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    const ToolRun run = runTool({"-i0", folder.file("warned.jpg"), "-i1", folder.file("warned.png"), "-o",
                                 folder.file("warned-out.png")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

TEST_F(ClipToolTest, UnderATightMemoryLimitARunEndsWithOneMemoryLineOrSucceeds)
{
    const Scene scene = makeScene(1200, 800);
    writePicture(folder.file("large0.jpg"), scene.front);
    writePicture(folder.file("large1.jpg"), scene.backlit);
    for (int megabytes = 60; megabytes <= 420; megabytes += 30) {
        SCOPED_TRACE(megabytes);
        // The image library's thread pool, the codecs and the pictures each fail somewhere in here.
        const ToolRun run = runTool({"-i0", folder.file("large0.jpg"), "-i1", folder.file("large1.jpg"), "-i2",
                                     folder.file("large1.jpg"), "-o", folder.file("limited.png")},
                                    megabytes);
        if (run.exitCode == 0) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_EQ(run.exitCode, 15) << run.err;
        EXPECT_EQ(run.err.rfind("ERROR: ERR_OUT_OF_MEMORY | ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(ClipToolTest, KnownKeyAsLastArgumentPrintsAnEmptyLineFirst)
{
    const ToolRun run = runTool(withShots({"-o"}));
    EXPECT_EQ(run.err, "ERROR: ERR_NOT_ENOUGH_INPUT_PARAMS | \n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("5: -o\n\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Checking Params..."), std::string::npos);
}

TEST_F(ClipToolTest, StartUpEchoChecksAndDumpAreExact)
{
    // "-use_paths 0" ends the run at once, right after the dump.
    const ToolRun run = runTool(withShots(
        {"-foo", "bar", "-s", "0", "-s", "1", "-ex", "-sm  7\n-den 40", "-i2", "0", "-o", "x", "-use_paths", "0"}));
    EXPECT_EQ(run.err, "ERROR: ERR_EMPTY_IMAGE | \n");
    expectTranscript(run.out, {
        "Kavenda: 5.1",
        "Version number: 4.1 (20220118_1435_Kan_5.1)",
        R"(re:CTime : [A-Z][a-z]{2} [ 0-9]\d \d{4}@\d\d:\d\d:\d\d)",
        "1: -i0", "2: " + shot0, "3: -i1", "4: " + shot1, "5: -foo", "6: bar", "7: -s", "8: 0", "9: -s",
        "10: 1", "11: -ex", "12: -sm  7", "-den 40", "13: -i2", "14: 0", "15: -o", "16: x", "17: -use_paths", "18: 0",
        "EX -sm: 7", "EX -den: 40",
        "Checking Params...",
        "NOTE: Path to: -i2 is empty or too short",
        "NOTE: Path to: -is is empty or too short",
        "NOTE: Path to: -o is empty or too short",
        "NOTE: Path to: -m_o is empty or too short",
        "NOTE: Path to: -s_o is empty or too short",
        "------------",
        "P -bg: 0", "P -bri: 0", "P -c: 0", "P -clipora: 1", "P -con: 0", "P -cr: cr0", "P -den: 40",
        "P -dev: 0", "P -ex: -sm  7", "-den 40", "P -gm: 0", "P -hd: 1", "P -i0: " + shot0, "P -i1: " + shot1,
        "P -i2: 0", "P -is: 0", "P -m_o: 0", "P -o: x", "P -opa: -1", "P -p_id: 0", "P -re: -1", "P -rot: 0.0",
        "P -s: 1", "P -s_o: 0", "P -sat: 0", "P -sh_den: -1", "P -sh_desat: 0", "P -sh_fet: 10", "P -sh_int: 50",
        "P -sh_opa: 100", "P -sh_sm: 5", "P -sha: 0", "P -sm: 7", "P -use_paths: 0", "P debug: 0",
        "------------",
    });
}

} // namespace
} // namespace clipora2::test
