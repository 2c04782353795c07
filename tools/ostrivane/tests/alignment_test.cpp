// Descriptors, match filtering, the robust scale-and-shift fit and the alignment of whole pictures.
#include "ostrivane/alignment.hpp"
#include "ostrivane/brief_descriptor.hpp"
#include "ostrivane/features.hpp"
#include "ostrivane/match_filter.hpp"
#include "ostrivane/patch_alignment.hpp"
#include "ostrivane/scale_shift_fit.hpp"
#include "ostrivane/scale_shift_warp.hpp"
#include "ostrivane/subpixel_patch.hpp"
#include "testing/focus_series.hpp"

#include <gtest/gtest.h>

#include <opencv2/features2d.hpp>
#include <opencv2/flann.hpp>
#include <opencv2/imgproc.hpp>

#include <tuple>

namespace ostrivane {
namespace {

// The log goes nowhere: no folder of that name can be created.
RunLog quietLog() {
    RunLog log;
    log.setFolder("/dev/null");
    return log;
}

using ostrivane::testing::cornerError;
using ostrivane::testing::makeTexture;

cv::Mat scaleShiftAbout(cv::Point2d centre, double scale, cv::Point2d shift) {
    // Frame coordinates to reference coordinates.
    return (cv::Mat_<double>(2, 3) << scale, 0, centre.x * (1 - scale) + shift.x, 0, scale,
            centre.y * (1 - scale) + shift.y);
}

TEST(BriefTest, PairTableStaysInsideThePatchAndIsFixed) {
    const auto& table = briefPairTable();
    const int reach = kBriefPatchSize / 2 - kBriefKernelSize / 2;
    for (const PointPair& pair : table) {
        for (int value : {pair.px, pair.py, pair.qx, pair.qy})
            EXPECT_LT(std::abs(value), reach);
        EXPECT_FALSE(pair.px == pair.qx && pair.py == pair.qy);
    }
    // The table is part of the descriptor: changing it breaks nothing visible but every match
    // distance, so pin a few entries.
    EXPECT_EQ(&table, &briefPairTable());
    const PointPair first = table[0];
    const PointPair last = table[255];
    EXPECT_EQ((std::vector<int>{first.px, first.py, first.qx, first.qy, last.px, last.py, last.qx, last.qy}),
              (std::vector<int>{-12, 3, 4, 14, -16, -9, 4, -3}));
}

TEST(BriefTest, DescriptorsFollowTheContentAndDropBorderKeypoints) {
    const cv::Mat texture = makeTexture({200, 160}, 3);
    cv::Mat grey, shifted;
    cv::cvtColor(texture, grey, cv::COLOR_BGR2GRAY);
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 7, 0, 1, 5);
    cv::warpAffine(grey, shifted, shift, grey.size());
    std::vector<cv::KeyPoint> here{cv::KeyPoint(80, 70, 31), cv::KeyPoint(5, 5, 31),
                                   cv::KeyPoint(100, 90, 31)};
    std::vector<cv::KeyPoint> there{cv::KeyPoint(87, 75, 31), cv::KeyPoint(107, 95, 31)};
    const cv::Mat a = computeBrief(grey, here);
    const cv::Mat b = computeBrief(shifted, there);
    ASSERT_EQ(here.size(), 2u); // the keypoint at (5, 5) is too close to the border
    ASSERT_EQ(a.rows, 2);
    ASSERT_EQ(a.cols, kBriefBytes);
    EXPECT_EQ(cv::norm(a.row(0), b.row(0), cv::NORM_HAMMING), 0.0);
    EXPECT_EQ(cv::norm(a.row(1), b.row(1), cv::NORM_HAMMING), 0.0);
    EXPECT_GT(cv::norm(a.row(0), a.row(1), cv::NORM_HAMMING), 60.0);
}

TEST(MatchFilterTest, QueriesSearchedSideBySideMatchTheLibrarysLshMatcher) {
    // Two shifted textures' real descriptors; the library's matcher on the same index and seed is the
    // reference, on one thread and on all.
    const cv::Mat texture = makeTexture({900, 700}, 11);
    cv::Mat moved;
    const cv::Mat transform = (cv::Mat_<double>(2, 3) << 1.003, 0, 2.5, 0, 1.003, -1.5);
    cv::warpAffine(texture, moved, transform, texture.size());
    const Features previous = computeFeatures(texture), current = computeFeatures(moved);
    ASSERT_GT(previous.descriptors.rows, 200);
    auto key = [](const std::vector<cv::DMatch>& matches) {
        std::vector<std::tuple<int, int, float>> keys;
        for (const cv::DMatch& m : matches)
            if (m.trainIdx >= 0)
                keys.emplace_back(m.queryIdx, m.trainIdx, m.distance);
        return keys;
    };
    // Every train descriptor twice as well: ties go to the one found first, as in the library.
    cv::Mat doubled;
    cv::vconcat(current.descriptors, current.descriptors, doubled);
    const int threads = cv::getNumThreads();
    for (const cv::Mat& train : {current.descriptors, doubled}) {
        cv::FlannBasedMatcher matcher(cv::makePtr<cv::flann::LshIndexParams>(20, 10, 2),
                                      cv::makePtr<cv::flann::SearchParams>(32, 0.0f, true));
        std::vector<cv::DMatch> expected;
        cv::theRNG().state = 0x4C5348ull;
        matcher.match(previous.descriptors, train, expected);
        for (const int count : {1, threads}) {
            cv::setNumThreads(count);
            EXPECT_EQ(key(matchDescriptors(previous.descriptors, train)), key(expected)) << count;
        }
        cv::setNumThreads(threads);
    }
    EXPECT_TRUE(matchDescriptors(previous.descriptors, cv::Mat()).empty());
}

TEST(MatchFilterTest, DropsFarAndMovedMatchesThenSorts) {
    std::vector<cv::KeyPoint> previous, current;
    for (int k = 0; k < 5; ++k) {
        previous.emplace_back(100.0f + k, 100.0f, 31.0f);
        current.emplace_back(100.0f + k + (k == 3 ? 3.0f : 2.0f), 100.0f, 31.0f);
    }
    std::vector<cv::DMatch> matches{cv::DMatch(0, 0, 70.0f), cv::DMatch(1, 1, 71.0f), cv::DMatch(4, 4, 5.0f),
                                    cv::DMatch(2, 2, 5.0f), cv::DMatch(3, 3, 1.0f)};
    filterMatches(matches, previous, current, 2);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].queryIdx, 2); // equal distances by query index
    EXPECT_EQ(matches[1].queryIdx, 4);
    EXPECT_EQ(matches[2].queryIdx, 0); // 70 itself stays

    std::vector<cv::DMatch> many(1500, cv::DMatch(0, 0, 1.0f));
    filterMatches(many, previous, current, 2);
    EXPECT_EQ(many.size(), kMaxMatches);

    std::vector<cv::DMatch> moved{cv::DMatch(0, 0, 1.0f)};
    filterMatches(moved, previous, current, 0); // a picture narrower than 300 pixels
    EXPECT_TRUE(moved.empty());
}

