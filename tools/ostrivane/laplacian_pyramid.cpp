// Signed 16-bit Laplacian pyramids: level count, padding, decomposition and reconstruction.
#include "ostrivane/laplacian_pyramid.hpp"

#include "ostrivane/banded_filters.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace ostrivane {

int levelCount(int rows, int cols) {
    const int half = std::max(rows, cols) / 2;
    int log2Half = -1; // floor(log2(half)); -1 for 0
    for (int value = half; value > 0; value >>= 1)
        ++log2Half;
    return log2Half - 1;
}

cv::Size paddedSize(int rows, int cols, int levels) {
    const int unit = 1 << levels;
    return cv::Size((cols + unit - 1) / unit * unit, (rows + unit - 1) / unit * unit);
}

void padToPyramid(cv::Mat& picture, int rows, int cols, int levels) {
    const cv::Size size = paddedSize(rows, cols, levels);
    const int bottom = size.height - rows;
    const int right = size.width - cols;
    if (bottom == 0 && right == 0)
        return;
    cv::Mat padded;
    cv::copyMakeBorder(picture, padded, 0, bottom, 0, right, cv::BORDER_REFLECT);
    picture = padded;
}

Pyramid laplacianPyramid(const cv::Mat& picture, int levels) {
    Pyramid pyramid(levels);
    cv::Mat current;
    picture.convertTo(current, CV_16S);
    cv::Mat down, up;
    for (int level = 0; level < levels - 1; ++level) {
        cv::pyrDown(current, down, cv::Size(), cv::BORDER_REFLECT_101);
        cv::pyrUp(down, up, current.size(), cv::BORDER_REFLECT_101);
        cv::subtract(current, up, pyramid[level]);
        current = down;
    }
    pyramid[levels - 1] = current;
    return pyramid;
}

Pyramid zeroPyramid(cv::Size padded, int levels) {
    Pyramid pyramid(levels);
    for (int level = 0; level < levels; ++level) {
        pyramid[level] = cv::Mat::zeros(padded, CV_16S);
        padded = cv::Size((padded.width + 1) / 2, (padded.height + 1) / 2);
    }
    return pyramid;
}

cv::Mat collapsePyramid(const Pyramid& pyramid) {
    cv::Mat current = pyramid.back().clone();
    for (int level = static_cast<int>(pyramid.size()) - 2; level >= 0; --level) {
        const cv::Mat& band = pyramid[level];
        cv::Mat up(band.size(), current.type());
        if (band.cols == 2 * current.cols && band.rows == 2 * current.rows)
            pyrUpInBands(current, up);
        else
            cv::pyrUp(current, up, band.size(), cv::BORDER_REFLECT_101); // a pyramid of an unpadded picture
        addInBands(up, band, up);
        current = up;
    }
    return current;
}

} // namespace ostrivane
