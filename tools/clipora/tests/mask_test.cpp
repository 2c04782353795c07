// Object mask stages, mask finishing sizes and steps, composition and the crop frame.
#include "clipora/background_likelihood.hpp"
#include "clipora/background_removal.hpp"
#include "clipora/composition.hpp"
#include "clipora/edge_feather.hpp"
#include "clipora/enclosed_background.hpp"
#include "clipora/object_mask.hpp"
#include "clipora/object_region.hpp"
#include "clipora/outline_smoothing.hpp"
#include "clipora/region_filter.hpp"
#include "clipora/seed_point.hpp"
#include "clipora/small_blob_removal.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <sstream>

namespace clipora {
namespace {

TEST(LikelihoodTest, ColoursInsideOutsideAndOnBothSides) {
    cv::Mat mean(1, 8, CV_8UC3), region(1, 8, CV_8U);
    const cv::Vec3b onlyInside(10, 20, 30), onlyOutside(40, 50, 60), both(70, 80, 90), saturated(255, 0, 0);
    const cv::Vec3b colours[] = {onlyInside, onlyInside, onlyOutside, both, both, saturated, saturated, both};
    const uchar inside[] = {255, 255, 0, 255, 0, 255, 0, 255};
    for (int x = 0; x < 8; ++x) {
        mean.at<cv::Vec3b>(0, x) = colours[x];
        region.at<uchar>(0, x) = inside[x];
    }
    region.at<uchar>(0, 7) = 0; // "both" is now two outside, one inside: 255 * 2 / 3
    const cv::Mat likelihood = backgroundLikelihood(mean, region);
    EXPECT_EQ(likelihood.at<uchar>(0, 0), 0);
    EXPECT_EQ(likelihood.at<uchar>(0, 2), 255);
    EXPECT_EQ(likelihood.at<uchar>(0, 3), 170);
    EXPECT_EQ(likelihood.at<uchar>(0, 5), 0);
    mean.at<cv::Vec3b>(0, 7) = onlyOutside;
    EXPECT_EQ(backgroundLikelihood(mean, region).at<uchar>(0, 3), 127); // equally often: 127
}

TEST(RegionTest, KeepsRegionsLargerThanTheMinimum) {
    cv::Mat mask = cv::Mat::zeros(100, 100, CV_8U);
    cv::rectangle(mask, {10, 10}, {19, 19}, 255, cv::FILLED); // contour area 81
    cv::rectangle(mask, {50, 50}, {80, 80}, 255, 2);          // a ring: kept filled
    const cv::Mat kept = keepLargeRegions(mask, 81);
    EXPECT_EQ(kept.at<uchar>(15, 15), 0);
    EXPECT_EQ(kept.at<uchar>(65, 65), 255);
    EXPECT_EQ(keepLargeRegions(mask, 80).at<uchar>(15, 15), 255);
}

TEST(RegionTest, WeakEdgesTouchingTheSideNeedTwiceTheStrongPixels) {
    // P = 200 * 100: regions need more than 10 pixels.
    auto pick = [](int lowWidth, bool touching) {
        cv::Mat high = cv::Mat::zeros(100, 200, CV_8U), low = cv::Mat::zeros(100, 200, CV_8U);
        cv::rectangle(high, {80, 20}, {99, 39}, 255, cv::FILLED); // 400 pixels
        cv::rectangle(low, {touching ? 0 : 10, 50}, {(touching ? 0 : 10) + lowWidth - 1, 69}, 255,
                      cv::FILLED);
        return cv::countNonZero(chooseObjectRegion(high, low)(cv::Rect(0, 50, 200, 20))) > 0 ? "low" : "high";
    };
    EXPECT_STREQ(pick(31, false), "low");  // 620 > 1.5 * 400
    EXPECT_STREQ(pick(30, false), "high"); // 600 is not more
    EXPECT_STREQ(pick(40, true), "high");  // 800 is not more than 2 * 400
    EXPECT_STREQ(pick(41, true), "low");
}

TEST(ObjectMaskTest, IdenticalFlatShotsGiveAnEmptyMask) {
    const cv::Mat flat(120, 160, CV_8UC3, cv::Scalar(200, 190, 180));
    std::ostringstream progress;
    const ObjectMask object = buildObjectMask(flat, flat, flat, progress);
    EXPECT_EQ(progress.str(), "20\n60\n");
    EXPECT_EQ(cv::countNonZero(object.edges), 0);
    EXPECT_EQ(cv::countNonZero(object.mask), 0);
}

TEST(ObjectMaskTest, ASingleClosedRegionEnclosesNoBackground) {
    cv::Mat high = cv::Mat::zeros(200, 200, CV_8U);
    cv::rectangle(high, {40, 40}, {160, 160}, 255, cv::FILLED);
    const cv::Mat mean(200, 200, CV_8UC3, cv::Scalar(100, 100, 100));
    const cv::Mat likelihood(200, 200, CV_8U, cv::Scalar(200)), edges = cv::Mat::zeros(200, 200, CV_8U);
    EXPECT_EQ(cv::countNonZero(enclosedBackground(mean, likelihood, high, edges)), 0);

    // A hole of background inside a ring of strong edges is found.
    cv::rectangle(high, {70, 70}, {130, 130}, 0, cv::FILLED);
    cv::rectangle(high, {80, 80}, {120, 120}, 255, cv::FILLED);
    cv::Mat holeEdges = edges.clone();
    cv::rectangle(holeEdges, {78, 78}, {122, 122}, 80, 3);
    const cv::Mat holes = enclosedBackground(mean, likelihood, high, holeEdges);
    EXPECT_EQ(holes.at<uchar>(100, 100), 255);
    EXPECT_EQ(holes.at<uchar>(50, 50), 0);
}

TEST(SeedPointTest, CentroidOrSpiralIntoTheContour) {
    const std::vector<cv::Point> square{{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    EXPECT_EQ(seedPoint(square, 100, 100), cv::Point(20, 20));
    // A C shape whose centroid lies in its opening.
    const std::vector<cv::Point> shape{{10, 10}, {60, 10}, {60, 20}, {20, 20},
                                       {20, 50}, {60, 50}, {60, 60}, {10, 60}};
    const cv::Point seed = seedPoint(shape, 100, 100);
    ASSERT_GE(seed.x, 0);
    EXPECT_GT(cv::pointPolygonTest(shape, cv::Point2f(seed), false), 0);
    const std::vector<cv::Point> line{{5, 5}, {9, 5}};
    EXPECT_EQ(seedPoint(line, 20, 20), cv::Point(-1, -1));
}

TEST(FinishingTest, SizesFollowThePictureAndTheSoftness) {
    EXPECT_EQ(speckAreaLimit(4000.0 * 2600.0), 39);
    EXPECT_EQ(outlineMedianSize(4000, 2600), 33);
    EXPECT_EQ(outlineMedianSize(300, 200), 3);
    const FeatherKernels soft = featherKernels(4000, 2600, 1.0);
    EXPECT_EQ(soft.wide, 15);
    EXPECT_EQ(soft.narrow, 9);
    const FeatherKernels hard = featherKernels(4000, 2600, 0.0);
    EXPECT_EQ(hard.wide, 3);
    EXPECT_EQ(hard.narrow, 3);
}

TEST(FinishingTest, SpecksGoAndPinholesCloseUpToTheLimit) {
    cv::Mat mask = cv::Mat::zeros(1024, 1024, CV_8U); // limit 4
    cv::rectangle(mask, {100, 100}, {600, 600}, 255, cv::FILLED);
    mask.at<uchar>(300, 300) = 0;                                 // pinhole
    cv::rectangle(mask, {800, 800}, {801, 801}, 255, cv::FILLED); // speck, area 1
    cv::rectangle(mask, {900, 900}, {905, 905}, 255, cv::FILLED); // area 25: stays
    const cv::Mat out = removeSpecks(mask);
    EXPECT_EQ(out.at<uchar>(300, 300), 255);
    EXPECT_EQ(out.at<uchar>(800, 800), 0);
    EXPECT_EQ(out.at<uchar>(902, 902), 255);
}

TEST(FinishingTest, FeatheringSoftensOnlyTheInsideOfTheOutline) {
    cv::Mat mask = cv::Mat::zeros(400, 400, CV_8U);
    cv::rectangle(mask, {100, 100}, {300, 300}, 255, cv::FILLED);
    const cv::Mat soft = featherEdge(mask, 20.0); // kernels 37 and 23
    EXPECT_EQ(soft.at<uchar>(200, 200), 255);
    EXPECT_EQ(soft.at<uchar>(50, 50), 0);
    EXPECT_EQ(soft.at<uchar>(200, 305), 0);
    EXPECT_GT(soft.at<uchar>(200, 292), 0);
    EXPECT_LT(soft.at<uchar>(200, 292), 255);
    EXPECT_LT(soft.at<uchar>(200, 292), soft.at<uchar>(200, 285));
    EXPECT_EQ(featherEdge(mask, 0.0).at<uchar>(200, 292), 255);
}

TEST(CompositionTest, MaskBlendsThePictureOverWhite) {
    const cv::Mat picture(1, 3, CV_8UC3, cv::Scalar(10, 100, 200));
    const cv::Mat mask = (cv::Mat_<uchar>(1, 3) << 255, 0, 128);
    const cv::Mat out = composeOverWhite(picture, mask);
    EXPECT_EQ(out.at<cv::Vec3b>(0, 0), cv::Vec3b(10, 100, 200));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 1), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(out.at<cv::Vec3b>(0, 2), cv::Vec3b(132, 177, 227));
}

TEST(FrameTest, MarginsAreClampedAndCutFromEverySide) {
    struct Case {
        double margin;
        cv::Rect inner;
    };
    for (const Case& c :
         {Case{10, {100, 60, 800, 480}}, Case{0, {0, 0, 1000, 600}}, Case{-5, {0, 0, 1000, 600}},
          Case{70, {500, 300, 0, 0}}, Case{50, {500, 300, 0, 0}}, Case{12.5, {125, 75, 750, 450}}})
        EXPECT_EQ(innerRectangle({1000, 600}, c.margin), c.inner) << c.margin;
}

TEST(FrameTest, TheMaskIsComputedInsideAndRestoredAsBackground) {
    cv::Mat shot(200, 300, CV_8UC3, cv::Scalar(230, 230, 230));
    cv::circle(shot, {150, 100}, 50, cv::Scalar(20, 60, 200), cv::FILLED);
    cv::circle(shot, {10, 10}, 8, cv::Scalar(0, 0, 0), cv::FILLED); // in the margin: never object
    std::ostringstream progress;
    const cv::Mat result = cutOut(shot, shot, shot, shot, 10, 0, progress);
    EXPECT_EQ(progress.str(), "20\n60\n70\n80\n90\n100\n");
    ASSERT_EQ(result.type(), CV_8UC4);
    EXPECT_EQ(result.at<cv::Vec4b>(10, 10), cv::Vec4b(255, 255, 255, 0));
    EXPECT_EQ(result.at<cv::Vec4b>(100, 150), cv::Vec4b(20, 60, 200, 255));
    EXPECT_EQ(cv::countNonZero(cv::Mat(result.rowRange(0, 20).clone().reshape(1)).col(3)), 0);
}

} // namespace
} // namespace clipora
