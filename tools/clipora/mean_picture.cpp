// The mean of three shots (with the blue channel lowered by one half before rounding).
#include "clipora/mean_picture.hpp"

namespace clipora {

cv::Mat meanPicture(const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4) {
    cv::Mat sum, value;
    s2.convertTo(sum, CV_32FC3);
    s3.convertTo(value, CV_32FC3);
    sum += value;
    s4.convertTo(value, CV_32FC3);
    sum += value;
    sum /= 3.0f;
    sum -= cv::Scalar(0.5);
    cv::Mat mean;
    sum.convertTo(mean, CV_8UC3);
    return mean;
}

} // namespace clipora
