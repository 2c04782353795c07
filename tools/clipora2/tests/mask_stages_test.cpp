// Levels, mask clean-up, mask smoothing, edge maps and the mask merge on small generated pictures.
#include "clipora2/banded_morphology.hpp"
#include "clipora2/contour_filter.hpp"
#include "clipora2/edge_map.hpp"
#include "clipora2/levels.hpp"
#include "clipora2/mask_box.hpp"
#include "clipora2/mask_merge.hpp"
#include "clipora2/mask_smoothing.hpp"
#include "clipora2/tool_error.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

namespace clipora2::test {
namespace {

cv::Mat ramp()
{
    cv::Mat picture(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i)
        picture.at<uchar>(0, i) = static_cast<uchar>(i);
    return picture;
}

TEST(Levels, MapsTheBandToTheFullRange)
{
    cv::Mat picture = ramp();
    Graphics::levels(picture, 170, 180, 1.0);
    EXPECT_EQ(picture.at<uchar>(0, 170), 0);
    EXPECT_EQ(picture.at<uchar>(0, 100), 0);
    EXPECT_EQ(picture.at<uchar>(0, 172), 51);
    EXPECT_EQ(picture.at<uchar>(0, 180), 255);
    EXPECT_EQ(picture.at<uchar>(0, 250), 255);

    cv::Mat identity = ramp();
    Graphics::levels(identity, 0, 255, 1.0);
    EXPECT_EQ(cv::norm(identity, ramp(), cv::NORM_INF), 0);

    cv::Mat gamma = ramp();
    Graphics::levels(gamma, 0, 255, 2.0);
    EXPECT_EQ(gamma.at<uchar>(0, 64), 128); // 255 * (64/255)^0.5 = 127.7
}

TEST(Levels, OutOfRangeArgumentsActAsClamped)
{
    cv::Mat clamped = ramp(), given = ramp();
    Graphics::levels(clamped, 0, 255, 10.0);
    Graphics::levels(given, -20, 300, 50.0);
    EXPECT_EQ(cv::norm(clamped, given, cv::NORM_INF), 0);

    cv::Mat colour(2, 2, CV_8UC3, cv::Scalar(172, 100, 200));
    Graphics::levels(colour, 170, 180, 1.0);
    EXPECT_EQ(colour.at<cv::Vec3b>(1, 1), cv::Vec3b(51, 0, 255));
}

cv::Mat ringMask(int size)
{
    cv::Mat mask = cv::Mat::zeros(size, size, CV_8UC1);
    cv::circle(mask, {size / 2, size / 2}, size / 3, cv::Scalar(255), cv::FILLED);
    cv::circle(mask, {size / 2, size / 2}, size / 8, cv::Scalar(0), cv::FILLED);
    return mask;
}

TEST(FilterContours, KeepsLargeShapesFilledAndDropsSmallOnes)
{
    cv::Mat mask = ringMask(80);
    cv::rectangle(mask, cv::Rect(2, 2, 4, 4), cv::Scalar(255), cv::FILLED);
    const cv::Mat result = Graphics::filterContours(mask, 100, 0);
    EXPECT_EQ(result.at<uchar>(40, 40), 255); // the hole is filled
    EXPECT_EQ(result.at<uchar>(3, 3), 0);     // the speck is dropped
    EXPECT_EQ(result.at<uchar>(40, 1), 0);

    cv::Mat nothing = ringMask(80);
    EXPECT_EQ(cv::countNonZero(Graphics::filterContours(nothing, 1e9, 0)), 0);
}

TEST(FilterContours, AreaEqualToTheMinimumIsDropped)
{
    // A filled 10 x 10 square has the contour area 9 * 9.
    cv::Mat mask = cv::Mat::zeros(40, 40, CV_8UC1);
    mask(cv::Rect(15, 15, 10, 10)).setTo(255);
    EXPECT_TRUE(Graphics::outerContoursAbove(mask, 81).empty());
    EXPECT_EQ(Graphics::outerContoursAbove(mask, 80.9).size(), 1u);
}

TEST(FilterContours, OpeningSizeRemovesThinParts)
{
    cv::Mat mask = cv::Mat::zeros(60, 60, CV_8UC1);
    mask(cv::Rect(10, 10, 30, 30)).setTo(255);
    mask(cv::Rect(40, 23, 15, 4)).setTo(255); // a thin spur
    cv::Mat copy = mask.clone();
    EXPECT_EQ(Graphics::filterContours(mask, 10, 0).at<uchar>(24, 48), 255);
    EXPECT_EQ(Graphics::filterContours(copy, 10, 5).at<uchar>(24, 48), 0);
}

TEST(SmoothMask, GivesAFilledZeroOneMaskAndDropsSmallParts)
{
    for (const int product : {0, 3, 4}) {
        SCOPED_TRACE(product);
        cv::Mat mask = ringMask(120) / 255;
        mask(cv::Rect(2, 2, 5, 5)).setTo(1);
        CoutCapture capture;
        const cv::Mat result = Graphics::smoothMask(mask, 200, product);
        double low = 0, high = 0;
        cv::minMaxLoc(result, &low, &high);
        EXPECT_EQ(high, 1);
        EXPECT_EQ(result.at<uchar>(60, 60), 1); // hole filled
        EXPECT_EQ(result.at<uchar>(4, 4), 0);
        EXPECT_EQ(result.at<uchar>(60, 5), 0);
        EXPECT_NE(capture.text().rfind("  sm t: ", 0), std::string::npos);
    }
    cv::Mat empty = cv::Mat::zeros(30, 30, CV_8UC1);
    CoutCapture capture;
    EXPECT_EQ(cv::countNonZero(Graphics::smoothMask(empty, 1, 0)), 0);
    EXPECT_NE(capture.text().find("  sm t: "), std::string::npos);
}

// The smoothing's steps on the whole picture: what the smoothing must give although it works on the
// mask's box alone.
cv::Mat wholePictureSmoothing(cv::Mat mask, double minArea, int productId)
{
    const auto blur = [](cv::Mat& picture, int size) { cv::GaussianBlur(picture, picture, cv::Size(size, size), 0, 0); };
    const cv::Mat small = Graphics::ellipse(3);
    cv::Mat band;
    cv::morphologyEx(mask, band, cv::MORPH_GRADIENT, small);
    band.convertTo(band, CV_8U, 255);
    blur(band, 3);
    cv::threshold(band, band, 1, 1, cv::THRESH_BINARY);
    cv::subtract(mask, band, mask);
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, small);
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, small);
    mask.convertTo(mask, CV_8U, 255);
    cv::Mat result = cv::Mat::zeros(mask.size(), CV_8UC1);
    cv::drawContours(result, Graphics::outerContoursAbove(mask, minArea), -1, cv::Scalar(255), cv::FILLED);
    const auto grow = [&](int dilation, double black, double white) {
        cv::threshold(result, result, 167, 255, cv::THRESH_BINARY);
        cv::dilate(result, result, Graphics::ellipse(dilation));
        blur(result, 29);
        Graphics::levels(result, black, white, 2.0);
    };
    if (productId != 3 && productId != 4) {
        blur(result, 15);
        Graphics::levels(result, 170, 180, 1.0);
    } else {
        blur(result, 29);
        Graphics::levels(result, 170, 180, 2.0);
        grow(9, 170, 180);
        grow(9, 170, 180);
        if (productId == 4)
            grow(3, 200, 210);
    }
    cv::threshold(result, result, 167, 1, cv::THRESH_BINARY);
    return result;
}

