#include "ostrivane/scale_shift_warp.hpp"

#include "ostrivane/worker_pool.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrivane {

namespace {

// Four source indices and weights of one output position along an axis.
struct Taps {
    int index[4];
    float weight[4];
};

// The image library's bicubic kernel (a = -0.75) at source position `source`, borders reflected.
Taps tapsAt(double source, int length) {
    constexpr float a = -0.75f;
    const double whole = std::floor(source);
    const float t = static_cast<float>(source - whole);
    Taps taps;
    taps.weight[0] = ((a * (t + 1) - 5 * a) * (t + 1) + 8 * a) * (t + 1) - 4 * a;
    taps.weight[1] = ((a + 2) * t - (a + 3)) * t * t + 1;
    taps.weight[2] = ((a + 2) * (1 - t) - (a + 3)) * (1 - t) * (1 - t) + 1;
    taps.weight[3] = 1.f - taps.weight[0] - taps.weight[1] - taps.weight[2];
    const int first = static_cast<int>(whole) - 1;
    for (int k = 0; k < 4; ++k)
        taps.index[k] = cv::borderInterpolate(first + k, length, cv::BORDER_REFLECT_101);
    return taps;
}

std::vector<Taps> axisTaps(double scale, double shift, int outLength, int inLength) {
    std::vector<Taps> taps(static_cast<std::size_t>(outLength));
    for (int k = 0; k < outLength; ++k)
        taps[static_cast<std::size_t>(k)] = tapsAt(scale * k + shift, inLength);
    return taps;
}

// One source row resampled across; a fixed channel count lets the compiler unroll the channels.
// The row is widened to floats first, in one pass the compiler vectorises.
template <typename T, int Fixed>
void resampleAcross(const T* pixels, const std::vector<Taps>& across, int channels, float* row) {
    const int cn = Fixed > 0 ? Fixed : channels;
    thread_local std::vector<float> widened;
    widened.assign(pixels, pixels + across.size() * cn);
    const float* source = widened.data();
    for (std::size_t x = 0; x < across.size(); ++x) {
        const Taps& t = across[x];
        const float* p0 = source + t.index[0] * cn;
        const float* p1 = source + t.index[1] * cn;
        const float* p2 = source + t.index[2] * cn;
        const float* p3 = source + t.index[3] * cn;
        for (int c = 0; c < cn; ++c)
            row[x * cn + c] = t.weight[0] * p0[c] + t.weight[1] * p1[c] + t.weight[2] * p2[c] + t.weight[3] * p3[c];
    }
}

template <typename T>
void warpRows(const cv::Mat& picture, const std::vector<Taps>& across, const std::vector<Taps>& down, cv::Mat& into,
              int begin, int end) {
    // The four source rows of an output row lie within four rows of each other: a ring of eight
    // rows resampled across holds them, each computed once as the band moves down.
    constexpr int kRing = 8;
    const int cn = picture.channels();
    const std::size_t width = static_cast<std::size_t>(into.cols) * cn;
    thread_local std::vector<float> ring;
    ring.resize(kRing * width);
    int held[kRing];
    std::fill(held, held + kRing, -1);
    const float* rows[4];
    thread_local std::vector<float> sums;
    sums.resize(width);
    const cv::Mat sumRow(1, static_cast<int>(width), CV_32F, sums.data());
    for (int y = begin; y < end; ++y) {
        const Taps& t = down[static_cast<std::size_t>(y)];
        for (int k = 0; k < 4; ++k) {
            const int r = t.index[k];
            float* slot = ring.data() + static_cast<std::size_t>(r % kRing) * width;
            if (held[r % kRing] != r) {
                if (cn == 3)
                    resampleAcross<T, 3>(picture.ptr<T>(r), across, cn, slot);
                else if (cn == 1)
                    resampleAcross<T, 1>(picture.ptr<T>(r), across, cn, slot);
                else
                    resampleAcross<T, 0>(picture.ptr<T>(r), across, cn, slot);
                held[r % kRing] = r;
            }
            rows[k] = slot;
        }
        // Summed in floats, then rounded and saturated by the library's vectorised conversion,
        // which rounds as saturate_cast does.
        float* sum = sums.data();
        const float w0 = t.weight[0], w1 = t.weight[1], w2 = t.weight[2], w3 = t.weight[3];
        const float *r0 = rows[0], *r1 = rows[1], *r2 = rows[2], *r3 = rows[3];
        for (std::size_t x = 0; x < width; ++x)
            sum[x] = w0 * r0[x] + w1 * r1[x] + w2 * r2[x] + w3 * r3[x];
        sumRow.convertTo(cv::Mat(1, sumRow.cols, cv::DataType<T>::depth, into.ptr<T>(y)), cv::DataType<T>::depth);
    }
}

} // namespace

bool warpScaleShift(const cv::Mat& picture, const cv::Mat& transform, cv::Mat& into) {
    const int depth = picture.depth();
    if ((depth != CV_8U && depth != CV_16U) || picture.empty() || transform.size() != cv::Size(3, 2) ||
        transform.type() != CV_64F || transform.at<double>(0, 1) != 0.0 || transform.at<double>(1, 0) != 0.0 ||
        transform.at<double>(0, 0) == 0.0 || transform.at<double>(1, 1) == 0.0 || into.data == picture.data)
        return false;
    // The output pixel x reads the source at (x - shift) / scale.
    const double sx = 1.0 / transform.at<double>(0, 0), sy = 1.0 / transform.at<double>(1, 1);
    const std::vector<Taps> across =
        axisTaps(sx, -transform.at<double>(0, 2) * sx, picture.cols, picture.cols);
    const std::vector<Taps> down = axisTaps(sy, -transform.at<double>(1, 2) * sy, picture.rows, picture.rows);
    into.create(picture.size(), picture.type());
    constexpr int kBandRows = 64;
    const int bands = (picture.rows + kBandRows - 1) / kBandRows;
    runTasks(bands, [&](int band) {
        const int begin = band * kBandRows, end = std::min(picture.rows, begin + kBandRows);
        if (depth == CV_8U)
            warpRows<uchar>(picture, across, down, into, begin, end);
        else
            warpRows<ushort>(picture, across, down, into, begin, end);
    });
    return true;
}

} // namespace ostrivane
