// Unoriented 256-bit point-pair descriptors: 9x9 box sums compared pairwise inside a 48x48 patch.
#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <vector>

namespace ostrivane {

constexpr int kBriefBytes = 32;
constexpr int kBriefPatchSize = 48;
constexpr int kBriefKernelSize = 9;
// Keypoints closer than this to the picture border get no descriptor.
constexpr int kBriefBorder = kBriefPatchSize / 2 + kBriefKernelSize / 2;

struct PointPair {
    int px, py, qx, qy; // offsets from the keypoint
};

// The fixed table of 256 test pairs: Gaussian offsets (sigma = patch / 5) from a seeded generator,
// clamped so that every box stays inside the patch.
const std::array<PointPair, kBriefBytes * 8>& briefPairTable();

// Drops keypoints too close to the border and returns one 32-byte row per remaining keypoint.
// Bit (7 - k) of byte j is set when the box sum at pair 8j+k's p is below the one at q.
cv::Mat computeBrief(const cv::Mat& grey, std::vector<cv::KeyPoint>& keypoints);

} // namespace ostrivane
