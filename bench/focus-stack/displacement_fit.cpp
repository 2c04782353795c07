// Affine displacement between two nearly aligned grey pictures, to a small fraction of a pixel.
#include "displacement_fit.hpp"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace bench {

namespace {

// Bilinear sample of a float picture at (x, y) in double precision, with its gradient; false
// outside the picture.
bool sample(const cv::Mat& picture, double x, double y, double& value, double& gx, double& gy) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    if (x0 < 1 || y0 < 1 || x0 + 2 >= picture.cols || y0 + 2 >= picture.rows)
        return false;
    const double fx = x - x0, fy = y - y0;
    auto at = [&](int yy, int xx) { return static_cast<double>(picture.at<float>(yy, xx)); };
    auto bilinear = [&](double px, double py) {
        const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
        const double ax = px - ix, ay = py - iy;
        return (1 - ay) * ((1 - ax) * at(iy, ix) + ax * at(iy, ix + 1)) +
               ay * ((1 - ax) * at(iy + 1, ix) + ax * at(iy + 1, ix + 1));
    };
    value = (1 - fy) * ((1 - fx) * at(y0, x0) + fx * at(y0, x0 + 1)) +
            fy * ((1 - fx) * at(y0 + 1, x0) + fx * at(y0 + 1, x0 + 1));
    gx = 0.5 * (bilinear(x + 1, y) - bilinear(x - 1, y));
    gy = 0.5 * (bilinear(x, y + 1) - bilinear(x, y - 1));
    return true;
}

} // namespace

bool fitDisplacement(const cv::Mat& target, const cv::Mat& moving, cv::Mat& warp) {
    CV_Assert(target.type() == CV_32F && moving.type() == CV_32F && target.size() == moving.size());
    // Parameters: the displacement u = (p0 x + p1 y + p2, p3 x + p4 y + p5) about the centre, then the
    // gain and offset of the target's brightness.
    const double cx = (target.cols - 1) / 2.0, cy = (target.rows - 1) / 2.0;
    const double scale = 1.0 / std::max(cx, cy); // keeps the normal equations well conditioned
    cv::Vec<double, 8> p(0, 0, 0, 0, 0, 0, 1, 0);
    if (!warp.empty()) {
        cv::Mat start;
        warp.convertTo(start, CV_64F);
        const double w00 = start.at<double>(0, 0), w01 = start.at<double>(0, 1), w02 = start.at<double>(0, 2);
        const double w10 = start.at<double>(1, 0), w11 = start.at<double>(1, 1), w12 = start.at<double>(1, 2);
        p[0] = (w00 - 1) / scale;
        p[1] = w01 / scale;
        p[2] = (w00 - 1) * cx + w01 * cy + w02;
        p[3] = w10 / scale;
        p[4] = (w11 - 1) / scale;
        p[5] = w10 * cx + (w11 - 1) * cy + w12;
    }
    bool settled = false;
    for (int round = 0; round < 30 && !settled; ++round) {
        cv::Matx<double, 8, 8> normal = cv::Matx<double, 8, 8>::zeros();
        cv::Vec<double, 8> right = cv::Vec<double, 8>::all(0.0);
        for (int y = 0; y < target.rows; ++y) {
            const float* t = target.ptr<float>(y);
            const double v = (y - cy) * scale;
            for (int x = 0; x < target.cols; ++x) {
                const double u = (x - cx) * scale;
                const double mx = x + p[0] * u + p[1] * v + p[2];
                const double my = y + p[3] * u + p[4] * v + p[5];
                double value, gx, gy;
                if (!sample(moving, mx, my, value, gx, gy))
                    continue;
                const double residual = value - (p[6] * t[x] + p[7]);
                const cv::Vec<double, 8> j(gx * u, gx * v, gx, gy * u, gy * v, gy, -t[x], -1.0);
                for (int r = 0; r < 8; ++r) {
                    right[r] -= j[r] * residual;
                    for (int c = 0; c <= r; ++c)
                        normal(r, c) += j[r] * j[c];
                }
            }
        }
        for (int r = 0; r < 8; ++r)
            for (int c = r + 1; c < 8; ++c)
                normal(r, c) = normal(c, r);
        cv::Vec<double, 8> step;
        if (!cv::solve(normal, right, step, cv::DECOMP_CHOLESKY))
            return false;
        p += step;
        // Settled when the step moves no point of the picture by more than 1e-5 pixels.
        settled = std::abs(step[0]) + std::abs(step[1]) + std::abs(step[2]) + std::abs(step[3]) +
                      std::abs(step[4]) + std::abs(step[5]) < 1e-5;
    }
    if (!settled)
        return false;
    // x' = x + p0 (x - cx) s + p1 (y - cy) s + p2, likewise y'.
    warp = (cv::Mat_<double>(2, 3) << 1 + p[0] * scale, p[1] * scale, p[2] - (p[0] * cx + p[1] * cy) * scale,
            p[3] * scale, 1 + p[4] * scale, p[5] - (p[3] * cx + p[4] * cy) * scale);
    return true;
}

} // namespace bench