Points mapped(const Points& b, const ScaleShift& fit) {
    Points a;
    for (const cv::Point2f& p : b)
        a.emplace_back(static_cast<float>(fit.s * p.x + fit.tx), static_cast<float>(fit.s * p.y + fit.ty));
    return a;
}

Points randomPoints(std::size_t count, cv::RNG& rng) {
    Points points;
    for (std::size_t k = 0; k < count; ++k)
        points.emplace_back(rng.uniform(50.0f, 1150.0f), rng.uniform(50.0f, 750.0f));
    return points;
}

TEST(ScaleShiftTest, ExactCorrespondencesGiveTheirScaleAndShift) {
    cv::RNG rng(5);
    const ScaleShift truth{1.01, 2.5, -1.5};
    const Points b = randomPoints(10, rng);
    const ScaleShift fit = fitScaleShift(mapped(b, truth), b);
    EXPECT_NEAR(fit.s, truth.s, 1e-6);
    EXPECT_NEAR(fit.tx, truth.tx, 1e-3);
    EXPECT_NEAR(fit.ty, truth.ty, 1e-3);
    EXPECT_NEAR(relativeResidual(fit, mapped(b, truth)[0], b[0]), 0.0f, 1e-5f);
}

TEST(ScaleShiftTest, RobustFitIgnoresOutliersAndNeedsAHundredPairs) {
    const ScaleShift truth{1.01, 3.0, -2.0};
    for (std::size_t count : {99u, 100u, 150u, 400u}) {
        cv::RNG rng(static_cast<uint64_t>(count));
        const Points b = randomPoints(count, rng);
        Points a = mapped(b, truth);
        for (std::size_t k = 0; k < count; k += 4) // a quarter are wrong matches
            a[k] += cv::Point2f(rng.uniform(-40.0f, 40.0f), rng.uniform(-40.0f, 40.0f));
        for (std::size_t k = 1; k < count; k += 4) // the rest carry keypoint noise
            a[k] += cv::Point2f(rng.uniform(-0.3f, 0.3f), rng.uniform(-0.3f, 0.3f));
        const ScaleShift fit = robustScaleShift(a, b);
        if (count < kMinCorrespondences) {
            EXPECT_EQ(fit.s, 1.0);
            EXPECT_EQ(fit.tx, 0.0);
            continue;
        }
        EXPECT_NEAR(fit.s, truth.s, 5e-4) << count;
        EXPECT_NEAR(fit.tx, truth.tx, 0.5) << count;
        EXPECT_NEAR(fit.ty, truth.ty, 0.5) << count;
        // Refined on the close pairs alone, the fit is good to a small fraction of a pixel.
        const ScaleShift refined = refineScaleShift(fit, a, b);
        const cv::Mat identity = ScaleShift().matrix();
        EXPECT_LT(cornerError(refined.matrix(), truth.matrix(), {1200, 800}), 0.1) << count;
        EXPECT_EQ(cv::norm(refineScaleShift(ScaleShift(), a, b).matrix(), identity, cv::NORM_INF), 0.0);
    }
}

