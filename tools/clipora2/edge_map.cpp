// Edge maps: strongest Sobel response over the colour channels of a bilateral-smoothed picture, thresholded.
#include "clipora2/edge_map.hpp"

#include "clipora2/row_bands.hpp"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace clipora2 {
namespace Graphics {

cv::Mat sobelTask(const cv::Mat& picture, int xOrder, int yOrder, double factor)
{
    cv::Mat derivative;
    cv::Sobel(picture, derivative, CV_8U, xOrder, yOrder, 7, factor, 0);
    return derivative;
}

namespace {

// The edge map of the rows of the smoothed picture that the band names, into the same rows of the result.
void edgeBand(const cv::Mat& smoothed, const cv::Range& rows, int threshold, cv::Mat& result)
{
    const cv::Mat band = smoothed.rowRange(rows.start, rows.end);
    // The rising side downwards weighs more than the other three.
    const struct {
        int x, y;
        double factor;
    } derivatives[] = {{1, 0, -0.008}, {1, 0, 0.008}, {0, 1, -0.008}, {0, 1, 0.012}};
    cv::Mat parts[4];
    for (int i = 0; i < 4; ++i)
        parts[i] = sobelTask(band, derivatives[i].x, derivatives[i].y, derivatives[i].factor);

    // Per pixel: the largest channel of the saturating sum (p0 + p1) + (p2 + p3), 255 above the threshold.
    const int channels = band.channels();
    const int width = band.cols;
    for (int y = 0; y < band.rows; ++y) {
        const uchar* p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = parts[i].ptr<uchar>(y);
        uchar* out = result.ptr<uchar>(rows.start + y);
        int x = 0;
#if CV_SIMD128
        if (channels == 1 || channels == 3) {
            const cv::v_uint8x16 limit = cv::v_setall_u8(static_cast<uchar>(std::clamp(threshold, 0, 255)));
            const cv::v_uint8x16 none = cv::v_setzero_u8();
            const bool all = threshold < 0;
            for (; x + 16 <= width; x += 16) {
                cv::v_uint8x16 strongest;
                if (channels == 1) {
                    strongest = (cv::v_load(p[0] + x) + cv::v_load(p[1] + x)) +
                                (cv::v_load(p[2] + x) + cv::v_load(p[3] + x));
                } else {
                    cv::v_uint8x16 c[4][3];
                    for (int i = 0; i < 4; ++i)
                        cv::v_load_deinterleave(p[i] + 3 * x, c[i][0], c[i][1], c[i][2]);
                    const auto total = [&](int k) { return (c[0][k] + c[1][k]) + (c[2][k] + c[3][k]); };
                    strongest = cv::v_max(cv::v_max(total(0), total(1)), total(2));
                }
                // Above a threshold of 255 nothing is marked, below 0 everything.
                const cv::v_uint8x16 marked = all ? ~none : threshold > 255 ? none : strongest > limit;
                cv::v_store(out + x, marked);
            }
        }
#endif
        for (; x < width; ++x) {
            int strongest = 0;
            for (int c = 0; c < channels; ++c) {
                const int k = x * channels + c;
                const int total = std::min(std::min(p[0][k] + p[1][k], 255) + std::min(p[2][k] + p[3][k], 255), 255);
                strongest = std::max(strongest, total);
            }
            out[x] = strongest > threshold ? 255 : 0;
        }
    }
}

} // namespace

cv::Mat edgeMapTask(const cv::Mat& picture, int threshold)
{
    // Bands of rows side by side, first smoothed, then each with its four derivatives. A band is a view
    // that keeps the rows around it, which the filters read as they would in the whole picture, so every
    // pixel's value is the one of the whole-picture computation.
    cv::Mat smoothed(picture.size(), picture.type());
    forRowBands(picture.rows, [&](const cv::Range& rows) {
        cv::Mat target = smoothed.rowRange(rows.start, rows.end);
        cv::bilateralFilter(picture.rowRange(rows.start, rows.end), target, 5, 75, 75);
    });
    cv::Mat result(picture.size(), CV_8UC1);
    forRowBands(smoothed.rows, [&](const cv::Range& rows) { edgeBand(smoothed, rows, threshold, result); });
    return result;
}

void edgeMap(const cv::Mat& picture, int threshold, cv::Mat& out)
{
    out = edgeMapTask(picture, threshold);
}

cv::Mat combinedEdgeMap(const cv::Mat& first, int firstThreshold, const cv::Mat& second, int secondThreshold)
{
    // One map after the other, each with all cores on its bands: OpenCV runs a parallel loop that starts
    // while another one is running on a single core.
    const cv::Mat firstMap = edgeMapTask(first, firstThreshold);
    const cv::Mat secondMap = edgeMapTask(second, secondThreshold);
    cv::Mat sum;
    cv::add(firstMap, secondMap, sum);
    return sum;
}

cv::Mat resize(const cv::Mat& picture, int height, int width)
{
    cv::Mat result;
    cv::resize(picture, result, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    return result;
}

} // namespace Graphics
} // namespace clipora2
