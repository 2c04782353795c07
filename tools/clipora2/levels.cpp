// Levels: stretches the band between a black and a white point to the full range, then applies a gamma.
#include "clipora2/levels.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace clipora2 {
namespace Graphics {

namespace {

void levelsOfSamples(cv::Mat& picture, double black, double white, double gamma)
{
    gamma = std::clamp(gamma, 0.1, 10.0);
    black = std::clamp(black, 0.0, 254.0);
    white = std::clamp(white, 1.0, 255.0);
    if (white < 255)
        cv::threshold(picture, picture, white, 255, cv::THRESH_TRUNC);
    if (black > 0) {
        cv::subtract(cv::Scalar::all(255), picture, picture);
        cv::threshold(picture, picture, 255 - black, 255, cv::THRESH_TRUNC);
        cv::subtract(cv::Scalar::all(255), picture, picture);
        black /= 255;
    }
    cv::Mat samples;
    picture.convertTo(samples, CV_MAKETYPE(CV_32F, picture.channels()), 1.0 / 255);
    if (black > 0)
        cv::subtract(samples, cv::Scalar::all(black), samples);
    const double scale = 1 / (white / 255 - black);
    if (scale != 1)
        samples *= scale;
    if (gamma != 1)
        cv::pow(samples, 1 / gamma, samples);
    samples.convertTo(picture, CV_MAKETYPE(CV_8U, picture.channels()), 255);
}

} // namespace

void levels(cv::Mat& picture, double black, double white, double gamma)
{
    if (picture.depth() != CV_8U) {
        levelsOfSamples(picture, black, white, gamma);
        return;
    }
    // Each sample's result depends on its value alone: the steps run once on the 256 values.
    cv::Mat table(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        table.at<uchar>(i) = static_cast<uchar>(i);
    levelsOfSamples(table, black, white, gamma);
    cv::LUT(picture, table, picture);
}

} // namespace Graphics
} // namespace clipora2