TEST(ScaleShiftTest, WeightedRefitTrustsEachPairAsFarAsItsPatchTells) {
    const ScaleShift truth{0.996, 11.0, -6.0};
    const ScaleShift start{0.9962, 10.5, -5.5};
    cv::RNG rng(8);
    const Points b = randomPoints(600, rng);
    const Points exact = mapped(b, truth);
    std::vector<WeightedPair> pairs;
    for (std::size_t k = 0; k < b.size(); ++k) {
        WeightedPair pair{exact[k], b[k]};
        switch (k % 6) {
        case 0: // a corner: both directions known well
            pair.wxx = pair.wyy = 400.0;
            pair.a += cv::Point2f(rng.gaussian(0.05), rng.gaussian(0.05));
            break;
        case 1: // an upright edge: only x is known, y slides along it
            pair.wxx = 400.0;
            pair.wyy = 1e-3;
            pair.a += cv::Point2f(rng.gaussian(0.05), rng.uniform(-3.0f, 3.0f));
            break;
        case 2: // a false match on strong texture
            pair.wxx = pair.wyy = 400.0;
            pair.a += cv::Point2f(rng.uniform(3.0f, 6.0f), rng.uniform(-6.0f, -3.0f));
            break;
        default: // faint patches, a whole pixel off either way, leaning one way
            pair.wxx = pair.wyy = 1.0;
            pair.a += cv::Point2f(rng.gaussian(1.0) + 0.5f, rng.gaussian(1.0));
            break;
        }
        pairs.push_back(pair);
    }
    const ScaleShift refined = refineWeightedScaleShift(start, pairs);
    EXPECT_LT(cornerError(refined.matrix(), truth.matrix(), {1200, 800}), 0.03) << refined.s;
    // Too few pairs to refit: the fit stays.
    const std::vector<WeightedPair> few(pairs.begin(), pairs.begin() + 19);
    const ScaleShift kept = refineWeightedScaleShift(start, few);
    EXPECT_EQ(cv::norm(kept.matrix(), start.matrix(), cv::NORM_INF), 0.0);
}

