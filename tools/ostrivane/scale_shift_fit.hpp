// Robust fit of one uniform scale and one shift between two point lists (exhaustive pair sampling).
#pragma once

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

namespace ostrivane {

// A point b of the current picture lies at s*b + (tx, ty) in the previous picture.
struct ScaleShift {
    double s = 1.0, tx = 0.0, ty = 0.0;

    cv::Mat matrix() const; // 2x3 double: (s 0 tx; 0 s ty)
    static ScaleShift fromMatrix(const cv::Mat& matrix); // of a matrix of that form
};

// The mapping `inner` first, then `outer`.
ScaleShift compose(const ScaleShift& outer, const ScaleShift& inner);
ScaleShift inverse(const ScaleShift& mapping);

using Points = std::vector<cv::Point2f>;

constexpr std::size_t kMinCorrespondences = 100;

// Least squares t ~ s*source + shift.
ScaleShift fitScaleShift(const Points& target, const Points& source);

// Relative distance between a and the mapped b.
float relativeResidual(const ScaleShift& fit, const cv::Point2f& a, const cv::Point2f& b);

// Indices 0..count-1 other than i and j whose residual is below 0.01, appended in index order.
void collectInliers(std::size_t count, std::size_t j, std::size_t i, const ScaleShift& fit, const Points& a,
                    const Points& b, Points& inliersA, Points& inliersB);

struct ScoredFit {
    ScaleShift fit;
    int score = 0;
};

// Refit on samples plus inliers; the score sums the 20 smallest residuals, truncating as it goes.
ScoredFit refitAndScore(const Points& sampleA, const Points& sampleB, const Points& inliersA,
                        const Points& inliersB);

// Empty below 100 pairs; otherwise the best-scoring fit whose two-pair sample gathers more than half
// of the pairs as inliers, refitted on its inliers; empty when no sample does.
std::optional<ScaleShift> findScaleShift(const Points& a, const Points& b);
// The same with the identity for "none".
ScaleShift robustScaleShift(const Points& a, const Points& b);

// The robust fit refined on the pairs it carries within a pixel distance that narrows round by round,
// by plain least squares in double precision; kept as it is when too few pairs stay that close.
ScaleShift refineScaleShift(const ScaleShift& fit, const Points& a, const Points& b);

// A measured pair with the precision of its measurement: the gradient energy (structure tensor) of
// the patch it was measured on, so that a position error e weighs e' * W * e.
struct WeightedPair {
    cv::Point2f a, b; // previous and current picture
    double wxx = 1.0, wxy = 0.0, wyy = 1.0;
};

// Weighted least squares on the pairs (no pair weighing more than the median one), round by round
// without those whose weighted residual lies far above the median one; kept as it is when too few
// pairs are left.
ScaleShift refineWeightedScaleShift(const ScaleShift& fit, const std::vector<WeightedPair>& pairs);

} // namespace ostrivane
