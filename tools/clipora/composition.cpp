// Compositing a picture over white by a mask.
#include "clipora/composition.hpp"

namespace clipora {

cv::Mat composeOverWhite(const cv::Mat& picture, const cv::Mat& mask) {
    CV_Assert(picture.type() == CV_8UC3 && mask.type() == CV_8UC1 && picture.size() == mask.size());
    cv::Mat out(picture.size(), CV_8UC3);
    cv::parallel_for_(cv::Range(0, picture.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const cv::Vec3b* s = picture.ptr<cv::Vec3b>(y);
            const uchar* m = mask.ptr<uchar>(y);
            cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
            for (int x = 0; x < picture.cols; ++x) {
                const float alpha = m[x] / 255.0f;
                const float white = (255.0f - m[x]) / 255.0f;
                for (int c = 0; c < 3; ++c)
                    o[x][c] = cv::saturate_cast<uchar>(255.0f * (s[x][c] / 255.0f * alpha + white));
            }
        }
    });
    return out;
}

} // namespace clipora
