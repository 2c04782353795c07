// Gamma analysis, colour corrections, matte settings, object region settings, horizon scans, contour
// order and shadow density on small generated pictures.
#include "clipora2/alpha_matte.hpp"
#include "clipora2/colour_corrections.hpp"
#include "clipora2/contour_filter.hpp"
#include "clipora2/gamma_analysis.hpp"
#include "clipora2/horizon_removal.hpp"
#include "clipora2/matte_finishing.hpp"
#include "clipora2/object_region.hpp"
#include "clipora2/shadow.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

namespace clipora2::test {
namespace {

TEST(Gamma, BackdropLevelIsTheMeanNearTheMedianOfTheFreeStrip)
{
    const Gamma gamma;
    cv::Mat lightness(100, 100, CV_8UC1, cv::Scalar(200));
    lightness.rowRange(97, 100).setTo(200);
    lightness.at<uchar>(98, 10) = 20; // dark specks in the bottom strip stay out of the mean
    lightness.at<uchar>(98, 11) = 20;
    lightness.at<uchar>(98, 12) = 205;
    const double level = gamma.backgroundLevel(lightness, kFreeBottom);
    // The strip is rows 97 and 98, columns 0 to 98: 198 pixels, two of them specks.
    EXPECT_NEAR(level * 255, (200.0 * 195 + 205) / 196, 1e-9);
    EXPECT_EQ(gamma.backgroundLevel(lightness, kFreeTopBottom), level);

    const cv::Mat white(100, 100, CV_8UC3, cv::Scalar::all(255));
    CoutCapture capture;
    EXPECT_EQ(gamma.autoDensity(white, 1.0, kFreeBottom), 252);
    EXPECT_EQ(capture.text(), "  Badanie zacmy w: 0\n    a: 252\n");

    Gamma covered;
    covered.objectMask = cv::Mat(100, 100, CV_8UC1, cv::Scalar(255));
    EXPECT_EQ(covered.backgroundLevel(lightness, kFreeNone), 0);
}

TEST(Gamma, AutoGammaBringsTheBackdropToTheTargetAndWarnsWhenDark)
{
    const Gamma gamma;
    for (const int backdrop : {64, 80}) {
        cv::Mat lightness(100, 100, CV_8UC1, cv::Scalar(backdrop)), corrected;
        std::ostringstream lines;
        gamma.autoGammaChannel(lightness, corrected, 0.8, kFreeBottom, lines);
        EXPECT_NEAR(corrected.at<uchar>(50, 50), 204, 1);
        const bool warned = lines.str().find("WARNING: WAR_WYKRYTO_ZACME_U_BELUGA | \n") != std::string::npos;
        EXPECT_EQ(warned, backdrop == 64) << lines.str();
        EXPECT_EQ(lines.str().rfind("  GM Badanie zacmy w: 0\n    a: ", 0), 0u);
    }
}

TEST(ColourCorrections, GammaTablesHoldTheirTellingValuesAndInvert)
{
    ImageOperations operations;
    operations.buildGammaTables(1.7f);
    const uint16_t start[] = {0, 5, 17, 34, 56, 82};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(operations.toLinear[i], start[i]);
    EXPECT_EQ(operations.toLinear[128], 20305);
    EXPECT_EQ(operations.toLinear[255], 65535);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(operations.fromLinear[operations.toLinear[static_cast<std::size_t>(i)]], i);

    // Hue, saturation and lightness there and back give the colour again.
    for (const cv::Vec3b colour : {cv::Vec3b(40, 90, 180), cv::Vec3b(200, 10, 60), cv::Vec3b(7, 240, 99)}) {
        const Hsl16 hsl = operations.toHsl16(colour[0], colour[1], colour[2]);
        const auto bgr = operations.fromHsl16(hsl.hue, hsl.saturation, hsl.lightness);
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(operations.fromLinear[static_cast<std::size_t>(bgr[c])], colour[static_cast<int>(c)], 1);
    }
}

cv::Mat rampPicture()
{
    cv::Mat picture(3, 256, CV_8UC3);
    for (int x = 0; x < 256; ++x)
        picture.col(x).setTo(cv::Scalar(x, x, x));
    return picture;
}

TEST(ColourCorrections, NeutralAndBrightnessOnlyLeaveThePicture)
{
    const cv::Mat original = rampPicture();
    for (const bool brightness : {false, true}) {
        cv::Mat picture = original.clone();
        ColourSettings settings;
        if (brightness)
            settings.brightness[0] = 40000;
        CoutCapture capture;
        ImageOperations().applyCorrections(picture, settings);
        EXPECT_EQ(cv::norm(picture, original, cv::NORM_INF), 0);
        const std::string expected = brightness ? "  Inspiracje kulinarne: ON\n"
                                                  "    Satyryczny rosol z kaczki: OFF\n"
                                                  "    Szarpanie wieprzowiny: OFF\n"
                                                  "    Galaretka z kurczaka: OFF\n"
                                                  "    Konspiracja kotow: OFF\n"
                                                : "  Inspiracje kulinarne: OFF\n";
        EXPECT_EQ(capture.text().substr(0, expected.size()), expected);
    }
}

TEST(ColourCorrections, ContrastOffsetsSaturationAndSharpening)
{
    CoutCapture quiet;
    cv::Mat contrast = rampPicture();
    ColourSettings settings;
    settings.contrast = 50;
    ImageOperations().applyCorrections(contrast, settings);
    const int expected[][2] = {{0, 0}, {64, 39}, {128, 128}, {192, 217}, {255, 255}};
    for (const auto& [in, out] : expected)
        EXPECT_EQ(contrast.at<cv::Vec3b>(1, in)[2], out) << in;

    const cv::Mat grey(4, 4, CV_8UC3, cv::Scalar(100, 100, 100));
    for (const auto& [red, change] : {std::pair{1, 0}, std::pair{-1, -1}}) {
        cv::Mat picture = grey.clone();
        ColourSettings offsets;
        offsets.offsets = {red, 0, 0, -127, 128};
        ImageOperations().applyCorrections(picture, offsets);
        EXPECT_EQ(picture.at<cv::Vec3b>(2, 2), cv::Vec3b(100, 100, static_cast<uchar>(100 + change)));
    }

    cv::Mat colourful(4, 4, CV_8UC3, cv::Scalar(40, 90, 180));
    ColourSettings desaturate;
    desaturate.saturation[0] = -100;
    ImageOperations().applyCorrections(colourful, desaturate);
    const cv::Vec3b pale = colourful.at<cv::Vec3b>(1, 1);
    EXPECT_LT(pale[2] - pale[0], (180 - 40) / 2);

    // Flat areas stay; a spot is raised; the outermost rows and columns are never sharpened.
    cv::Mat spot(7, 7, CV_8UC3, cv::Scalar::all(100));
    spot.at<cv::Vec3b>(3, 3) = cv::Vec3b(120, 120, 120);
    spot.at<cv::Vec3b>(0, 3) = cv::Vec3b(120, 120, 120);
    ColourSettings sharpen;
    sharpen.sharpening = 45;
    ImageOperations().applyCorrections(spot, sharpen);
    EXPECT_GT(spot.at<cv::Vec3b>(3, 3)[0], 120);
    EXPECT_EQ(spot.at<cv::Vec3b>(0, 3)[0], 120);
    EXPECT_EQ(spot.at<cv::Vec3b>(5, 5)[0], 100);
}

TEST(AlphaSettings, ThresholdsByProductAndDeviceAndClampsTheValues)
{
    CoutCapture quiet;
    const struct {
        int product;
        const char* device;
        int threshold;
    } cases[] = {{0, "grando", 115}, {2, "duetto", 115}, {0, "Grando", 85}, {2, "duetto ", 85},
                 {1, "grando", 1},   {3, "x", 90},        {4, "grando", 85}, {5, "duetto", 85}};
    for (const auto& c : cases)
        EXPECT_EQ(Alpha(c.device, c.product, 0, -1, -1, 2).modelThreshold, c.threshold) << c.product << c.device;
    const Alpha high("0", 0, 0, 300, 150, 25), low("0", 0, 0, -5, -7, -3);
    EXPECT_EQ(high.density, 255);
    EXPECT_EQ(high.opacity, 100);
    EXPECT_EQ(high.kernelSize, 43);
    EXPECT_EQ(low.density, -1);
    EXPECT_EQ(low.opacity, -1);
    EXPECT_EQ(low.kernelSize, 3);
}

// Wires one pixel wide hanging from a disc survive the edge finishing of the hard-threshold products
// (its blurs alone erase them); a speck, and wire parts too light in the soft matte, do not come back.
TEST(EdgeFinishing, ThinStructuresSurviveTheEdgeBlurs)
{
    cv::Mat matte(300, 400, CV_8UC1, cv::Scalar(0));
    cv::circle(matte, cv::Point(200, 200), 60, cv::Scalar(255), cv::FILLED);
    cv::line(matte, cv::Point(200, 140), cv::Point(200, 10), cv::Scalar(255), 1);
    cv::line(matte, cv::Point(240, 160), cv::Point(380, 20), cv::Scalar(255), 1);
    cv::rectangle(matte, cv::Rect(20, 250, 3, 3), cv::Scalar(255), cv::FILLED);
    const cv::Mat objectMask(matte.size(), CV_8UC1, cv::Scalar(1));
    const MatteSettings settings{0, 85, -1, 7};
    const cv::Rect upper(0, 0, 400, 55), middle(150, 60, 250, 70);

    cv::Mat blurredOnly;
    finishEdges(matte, objectMask, blurredOnly, settings, cv::Mat(matte.size(), CV_8UC1, cv::Scalar(0)));
    EXPECT_EQ(cv::countNonZero(blurredOnly(middle) > 127), 0);

    cv::Mat soft = matte.clone();
    soft(upper).setTo(150, matte(upper)); // too light up there
    cv::Mat finished;
    finishEdges(matte, objectMask, finished, settings, soft);
    EXPECT_EQ(finished.at<uchar>(100, 200), 255);
    EXPECT_GT(cv::countNonZero(finished(middle) > 127), 100);
    EXPECT_EQ(cv::countNonZero(finished(upper) > 127), 0);
    EXPECT_EQ(finished.at<uchar>(251, 21), 0);
    EXPECT_EQ(finished.at<uchar>(200, 200), 255);
    EXPECT_EQ(finished.at<uchar>(200, 100), 0);
}

// The hard matte's cut takes in a pixel the object covers a quarter; its outline then takes each
// pixel's coverage from the backlit lightness, so the alpha crosses one half where the object's edge
// does. Where the object mask cuts the matte, the outline keeps its shape-made alpha.
TEST(EdgeFinishing, OutlineTakesThePixelsCoverage)
{
    CoutCapture quiet;
    const MatteSettings settings{0, 85, -1, 7};
    const int backdrop = 240, object = 30;
    const struct {
        double coverage;
        int alpha; // round((coverage + 0.02) * 255)
    } cases[] = {{0.25, 69}, {0.5, 133}, {0.75, 196}};
    for (const auto& c : cases) {
        // Object on the left, the edge pixel in column 40, backdrop from column 41 on.
        cv::Mat lightness(60, 80, CV_8UC1, cv::Scalar(backdrop));
        lightness.colRange(0, 40).setTo(object);
        lightness.col(40).setTo(cvRound(backdrop - c.coverage * (backdrop - object)));
        cv::Mat matte = cv::Mat::zeros(lightness.size(), CV_8UC1);
        matte.colRange(0, 41).setTo(255);
        cv::Mat objectMask(lightness.size(), CV_8UC1, cv::Scalar(1));
        objectMask.rowRange(50, 60).setTo(0); // a cut across the edge

        cv::Mat shaped, finished;
        finishEdges(matte, objectMask, shaped, settings);
        finishEdges(matte, objectMask, finished, settings, cv::Mat(), lightness);
        EXPECT_NEAR(finished.at<uchar>(20, 40), c.alpha, 1) << c.coverage;
        EXPECT_LE(finished.at<uchar>(20, 41), 6) << c.coverage;
        EXPECT_EQ(finished.at<uchar>(20, 30), 255);
        EXPECT_EQ(finished.at<uchar>(48, 40), shaped.at<uchar>(48, 40)) << c.coverage;
        EXPECT_EQ(finished.at<uchar>(55, 40), 0);
    }
    // The shape alone leaves the quarter-covered pixel nearly opaque.
    cv::Mat matte = cv::Mat::zeros(60, 80, CV_8UC1), shaped;
    matte.colRange(0, 41).setTo(255);
    finishEdges(matte, cv::Mat(matte.size(), CV_8UC1, cv::Scalar(1)), shaped, settings);
    EXPECT_GT(shaped.at<uchar>(20, 40), 127);
}

TEST(RoiSettings, EdgeThresholdFollowsTheSettingOrTheProduct)
{
    const struct {
        double product;
        const char* re;
        int threshold;
        const char* reported;
    } cases[] = {{0, "-1", 30, "89"}, {3, "-50", 26, "92"}, {1, "-1", 20, "95"}, {4, "-1", 18, "96"},
                 {0, "0", 200, "0"},  {0, "50", 105, "50"}, {0, "100", 10, "100"}};
    for (const auto& c : cases) {
        ParameterMap map;
        fillDefaultParameters(map);
        map["-re"] = c.re;
        const Roi roi("0", c.product, 1.0, map);
        EXPECT_EQ(roi.edgeThreshold(), c.threshold) << c.re;
        EXPECT_EQ(map["-re"], c.reported);
    }

    // A 12-megapixel picture raises the threshold of 30 to 33.
    ParameterMap map;
    fillDefaultParameters(map);
    Roi roi("0", 0, 0.7071, map);
    const Scene scene = makeScene(240, 160);
    cv::Rect rectangle;
    int freeEdge = -1;
    CoutCapture capture;
    roi.findObject({scene.front, scene.backlit, cv::Mat(), cv::Mat()}, rectangle, true, freeEdge);
    EXPECT_NE(capture.text().find("  SZ: 0.707100\n  ETH: 33\n"), std::string::npos);
    EXPECT_EQ(freeEdge, kFreeTopBottom);
    EXPECT_TRUE((cv::Rect(0, 0, 240, 160) & rectangle) == rectangle);
}

TEST(Horizon, EdgeScansSkipColumnZeroAndTakeTheFirstThinColumn)
{
    cv::Mat mask = cv::Mat::zeros(100, 50, CV_8UC1);
    mask.at<uchar>(10, 0) = 255;                 // column 0 is never looked at
    mask.col(1).rowRange(0, 60).setTo(255);      // too full: skipped
    mask.col(2).rowRange(40, 43).setTo(255);     // the first thin column
    mask.col(49).rowRange(70, 72).setTo(255);
    EXPECT_EQ(Graphics::edgeColumnRows(mask, 2), (std::vector<int>{40, 41, 42, 0, 70, 71}));

    const Graphics::Runs runs = Graphics::splitRuns({40, 41, 42, 0, 70, 71});
    EXPECT_EQ(runs.runs.size(), 3u);
    EXPECT_EQ(runs.longest, 2);
    int split = 0;
    EXPECT_EQ(Graphics::horizonThickness({40, 41, 42, 0, 70, 71}, split), 9);
    EXPECT_EQ(Graphics::horizonThickness({40, 0, 70}, split), 3);

    // A band one row high is too thin to be traced: the pass prints its thickness and stops.
    cv::Mat thin = cv::Mat::zeros(100, 200, CV_8UC1);
    cv::circle(thin, {100, 50}, 30, cv::Scalar(255), cv::FILLED);
    thin.row(60).setTo(255);
    const cv::Mat before = thin.clone();
    CoutCapture capture;
    Graphics::removeHorizon(thin, 2);
    EXPECT_EQ(capture.text(), "    H_thickness: 3\n");
    EXPECT_EQ(cv::norm(thin, before, cv::NORM_INF), 0);
}

TEST(Contours, OrderFoundIsPinned)
{
    // Steps that take "the first" or keep "the order found" rely on this order.
    cv::Mat mask = cv::Mat::zeros(60, 60, CV_8UC1);
    mask(cv::Rect(5, 5, 10, 10)).setTo(255);
    mask(cv::Rect(40, 8, 12, 12)).setTo(255);
    mask(cv::Rect(20, 40, 14, 14)).setTo(255);
    std::vector<cv::Point> corners;
    for (const auto& contour : Graphics::outerContoursAbove(mask, 0))
        corners.push_back(cv::boundingRect(contour).tl());
    EXPECT_EQ(corners, (std::vector<cv::Point>{{20, 40}, {40, 8}, {5, 5}}));
}

TEST(Shadow, AutomaticDensityComesFromTheLowerBackground)
{
    const cv::Mat shadowPicture(40, 40, CV_8UC3, cv::Scalar::all(215)); // darkness 40
    const struct {
        int density;
        bool objectBelow;
        int expectedDensity;
        const char* line;
    } cases[] = {{-1, false, 200, "  mean_value (mean + error): 55\n"},
                 {200, false, 200, "  mean_value: 55\n"},
                 {-1, true, 240, "  mean_value (mean + error): 15\n"}};
    for (const auto& c : cases) {
        cv::Mat objectBin = cv::Mat::zeros(40, 40, CV_8UC1);
        if (c.objectBelow)
            objectBin.rowRange(20, 40).setTo(255);
        int density = c.density;
        CoutCapture capture;
        Shadow().detectCore(shadowPicture, objectBin, density);
        EXPECT_EQ(density, c.expectedDensity);
        EXPECT_NE(capture.text().find(c.line), std::string::npos) << capture.text();
    }

    CoutCapture capture;
    cv::Mat strength = cv::Mat::zeros(30, 30, CV_8UC1);
    strength.at<uchar>(15, 15) = 100;
    Shadow().smooth(strength, 6);
    EXPECT_EQ(capture.text(), "  med_ksize: 7\n  dil_ksize: 15\n  gau_ksize: 15\n");
}

} // namespace
} // namespace clipora2::test
