// Descriptor matching (LSH nearest neighbour) and the match filter by distance and by shift.
#include "ostrivane/match_filter.hpp"

#include <opencv2/features2d.hpp>
#include <opencv2/flann.hpp>

#include <algorithm>
#include <cstdint>

namespace ostrivane {

std::vector<cv::DMatch> matchDescriptors(const cv::Mat& previous, const cv::Mat& current) {
    cv::FlannBasedMatcher matcher(cv::makePtr<cv::flann::LshIndexParams>(20, 10, 2),
                                  cv::makePtr<cv::flann::SearchParams>(32, 0.0f, true));
    std::vector<cv::DMatch> matches;
    // The index draws its hash tables from the thread's generator; a fixed seed keeps the matches,
    // and so the result, the same whichever thread matches and whatever ran there before.
    cv::RNG& generator = cv::theRNG();
    const std::uint64_t saved = generator.state;
    generator.state = 0x4C5348ull;
    matcher.match(previous, current, matches);
    generator.state = saved;
    // A query for which the index found no candidate has no match.
    matches.erase(std::remove_if(matches.begin(), matches.end(),
                                 [&](const cv::DMatch& m) {
                                     return m.trainIdx < 0 || m.trainIdx >= current.rows || m.queryIdx < 0 ||
                                            m.queryIdx >= previous.rows;
                                 }),
                  matches.end());
    return matches;
}

bool compareMatches(const cv::DMatch& a, const cv::DMatch& b) {
    if (a.distance != b.distance)
        return a.distance < b.distance;
    if (a.queryIdx != b.queryIdx)
        return a.queryIdx < b.queryIdx;
    return a.trainIdx < b.trainIdx;
}

void filterMatches(std::vector<cv::DMatch>& matches, const std::vector<cv::KeyPoint>& previous,
                   const std::vector<cv::KeyPoint>& current, int shiftLimit) {
    const float limitSquared = static_cast<float>(shiftLimit) * static_cast<float>(shiftLimit);
    matches.erase(std::remove_if(matches.begin(), matches.end(),
                                 [&](const cv::DMatch& m) {
                                     if (m.distance > kMaxMatchDistance)
                                         return true;
                                     const cv::Point2f a = previous[m.queryIdx].pt;
                                     const cv::Point2f b = current[m.trainIdx].pt;
                                     const float dx = a.x - b.x, dy = a.y - b.y;
                                     return dx * dx + dy * dy > limitSquared;
                                 }),
                  matches.end());
    std::sort(matches.begin(), matches.end(), compareMatches);
    if (matches.size() > kMaxMatches)
        matches.resize(kMaxMatches);
}

} // namespace ostrivane
