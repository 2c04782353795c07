// alterMask in-process gives the mask the console tool writes for the same shots.
#include "clipora2lib/alter_mask.h"
#include "clipora2lib/alter_mask_matrices.h"

#include "../../../tools/clipora2/tests/test_support.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <iostream>
#include <sstream>

namespace clipora2::test {
namespace {

TEST(AlterMask, GivesTheSameMaskAsTheTool)
{
    const TempFolder folder;
    const Scene scene = makeScene(240, 160);
    writePicture(folder.file("front.png"), scene.front);
    writePicture(folder.file("back.png"), scene.backlit);
    const ToolRun run = runTool({"-i0", folder.file("front.png"), "-i1", folder.file("back.png"), "-p_id", "1",
                                 "-den", "200", "-opa", "40", "-sm", "3", "-o", folder.file("out.png"), "-m_o",
                                 folder.file("out-mask.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const cv::Mat toolMask = cv::imread(folder.file("out-mask.png"), cv::IMREAD_UNCHANGED);

    cv::Mat front = scene.front.clone(), back = scene.backlit.clone();
    IplImage first = cvIplImage(front), second = cvIplImage(back);
    cv::Mat mask(scene.front.size(), CV_8UC1, cv::Scalar(7));
    cv::Mat picture(scene.front.size(), CV_8UC3, cv::Scalar::all(7));
    IplImage maskImage = cvIplImage(mask), pictureImage = cvIplImage(picture);
    int32_t result = 0;
    {
        CoutCapture quiet;
        result = alterMask(1, 200, 40, 3, "", "", "", "", &first, &second, nullptr, mask.cols, mask.rows,
                           &maskImage, &pictureImage, "", "");
    }
    ASSERT_EQ(result, 0);
    EXPECT_EQ(cv::norm(mask, toolMask, cv::NORM_INF), 0);
    // A three-channel cut-out shows the object over white.
    EXPECT_EQ(picture.at<cv::Vec3b>(2, 2), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(picture.at<cv::Vec3b>(80, 120), cv::Vec3b(40, 90, 180));
}

TEST(AlterMask, ReportsBadValuesThroughItsExitCode)
{
    const Scene scene = makeScene(60, 40);
    cv::Mat front = scene.front.clone();
    IplImage first = cvIplImage(front);
    cv::Mat mask(40, 60, CV_8UC1);
    IplImage maskImage = cvIplImage(mask);
    CoutCapture quiet;
    std::ostringstream errors;
    std::streambuf* const savedErrors = std::cerr.rdbuf(errors.rdbuf());
    EXPECT_EQ(alterMask(9, -1, -1, 2, "", "", "", "", &first, nullptr, nullptr, 60, 40, &maskImage, nullptr, "", ""),
              1);
    EXPECT_EQ(alterMask(0, -1, -1, 2, "", "", "", "", nullptr, nullptr, nullptr, 60, 40, &maskImage, nullptr, "", ""),
              1);
    std::cerr.rdbuf(savedErrors);
    // The tool's lines, its error lines too, stay off the host program's output: a watcher reads those as
    // the host's failure.
    EXPECT_EQ(quiet.text(), "");
    EXPECT_EQ(errors.str(), "");
}

// The host's entry keeps the editor mask and recomposes: without "-bg" the mask becomes the alpha; with a
// colour the picture lies over that colour, opaque, as the tool's result does.
TEST(AlterMaskMatrices, ComposesTheSolidBackgroundThatBgNames)
{
    struct Case {
        const wchar_t* extra;
        cv::Vec4b outside, inside;
    };
    const Case cases[] = {
        {L"-hd 0 -re -1", {40, 90, 180, 0}, {40, 90, 180, 255}},
        {L"-hd 0 -bg 0 -re -1", {40, 90, 180, 0}, {40, 90, 180, 255}},
        // RRGGBB: red 10, green 20, blue 30 (stored blue, green, red).
        {L"-hd 0 -re -1 -bg 0A141E -sh_den 0", {30, 20, 10, 255}, {40, 90, 180, 255}},
    };
    for (const Case& c : cases) {
        cv::Mat picture(6, 8, CV_8UC4, cv::Scalar(40, 90, 180, 255));
        cv::Mat editorMask(6, 8, CV_8UC1, cv::Scalar(0));
        editorMask(cv::Rect(2, 1, 4, 4)).setTo(255);
        cv::Mat workMask, none;
        std::int32_t product = 0, density = 100, opacity = -1, smooth = 2;
        AlterMaskFlags flags{0, 0};
        ASSERT_EQ(alterMaskMatrices(&none, &none, &none, &none, &picture, &workMask, &editorMask, &none, &product,
                                    &density, &opacity, &smooth, c.extra, &flags),
                  0);
        EXPECT_EQ(picture.type(), CV_8UC4);
        EXPECT_EQ(picture.at<cv::Vec4b>(0, 0), c.outside) << std::wstring(c.extra).size();
        EXPECT_EQ(picture.at<cv::Vec4b>(2, 3), c.inside);
        EXPECT_EQ(workMask.at<uchar>(0, 0), 0) << "the mask itself stays the object's";
    }
}

} // namespace
} // namespace clipora2::test
