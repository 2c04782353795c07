// Work on the rows of a picture in bands side by side, on all cores.
#include "clipora2/row_bands.hpp"

#include <opencv2/core/utility.hpp>

#include <algorithm>

namespace clipora2 {
namespace Graphics {

namespace {

constexpr int kBandRows = 32;

} // namespace

void forRowBands(int rows, const std::function<void(const cv::Range&)>& body)
{
    cv::parallel_for_(cv::Range(0, rows), body, std::max(1, rows / kBandRows));
}

cv::Mat zeroPicture(cv::Size size, int type)
{
    cv::Mat picture(size, type);
    forRowBands(picture.rows, [&](const cv::Range& rows) { picture.rowRange(rows.start, rows.end).setTo(0); });
    return picture;
}

} // namespace Graphics
} // namespace clipora2
