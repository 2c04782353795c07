// Object region: the object's full-size 0/1 mask, its widened bounding box and the free picture edges,
// from an edge map and a loose colour mask of half-size copies.
#include "clipora2/object_region.hpp"
#include "clipora2/console.hpp"

#include "clipora2/contour_filter.hpp"
#include "clipora2/edge_map.hpp"
#include "clipora2/horizon_removal.hpp"
#include "clipora2/mask_box.hpp"
#include "clipora2/mask_smoothing.hpp"
#include "clipora2/rounding.hpp"
#include "clipora2/row_bands.hpp"
#include "clipora2/timing.hpp"
#include "clipora2/tool_error.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace clipora2 {

namespace {

double stripMean(const cv::Mat& channel, const cv::Rect& strip)
{
    const cv::Rect inside = strip & cv::Rect(0, 0, channel.cols, channel.rows);
    return inside.area() > 0 ? cv::mean(channel(inside))[0] : 0.0;
}

} // namespace

Roi::Roi(const std::string& device, double productId, double scale, ParameterMap& map)
    : re_(intParameter(map, "-re")), productId_(static_cast<int>(productId)), scale_(scale)
{
    switch (productId_) {
    case 1:
        edgeThreshold_ = 20;
        break;
    case 3:
        edgeThreshold_ = 26;
        break;
    case 4:
        edgeThreshold_ = 18;
        if (device == "duetto")
            openSize_ = 5;
        break;
    default:
        edgeThreshold_ = 30;
        break;
    }
    re_ = std::clamp(re_, -1, 100);
    if (re_ >= 0) {
        edgeThreshold_ = static_cast<int>(roundAway(200 - re_ * 0.01 * 190));
    } else {
        re_ = static_cast<int>(roundAway((200 - edgeThreshold_) / 1.9));
        map["-re"] = std::to_string(re_);
    }
}

cv::Mat Roi::looseMask(const cv::Mat& picture) const
{
    const int rows = picture.rows;
    const int cols = picture.cols;
    const int a = static_cast<int>(rows * 0.03);
    const int b = static_cast<int>(rows * 0.001);
    const cv::Rect strips[] = {
        {b, b, a - b, rows - 2 * b},
        {cols - a, b, a - b, rows - 2 * b},
        {a, rows - a, cols - 2 * a, a - b},
        {a, b, cols - 2 * a, a - b},
    };
    // Lightness and saturation of the full-range colour forms, by bands of rows on all cores.
    cv::Mat lightness(picture.size(), CV_8UC1), saturation(picture.size(), CV_8UC1);
    Graphics::forRowBands(rows, [&](const cv::Range& band) {
        cv::Mat hls, hsv;
        cv::cvtColor(picture.rowRange(band.start, band.end), hls, cv::COLOR_BGR2HLS_FULL);
        cv::cvtColor(picture.rowRange(band.start, band.end), hsv, cv::COLOR_BGR2HSV_FULL);
        cv::Mat l = lightness.rowRange(band.start, band.end);
        cv::Mat s = saturation.rowRange(band.start, band.end);
        cv::extractChannel(hls, l, 1);
        cv::extractChannel(hsv, s, 1);
    });

    double brightest = 0;
    double leastSaturated = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double l = stripMean(lightness, strips[i]);
        const double s = stripMean(saturation, strips[i]);
        brightest = i == 0 ? l : std::max(brightest, l);
        leastSaturated = i == 0 ? s : std::min(leastSaturated, s);
    }
    const int lo = std::max(static_cast<int>(roundAway(static_cast<int>(brightest) * 0.438)), 0);
    const int hi = std::min(static_cast<int>(leastSaturated) + 57, 255);
    clipora2::console() << "  Rozluznienie obrozy: " << lo << " " << hi << std::endl;

    cv::Mat result(picture.size(), CV_8UC1);
    Graphics::forRowBands(rows, [&](const cv::Range& band) {
        cv::Mat dark, saturated;
        cv::compare(lightness.rowRange(band.start, band.end), lo, dark, cv::CMP_LE);
        cv::compare(saturation.rowRange(band.start, band.end), hi, saturated, cv::CMP_GT);
        cv::Mat target = result.rowRange(band.start, band.end);
        cv::add(dark, saturated, target);
    });
    return result;
}

void Roi::removeUnwantedElements(cv::Mat& mask, double minArea) const
{
    const int width = mask.cols;
    // Outside the box of its pixels the mask is zero: the contours are looked for inside it alone and
    // given in the whole mask's coordinates.
    const cv::Rect pixels = Graphics::nonZeroBox(mask);
    std::vector<std::vector<cv::Point>> contours;
    if (!pixels.empty())
        cv::findContours(mask(pixels), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, pixels.tl());
    std::vector<std::vector<cv::Point>> kept;
    for (auto& contour : contours) {
        const cv::Moments moments = cv::moments(contour);
        float centreX = 0;
        if (moments.m00 != 0) {
            centreX = static_cast<float>(moments.m10 / moments.m00);
        } else {
            cv::Point2f centre;
            float radius = 0;
            cv::minEnclosingCircle(contour, centre, radius);
            centreX = centre.x;
        }
        const cv::Rect box = cv::boundingRect(contour);
        const bool touchesSide = box.x == 0 || box.x + box.width == width;
        const int t = static_cast<int>(width * (touchesSide ? 0.333 : 0.167));
        if (cv::contourArea(contour) > minArea && static_cast<float>(t) < centreX &&
            centreX < static_cast<float>(width - t))
            kept.push_back(std::move(contour));
    }
    // The kept contours are drawn into the mask itself, cleared: the contours no longer need its pixels.
    Graphics::forRowBands(mask.rows, [&](const cv::Range& rows) { mask.rowRange(rows.start, rows.end).setTo(0); });
    cv::drawContours(mask, kept, -1, cv::Scalar(1), cv::FILLED, cv::LINE_8);
}

