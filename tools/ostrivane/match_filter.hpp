// Descriptor matching (LSH nearest neighbour) and the match filter by distance and by shift.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ostrivane {

constexpr float kMaxMatchDistance = 70.0f;
constexpr std::size_t kMaxMatches = 1000;

// Each previous-picture descriptor (query) to its nearest current-picture descriptor (train).
std::vector<cv::DMatch> matchDescriptors(const cv::Mat& previous, const cv::Mat& current);

// Smaller distance first; ties by query index, then train index.
bool compareMatches(const cv::DMatch& a, const cv::DMatch& b);

// Drops matches farther than 70 in Hamming distance or whose keypoints lie farther apart than the
// shift limit, sorts the rest and keeps at most 1000.
void filterMatches(std::vector<cv::DMatch>& matches, const std::vector<cv::KeyPoint>& previous,
                   const std::vector<cv::KeyPoint>& current, int shiftLimit);

} // namespace ostrivane