TEST(ScaleShiftTest, DegenerateSamplesArePassedOver) {
    const Points same(120, cv::Point2f(10.0f, 10.0f));
    const ScaleShift fit = robustScaleShift(same, same);
    EXPECT_EQ(fit.s, 1.0);
    EXPECT_EQ(fit.tx, 0.0);
}

TEST(AlignmentTest, ChainingComposesTheStepWithThePreviousTransform) {
    const cv::Mat chained = chainTransforms(ScaleShift{1.02, 1, 1}.matrix(), ScaleShift{1.01, 2, 0}.matrix());
    EXPECT_NEAR(chained.at<double>(0, 0), 1.0302, 1e-12);
    EXPECT_NEAR(chained.at<double>(1, 1), 1.0302, 1e-12);
    EXPECT_NEAR(chained.at<double>(0, 2), 3.01, 1e-12); // 1.01 * 1 + 2
    EXPECT_NEAR(chained.at<double>(1, 2), 1.01, 1e-12);
    EXPECT_EQ(chained.at<double>(0, 1), 0.0);
    EXPECT_EQ(chained.at<double>(1, 0), 0.0);
}

TEST(AlignmentTest, IdenticalPicturesStayAsTheyAre) {
    const cv::Mat picture = makeTexture({640, 420}, 11);
    const Features features = computeFeatures(picture);
    ASSERT_GT(features.descriptors.rows, 100);
    ASSERT_EQ(features.descriptors.rows, static_cast<int>(features.keypoints.size()));
    const std::optional<ScaleShift> step = estimateStepTransform(features, features, 640 / 300, quietLog());
    ASSERT_TRUE(step.has_value());
    const cv::Mat transform = step->matrix();
    cv::Mat warped = picture.clone();
    warpPicture(warped, transform);
    // Keypoints found twice at one place (on two pyramid levels) may swap partners: within rounding.
    EXPECT_LT(cornerError(transform, ScaleShift().matrix(), picture.size()), 0.02);
    EXPECT_EQ(cv::norm(warped, picture, cv::NORM_INF), 0.0);
}

TEST(AlignmentTest, ShiftedAndMagnifiedFramesAlignWithinTwoPixelsAtTheCorners) {
    const cv::Size size(1200, 800);
    const cv::Mat reference = makeTexture(size, 21);
    const Features referenceFeatures = computeFeatures(reference);
    const cv::Point2d centre(size.width / 2.0, size.height / 2.0);
    for (const auto& [scale, shift] :
         {std::pair{1.0 / 1.01, cv::Point2d(3, -2)}, std::pair{1.01, cv::Point2d(-2.5, 1.5)},
          std::pair{1.0, cv::Point2d(-3.0, -3.0)}}) {
        const cv::Mat truth = scaleShiftAbout(centre, scale, shift);
        cv::Mat frame;
        cv::warpAffine(reference, frame, truth, size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REFLECT_101);
        const Features frameFeatures = computeFeatures(frame);
        const std::optional<ScaleShift> step =
            estimateStepTransform(referenceFeatures, frameFeatures, size.width / 300, quietLog());
        ASSERT_TRUE(step.has_value());
        const cv::Mat estimated = step->matrix();
        cv::Mat aligned = frame.clone();
        warpPicture(aligned, estimated);
        EXPECT_LT(cornerError(estimated, truth, size), 2.0) << estimated;
        // The warp goes the right way: the aligned frame is much closer to the reference.
        const cv::Rect inner(60, 60, size.width - 120, size.height - 120);
        EXPECT_LT(cv::norm(aligned(inner), reference(inner), cv::NORM_L1),
                  0.6 * cv::norm(frame(inner), reference(inner), cv::NORM_L1));
    }
}

