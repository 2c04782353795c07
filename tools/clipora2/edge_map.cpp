// Edge maps: strongest Sobel response over the colour channels of a bilateral-smoothed picture, thresholded.
#include "clipora2/edge_map.hpp"

#include "clipora2/row_bands.hpp"

#include <opencv2/imgproc.hpp>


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

    cv::Mat horizontal, vertical, total;
    cv::add(parts[0], parts[1], horizontal);
    cv::add(parts[2], parts[3], vertical);
    cv::add(horizontal, vertical, total);

    cv::Mat strongest;
    if (total.channels() == 1) {
        strongest = total;
    } else {
        std::vector<cv::Mat> channels;
        cv::split(total, channels);
        strongest = channels[0];
        for (std::size_t c = 1; c < channels.size(); ++c)
            cv::max(strongest, channels[c], strongest);
    }
    cv::Mat target = result.rowRange(rows.start, rows.end);
    cv::threshold(strongest, target, threshold, 255, cv::THRESH_BINARY);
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
