// Correspondences measured to a fraction of a pixel by iterative gradient patch matching.
#include "ostrivane/patch_alignment.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrivane {

namespace {

constexpr int kSmallestWindow = 31; // patch side
constexpr int kMaxRounds = 20;      // steps of one point
constexpr double kSettled = 0.003;  // pixels: a step this small ends the search
constexpr double kFarthest = 4.0;   // pixels from the first guess
constexpr double kFlatness = 1e-3;  // smallest gradient energy a pixel, relative

// Follows the current patch around `current` into the previous picture, starting at `guess`;
// false when the patch is flat or the search does not settle near the guess.
bool follow(const cv::Mat& previousGrey, const cv::Mat& currentGrey, int window, cv::Point2f current,
            cv::Point2f guess, WeightedPair& found) {
    const cv::Size outer(window + 2, window + 2);
    cv::Mat templ, sample;
    cv::getRectSubPix(currentGrey, outer, current, templ, CV_32F);
    // Scharr gradients of the template (smoothed across, less noisy), fixed for all steps.
    cv::Mat gx, gy;
    cv::Scharr(templ, gx, CV_32F, 1, 0, 1.0 / 32);
    cv::Scharr(templ, gy, CV_32F, 0, 1, 1.0 / 32);
    const cv::Rect inside(1, 1, window, window);
    gx = gx(inside).clone();
    gy = gy(inside).clone();
    const double hxx = gx.dot(gx), hxy = gx.dot(gy), hyy = gy.dot(gy);
    const double determinant = hxx * hyy - hxy * hxy;
    const double trace = hxx + hyy;
    if (trace <= 0.0 || determinant <= kFlatness * trace * trace)
        return false;
    cv::Point2f position = guess;
    const cv::Size inner(window, window);
    for (int round = 0; round < kMaxRounds; ++round) {
        cv::getRectSubPix(previousGrey, inner, position, sample, CV_32F);
        double bx = 0, by = 0;
        for (int y = 0; y < window; ++y) {
            const float* s = sample.ptr<float>(y);
            const float* t = templ.ptr<float>(y + 1) + 1;
            const float* ox = gx.ptr<float>(y);
            const float* oy = gy.ptr<float>(y);
            for (int x = 0; x < window; ++x) {
                const double error = static_cast<double>(s[x]) - t[x];
                bx += ox[x] * error;
                by += oy[x] * error;
            }
        }
        const double dx = (hyy * bx - hxy * by) / determinant;
        const double dy = (hxx * by - hxy * bx) / determinant;
        position.x -= static_cast<float>(dx);
        position.y -= static_cast<float>(dy);
        const cv::Point2f moved = position - guess;
        if (moved.dot(moved) > kFarthest * kFarthest)
            return false;
        if (dx * dx + dy * dy < kSettled * kSettled) {
            found.a = position;
            found.b = current;
            found.wxx = hxx;
            found.wxy = hxy;
            found.wyy = hyy;
            return true;
        }
    }
    return false;
}

} // namespace

Points measurementPoints(const Points& keypoints, cv::Size size) {
    // A grid of about 48 points across the shorter side: enough that their errors average out.
    Points points = keypoints;
    const int step = std::max(32, std::min(size.width, size.height) / 48);
    for (int y = step / 2; y < size.height; y += step)
        for (int x = step / 2; x < size.width; x += step)
            points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    return points;
}

int patchWindow(cv::Size size) {
    // About 1/64 of the shorter side, odd.
    return std::max(kSmallestWindow, (std::min(size.width, size.height) / 64) | 1);
}

std::vector<WeightedPair> measureCorrespondences(const cv::Mat& previousGrey, const cv::Mat& currentGrey,
                                                 const ScaleShift& fit, const Points& b) {
    const int window = patchWindow(currentGrey.size());
    const float margin = static_cast<float>(window);
    const cv::Rect2f previousInner(margin, margin, previousGrey.cols - 2 * margin, previousGrey.rows - 2 * margin);
    const cv::Rect2f currentInner(margin, margin, currentGrey.cols - 2 * margin, currentGrey.rows - 2 * margin);
    // Each point on its own, on the image library's threads; the kept ones stay in list order.
    std::vector<WeightedPair> found(b.size());
    std::vector<uchar> kept(b.size(), 0);
    cv::parallel_for_(cv::Range(0, static_cast<int>(b.size())), [&](const cv::Range& range) {
        for (int k = range.start; k < range.end; ++k) {
            const cv::Point2f& current = b[static_cast<std::size_t>(k)];
            const cv::Point2f guess(static_cast<float>(fit.s * current.x + fit.tx),
                                    static_cast<float>(fit.s * current.y + fit.ty));
            kept[static_cast<std::size_t>(k)] = currentInner.contains(current) && previousInner.contains(guess) &&
                                                follow(previousGrey, currentGrey, window, current, guess,
                                                       found[static_cast<std::size_t>(k)]);
        }
    });
    std::vector<WeightedPair> measured;
    measured.reserve(b.size());
    for (std::size_t k = 0; k < b.size(); ++k)
        if (kept[k])
            measured.push_back(found[k]);
    return measured;
}

} // namespace ostrivane