TEST(AlignmentTest, ScaleShiftWarpAgreesWithTheLibrarysBicubicWarp) {
    // Magnified, reduced and shifted, colour and 16-bit grey: the library's warp rounds source
    // positions to 1/32 pixel, so the two differ by a little on edges only.
    const cv::Mat colour = makeTexture({301, 203}, 5);
    cv::Mat grey16;
    cv::cvtColor(colour, grey16, cv::COLOR_BGR2GRAY);
    grey16.convertTo(grey16, CV_16U, 257);
    for (const cv::Mat& picture : {colour, grey16})
        for (const cv::Mat& transform : {ScaleShift{1.013, 2.3, -1.7}.matrix(), ScaleShift{0.987, -4.6, 3.1}.matrix(),
                                         ScaleShift{1.0, 0.0, 0.0}.matrix()}) {
            cv::Mat expected, warped;
            cv::warpAffine(picture, expected, transform, picture.size(), cv::INTER_CUBIC, cv::BORDER_REFLECT_101);
            ASSERT_TRUE(warpScaleShift(picture, transform, warped));
            ASSERT_EQ(warped.type(), picture.type());
            const double range = picture.depth() == CV_8U ? 255.0 : 65535.0;
            EXPECT_LT(cv::norm(warped, expected, cv::NORM_L1) / expected.total() / expected.channels(),
                      0.01 * range)
                << transform;
            EXPECT_LT(cv::norm(warped, expected, cv::NORM_INF), 0.08 * range) << transform;
        }
    // A rotation is left to the library.
    cv::Mat rotation = ScaleShift{1.0, 0.0, 0.0}.matrix();
    rotation.at<double>(0, 1) = 0.01;
    cv::Mat untouched;
    EXPECT_FALSE(warpScaleShift(colour, rotation, untouched));
    EXPECT_TRUE(untouched.empty());
}

TEST(PatchAlignmentTest, MeasuredPointsLandWhereTheMappingPutsThemAtEverySize) {
    // Large pictures are measured halved: the points must come back in full-size pixels.
    for (const cv::Size size : {cv::Size(1200, 900), cv::Size(4200, 4000)}) {
        cv::Mat grey;
        cv::cvtColor(makeTexture({size.width / 6, size.height / 6}, 41), grey, cv::COLOR_BGR2GRAY);
        cv::resize(grey, grey, size, 0, 0, cv::INTER_CUBIC);
        const ScaleShift truth{0.996, 9.3, -4.6}; // current-picture point b lies at s * b + t before
        cv::Mat current;
        cv::warpAffine(grey, current, truth.matrix(), size, cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REFLECT_101);
        const ScaleShift guess{0.996, 10.5, -3.5};
        const Points grid = measurementPoints({}, size);
        const std::vector<WeightedPair> pairs = measureCorrespondences(grey, current, guess, grid);
        ASSERT_GT(pairs.size(), grid.size() / 2) << size;
        std::size_t close = 0;
        for (const WeightedPair& pair : pairs) {
            const cv::Point2f expected(static_cast<float>(truth.s * pair.b.x + truth.tx),
                                       static_cast<float>(truth.s * pair.b.y + truth.ty));
            close += cv::norm(pair.a - expected) < 0.25;
            ASSERT_GT(pair.wxx * pair.wyy - pair.wxy * pair.wxy, 0.0);
        }
        EXPECT_GT(close, pairs.size() * 9 / 10) << size;
        // Weighted by their patches, the pairs give the mapping to a few hundredths at the corners.
        const ScaleShift fit = refineWeightedScaleShift(guess, pairs);
        EXPECT_LT(cornerError(fit.matrix(), truth.matrix(), size), 0.03) << size;
    }
}