TEST(SmoothMask, EqualsTheWholePictureComputationInTheMiddleAndAtTheEdges)
{
    const struct {
        const char* name;
        cv::Point centre;
    } places[] = {{"middle", {300, 250}}, {"top left corner", {20, 10}}, {"right edge", {590, 260}}};
    for (const auto& place : places) {
        cv::Mat mask = cv::Mat::zeros(500, 600, CV_8UC1);
        cv::ellipse(mask, place.centre, cv::Size(70, 45), 30, 0, 360, cv::Scalar(1), cv::FILLED);
        cv::circle(mask, place.centre + cv::Point(0, 40), 25, cv::Scalar(0), cv::FILLED);
        cv::rectangle(mask, cv::Rect(place.centre + cv::Point(-100, 0), cv::Size(150, 3)), cv::Scalar(1), cv::FILLED);
        cv::circle(mask, place.centre + cv::Point(60, -60), 4, cv::Scalar(1), cv::FILLED); // below the area
        for (const int product : {0, 3, 4}) {
            SCOPED_TRACE(std::string(place.name) + ", product " + std::to_string(product));
            cv::Mat wholeInput = mask.clone(), input = mask.clone();
            const cv::Mat expected = wholePictureSmoothing(wholeInput, 300, product);
            CoutCapture capture;
            const cv::Mat result = Graphics::smoothMask(input, 300, product);
            EXPECT_EQ(cv::norm(result, expected, cv::NORM_INF), 0);
            EXPECT_EQ(cv::norm(input, wholeInput, cv::NORM_INF), 0); // the mask is changed alike
        }
    }
}

