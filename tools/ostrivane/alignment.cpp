// Alignment of a focus-series picture onto the reference: step scale-and-shift, chained and warped.
#include "ostrivane/alignment.hpp"

#include "ostrivane/match_filter.hpp"
#include "ostrivane/patch_alignment.hpp"
#include "ostrivane/scale_shift_warp.hpp"

#include <opencv2/imgproc.hpp>

namespace ostrivane {

std::optional<ScaleShift> transformFromMatches(const std::vector<cv::DMatch>& matches,
                                               const Features& previous, const Features& current) {
    if (matches.size() < kMinCorrespondences)
        return std::nullopt;
    Points a, b;
    a.reserve(matches.size());
    b.reserve(matches.size());
    for (const cv::DMatch& match : matches) {
        a.push_back(previous.keypoints[match.queryIdx].pt);
        b.push_back(current.keypoints[match.trainIdx].pt);
    }
    const std::optional<ScaleShift> coarse = findScaleShift(a, b);
    if (!coarse)
        return std::nullopt;
    const ScaleShift fit = refineScaleShift(*coarse, a, b);
    if (previous.grey.empty() || current.grey.empty())
        return fit;
    // Weighted by their patches' gradients, the many faint patches of a smooth picture count for as
    // little as they tell.
    return refineWeightedScaleShift(
        fit, measureCorrespondences(previous.grey, current.grey, fit, measurementPoints(b, current.grey.size())));
}

std::optional<ScaleShift> estimateStepTransform(const Features& previous, const Features& current,
                                                int shiftLimit, const RunLog& log) {
    log.writeLog("al 1");
    if (previous.descriptors.rows == 0 || current.descriptors.rows == 0)
        return std::nullopt;
    std::vector<cv::DMatch> matches = matchDescriptors(previous.descriptors, current.descriptors);
    log.writeLog("al 2");
    filterMatches(matches, previous.keypoints, current.keypoints, shiftLimit);
    return transformFromMatches(matches, previous, current);
}

cv::Mat chainTransforms(const cv::Mat& step, const cv::Mat& previous) {
    cv::Mat chained = cv::Mat::zeros(2, 3, CV_64F);
    chained.at<double>(0, 0) = step.at<double>(0, 0) * previous.at<double>(0, 0);
    chained.at<double>(1, 1) = previous.at<double>(1, 1) * step.at<double>(1, 1);
    // The step carries the picture onto the previous one and the previous transform carries that onto
    // the reference, so the step's shift is scaled on its way; added unscaled, the error grows with
    // every picture of a long series.
    chained.at<double>(0, 2) = previous.at<double>(0, 0) * step.at<double>(0, 2) + previous.at<double>(0, 2);
    chained.at<double>(1, 2) = previous.at<double>(1, 1) * step.at<double>(1, 2) + previous.at<double>(1, 2);
    return chained;
}

void warpPictureInto(const cv::Mat& picture, const cv::Mat& transform, cv::Mat& into) {
    // Bicubic: a bilinear warp softens every picture it moves by a fraction of a pixel.
    if (warpScaleShift(picture, transform, into))
        return;
    cv::warpAffine(picture, into, transform, picture.size(), cv::INTER_CUBIC, cv::BORDER_REFLECT_101);
}

void warpPicture(cv::Mat& picture, const cv::Mat& transform) {
    cv::Mat warped;
    warpPictureInto(picture, transform, warped);
    picture = warped;
}

} // namespace ostrivane
