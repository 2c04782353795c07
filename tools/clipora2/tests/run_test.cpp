// Whole background-removal runs on generated scenes: transcript, masks, shadow and output options.
#include "clipora2/tool_main.hpp"
#include "test_support.hpp"
#include "transcript.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

namespace clipora2::test {
namespace {

const std::string kResultLine = R"(re:!#-opa,-?\d+,-den,-?\d+,-sm,-?\d+,-re,-?\d+!#)";

int resultLineCount(const std::string& out)
{
    int count = 0;
    for (const std::string& line : lines(out))
        count += line.rfind("!#", 0) == 0 ? 1 : 0;
    return count;
}

cv::Mat readMask(const std::string& path)
{
    return cv::imread(path, cv::IMREAD_UNCHANGED);
}

TEST(WholeRun, TwoShotTranscriptIsExact)
{
    const TempFolder folder;
    const Scene scene = makeScene(240, 160);
    const std::string shot0 = folder.file("g0.png"), shot1 = folder.file("g1.png");
    const std::string out = folder.file("go.png"), mask = folder.file("go-mask.png");
    writePicture(shot0, scene.front);
    writePicture(shot1, scene.backlit);
    const ToolRun run = runTool({"-i0", shot0, "-i1", shot1, "-o", out, "-m_o", mask, "-sha", "50"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::vector<std::string> got = lines(run.out);
    const auto dumpEnd = std::find(got.begin(), got.end(), "P debug: 0");
    ASSERT_NE(dumpEnd, got.end());
    std::string runPart;
    for (auto line = dumpEnd + 1; line != got.end(); ++line)
        runPart += *line + "\n";
    const std::string t = "re:" + kSeconds;
    expectTranscript(runPart, {
        "------------", "Wprowadzanie zwierzat...",
        "  0: " + shot0, "    240 x 160", "  1: " + shot1, "    240 x 160", "  2: ", "    0 x 0", "  3: ", "    0 x 0",
        "re:T: " + kSeconds, "Wprowadzanie zwierzat zakonczone.", "------------",
        "CLIPORA: ON", "Mycie kopyt...", "Zakladanie obrozy...",
        "  SZ: 0.040000", "  ETH: 57", "  Rozluznienie obrozy: 109 57", "  HD: ON", "re:  HD t: " + kSeconds,
        "re:  sm t: " + kSeconds, "  Usuwanie el. u.: ON",
        "  O:", "    a: 65", "    b: 41", "    c: 108", "    d: 94",
        "re:Czas zakladania obrozy: " + kSeconds, "Gdzie nie ma obrozy?: 5", "  Strzyzenie drugie...",
        "Aportowanie..", "  fe sm: 7", "Malowanie zwierzat: 0", "Liczba zwierzat: 1",
        "  Den: -1 - AUTO", "  Badanie zacmy w: 5", "    a: 246", "    aw: 243", "  Opa: OFF",
        "Umaszczenie zwierzyny: 36.594712 0.916976", "  Korekta umaszczenia 1: 223",
        "Badanie umaszczenia zakonczone.", "  Korekta umaszczenia 2: 85",
        "Zachecanie pupila...", "Glaskanie pupila...", "Koniec zachecania.",
        "re:Czas aportowania: " + kSeconds, "Koniec aportowania...",
        "Powrot maski: " + mask, "S: " + mask, "re:CLIPORA: " + kSeconds, "------------",
        "Malowanie krajobrazu...", "  Inspiracje kulinarne: ON",
        "    Satyryczny rosol z kaczki: OFF", "    Szarpanie wieprzowiny: ON ", "    Galaretka z kurczaka: OFF",
        "    Konspiracja kotow: OFF", "re:  T: " + kSeconds, "------------",
        "SH: OFF", "------------", "Adding masks...", "Podkladanie gleby: OFF", "re:T: " + kSeconds,
        "Powrot do domu -o: " + out, "S: " + out, "Powrot do domu -ref: 1",
        "!#-opa,-1,-den,242,-sm,2,-re,89!#",
        "re:Powrot do domu T: " + kSeconds, "re:T: " + kSeconds,
    });
    const cv::Mat result = cv::imread(out, cv::IMREAD_UNCHANGED);
    EXPECT_EQ(result.channels(), 4);
    EXPECT_GT(maskIoU(readMask(mask), scene.truth), 0.98);
}

TEST(WholeRun, ShotsWithoutAnObjectEndWithTheEmptyRegionError)
{
    const TempFolder folder;
    writePicture(folder.file("blank.png"), cv::Mat(160, 240, CV_8UC3, cv::Scalar::all(245)));
    const ToolRun run = runTool({"-i0", folder.file("blank.png"), "-i1", folder.file("blank.png"), "-o",
                                 folder.file("out.png"), "-m_o", folder.file("out-mask.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ERROR: ERR_ROI_MASK_IS_EMPTY | \n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("out-mask.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.png")));
}

class BacklitSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new TempFolder();
        SceneOptions options;
        options.horizon = options.hole = options.shadow = true;
        scene = new Scene(makeScene(1200, 800, options));
        writePicture(folder->file("front.png"), scene->front);
        writePicture(folder->file("back.png"), scene->backlit);
        writePicture(folder->file("shadow.png"), scene->shadow);
    }
    static void TearDownTestSuite()
    {
        delete scene;
        delete folder;
    }
    static std::string file(const std::string& name) { return folder->file(name); }
    static TempFolder* folder;
    static Scene* scene;
};
TempFolder* BacklitSceneTest::folder = nullptr;
Scene* BacklitSceneTest::scene = nullptr;

TEST_F(BacklitSceneTest, MaskMatchesTheTruthFromOneTwoAndThreeShots)
{
    const struct {
        const char* name;
        std::vector<std::string> shots;
    } cases[] = {
        {"one", {"-i0", file("back.png"), "-i1", file("back.png")}},
        {"two", {"-i0", file("front.png"), "-i1", file("back.png")}},
        {"three", {"-i0", file("front.png"), "-i1", file("back.png"), "-i2", file("back.png")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.shots;
        const std::string mask = file(std::string(c.name) + "-mask.png");
        arguments.insert(arguments.end(), {"-o", file(std::string(c.name) + ".png"), "-m_o", mask});
        const ToolRun run = runTool(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(resultLineCount(run.out), 1);
        EXPECT_NE(run.out.find("!#-opa,-1,-den,"), std::string::npos);

        const cv::Mat result = readMask(mask);
        EXPECT_GE(maskIoU(result, scene->truth), 0.98);
        // The horizon band outside the object is gone and the opening through the object is open.
        const cv::Mat band = result(scene->band) > 127 & ~scene->truth(scene->band);
        EXPECT_LT(cv::countNonZero(band), scene->band.area() / 20);
        EXPECT_EQ(result.at<uchar>(scene->holeCentre), 0);
    }
}

TEST_F(BacklitSceneTest, WithoutHorizonRemovalTheBandStays)
{
    const ToolRun run = runTool({"-i0", file("front.png"), "-i1", file("back.png"), "-hd", "0", "-o",
                                 file("nohd.png"), "-m_o", file("nohd-mask.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const cv::Mat band = readMask(file("nohd-mask.png"))(scene->band) > 127 & ~scene->truth(scene->band);
    EXPECT_GT(cv::countNonZero(band), scene->band.area() / 4);
}

TEST_F(BacklitSceneTest, ShadowMaskHoldsTheShadowAndNotTheObject)
{
    const ToolRun run = runTool({"-i0", file("front.png"), "-i1", file("back.png"), "-is", file("shadow.png"), "-s",
                                 "1", "-o", file("sh.png"), "-m_o", file("sh-mask.png"), "-s_o",
                                 file("sh-shmask.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(resultLineCount(run.out), 1);
    const std::vector<std::string> all = lines(run.out);
    const std::string resultLine = *std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("!#", 0) == 0; });
    EXPECT_TRUE(std::regex_match(resultLine, std::regex(R"(!#-opa,-1,-den,\d+,-sm,2,-re,89,-sh_den,(\d+),)"
                                                         R"(-sh_opa,100,-sh_sm,5,-sh_int,50,-sh_desat,0,-sh_fet,10!#)")))
        << resultLine;
    EXPECT_EQ(resultLine.find("-sh_den,-1"), std::string::npos);

    const cv::Mat shadow = readMask(file("sh-shmask.png"));
    const cv::Point objectCentre(600, 800 * 11 / 20 - 100);
    EXPECT_GT(shadow.at<uchar>(scene->shadowCentre + cv::Point(0, 40)), 128);
    EXPECT_LT(shadow.at<uchar>(objectCentre), 10);
    EXPECT_LT(shadow.at<uchar>(20, 20), 10);
    // The result's alpha holds object and shadow together.
    const cv::Mat result = cv::imread(file("sh.png"), cv::IMREAD_UNCHANGED);
    EXPECT_GT(result.at<cv::Vec4b>(scene->shadowCentre + cv::Point(0, 40))[3], 128);
    EXPECT_EQ(result.at<cv::Vec4b>(objectCentre)[3], 255);
}

TEST_F(BacklitSceneTest, FilesDoNotDependOnTheThreadCount)
{
    // JPEG shots, as a camera gives them; the colour shot is decoded beside the library's own work.
    const std::vector<int> quality = {cv::IMWRITE_JPEG_QUALITY, 95};
    ASSERT_TRUE(cv::imwrite(file("front.jpg"), scene->front, quality));
    ASSERT_TRUE(cv::imwrite(file("back.jpg"), scene->backlit, quality));
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The console program's run, in this process so that the thread count can be set; once with the
    // defaults and once with the colour corrections, whose rows are shared out as well.
    const int threads = cv::getNumThreads();
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"-sha", "50", "-sat", "30,-100,100", "-con", "20"}}) {
        SCOPED_TRACE(extra.empty() ? "defaults" : "colour corrections");
        std::string picture[2], mask[2];
        for (int one = 0; one < 2; ++one) {
            const std::string name = (one == 1 ? "single" : "all") + std::string(extra.empty() ? "" : "-colour");
            cv::setNumThreads(one == 1 ? 1 : threads);
            std::vector<std::string> arguments = {"-i0", file("front.jpg"), "-i1", file("back.jpg"), "-i2",
                                                  file("back.jpg"), "-o", file(name + ".png"), "-m_o",
                                                  file(name + "-mask.png")};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            int exitCode = -1;
            {
                const CoutCapture quiet;
                exitCode = toolMain(arguments);
            }
            cv::setNumThreads(threads);
            ASSERT_EQ(exitCode, 0);
            picture[one] = bytes(file(name + ".png"));
            mask[one] = bytes(file(name + "-mask.png"));
        }
        EXPECT_FALSE(picture[0].empty());
        EXPECT_TRUE(picture[0] == picture[1]);
        EXPECT_TRUE(mask[0] == mask[1]);
    }
    // The result holds the front shot's colours under the mask as its alpha.
    const cv::Mat result = cv::imread(file("all.png"), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(result.type(), CV_8UC4);
    cv::Mat alpha, colour;
    cv::extractChannel(result, alpha, 3);
    cv::cvtColor(result, colour, cv::COLOR_BGRA2BGR);
    EXPECT_EQ(cv::norm(alpha, readMask(file("all-mask.png")), cv::NORM_INF), 0);
    EXPECT_EQ(cv::norm(colour, cv::imread(file("front.jpg"), cv::IMREAD_COLOR), cv::NORM_INF), 0);
}

TEST_F(BacklitSceneTest, OutputOptionsShapeTheResultPicture)
{
    const std::vector<std::string> shots = {"-i0", file("front.png"), "-i1", file("back.png"), "-hd", "0"};
    const auto runWith = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = shots;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    };

    // Turned with a background colour: opaque colour in the uncovered corners; without: transparent.
    runWith({"-bg", "00FF00", "-rot", "30", "-o", file("bg.png")});
    const cv::Mat coloured = cv::imread(file("bg.png"), cv::IMREAD_UNCHANGED);
    EXPECT_GT(coloured.cols, 1200);
    EXPECT_EQ(coloured.at<cv::Vec4b>(0, 0), cv::Vec4b(0, 255, 0, 255));
    runWith({"-rot", "30", "-o", file("turned.png")});
    EXPECT_EQ(cv::imread(file("turned.png"), cv::IMREAD_UNCHANGED).at<cv::Vec4b>(0, 0)[3], 0);

    // A crop that keeps the full size: transparent outside the crop rectangle.
    const ToolRun cropped = runWith({"-c", "100,50,1100,780,true", "-o", file("crop.png")});
    EXPECT_NE(cropped.out.find("Strzyzenie pierwsze...\n100 50 1000 730\n"), std::string::npos);
    const cv::Mat full = cv::imread(file("crop.png"), cv::IMREAD_UNCHANGED);
    EXPECT_EQ(full.size(), cv::Size(1200, 800));
    EXPECT_EQ(full.at<cv::Vec4b>(20, 20)[3], 0);
    EXPECT_EQ(full.at<cv::Vec4b>(440, 600)[3], 255);
    // Turned as well, with the debug pictures: the alpha mask is the uncropped shot's, not the turned
    // result's. Backslashes separate the folders of every path.
    std::string turnedName = file("crop-turned.png");
    std::replace(turnedName.begin(), turnedName.end(), '/', '\\');
    runWith({"-c", "100,50,1100,780,true", "-rot", "30", "-o", turnedName, "debug", "1"});
    EXPECT_GT(cv::imread(file("crop-turned.png"), cv::IMREAD_UNCHANGED).cols, 1200);
    const cv::Mat debugAlpha = cv::imread(file("crop-turned-alpha-mask.png"), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(debugAlpha.size(), cv::Size(1200, 800));
    cv::Mat alpha;
    cv::extractChannel(full, alpha, 3);
    EXPECT_EQ(cv::norm(debugAlpha, alpha, cv::NORM_INF), 0);

    // A JPEG result shows the object over white; the coarse turn swaps the sides.
    const ToolRun jpeg = runWith({"-cr", "cr90", "-o", file("r.jpg"), "debug", "1"});
    EXPECT_NE(jpeg.out.find("Rolowanie...\ncr90\n"), std::string::npos);
    // The debug output ends with the time of every stage that ran.
    const std::size_t times = jpeg.out.find("Stage times: load ");
    ASSERT_NE(times, std::string::npos);
    for (const char* stage : {"object region ", "alpha matte ", "colour ", "composition ", "saving ", "total "})
        EXPECT_NE(jpeg.out.find(stage, times), std::string::npos) << stage;
    EXPECT_EQ(runWith({"-o", file("quiet.png")}).out.find("Stage times:"), std::string::npos);
    const cv::Mat white = cv::imread(file("r.jpg"), cv::IMREAD_UNCHANGED);
    EXPECT_EQ(white.size(), cv::Size(800, 1200));
    EXPECT_GT(white.at<cv::Vec3b>(5, 5)[0], 245);
    for (const char* name :
         {"r-object-mask.png", "r-object-mask-hd.png", "r-alpha-mask.png", "r-blend.png", "r-contrast.png"})
        EXPECT_TRUE(std::filesystem::exists(file(name))) << name;
}

} // namespace
} // namespace clipora2::test
