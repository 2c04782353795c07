// Unoriented 256-bit point-pair descriptors: 9x9 box sums compared pairwise inside a 48x48 patch.
#include "ostrivane/brief_descriptor.hpp"

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrivane {

namespace {

// splitmix64: small, portable and fully specified.
class PairGenerator {
public:
    explicit PairGenerator(std::uint64_t seed) : state_(seed) {}

    double uniform() // in (0, 1)
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
    }

    // One Box-Muller pair of standard normal values.
    void normalPair(double& a, double& b) {
        const double radius = std::sqrt(-2.0 * std::log(uniform()));
        const double angle = 2.0 * M_PI * uniform();
        a = radius * std::cos(angle);
        b = radius * std::sin(angle);
    }

private:
    std::uint64_t state_;
};

std::array<PointPair, kBriefBytes * 8> makePairTable() {
    constexpr int limit = kBriefPatchSize / 2 - kBriefKernelSize / 2 - 1;
    constexpr double sigma = kBriefPatchSize / 5.0;
    PairGenerator generator(0x4B6176656E646131ull);
    auto offset = [&](double value) {
        return std::clamp(static_cast<int>(std::nearbyint(value * sigma)), -limit, limit);
    };
    std::array<PointPair, kBriefBytes * 8> table{};
    for (PointPair& pair : table) {
        double a, b, c, d;
        do {
            generator.normalPair(a, b);
            generator.normalPair(c, d);
            pair = {offset(a), offset(b), offset(c), offset(d)};
        } while (pair.px == pair.qx && pair.py == pair.qy);
    }
    return table;
}

} // namespace

const std::array<PointPair, kBriefBytes * 8>& briefPairTable() {
    static const std::array<PointPair, kBriefBytes* 8> table = makePairTable();
    return table;
}

cv::Mat computeBrief(const cv::Mat& grey, std::vector<cv::KeyPoint>& keypoints) {
    CV_Assert(grey.type() == CV_8UC1);
    cv::KeyPointsFilter::runByImageBorder(keypoints, grey.size(), kBriefBorder);
    const auto& pairs = briefPairTable();
    constexpr int box = kBriefKernelSize / 2;
    constexpr int half = kBriefPatchSize / 2 - 1; // farthest reach of a pair's box
    cv::Mat descriptors(static_cast<int>(keypoints.size()), kBriefBytes, CV_8U, cv::Scalar(0));
    cv::Mat integral;
    for (int row = 0; row < descriptors.rows; ++row) {
        const int x = static_cast<int>(keypoints[row].pt.x + 0.5f);
        const int y = static_cast<int>(keypoints[row].pt.y + 0.5f);
        // The integral image of the patch around the keypoint; offsets run from -half to +half.
        const cv::Rect patch(x - half, y - half, 2 * half + 1, 2 * half + 1);
        cv::integral(grey(patch), integral, CV_32S);
        auto boxSum = [&](int dx, int dy) {
            const int left = half + dx - box, top = half + dy - box;
            const int right = half + dx + box + 1, bottom = half + dy + box + 1;
            return integral.at<int>(bottom, right) - integral.at<int>(top, right) -
                   integral.at<int>(bottom, left) + integral.at<int>(top, left);
        };
        uchar* out = descriptors.ptr<uchar>(row);
        for (int bit = 0; bit < kBriefBytes * 8; ++bit) {
            const PointPair& pair = pairs[bit];
            if (boxSum(pair.px, pair.py) < boxSum(pair.qx, pair.qy))
                out[bit / 8] |= static_cast<uchar>(0x80 >> (bit % 8));
        }
    }
    return descriptors;
}

} // namespace ostrivane