cv::Mat horizontalStep(bool brightBelow, int contrast = 100)
{
    cv::Mat picture(40, 40, CV_8UC3, cv::Scalar::all(brightBelow ? 60 : 60 + contrast));
    picture.rowRange(20, 40).setTo(cv::Scalar::all(brightBelow ? 60 + contrast : 60));
    return picture;
}

int strongestResponseThreshold(const cv::Mat& picture)
{
    // The highest threshold that still marks an edge pixel.
    for (int t = 254; t >= 0; --t) {
        cv::Mat map;
        Graphics::edgeMap(picture, t, map);
        if (cv::countNonZero(map) > 0)
            return t;
    }
    return -1;
}

TEST(EdgeMap, MarksEdgesAndWeighsRisingBrightnessDownwardsMore)
{
    cv::Mat flat(30, 30, CV_8UC3, cv::Scalar(50, 100, 150)), map;
    Graphics::edgeMap(flat, 0, map);
    EXPECT_EQ(cv::countNonZero(map), 0);

    const cv::Mat rising = horizontalStep(true, 20);
    const cv::Mat falling = horizontalStep(false, 20);
    const int risingPeak = strongestResponseThreshold(rising);
    const int fallingPeak = strongestResponseThreshold(falling);
    EXPECT_NEAR(risingPeak, 1.5 * fallingPeak, 2.0);

    cv::Mat vertical = rising.t(), verticalFalling = falling.t();
    EXPECT_EQ(strongestResponseThreshold(vertical), strongestResponseThreshold(verticalFalling));

    Graphics::edgeMap(horizontalStep(true), 255, map);
    EXPECT_EQ(cv::countNonZero(map), 0);
}

TEST(EdgeMap, OneChannelEdgeShowsAndTwoPictureMapIsTheUnion)
{
    cv::Mat redOnly(40, 40, CV_8UC3, cv::Scalar(80, 80, 40));
    redOnly.colRange(20, 40).setTo(cv::Scalar(80, 80, 200));
    cv::Mat map;
    Graphics::edgeMap(redOnly, 30, map);
    EXPECT_GT(cv::countNonZero(map.col(20)), 30);
    EXPECT_EQ(map.type(), CV_8UC1);

    const cv::Mat step = horizontalStep(true);
    cv::Mat single;
    Graphics::edgeMap(step, 30, single);
    EXPECT_EQ(cv::norm(Graphics::combinedEdgeMap(step, 30, step, 30), single, cv::NORM_INF), 0);
    const cv::Mat both = Graphics::combinedEdgeMap(step, 30, redOnly, 30);
    EXPECT_EQ(cv::countNonZero(both), cv::countNonZero(single | map));
}

