// Size check, union of the object alpha with the shadow mask, and filling transparent parts with a colour.
#include "clipora2/mask_merge.hpp"
#include "clipora2/console.hpp"

#include "clipora2/timing.hpp"
#include "clipora2/tool_error.hpp"

#include <iostream>

namespace clipora2 {

bool isEmptyPicture(const cv::Mat& picture)
{
    return picture.data == nullptr || picture.dims == 0 || picture.total() == 0;
}

void checkSameSize(const cv::Mat& a, const cv::Mat& b)
{
    if (isEmptyPicture(a) || isEmptyPicture(b))
        throw toolError("ERR_EMPTY_IMAGE");
    if (a.rows != b.rows || a.cols != b.cols)
        throw toolError("ERR_INPUT_IMGS_HAVE_DIFFERENT_SIZE");
}

cv::Mat combineMasks(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat fa, fb;
    a.convertTo(fa, CV_32F, 0.003921568627451);
    b.convertTo(fb, CV_32F, 0.003921568627451);
    cv::Mat product = fb.mul(fa);
    cv::Mat sum = (fa + fb) - product;
    cv::Mat result;
    sum.convertTo(result, CV_8U, 255.0, 0);
    return result;
}

cv::Mat mergeMasks(const cv::Mat& objectAlpha, const cv::Mat& shadowMask)
{
    clipora2::console() << "Adding masks..." << std::endl;
    if (isEmptyPicture(shadowMask))
        return objectAlpha;
    const Stopwatch clock;
    checkSameSize(objectAlpha, shadowMask);
    cv::Mat merged = combineMasks(objectAlpha, shadowMask);
    clipora2::console() << "  T: " << clock.text() << std::endl;
    return merged;
}

void fillBackground(const cv::Mat& picture, const cv::Scalar& colour, cv::Mat& out)
{
    const cv::Mat background(picture.rows, picture.cols, CV_8UC3,
                             cv::Scalar(cv::saturate_cast<uchar>(colour[0]), cv::saturate_cast<uchar>(colour[1]),
                                        cv::saturate_cast<uchar>(colour[2])));
    blendOverColour(picture, background, out);
}

void blendOverColour(const cv::Mat& picture, const cv::Mat& background, cv::Mat& out)
{
    CV_Assert(picture.type() == CV_8UC4 && background.type() == CV_8UC3);
    cv::Mat work = background.clone();
    const int rows = std::min(picture.rows, background.rows);
    const int cols = std::min(picture.cols, background.cols);
    for (int y = 0; y < rows; ++y) {
        const cv::Vec4b* source = picture.ptr<cv::Vec4b>(y);
        const cv::Vec3b* under = background.ptr<cv::Vec3b>(y);
        cv::Vec3b* target = work.ptr<cv::Vec3b>(y);
        for (int x = 0; x < cols; ++x) {
            const double a = source[x][3] / 255.0;
            if (a <= 0)
                continue;
            for (int c = 0; c < 3; ++c)
                target[x][c] = static_cast<uchar>(static_cast<int>((1.0 - a) * under[x][c] + a * source[x][c]));
        }
    }
    out = work;
}

} // namespace clipora2
