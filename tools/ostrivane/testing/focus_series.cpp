// A synthetic focus series: an aperiodic textured scene with a depth map, rendered at several focus
// distances by depth-dependent blur, with small shifts and focus breathing; the sharp truth beside it.
#include "focus_series.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ostrivane::testing {

namespace {

cv::Scalar randomColour(cv::RNG& rng) {
    return cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
}

cv::Mat makeDepth(cv::Size size, cv::RNG& rng) {
    cv::Mat depth(size, CV_32F);
    struct Bump {
        double x, y, radius, height;
    };
    std::vector<Bump> bumps;
    for (int k = 0; k < 5; ++k)
        bumps.push_back({rng.uniform(0.0, 1.0) * size.width, rng.uniform(0.0, 1.0) * size.height,
                         rng.uniform(0.08, 0.25) * std::max(size.width, size.height),
                         rng.uniform(-0.5, 0.5)});
    for (int y = 0; y < size.height; ++y) {
        float* row = depth.ptr<float>(y);
        for (int x = 0; x < size.width; ++x) {
            double value = 0.7 * x / size.width + 0.3 * y / size.height;
            for (const Bump& bump : bumps) {
                const double dx = x - bump.x, dy = y - bump.y;
                value += bump.height * std::exp(-(dx * dx + dy * dy) / (2 * bump.radius * bump.radius));
            }
            row[x] = static_cast<float>(value);
        }
    }
    cv::normalize(depth, depth, 0.0, 1.0, cv::NORM_MINMAX);
    return depth;
}

} // namespace

cv::Mat makeTexture(cv::Size size, unsigned seed) {
    cv::RNG rng(seed);
    cv::Mat sum = cv::Mat::zeros(size, CV_32FC3);
    // Noise of several scales: random grids of falling cell size, smoothly enlarged.
    for (int cell = std::max(size.width, size.height) / 4; cell >= 1; cell /= 2) {
        cv::Mat grid(size.height / cell + 2, size.width / cell + 2, CV_32FC3);
        rng.fill(grid, cv::RNG::UNIFORM, cv::Scalar::all(-1.0), cv::Scalar::all(1.0));
        cv::Mat enlarged;
        cv::resize(grid, enlarged, cv::Size(grid.cols * cell, grid.rows * cell), 0, 0,
                   cell > 1 ? cv::INTER_CUBIC : cv::INTER_NEAREST);
        sum += enlarged(cv::Rect(cv::Point(0, 0), size)) * (cell > 1 ? 40.0 : 25.0);
    }
    cv::Mat texture;
    sum.convertTo(texture, CV_8UC3, 1.0, 128.0);
    // Strokes and blobs give edges of every direction and length.
    const int area = size.area();
    const int scale = std::max(size.width, size.height);
    for (int k = 0; k < area / 2000; ++k) {
        const cv::Point a(rng.uniform(0, size.width), rng.uniform(0, size.height));
        switch (rng.uniform(0, 3)) {
        case 0:
            cv::circle(texture, a, rng.uniform(2, std::max(3, scale / 40)), randomColour(rng),
                       rng.uniform(0, 2) ? cv::FILLED : rng.uniform(1, 4), cv::LINE_AA);
            break;
        case 1: {
            const cv::Point b =
                a + cv::Point(rng.uniform(-scale / 20, scale / 20), rng.uniform(-scale / 20, scale / 20));
            cv::line(texture, a, b, randomColour(rng), rng.uniform(1, 4), cv::LINE_AA);
            break;
        }
        default:
            cv::ellipse(
                texture, a,
                cv::Size(rng.uniform(2, std::max(3, scale / 30)), rng.uniform(2, std::max(3, scale / 60))),
                rng.uniform(0.0, 180.0), 0, 360, randomColour(rng), cv::FILLED, cv::LINE_AA);
            break;
        }
    }
    return texture;
}

FocusSeries makeFocusSeries(const FocusSeriesOptions& options) {
    std::vector<cv::Mat> frames, transforms;
    FocusSeries series = renderFocusSeries(options, [&](int, const cv::Mat& frame, const cv::Mat& transform) {
        frames.push_back(frame);
        transforms.push_back(transform);
    });
    series.frames = std::move(frames);
    series.transforms = std::move(transforms);
    return series;
}

