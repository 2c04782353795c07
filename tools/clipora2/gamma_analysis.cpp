// Gamma analysis: the backdrop brightness along a free picture edge, the automatic matte density,
// and the power curve that brings a picture's backdrop to a target brightness.
#include "clipora2/gamma_analysis.hpp"
#include "clipora2/console.hpp"

#include "clipora2/object_region.hpp"
#include "clipora2/timing.hpp"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace clipora2 {

namespace {

// Edge strip of the free-edge code: x and y from and to, as computed fractions of the size.
cv::Rect backgroundStrip(int rows, int cols, int freeEdge)
{
    const double r = rows;
    const double c = cols;
    double x0 = c * 0.001, x1 = c - c * 0.001, y0 = r - r * 0.03, y1 = r - r * 0.0001;
    if (freeEdge == kFreeTop) {
        y0 = r * 0.0001;
        y1 = r * 0.03;
    } else if (freeEdge == kFreeLeft || freeEdge == kFreeRight) {
        x0 = freeEdge == kFreeLeft ? c * 0.0001 : c - c * 0.03;
        x1 = freeEdge == kFreeLeft ? c * 0.03 : c - c * 0.0001;
        y0 = r * 0.001;
        y1 = r - r * 0.001;
    }
    const int left = static_cast<int>(x0);
    const int top = static_cast<int>(y0);
    return cv::Rect(left, top, static_cast<int>(x1 - left), static_cast<int>(y1 - top));
}

} // namespace

double Gamma::histogramMedian(cv::Mat values)
{
    if (values.empty())
        return 0;
    const int channels[] = {0};
    const int bins[] = {256};
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat histogram;
    cv::calcHist(&values, 1, channels, cv::Mat(), histogram, 1, bins, ranges);
    const double count = static_cast<double>(values.total());
    double running = 0;
    for (int i = 0; i < 256; ++i) {
        running += histogram.at<float>(i);
        if (running / count >= 0.5)
            return i / 256.0;
    }
    return 0;
}

double Gamma::backgroundLevel(const cv::Mat& lightness, int freeEdge) const
{
    if (freeEdge == kFreeNone) {
        cv::Mat outside;
        cv::subtract(cv::Scalar(255), objectMask, outside);
        return std::min(cv::mean(lightness, outside)[0] / 255, 0.99);
    }
    const cv::Rect strip = backgroundStrip(lightness.rows, lightness.cols, freeEdge) &
                           cv::Rect(0, 0, lightness.cols, lightness.rows);
    if (strip.area() == 0)
        return 0;
    cv::Mat samples;
    lightness(strip).convertTo(samples, CV_32F);
    const double median = histogramMedian(samples) * 255;
    samples.setTo(0, samples > median + 8.65);
    samples.setTo(0, samples < median - 8.65);
    cv::Mat bytes;
    samples.convertTo(bytes, CV_8U);
    return std::min(cv::mean(bytes, bytes > 0)[0] / 255, 0.99);
}

int Gamma::autoDensity(const cv::Mat& colour, double factor, int freeEdge) const
{
    cv::Mat hls, lightness;
    cv::cvtColor(colour, hls, cv::COLOR_BGR2HLS_FULL);
    cv::extractChannel(hls, lightness, 1);
    return autoDensityOfLightness(lightness, factor, freeEdge);
}

int Gamma::autoDensityOfLightness(const cv::Mat& lightness, double factor, int freeEdge) const
{
    clipora2::console() << "  Badanie zacmy w: " << freeEdge << std::endl;
    const double level = backgroundLevel(lightness, freeEdge);
    const int a = static_cast<int>(level * 255 - (1 - factor) * level * 255);
    clipora2::console() << "    a: " << a << std::endl;
    return a;
}

void Gamma::autoGammaChannel(const cv::Mat& in, cv::Mat& out, double target, int freeEdge,
                             std::ostream& lines) const
{
    lines << "  GM Badanie zacmy w: " << freeEdge << "\n";
    const double level = backgroundLevel(in, freeEdge);
    cv::Mat samples;
    in.convertTo(samples, CV_32F, 1.0 / 255);
    cv::pow(samples, std::log(target) / std::log(level), samples);
    samples.convertTo(out, CV_8U, 255);
    lines << "    a: " << formatFixed(level) << "\n";
    if (level < 0.3)
        lines << "WARNING: WAR_WYKRYTO_ZACME_U_BELUGA | \n";
}

Gamma::Corrected Gamma::autoGammaTask(const cv::Mat& colour, double target, int freeEdge) const
{
    std::ostringstream lines;
    cv::Mat hls;
    cv::cvtColor(colour, hls, cv::COLOR_BGR2HLS_FULL);
    std::vector<cv::Mat> channels;
    cv::split(hls, channels);
    autoGammaChannel(channels[1], channels[1], target, freeEdge, lines);
    cv::merge(channels, hls);
    Corrected result;
    cv::cvtColor(hls, result.picture, cv::COLOR_HLS2BGR_FULL);
    result.lines = lines.str();
    return result;
}

} // namespace clipora2
