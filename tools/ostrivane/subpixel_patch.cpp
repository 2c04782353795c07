#include "ostrivane/subpixel_patch.hpp"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace ostrivane {

void readSubpixelPatch(const cv::Mat& picture, cv::Size size, cv::Point2f centre, cv::Mat& patch) {
    CV_Assert(picture.type() == CV_8UC1);
    patch.create(size, CV_32F);
    cv::Point2f corner = centre;
    corner.x -= (size.width - 1) * 0.5f;
    corner.y -= (size.height - 1) * 0.5f;
    const int ix = cvFloor(corner.x), iy = cvFloor(corner.y);
    if (ix < 0 || ix + size.width >= picture.cols || iy < 0 || iy + size.height >= picture.rows ||
        size.width <= 0 || size.height <= 0) {
        cv::getRectSubPix(picture, size, centre, patch, CV_32F); // the border case, rare
        return;
    }
    // Down the columns first, then across: both passes are plain multiply-adds the compiler vectorises.
    const float a = corner.x - ix, b = corner.y - iy;
    const float a0 = 1.f - a, b0 = 1.f - b;
    thread_local std::vector<float> column;
    column.resize(static_cast<std::size_t>(size.width) + 1);
    float* v = column.data();
    const int across = size.width + 1;
    for (int y = 0; y < size.height; ++y) {
        const uchar* top = picture.ptr<uchar>(iy + y) + ix;
        const uchar* bottom = top + picture.step[0];
        for (int x = 0; x < across; ++x)
            v[x] = b0 * top[x] + b * bottom[x];
        float* d = patch.ptr<float>(y);
        for (int x = 0; x < size.width; ++x)
            d[x] = a0 * v[x] + a * v[x + 1];
    }
}

} // namespace ostrivane
