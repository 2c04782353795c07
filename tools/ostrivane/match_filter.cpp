// Descriptor matching (LSH nearest neighbour) and the match filter by distance and by shift.
#include "ostrivane/match_filter.hpp"

#include <opencv2/features2d.hpp>
#include <opencv2/flann.hpp>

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
    cv::flann::Index index(current, cv::flann::LshIndexParams(20, 10, 2), cvflann::FLANN_DIST_HAMMING);
    generator.state = saved;
    // Each query is searched on its own and a search only reads the built index, so bands of queries
    // are searched side by side with the results of one search of them all.
    const cv::flann::SearchParams search(32, 0.0f, true);
    cv::Mat indices(previous.rows, 1, CV_32S), distances(previous.rows, 1, CV_32S);
    constexpr int kBandRows = 64;
    cv::parallel_for_(cv::Range(0, (previous.rows + kBandRows - 1) / kBandRows), [&](const cv::Range& bands) {
        for (int band = bands.start; band < bands.end; ++band) {
            const cv::Range rows(band * kBandRows, std::min(previous.rows, (band + 1) * kBandRows));
            cv::Mat found = indices.rowRange(rows), apart = distances.rowRange(rows);
            index.knnSearch(previous.rowRange(rows), found, apart, 1, search);
        }
    });
    // A query for which the index found no candidate has no match.
    std::vector<cv::DMatch> matches;
    matches.reserve(static_cast<std::size_t>(previous.rows));
    for (int query = 0; query < previous.rows; ++query) {
        const int train = indices.at<int>(query);
        if (train >= 0 && train < current.rows)
            matches.emplace_back(query, train, static_cast<float>(distances.at<int>(query)));
    }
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