TEST(EdgeMap, EqualsTheWholePictureComputation)
{
    // Heights around and between the bands of rows the map is computed in.
    for (const int rows : {5, 64, 130, 301}) {
        for (const int type : {CV_8UC1, CV_8UC3}) {
            SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(CV_MAT_CN(type)) + " channels");
            cv::Mat picture(rows, 97, type, cv::Scalar::all(90));
            cv::RNG rng(rows);
            for (int i = 0; i < 12; ++i)
                cv::circle(picture, cv::Point(rng.uniform(0, 97), rng.uniform(0, rows)), rng.uniform(2, 30),
                           cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256)), cv::FILLED);
            cv::Mat smoothed, parts[4];
            cv::bilateralFilter(picture, smoothed, 5, 75, 75);
            const double factors[4] = {-0.008, 0.008, -0.008, 0.012};
            for (int i = 0; i < 4; ++i)
                cv::Sobel(smoothed, parts[i], CV_8U, i < 2 ? 1 : 0, i < 2 ? 0 : 1, 7, factors[i], 0);
            cv::Mat total, strongest, expected;
            cv::add(parts[0] + parts[1], parts[2] + parts[3], total);
            cv::reduce(total.reshape(1, static_cast<int>(total.total())), strongest, 1, cv::REDUCE_MAX);
            cv::threshold(strongest.reshape(1, rows), expected, 40, 255, cv::THRESH_BINARY);

            cv::Mat map;
            Graphics::edgeMap(picture, 40, map);
            EXPECT_EQ(cv::norm(map, expected, cv::NORM_INF), 0);
        }
    }
}

TEST(Morphology, EqualsOpenCVsOnWholePicturesViewsAndInPlace)
{
    cv::Mat shapes = cv::Mat::zeros(203, 150, CV_8UC1);
    cv::RNG rng(11);
    for (int i = 0; i < 25; ++i)
        cv::circle(shapes, cv::Point(rng.uniform(-10, 160), rng.uniform(-10, 213)), rng.uniform(1, 25),
                   cv::Scalar(rng.uniform(1, 256)), cv::FILLED);
    cv::Mat noise(130, 77, CV_8UC1);
    cv::randu(noise, 0, 256);
    const cv::Mat pictures[] = {shapes, noise, shapes(cv::Rect(7, 40, 101, 150))};
    const cv::Mat kernels[] = {Graphics::ellipse(3), Graphics::ellipse(15),
                               cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3))};
    for (const cv::Mat& picture : pictures) {
        for (const cv::Mat& kernel : kernels) {
            for (const int operation :
                 {cv::MORPH_ERODE, cv::MORPH_DILATE, cv::MORPH_OPEN, cv::MORPH_CLOSE, cv::MORPH_GRADIENT}) {
                SCOPED_TRACE(std::to_string(picture.rows) + " rows, kernel " + std::to_string(kernel.rows) +
                             ", operation " + std::to_string(operation));
                cv::Mat expected, result;
                cv::morphologyEx(picture, expected, operation, kernel);
                Graphics::morphology(picture, result, operation, kernel);
                EXPECT_EQ(cv::norm(result, expected, cv::NORM_INF), 0);
                // A view reads the pixels around it; its copy does not.
                cv::Mat inPlace = picture.clone(), expectedInPlace;
                cv::morphologyEx(inPlace, expectedInPlace, operation, kernel);
                const cv::Mat alias = inPlace;
                Graphics::morphology(inPlace, inPlace, operation, kernel);
                EXPECT_EQ(cv::norm(alias, expectedInPlace, cv::NORM_INF), 0); // in the same pixels
            }
        }
    }
}