cv::Mat Roi::findObject(const std::vector<cv::Mat>& pictures, cv::Rect& objectRectangle, bool hd, int& freeEdge)
{
    const Stopwatch clock;
    const cv::Mat& picture1 = pictures.at(1);
    const cv::Mat& picture2 = pictures.at(2);
    const int fullHeight = picture1.rows;
    const int fullWidth = picture1.cols;
    if (scale_ < 1.0)
        edgeThreshold_ =
            static_cast<int>(roundAway(edgeThreshold_ * (1 - std::log10(std::pow(scale_, 0.65)))));
    clipora2::console() << "  SZ: " << formatFixed(scale_) << std::endl;
    clipora2::console() << "  ETH: " << edgeThreshold_ << std::endl;

    const int h = fullHeight / 2;
    const int w = fullWidth / 2;
    cv::Mat mask;
    {
        // One half-size picture at a time, and none left for the full-size steps. With the third shot
        // the edge map is the saturating sum of both shots' maps.
        cv::Mat loose, edges;
        {
            const cv::Mat small1 = Graphics::resize(picture1, h, w);
            loose = looseMask(small1);
            edges = Graphics::edgeMapTask(small1, edgeThreshold_);
        }
        cv::Mat sum(edges.size(), CV_8UC1);
        if (!picture2.empty()) {
            const cv::Mat edges2 = Graphics::edgeMapTask(Graphics::resize(picture2, h, w), edgeThreshold_);
            Graphics::forRowBands(edges.rows, [&](const cv::Range& rows) {
                cv::Mat part = edges.rowRange(rows.start, rows.end);
                cv::add(part, edges2.rowRange(rows.start, rows.end), part);
            });
        }
        Graphics::forRowBands(edges.rows, [&](const cv::Range& rows) {
            cv::Mat part = sum.rowRange(rows.start, rows.end);
            cv::add(edges.rowRange(rows.start, rows.end), loose.rowRange(rows.start, rows.end), part);
        });
        mask = Graphics::filterContours(sum, 0.0004 * w * h, openSize_);
    }
    const int k = std::max(static_cast<int>(mask.cols * 0.001), 2);
    objectMask = mask.clone();
    if (hd) {
        clipora2::console() << "  HD: ON" << std::endl;
        const Stopwatch hdClock;
        Graphics::removeHorizon(mask, k);
        clipora2::console() << "  HD t: " << hdClock.text() << std::endl;
    } else {
        clipora2::console() << "  HD: OFF" << std::endl;
    }
    objectMaskHd = mask.clone();

    cv::threshold(mask, mask, 1, 1, cv::THRESH_BINARY);
    mask = Graphics::resize(mask, fullHeight, fullWidth);
    mask = Graphics::smoothMask(mask, smoothAreaFactor_ * w * h, productId_);
    mask.convertTo(mask, CV_8U);
    if (hd) {
        clipora2::console() << "  Usuwanie el. u.: ON" << std::endl;
        removeUnwantedElements(mask, smoothAreaFactor_ * w * h);
    } else {
        clipora2::console() << "  Usuwanie el. u.: OFF" << std::endl;
    }

    const cv::Rect box = Graphics::nonZeroBox(mask);
    if (box.empty())
        throw toolError("ERR_ROI_MASK_IS_EMPTY");
    const double width = fullWidth;
    const double height = fullHeight;
    const int minX = static_cast<int>(width * 0.001);
    const int x1 = static_cast<int>(box.x - width * 0.0134);
    const int left = std::max(x1, minX);
    const int maxX = static_cast<int>(width - width * 0.001);
    const int x2 = static_cast<int>((box.x + box.width - 1) + width * 0.0134);
    const int right = std::min(x2, maxX);
    const int y1 = static_cast<int>(box.y - height * 0.02);
    const int top = std::max(y1, 0);
    const int y2 = static_cast<int>((box.y + box.height - 1) + height * 0.02);
    const int bottom = std::min(y2, fullHeight);
    objectRectangle = cv::Rect(left, top, right - left, bottom - top);

    const bool reachesTop = y1 < 0;
    const bool reachesBottom = y2 > fullHeight;
    const bool reachesLeft = x1 < minX;
    const bool reachesRight = x2 > maxX;
    if (!reachesBottom)
        freeEdge = reachesTop ? kFreeBottom : kFreeTopBottom;
    else if (!reachesTop)
        freeEdge = kFreeTop;
    else if (!reachesLeft)
        freeEdge = kFreeLeft;
    else
        freeEdge = reachesRight ? kFreeNone : kFreeRight;
    if (productId_ == 4 && freeEdge != kFreeRight)
        freeEdge = kFreeLeft;

    clipora2::console() << "  O:" << std::endl;
    clipora2::console() << "    a: " << objectRectangle.x << std::endl;
    clipora2::console() << "    b: " << objectRectangle.y << std::endl;
    clipora2::console() << "    c: " << objectRectangle.width << std::endl;
    clipora2::console() << "    d: " << objectRectangle.height << std::endl;
    clipora2::console() << "Czas zakladania obrozy: " << clock.text() << std::endl;
    return mask;
}

} // namespace clipora2
