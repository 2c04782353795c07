// Morphology in bands of rows side by side: OpenCV runs its erosions and dilations on one core.
#include "clipora2/banded_morphology.hpp"

#include "clipora2/row_bands.hpp"

#include <opencv2/imgproc.hpp>

namespace clipora2 {
namespace Graphics {

namespace {

// One erosion or dilation into target, which must not share pixels with src. Each band is a view that
// keeps the rows around it, which the filter reads as it would in the whole picture.
void banded(const cv::Mat& src, int operation, const cv::Mat& kernel, cv::Mat& target)
{
    forRowBands(src.rows, [&](const cv::Range& rows) {
        cv::Mat part = target.rowRange(rows.start, rows.end);
        cv::morphologyEx(src.rowRange(rows.start, rows.end), part, operation, kernel);
    });
}

} // namespace

void morphology(const cv::Mat& src, cv::Mat& dst, int operation, const cv::Mat& kernel)
{
    if (operation != cv::MORPH_ERODE && operation != cv::MORPH_DILATE && operation != cv::MORPH_OPEN &&
        operation != cv::MORPH_CLOSE && operation != cv::MORPH_GRADIENT) {
        cv::morphologyEx(src, dst, operation, kernel);
        return;
    }
    // Written into dst's own pixels, as OpenCV does, unless they are those of src.
    const bool fits = dst.size() == src.size() && dst.type() == src.type() && dst.datastart != src.datastart;
    cv::Mat result = fits ? dst : cv::Mat(src.size(), src.type());
    cv::Mat first(src.size(), src.type());
    switch (operation) {
    case cv::MORPH_ERODE:
    case cv::MORPH_DILATE:
        banded(src, operation, kernel, result);
        break;
    case cv::MORPH_OPEN:
        banded(src, cv::MORPH_ERODE, kernel, first);
        banded(first, cv::MORPH_DILATE, kernel, result);
        break;
    case cv::MORPH_CLOSE:
        banded(src, cv::MORPH_DILATE, kernel, first);
        banded(first, cv::MORPH_ERODE, kernel, result);
        break;
    default: {
        cv::Mat shrunk(src.size(), src.type());
        banded(src, cv::MORPH_DILATE, kernel, first);
        banded(src, cv::MORPH_ERODE, kernel, shrunk);
        forRowBands(src.rows, [&](const cv::Range& rows) {
            cv::Mat part = result.rowRange(rows.start, rows.end);
            cv::subtract(first.rowRange(rows.start, rows.end), shrunk.rowRange(rows.start, rows.end), part);
        });
        break;
    }
    }
    if (fits)
        return;
    if (dst.size() == src.size() && dst.type() == src.type()) {
        forRowBands(result.rows, [&](const cv::Range& rows) {
            cv::Mat part = dst.rowRange(rows.start, rows.end);
            result.rowRange(rows.start, rows.end).copyTo(part);
        });
    } else
        dst = result;
}

} // namespace Graphics
} // namespace clipora2