TEST(NonZeroBox, EqualsTheBoundingRectangleOfTheMaskPixels)
{
    const auto withPixels = [](int rows, int cols, std::vector<cv::Point> points) {
        cv::Mat mask = cv::Mat::zeros(rows, cols, CV_8UC1);
        for (const cv::Point& p : points)
            mask.at<uchar>(p) = 1;
        return mask;
    };
    cv::Mat noisy(300, 203, CV_8UC1);
    cv::randu(noisy, 0, 256);
    noisy.setTo(0, noisy < 253);
    const cv::Mat wide = withPixels(20, 50, {{3, 2}, {44, 17}});
    const struct {
        const char* name;
        cv::Mat mask;
    } cases[] = {
        {"empty", cv::Mat::zeros(70, 33, CV_8UC1)},
        {"one pixel in a corner", withPixels(70, 33, {{32, 69}})},
        {"row ends off the eight-byte steps", withPixels(130, 21, {{0, 5}, {20, 129}, {13, 64}})},
        {"narrower than eight", withPixels(9, 5, {{4, 0}, {1, 8}})},
        {"scattered", noisy},
        {"a view into a wider mask", wide(cv::Rect(5, 1, 41, 18))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Graphics::nonZeroBox(c.mask), cv::boundingRect(c.mask)) << c.name;
}

TEST(Resize, TakesTheHeightFirst)
{
    const cv::Mat picture(40, 60, CV_8UC3, cv::Scalar::all(0));
    EXPECT_EQ(Graphics::resize(picture, 11, 7).size(), cv::Size(7, 11));
}

TEST(MergeMasks, JoinsObjectAlphaAndShadowAsAScreen)
{
    cv::Mat object(1, 4, CV_8UC1), shadow(1, 4, CV_8UC1);
    object.setTo(0);
    object.at<uchar>(0, 1) = 255;
    object.at<uchar>(0, 2) = 128;
    shadow.setTo(200);
    shadow.at<uchar>(0, 2) = 128;
    shadow.at<uchar>(0, 3) = 0;
    object.at<uchar>(0, 3) = 0;
    CoutCapture capture;
    const cv::Mat merged = mergeMasks(object, shadow);
    EXPECT_EQ(merged.at<uchar>(0, 0), 200);
    EXPECT_EQ(merged.at<uchar>(0, 1), 255);
    EXPECT_EQ(merged.at<uchar>(0, 2), 192);
    EXPECT_EQ(merged.at<uchar>(0, 3), 0);
    EXPECT_EQ(cv::norm(mergeMasks(object, cv::Mat()), object, cv::NORM_INF), 0);
    EXPECT_EQ(capture.text().substr(0, 15), "Adding masks...");

    try {
        mergeMasks(object, cv::Mat(2, 4, CV_8UC1, cv::Scalar(0)));
        ADD_FAILURE();
    } catch (const ToolError& e) {
        EXPECT_STREQ(e.what(), "ERROR: ERR_INPUT_IMGS_HAVE_DIFFERENT_SIZE | ");
    }
    EXPECT_THROW(checkSameSize(cv::Mat(), object), ToolError);
}

TEST(FillBackground, BlendsOverTheColourAndTruncates)
{
    cv::Mat picture(1, 3, CV_8UC4);
    picture.at<cv::Vec4b>(0, 0) = {10, 20, 30, 0};
    picture.at<cv::Vec4b>(0, 1) = {10, 20, 30, 255};
    picture.at<cv::Vec4b>(0, 2) = {0, 0, 0, 128};
    cv::Mat out;
    fillBackground(picture, cv::Scalar(255, 255, 255), out);
    EXPECT_EQ(out.type(), CV_8UC3);
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 1), cv::Vec3b(10, 20, 30));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 2), cv::Vec3b(127, 127, 127));
    fillBackground(picture, cv::Scalar(0, 255, 0), picture);
    EXPECT_EQ(picture.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 255, 0));
}

} // namespace
} // namespace clipora2::test
