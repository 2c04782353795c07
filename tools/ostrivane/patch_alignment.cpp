// Correspondences measured to a fraction of a pixel by iterative gradient patch matching.
#include "ostrivane/patch_alignment.hpp"

#include "ostrivane/subpixel_patch.hpp"
#include "ostrivane/worker_pool.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrivane {

namespace {

constexpr int kWindow = 31;         // patch side
constexpr int kDetailSide = 2000;   // shorter side up to which pictures are measured at full size
constexpr int kMaxRounds = 20;      // steps of one point
constexpr double kSettled = 0.003;  // pixels: a step this small ends the search
constexpr double kFarthest = 4.0;   // pixels from the first guess
constexpr double kFlatness = 1e-3;  // smallest gradient energy a pixel, relative
constexpr int kCoarsestSide = 300;  // shorter side where a step is first measured from patches alone
constexpr int kGridStep = 12;       // reduced pixels between grid points there
constexpr double kAgreement = 0.35; // reduced pixels within which a pair agrees with the fit
constexpr double kMostGridPoints = 20000;
constexpr int kPointsATask = 64;
constexpr std::size_t kFewestAgreeing = 40; // and a 25th of the measured pairs

// A thread's patch buffers, kept from point to point.
struct PatchBuffers {
    cv::Mat templ, templInside, sample, error, gx, gy;
};

// Scharr derivatives (3, 10, 3 across; scaled by 1 / 32) of the inside of a float patch with a
// one-pixel rim.
void scharrInside(const cv::Mat& patch, cv::Mat& gx, cv::Mat& gy) {
    const int rows = patch.rows - 2, cols = patch.cols - 2;
    gx.create(rows, cols, CV_32F);
    gy.create(rows, cols, CV_32F);
    constexpr float kSide = 3.f / 32, kMiddle = 10.f / 32;
    for (int y = 0; y < rows; ++y) {
        const float* above = patch.ptr<float>(y);
        const float* here = patch.ptr<float>(y + 1);
        const float* below = patch.ptr<float>(y + 2);
        float* dx = gx.ptr<float>(y);
        float* dy = gy.ptr<float>(y);
        for (int x = 0; x < cols; ++x) {
            dx[x] = kSide * (above[x + 2] - above[x] + below[x + 2] - below[x]) + kMiddle * (here[x + 2] - here[x]);
            dy[x] = kSide * (below[x] - above[x] + below[x + 2] - above[x + 2]) +
                    kMiddle * (below[x + 1] - above[x + 1]);
        }
    }
}

// Follows the current patch around `current` into the previous picture, starting at `guess`;
// false when the patch is flat or the search does not settle near the guess.
bool follow(const cv::Mat& previousGrey, const cv::Mat& currentGrey, cv::Point2f current, cv::Point2f guess,
            WeightedPair& found) {
    thread_local PatchBuffers buffers;
    const cv::Size outer(kWindow + 2, kWindow + 2);
    cv::Mat& templ = buffers.templ;
    cv::Mat& sample = buffers.sample;
    readSubpixelPatch(currentGrey, outer, current, templ);
    // Scharr gradients of the template (smoothed across, less noisy), fixed for all steps; the
    // template's one-pixel rim feeds them.
    cv::Mat& gx = buffers.gx;
    cv::Mat& gy = buffers.gy;
    scharrInside(templ, gx, gy);
    cv::Mat& templInside = buffers.templInside;
    cv::Mat& error = buffers.error;
    templ(cv::Rect(1, 1, kWindow, kWindow)).copyTo(templInside);
    const double hxx = gx.dot(gx), hxy = gx.dot(gy), hyy = gy.dot(gy);
    const double determinant = hxx * hyy - hxy * hxy;
    const double trace = hxx + hyy;
    if (trace <= 0.0 || determinant <= kFlatness * trace * trace)
        return false;
    cv::Point2f position = guess;
    const cv::Size inner(kWindow, kWindow);
    for (int round = 0; round < kMaxRounds; ++round) {
        readSubpixelPatch(previousGrey, inner, position, sample);
        cv::subtract(sample, templInside, error);
        const double bx = gx.dot(error), by = gy.dot(error);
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

int measurementLevel(cv::Size size) {
    int level = 0;
    for (int side = std::min(size.width, size.height); side / 2 >= kDetailSide; side /= 2)
        ++level;
    return level;
}

namespace {

// The points b (full-size pixels) followed on pictures reduced `level` times.
std::vector<WeightedPair> measureReduced(const cv::Mat& previous, const cv::Mat& current, int level,
                                         const ScaleShift& fit, const Points& b) {
    // A point x lies at x / 2^level, the fit's scale stays and its shift shrinks alike.
    const double reduction = 1.0 / (1 << level);
    const float margin = static_cast<float>(kWindow);
    const cv::Rect2f previousInner(margin, margin, previous.cols - 2 * margin, previous.rows - 2 * margin);
    const cv::Rect2f currentInner(margin, margin, current.cols - 2 * margin, current.rows - 2 * margin);
    // Each point on its own, in groups side by side; the kept ones stay in list order.
    std::vector<WeightedPair> found(b.size());
    std::vector<uchar> kept(b.size(), 0);
    const int points = static_cast<int>(b.size());
    runTasks((points + kPointsATask - 1) / kPointsATask, [&](int group) {
        for (int k = group * kPointsATask; k < std::min(points, (group + 1) * kPointsATask); ++k) {
            const cv::Point2f here = b[static_cast<std::size_t>(k)] * static_cast<float>(reduction);
            const cv::Point2f guess(static_cast<float>(fit.s * here.x + fit.tx * reduction),
                                    static_cast<float>(fit.s * here.y + fit.ty * reduction));
            kept[static_cast<std::size_t>(k)] = currentInner.contains(here) && previousInner.contains(guess) &&
                                                follow(previous, current, here, guess,
                                                       found[static_cast<std::size_t>(k)]);
        }
    });
    // Back to full-size pixels; an error of one reduced pixel is 1 / reduction full ones.
    const double weightScale = reduction * reduction;
    std::vector<WeightedPair> measured;
    measured.reserve(b.size());
    for (std::size_t k = 0; k < b.size(); ++k) {
        if (!kept[k])
            continue;
        WeightedPair pair = found[k];
        pair.a /= reduction;
        pair.b = b[k];
        pair.wxx *= weightScale;
        pair.wxy *= weightScale;
        pair.wyy *= weightScale;
        measured.push_back(pair);
    }
    return measured;
}

} // namespace

std::vector<WeightedPair> measureCorrespondences(const cv::Mat& previousGrey, const cv::Mat& currentGrey,
                                                 const ScaleShift& fit, const Points& b) {
    const int level = measurementLevel(currentGrey.size());
    cv::Mat previous = previousGrey, current = currentGrey;
    for (int k = 0; k < level; ++k) {
        cv::pyrDown(previous, previous);
        cv::pyrDown(current, current);
    }
    return measureReduced(previous, current, level, fit, b);
}

std::optional<ScaleShift> measureStepFromPatches(const cv::Mat& previousGrey, const cv::Mat& currentGrey,
                                                 const ScaleShift& guess) {
    // Reduced until the shorter side is about kCoarsestSide: there a step of tens of pixels is one or
    // two, within a patch's reach of the guess.
    const int finest = measurementLevel(currentGrey.size());
    int coarsest = finest;
    while ((std::min(currentGrey.cols, currentGrey.rows) >> (coarsest + 1)) >= kCoarsestSide)
        ++coarsest;
    std::vector<cv::Mat> previous{previousGrey}, current{currentGrey};
    for (int level = 1; level <= coarsest; ++level) {
        previous.push_back(cv::Mat());
        current.push_back(cv::Mat());
        cv::pyrDown(previous[level - 1], previous[level]);
        cv::pyrDown(current[level - 1], current[level]);
    }
    ScaleShift fit = guess;
    std::vector<WeightedPair> pairs;
    const cv::Size size = currentGrey.size();
    for (int level = coarsest; level >= finest; --level) {
        // A grid point every kGridStep reduced pixels, at least 48 across the shorter side and at
        // most kMostGridPoints in all.
        const int fewest = static_cast<int>(std::ceil(std::sqrt(size.area() / kMostGridPoints)));
        const int step =
            std::max({1, fewest, std::min(kGridStep << level, std::min(size.width, size.height) / 48)});
        Points grid;
        for (int y = step / 2; y < size.height; y += step)
            for (int x = step / 2; x < size.width; x += step)
                grid.emplace_back(static_cast<float>(x), static_cast<float>(y));
        pairs = measureReduced(previous[level], current[level], level, fit, grid);
        fit = refineWeightedScaleShift(fit, pairs);
    }
    // The pairs that agree with the fit to a fraction of a reduced pixel; a scene without shared detail
    // leaves only scattered ones. Pairs that settle anywhere within reach of their guess agree by chance
    // at the rate of the two areas, (0.35 / 4)^2 or under 1 %: five times that is asked for.
    const double tolerance = kAgreement * (1 << finest);
    std::size_t agreeing = 0;
    for (const WeightedPair& pair : pairs) {
        const double dx = pair.a.x - (fit.s * pair.b.x + fit.tx);
        const double dy = pair.a.y - (fit.s * pair.b.y + fit.ty);
        agreeing += dx * dx + dy * dy < tolerance * tolerance;
    }
    if (agreeing < kFewestAgreeing || agreeing < pairs.size() / 25)
        return std::nullopt;
    return fit;
}

} // namespace ostrivane
