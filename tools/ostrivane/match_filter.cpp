// Descriptor matching (LSH nearest neighbour) and the match filter by distance and by shift.
#include "ostrivane/match_filter.hpp"

#include "ostrivane/lsh_index.hpp"
#include "ostrivane/worker_pool.hpp"

#include <opencv2/features2d.hpp>

#include <algorithm>
#include <cstdint>

namespace ostrivane {

std::vector<cv::DMatch> matchDescriptors(const cv::Mat& previous, const cv::Mat& current) {
    if (previous.empty() || current.empty())
        return {};
    // The index draws its hash tables from the thread's generator; a fixed seed keeps the matches,
    // and so the result, the same whichever thread matches and whatever ran there before.
    cv::RNG& generator = cv::theRNG();
    const std::uint64_t saved = generator.state;
    generator.state = 0x4C5348ull;
    const LshIndex index(current, 20, 10, 2);
    generator.state = saved;
    // Queries are searched side by side; a query for which the index finds no candidate has no match.
    std::vector<int> nearest(static_cast<std::size_t>(previous.rows)), distances(nearest.size());
    forEachBand(previous.rows, 16, [&](int first, int end) {
        for (int query = first; query < end; ++query)
            nearest[static_cast<std::size_t>(query)] =
                index.nearest(previous.ptr(query), distances[static_cast<std::size_t>(query)]);
    });
    std::vector<cv::DMatch> matches;
    matches.reserve(nearest.size());
    for (int query = 0; query < previous.rows; ++query)
        if (nearest[static_cast<std::size_t>(query)] >= 0)
            matches.emplace_back(query, nearest[static_cast<std::size_t>(query)],
                                 static_cast<float>(distances[static_cast<std::size_t>(query)]));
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