FocusSeries
renderFocusSeries(const FocusSeriesOptions& options,
                  const std::function<void(int k, const cv::Mat& frame, const cv::Mat& transform)>& each) {
    cv::RNG rng(options.seed * 7919u + 17u);
    FocusSeries series;
    series.truth = options.scene.empty() ? makeTexture(options.size, options.seed) : options.scene.clone();
    series.depth = makeDepth(options.size, rng);

    // The scene blurred at a ladder of sigmas; each pixel blends the two rungs around its own sigma.
    std::vector<double> sigmas{0.0};
    for (double sigma = 0.6; sigma < options.maxBlurSigma + 0.6; sigma *= 1.4)
        sigmas.push_back(sigma);
    std::vector<cv::Mat> ladder;
    for (double sigma : sigmas) {
        cv::Mat blurred;
        if (sigma == 0.0)
            blurred = series.truth;
        else
            cv::GaussianBlur(series.truth, blurred, cv::Size(), sigma, sigma, cv::BORDER_REFLECT_101);
        ladder.push_back(blurred);
    }

    const cv::Point2d centre(options.size.width / 2.0, options.size.height / 2.0);
    cv::Point2d shift;
    for (int k = 0; k < options.frames; ++k) {
        const double focus = options.frames > 1 ? static_cast<double>(k) / (options.frames - 1) : 0.5;
        cv::Mat rendered(options.size, CV_8UC3);
        cv::parallel_for_(cv::Range(0, options.size.height), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const float* depthRow = series.depth.ptr<float>(y);
                cv::Vec3b* out = rendered.ptr<cv::Vec3b>(y);
                for (int x = 0; x < options.size.width; ++x) {
                    const double sigma =
                        std::min(options.maxBlurSigma * std::abs(depthRow[x] - focus), sigmas.back());
                    std::size_t rung = 0;
                    while (rung + 2 < sigmas.size() && sigmas[rung + 1] <= sigma)
                        ++rung;
                    const double t =
                        std::clamp((sigma - sigmas[rung]) / (sigmas[rung + 1] - sigmas[rung]), 0.0, 1.0);
                    const cv::Vec3b& a = ladder[rung].at<cv::Vec3b>(y, x);
                    const cv::Vec3b& b = ladder[rung + 1].at<cv::Vec3b>(y, x);
                    for (int c = 0; c < 3; ++c)
                        out[x][c] = cv::saturate_cast<uchar>((1.0 - t) * a[c] + t * b[c]);
                }
            }
        });
        const double magnification = 1.0 + options.breathing * k;
        if (k > 0)
            shift += cv::Point2d(rng.uniform(-options.maxStepShift, options.maxStepShift),
                                 rng.uniform(-options.maxStepShift, options.maxStepShift));
        const double inverse = 1.0 / magnification;
        cv::Mat transform = (cv::Mat_<double>(2, 3) << inverse, 0.0, centre.x * (1.0 - inverse) + shift.x,
                             0.0, inverse, centre.y * (1.0 - inverse) + shift.y);
        cv::Mat frame;
        cv::warpAffine(rendered, frame, transform, options.size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REFLECT_101);
        if (options.noiseSigma > 0.0) {
            cv::Mat noise(options.size, CV_16SC3);
            rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0.0), cv::Scalar::all(options.noiseSigma));
            cv::Mat noisy;
            frame.convertTo(noisy, CV_16SC3);
            noisy += noise;
            noisy.convertTo(frame, CV_8UC3);
        }
        each(k, frame, transform);
    }
    return series;
}

double psnr(const cv::Mat& a, const cv::Mat& b, const cv::Rect& area) {
    return cv::PSNR(a(area), b(area));
}

double ssim(const cv::Mat& a, const cv::Mat& b, const cv::Rect& area) {
    cv::Mat x, y;
    cv::cvtColor(a(area), x, cv::COLOR_BGR2GRAY);
    cv::cvtColor(b(area), y, cv::COLOR_BGR2GRAY);
    x.convertTo(x, CV_32F);
    y.convertTo(y, CV_32F);
    const double c1 = 6.5025, c2 = 58.5225;
    auto blur = [](const cv::Mat& m) {
        cv::Mat out;
        cv::GaussianBlur(m, out, cv::Size(11, 11), 1.5);
        return out;
    };
    const cv::Mat mx = blur(x), my = blur(y);
    const cv::Mat mxx = mx.mul(mx), myy = my.mul(my), mxy = mx.mul(my);
    const cv::Mat vx = blur(x.mul(x)) - mxx, vy = blur(y.mul(y)) - myy, cxy = blur(x.mul(y)) - mxy;
    cv::Mat numerator = (2 * mxy + c1).mul(2 * cxy + c2);
    cv::Mat denominator = (mxx + myy + c1).mul(vx + vy + c2);
    cv::Mat map;
    cv::divide(numerator, denominator, map);
    return cv::mean(map)[0];
}

double cornerError(const cv::Mat& estimated, const cv::Mat& truth, cv::Size size) {
    double worst = 0.0;
    for (const cv::Point2d corner :
         {cv::Point2d(0, 0), cv::Point2d(size.width - 1, 0), cv::Point2d(0, size.height - 1),
          cv::Point2d(size.width - 1, size.height - 1)}) {
        auto map = [&](const cv::Mat& m) {
            return cv::Point2d(
                m.at<double>(0, 0) * corner.x + m.at<double>(0, 1) * corner.y + m.at<double>(0, 2),
                m.at<double>(1, 0) * corner.x + m.at<double>(1, 1) * corner.y + m.at<double>(1, 2));
        };
        worst = std::max(worst, cv::norm(map(estimated) - map(truth)));
    }
    return worst;
}

} // namespace ostrivane::testing
