// Laplacian pyramids, the energy-based fusion, helper-pair fusion and brightness matching.
#include "ostrivane/banded_filters.hpp"
#include "ostrivane/brightness_match.hpp"
#include "ostrivane/helper_fusion.hpp"
#include "ostrivane/laplacian_pyramid.hpp"
#include "ostrivane/pyramid_fusion.hpp"
#include "testing/focus_series.hpp"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

namespace ostrivane {
namespace {

// The log goes nowhere: no folder of that name can be created.
RunLog quietLog() {
    RunLog log;
    log.setFolder("/dev/null");
    return log;
}

TEST(PyramidTest, LevelCountFollowsTheLargerSide) {
    struct Case {
        int rows, cols, levels;
    };
    for (const Case& c : {Case{4000, 6000, 10}, Case{6000, 4000, 10}, Case{800, 1000, 7}, Case{320, 480, 6},
                          Case{8, 15, 1}, Case{7, 7, 0}})
        EXPECT_EQ(levelCount(c.rows, c.cols), c.levels) << c.rows << "x" << c.cols;
}

TEST(PyramidTest, PaddingMirrorsToTheNextMultiple) {
    cv::Mat big(4000, 6000, CV_8UC1, cv::Scalar(0));
    padToPyramid(big, 4000, 6000, 10);
    EXPECT_EQ(big.size(), cv::Size(6144, 4096));

    cv::Mat small(60, 100, CV_8UC3);
    cv::randu(small, 0, 256);
    const cv::Mat original = small.clone();
    padToPyramid(small, 60, 100, 3);
    ASSERT_EQ(small.size(), cv::Size(104, 64));
    EXPECT_EQ(cv::norm(small(cv::Rect(0, 0, 100, 60)), original, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(small.col(100).rowRange(0, 60), original.col(99), cv::NORM_INF), 0.0); // edge repeated
    EXPECT_EQ(cv::norm(small.row(61).colRange(0, 100), original.row(58), cv::NORM_INF), 0.0);

    cv::Mat exact(64, 128, CV_8UC3);
    padToPyramid(exact, 64, 128, 4);
    EXPECT_EQ(exact.size(), cv::Size(128, 64));
}

TEST(PyramidTest, CollapseRebuildsThePictureExactly) {
    cv::Mat picture = testing::makeTexture({96, 64}, 4);
    const Pyramid pyramid = laplacianPyramid(picture, 4);
    ASSERT_EQ(pyramid.size(), 4u);
    EXPECT_EQ(pyramid[3].size(), cv::Size(12, 8));
    EXPECT_EQ(pyramid[0].type(), CV_16SC3);
    cv::Mat rebuilt;
    collapsePyramid(pyramid).convertTo(rebuilt, CV_8U);
    EXPECT_EQ(cv::norm(rebuilt, picture, cv::NORM_INF), 0.0);
}

TEST(PyramidTest, BandedOperationsEqualTheWholePictureOnes) {
    // Sizes from one row to many bands, odd and even; each type the fusion uses.
    cv::RNG rng(3);
    for (const cv::Size size :
         {cv::Size(1, 1), cv::Size(7, 3), cv::Size(33, 17), cv::Size(640, 481), cv::Size(96, 2050)})
        for (const int type : {CV_8UC1, CV_8UC3, CV_16SC1, CV_16SC3}) {
            cv::Mat picture(size, type), other(size, type);
            rng.fill(picture, cv::RNG::UNIFORM, -300, 300);
            rng.fill(other, cv::RNG::UNIFORM, -300, 300);
            cv::Mat down, up, sum, expectedDown, expectedUp, expectedSum;
            cv::pyrDown(picture, expectedDown, cv::Size(), cv::BORDER_REFLECT_101);
            down.create(expectedDown.size(), type);
            pyrDownInBands(picture, down);
            EXPECT_EQ(cv::norm(down, expectedDown, cv::NORM_INF), 0.0) << size << " type " << type;
            cv::pyrUp(picture, expectedUp, cv::Size(), cv::BORDER_REFLECT_101);
            up.create(expectedUp.size(), type);
            pyrUpInBands(picture, up);
            EXPECT_EQ(cv::norm(up, expectedUp, cv::NORM_INF), 0.0) << size << " type " << type;
            cv::add(picture, other, expectedSum);
            addInBands(picture, other, other);
            EXPECT_EQ(cv::norm(other, expectedSum, cv::NORM_INF), 0.0) << size << " type " << type;
        }
    const cv::Mat colour = testing::makeTexture({300, 290}, 8);
    cv::Mat grey(colour.size(), CV_8UC1), expectedGrey, deep, shallow;
    cv::cvtColor(colour, expectedGrey, cv::COLOR_BGR2GRAY);
    greyInBands(colour, grey);
    EXPECT_EQ(cv::norm(grey, expectedGrey, cv::NORM_INF), 0.0);
    colour.convertTo(deep, CV_16S, 3.0, -200.0);
    convertInBands(deep, shallow, CV_8U);
    cv::Mat expectedShallow;
    deep.convertTo(expectedShallow, CV_8U);
    EXPECT_EQ(cv::norm(shallow, expectedShallow, cv::NORM_INF), 0.0);
}

TEST(FusionTest, TiesGoToTheCandidate) {
    cv::Mat accBand(4, 4, CV_16SC3, cv::Scalar::all(5)), candBand(4, 4, CV_16SC3, cv::Scalar::all(-7));
    cv::Mat accEnergy(4, 4, CV_16S, cv::Scalar(10)), candEnergy(4, 4, CV_16S, cv::Scalar(10));
    candEnergy.at<short>(0, 0) = 9;
    cv::Mat index(4, 4, CV_16S, cv::Scalar(0));
    mergeLevel(accBand, candBand, accEnergy, candEnergy, index, 1);
    EXPECT_EQ(accBand.at<cv::Vec3s>(0, 0), cv::Vec3s(5, 5, 5));
    EXPECT_EQ(index.at<short>(0, 0), 0);
    EXPECT_EQ(accBand.at<cv::Vec3s>(3, 3), cv::Vec3s(-7, -7, -7));
    EXPECT_EQ(index.at<short>(3, 3), 1);
    EXPECT_EQ(cv::countNonZero(index), 15);

    cv::Mat smaller(2, 2, CV_16S, cv::Scalar(0));
    EXPECT_THROW(mergeLevel(accBand, candBand, accEnergy, smaller, index, 1), cv::Exception);
}

struct TwoHalves {
    cv::Mat leftSharp, rightSharp, truth;
};

TwoHalves twoHalves() {
    TwoHalves pictures;
    pictures.truth = testing::makeTexture({256, 128}, 8);
    cv::Mat blurred;
    cv::GaussianBlur(pictures.truth, blurred, cv::Size(), 4.0);
    pictures.leftSharp = blurred.clone();
    pictures.rightSharp = blurred.clone();
    pictures.truth(cv::Rect(0, 0, 128, 128)).copyTo(pictures.leftSharp(cv::Rect(0, 0, 128, 128)));
    pictures.truth(cv::Rect(128, 0, 128, 128)).copyTo(pictures.rightSharp(cv::Rect(128, 0, 128, 128)));
    return pictures;
}

FusionState fuseTwo(const cv::Mat& first, const cv::Mat& second, int& steps) {
    const int levels = levelCount(first.rows, first.cols);
    FusionState state(paddedSize(first.rows, first.cols, levels), levels);
    state.start(first);
    state.fuse(second, 1, [&] { ++steps; });
    return state;
}

TEST(FusionTest, EachRegionComesFromThePictureSharpThere) {
    const TwoHalves pictures = twoHalves();
    int steps = 0;
    const FusionState state = fuseTwo(pictures.leftSharp, pictures.rightSharp, steps);
    EXPECT_EQ(steps, state.levels);
    cv::Mat fused;
    collapsePyramid(state.accumulated).convertTo(fused, CV_8U);
    const cv::Rect left(8, 8, 100, 112), right(148, 8, 100, 112);
    EXPECT_GT(cv::PSNR(fused(left), pictures.truth(left)),
              cv::PSNR(pictures.rightSharp(left), pictures.truth(left)) + 8);
    EXPECT_GT(cv::PSNR(fused(right), pictures.truth(right)),
              cv::PSNR(pictures.leftSharp(right), pictures.truth(right)) + 8);
    // The index records the winner: the reference on the left, the candidate on the right.
    EXPECT_LT(cv::mean(state.index[0](left))[0], 0.1);
    EXPECT_GT(cv::mean(state.index[0](right))[0], 0.9);
    EXPECT_EQ(cv::countNonZero(state.index.back()), 0);
}

// The reused, banded buffers give exactly what whole-level pyramids and merges give, padding and
// band seams included.
TEST(FusionTest, BandedFusionEqualsWholeLevelMerging) {
    const cv::Size size(300, 200);
    const int levels = levelCount(size.height, size.width);
    std::vector<cv::Mat> pictures;
    for (int k = 0; k < 3; ++k) {
        cv::Mat blurred;
        cv::GaussianBlur(testing::makeTexture(size, 11 + k), blurred, cv::Size(), 2.5 - k);
        pictures.push_back(blurred);
    }
    FusionState state(paddedSize(size.height, size.width, levels), levels);
    state.start(pictures[0]);
    int steps = 0;
    for (int k = 1; k < 3; ++k)
        state.fuse(pictures[k], k, [&] { ++steps; });
    EXPECT_EQ(steps, 2 * levels);

    auto padded = [&](cv::Mat picture) {
        padToPyramid(picture, size.height, size.width, levels);
        return picture;
    };
    auto grey = [](const cv::Mat& picture) {
        cv::Mat out;
        cv::cvtColor(picture, out, cv::COLOR_BGR2GRAY);
        return out;
    };
    const cv::Mat first = padded(pictures[0]);
    Pyramid accumulated = laplacianPyramid(first, levels);
    Pyramid energy = energyPyramid(grey(first), levels);
    Pyramid index = zeroPyramid(first.size(), levels);
    for (int k = 1; k < 3; ++k) {
        const cv::Mat candidate = padded(pictures[k]);
        const Pyramid bands = laplacianPyramid(candidate, levels);
        const Pyramid candEnergy = energyPyramid(grey(candidate), levels);
        for (int level = 0; level < levels - 1; ++level)
            mergeLevel(accumulated[level], bands[level], energy[level], candEnergy[level], index[level], k);
    }
    for (int level = 0; level < levels; ++level) {
        EXPECT_EQ(cv::norm(state.accumulated[level], accumulated[level], cv::NORM_INF), 0.0) << level;
        EXPECT_EQ(cv::norm(state.index[level], index[level], cv::NORM_INF), 0.0) << level;
        if (level < levels - 1)
            EXPECT_EQ(cv::norm(state.energy[level], energy[level], cv::NORM_INF), 0.0) << level;
    }
    EXPECT_GT(cv::countNonZero(state.index[0] == 2), 0);
}

// A candidate written straight into the fusion's buffer gives what a handed-over one gives, with
// margins narrower than the picture (mirrored in place) and wider (mirrored more than once).
TEST(FusionTest, CandidateWrittenIntoTheBufferFusesAlike) {
    for (const cv::Size size : {cv::Size(300, 200), cv::Size(600, 10)}) {
        const int levels = levelCount(size.height, size.width);
        const cv::Size padded = paddedSize(size.height, size.width, levels);
        const cv::Mat first = testing::makeTexture(size, 21), second = testing::makeTexture(size, 22);
        FusionState handed(padded, levels), written(padded, levels);
        handed.start(first);
        written.start(first);
        handed.fuse(second, 1, [] {});
        cv::Mat input = written.input(size);
        second.copyTo(input);
        written.fuseInput(1, [] {});
        for (int level = 0; level < levels; ++level) {
            EXPECT_EQ(cv::norm(handed.accumulated[level], written.accumulated[level], cv::NORM_INF), 0.0) << size;
            EXPECT_EQ(cv::norm(handed.index[level], written.index[level], cv::NORM_INF), 0.0) << size;
        }
        EXPECT_THROW(written.input(cv::Size(size.width - 1, size.height)), cv::Exception);
    }
}

TEST(FusionTest, HelperPairFollowsTheIndexPyramid) {
    const cv::Size size(64, 64);
    const int levels = levelCount(size.height, size.width);
    Pyramid index = zeroPyramid(size, levels);
    for (int level = 0; level < levels - 1; ++level)
        index[level](cv::Rect(index[level].cols / 2, 0, index[level].cols / 2, index[level].rows)).setTo(3);
    const cv::Mat first(size, CV_8UC3, cv::Scalar::all(50)), second(size, CV_8UC3, cv::Scalar::all(200));
    const cv::Mat merged = fuseHelperPair({first, second}, levels, index, 0, quietLog());
    ASSERT_EQ(merged.size(), size);
    ASSERT_EQ(merged.type(), CV_16SC3);
    // Flat pictures have no band content: everything comes from the first picture's residual.
    EXPECT_EQ(merged.at<cv::Vec3s>(10, 50), cv::Vec3s(50, 50, 50));

    const cv::Mat textureA = testing::makeTexture(size, 1), textureB = testing::makeTexture(size, 2);
    const cv::Mat mixed = fuseHelperPair({textureA, textureB}, levels, index, 0, quietLog());
    cv::Mat mixed8;
    mixed.convertTo(mixed8, CV_8U);
    const cv::Rect right(40, 8, 16, 48), left(8, 8, 16, 48);
    EXPECT_LT(cv::norm(mixed8(left), textureA(left), cv::NORM_L1),
              cv::norm(mixed8(left), textureB(left), cv::NORM_L1));
    EXPECT_LT(cv::norm(mixed8(right), textureB(right), cv::NORM_L1) * 1.5,
              cv::norm(mixed8(right), textureA(right), cv::NORM_L1));
    // All index values up to the split keep the first picture.
    EXPECT_EQ(cv::norm(fuseHelperPair({textureA, textureB}, levels, index, 3, quietLog()),
                       fuseHelperPair({textureA, textureA}, levels, index, 3, quietLog()), cv::NORM_INF),
              0.0);
}

TEST(BrightnessTest, ScalesByTheRatioOfBlueMeans) {
    const cv::Mat reference(4, 4, CV_8UC3, cv::Scalar(100, 10, 10));
    cv::Mat picture(4, 4, CV_8UC3, cv::Scalar(50, 61, 200));
    matchBrightness(reference, picture);
    EXPECT_EQ(picture.at<cv::Vec3b>(0, 0), cv::Vec3b(100, 122, 255));

    cv::Mat noBlue(4, 4, CV_8UC3, cv::Scalar(0, 80, 90));
    matchBrightness(reference, noBlue);
    EXPECT_EQ(noBlue.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 80, 90));
    cv::Mat underBlack(4, 4, CV_8UC3, cv::Scalar(20, 80, 90));
    matchBrightness(cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 50, 50)), underBlack);
    EXPECT_EQ(underBlack.at<cv::Vec3b>(0, 0), cv::Vec3b(20, 80, 90));
}

} // namespace
} // namespace ostrivane