TEST(PatchAlignmentTest, SubpixelPatchesMatchTheImageLibrarysResampling) {
    // Inside, on whole and half pixels, and across every border (where the library's own read is used).
    cv::Mat picture(60, 80, CV_8UC1);
    cv::randu(picture, 0, 256);
    const cv::Size sizes[] = {{31, 31}, {33, 33}, {5, 9}};
    const cv::Point2f centres[] = {{40.f, 30.f}, {40.5f, 30.5f}, {17.3f, 22.81f}, {61.999f, 44.0001f},
                                   {2.2f, 30.f},  {40.f, 1.7f},   {78.4f, 58.9f},  {16.5f, 16.f}};
    cv::Mat patch;
    for (const cv::Size& size : sizes)
        for (const cv::Point2f& centre : centres) {
            cv::Mat expected;
            cv::getRectSubPix(picture, size, centre, expected, CV_32F);
            readSubpixelPatch(picture, size, centre, patch);
            ASSERT_EQ(patch.size(), size);
            // The library mixes 1/10000 of the next pixel in on whole pixels: up to 0.0255 apart.
            EXPECT_LE(cv::norm(expected, patch, cv::NORM_INF), 0.026) << size << " at " << centre;
        }
}

TEST(AlignmentTest, StepsWithoutFeaturesOrEnoughMatchesAreNotMeasured) {
    const cv::Mat flat(300, 400, CV_8UC3, cv::Scalar(90, 120, 150));
    const Features none = computeFeatures(flat);
    EXPECT_EQ(none.descriptors.rows, 0);
    EXPECT_FALSE(estimateStepTransform(none, none, 1, quietLog()).has_value());
    // A textured picture against itself, with all but 99 of its matches gone.
    const Features features = computeFeatures(makeTexture({640, 420}, 12));
    std::vector<cv::DMatch> matches;
    for (int k = 0; k < 99; ++k)
        matches.emplace_back(k, k, 0.0f);
    EXPECT_FALSE(transformFromMatches(matches, features, features).has_value());
    matches.emplace_back(99, 99, 0.0f);
    EXPECT_TRUE(transformFromMatches(matches, features, features).has_value());
}

// Frames far apart in focus: the sharp scene blurred by two different depth ranges, so that little
// but coarse detail is common to both.
TEST(PatchAlignmentTest, StepsTheFeaturesCannotMeasureAreMeasuredFromPatches) {
    const cv::Size size(1200, 800);
    ostrivane::testing::FocusSeriesOptions options;
    options.size = size;
    options.frames = 4;
    options.maxBlurSigma = 20.0;
    options.maxStepShift = 2.0;
    options.seed = 3;
    const ostrivane::testing::FocusSeries series = ostrivane::testing::makeFocusSeries(options);
    std::vector<cv::Mat> greys;
    for (const cv::Mat& frame : series.frames) {
        greys.emplace_back();
        cv::cvtColor(frame, greys.back(), cv::COLOR_BGR2GRAY);
    }
    for (std::size_t k = 1; k < greys.size(); ++k) {
        // The true step: frame k onto frame k - 1.
        const ScaleShift truth = compose(inverse(ScaleShift::fromMatrix(series.transforms[k - 1])),
                                         ScaleShift::fromMatrix(series.transforms[k]));
        const std::optional<ScaleShift> measured =
            measureStepFromPatches(greys[k - 1], greys[k], ScaleShift());
        ASSERT_TRUE(measured.has_value()) << k;
        EXPECT_LT(cornerError(measured->matrix(), truth.matrix(), size), 0.3) << k;
    }
    // The middle step is one the features cannot measure.
    EXPECT_FALSE(estimateStepTransform(computeFeatures(series.frames[1]), computeFeatures(series.frames[2]),
                                       size.width / 300, quietLog())
                     .has_value());
    // Pictures without common detail, or without detail at all, are not measured.
    cv::Mat unrelated, flat(size, CV_8UC1, cv::Scalar(120));
    cv::cvtColor(makeTexture(size, 77), unrelated, cv::COLOR_BGR2GRAY);
    EXPECT_FALSE(measureStepFromPatches(unrelated, greys[1], ScaleShift()).has_value());
    EXPECT_FALSE(measureStepFromPatches(greys[1], flat, ScaleShift()).has_value());
}

} // namespace
} // namespace ostrivane
