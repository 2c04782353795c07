// Shadow: the object's natural shadow from the shadow shot as darkness outside the object, shaped by the
// shadow settings, with the colour under it adjusted in the main shot.
#include "clipora2/shadow.hpp"
#include "clipora2/console.hpp"

#include "clipora2/contour_filter.hpp"
#include "clipora2/levels.hpp"
#include "clipora2/mask_merge.hpp"
#include "clipora2/rounding.hpp"
#include "clipora2/timing.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <iostream>

namespace clipora2 {

namespace {

cv::Mat above(const cv::Mat& picture, double level)
{
    cv::Mat result;
    cv::compare(picture, level, result, cv::CMP_GT);
    return result;
}

} // namespace

cv::Mat Shadow::detect(const cv::Mat& shadowPicture, const cv::Mat& objectAlpha, ParameterMap& map)
{
    const Stopwatch clock;
    int density = intParameter(map, "-sh_den");
    const bool hd = intParameter(map, "-hd") != 0;
    // A shadow run without a shadow shot has nothing to measure.
    checkSameSize(shadowPicture, objectAlpha);
    const cv::Mat objectBin = above(objectAlpha, 1);
    cv::Mat strength = detectCore(shadowPicture, objectBin, density);
    map["-sh_den"] = std::to_string(density);
    if (hd)
        cleanUp(strength, objectBin);
    clipora2::console() << "  T: " << clock.text() << std::endl;
    return strength;
}

cv::Mat Shadow::detectCore(const cv::Mat& shadowPicture, const cv::Mat& objectBin, int& density)
{
    clipora2::console() << "Shadow detection" << std::endl;
    cv::Mat grey, dark;
    cv::cvtColor(shadowPicture, grey, cv::COLOR_BGR2GRAY);
    cv::subtract(cv::Scalar(255), grey, dark);
    const int half = static_cast<int>(dark.rows * 0.5);
    int level = 0;
    if (density == -1) {
        clipora2::console() << "  sh_den: " << density << " - AUTO" << std::endl;
        cv::Mat background;
        cv::compare(objectBin.rowRange(half, dark.rows), 0, background, cv::CMP_EQ);
        const double mean = cv::mean(dark.rowRange(half, dark.rows), background)[0];
        level = roundAwayInt(mean + 15.0);
        density = 255 - level;
        clipora2::console() << "  background_measure_error: " << 15.0 << std::endl;
        clipora2::console() << "  mean_value_bottom: " << mean << std::endl;
        clipora2::console() << "  mean_value (mean + error): " << level << std::endl;
        clipora2::console() << "  sh_den: " << density << std::endl;
    } else {
        level = 255 - density;
        clipora2::console() << "  sh_den: " << density << " - MANUAL" << std::endl;
        clipora2::console() << "  mean_value: " << level << std::endl;
    }
    cv::Mat strength;
    cv::subtract(dark, objectBin, strength);
    Graphics::levels(strength, level, 255, 1.0);
    return strength;
}

void Shadow::cleanUp(cv::Mat& strength, const cv::Mat& objectBin)
{
    const cv::Rect box = cv::boundingRect(objectBin);
    const double minArea = strength.rows * strength.cols * 2.5e-06;
    cv::Mat t = above(strength, 1);
    cv::GaussianBlur(t, t, cv::Size(7, 7), 0, 0);
    Graphics::levels(t, 120, 121, 1.0);
    const int minY = static_cast<int>((box.height * 0.125 + box.height) * 0.09999999999999998 + box.y);

    std::vector<std::vector<cv::Point>> contours, kept;
    cv::findContours(t, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    for (auto& contour : contours) {
        const cv::Moments moments = cv::moments(contour);
        const int centreRow = moments.m00 == 0 ? 0 : roundAwayInt(moments.m01 / moments.m00);
        if (cv::contourArea(contour) > minArea && centreRow >= minY)
            kept.push_back(std::move(contour));
    }
    cv::Mat keep = cv::Mat::zeros(strength.size(), CV_8UC1);
    cv::drawContours(keep, kept, -1, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    cv::Mat dropped;
    cv::subtract(cv::Scalar(255), keep, dropped);
    cv::subtract(strength, dropped, strength);
}

void Shadow::smooth(cv::Mat& strength, int smoothing)
{
    const int medianSize = 1 - 2 * static_cast<int>(smoothing * -0.5);
    const int size = 2 * smoothing + 3;
    clipora2::console() << "  med_ksize: " << medianSize << std::endl;
    clipora2::console() << "  dil_ksize: " << size << std::endl;
    clipora2::console() << "  gau_ksize: " << size << std::endl;
    cv::dilate(strength, strength, Graphics::ellipse(3));
    cv::medianBlur(strength, strength, medianSize);
    cv::dilate(strength, strength, Graphics::ellipse(size));
    cv::GaussianBlur(strength, strength, cv::Size(size, size), 0, 0);
    double low = 0, high = 0;
    cv::minMaxLoc(strength, &low, &high);
    Graphics::levels(strength, 0, high, 1.0);
}

void Shadow::shadowArea(const cv::Mat& picture0, const cv::Mat& strength, const cv::Mat& alpha, cv::Mat& area,
                        cv::Mat& layer)
{
    cv::subtract(above(strength, 1), above(alpha, 1), area);
    layer = cv::Mat::zeros(picture0.size(), picture0.type());
    picture0.copyTo(layer, area);
}

void Shadow::desaturate(cv::Mat& layer, int desaturation)
{
    if (desaturation == 0)
        return;
    cv::Mat samples;
    layer.convertTo(samples, CV_32FC3, 0.003921568627451);
    cv::cvtColor(samples, samples, cv::COLOR_BGR2HLS_FULL);
    std::vector<cv::Mat> channels;
    cv::split(samples, channels);
    channels[2] *= 1 - desaturation * 0.01;
    cv::merge(channels, samples);
    cv::cvtColor(samples, samples, cv::COLOR_HLS2BGR_FULL);
    samples.convertTo(layer, CV_8UC3, 255);
}

cv::Mat Shadow::compose(const cv::Mat& picture0, const cv::Mat& layer, const cv::Mat& area)
{
    cv::Mat outside;
    cv::subtract(cv::Scalar(255), area, outside);
    cv::Mat result = cv::Mat::zeros(picture0.size(), picture0.type());
    picture0.copyTo(result, outside);
    cv::add(result, layer, result);
    return result;
}

cv::Mat Shadow::postProcess(cv::Mat& picture0, cv::Mat strength, const cv::Mat& objectAlpha,
                            const ParameterMap& map)
{
    const Stopwatch clock;
    clipora2::console() << "Shadow post-processing" << std::endl;
    const int opacity = intParameter(map, "-sh_opa");
    const int smoothing = intParameter(map, "-sh_sm");
    const int intensity = intParameter(map, "-sh_int");
    const int desaturation = intParameter(map, "-sh_desat");
    const int feather = std::clamp(intParameter(map, "-sh_fet"), 0, 100);
    clipora2::console() << "  sh_opa: " << opacity << std::endl;
    clipora2::console() << "  sh_sm: " << smoothing << std::endl;
    clipora2::console() << "  sh_int: " << intensity << std::endl;
    clipora2::console() << "  sh_desat: " << desaturation << std::endl;
    clipora2::console() << "  sh_fet: " << feather << std::endl;

    if (feather < 50)
        Graphics::levels(strength, 0, feather * 5.1, 1.0);
    else
        Graphics::levels(strength, 0, 255, 1 - (feather - 50) * 0.0144);
    smooth(strength, smoothing);
    cv::Mat area, layer;
    shadowArea(picture0, strength, objectAlpha, area, layer);
    if (intensity != 50) {
        const double power = intensity < 50 ? (intensity * 0.18 + 1) * 0.1 : (intensity - 50) * 0.18 + 1;
        cv::Mat samples;
        layer.convertTo(samples, CV_32FC3, 0.003921568627451);
        cv::pow(samples, power, samples);
        samples.convertTo(layer, CV_8UC3, 255);
    }
    desaturate(layer, desaturation);
    if (opacity != 100)
        strength.convertTo(strength, CV_8U, opacity * 0.01);
    picture0 = compose(picture0, layer, area);
    clipora2::console() << "  T: " << clock.text() << std::endl;
    return strength;
}

} // namespace clipora2
