// Matte finishing: enclosed holes cut out and fogged (product 3), and the final edge of every matte.
#include "clipora2/matte_finishing.hpp"
#include "clipora2/console.hpp"

#include "clipora2/banded_morphology.hpp"
#include "clipora2/contour_filter.hpp"
#include "clipora2/levels.hpp"
#include "clipora2/row_bands.hpp"
#include "clipora2/timing.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

namespace clipora2 {

namespace {

using Contours = std::vector<std::vector<cv::Point>>;

void blur(cv::Mat& picture, int size)
{
    cv::GaussianBlur(picture, picture, cv::Size(size, size), 0, 0);
}

Contours contoursOf(const cv::Mat& picture, int mode)
{
    Contours contours;
    cv::findContours(picture, contours, mode, cv::CHAIN_APPROX_SIMPLE);
    return contours;
}

// Fills, in the given value, the contours whose area is below the limit.
void fillBelow(cv::Mat& target, const Contours& contours, double limit, uchar value)
{
    Contours selected;
    for (const auto& contour : contours) {
        if (cv::contourArea(contour) < limit)
            selected.push_back(contour);
    }
    cv::drawContours(target, selected, -1, cv::Scalar(value), cv::FILLED, cv::LINE_8);
}

void fillAll(cv::Mat& target, const Contours& contours, uchar value)
{
    cv::drawContours(target, contours, -1, cv::Scalar(value), cv::FILLED, cv::LINE_8);
}

} // namespace

void fillHoles(cv::Mat& matte, const MatteSettings& settings, int& reportedOpacity)
{
    clipora2::console() << "p_id = 3" << std::endl;
    cv::Mat& m = matte;
    const double limit = static_cast<double>(m.rows * m.cols) * 0.15 * 0.0004;
    cv::Mat silhouette = cv::Mat::zeros(m.size(), CV_8UC1);
    cv::Mat islands = cv::Mat::zeros(m.size(), CV_8UC1);
    cv::Mat small = cv::Mat::zeros(m.size(), CV_8UC1);

    fillBelow(m, contoursOf(m, cv::RETR_EXTERNAL), limit / 2, 0);
    cv::Mat closed;
    Graphics::morphology(m, closed, cv::MORPH_CLOSE, Graphics::ellipse(9));
    fillAll(silhouette, contoursOf(closed, cv::RETR_EXTERNAL), 255);
    cv::Mat holes;
    cv::subtract(silhouette, m, holes);
    fillBelow(holes, contoursOf(holes, cv::RETR_EXTERNAL), 21, 0);
    fillBelow(holes, contoursOf(holes, cv::RETR_LIST), limit, 255);

    fillAll(islands, contoursOf(holes, cv::RETR_EXTERNAL), 255);
    cv::subtract(islands, holes, islands);
    cv::add(islands, holes, holes);
    Graphics::morphology(islands, islands, cv::MORPH_ERODE, Graphics::ellipse(3));
    blur(islands, 5);
    islands.convertTo(islands, CV_8U, 0.25);

    fillBelow(small, contoursOf(holes, cv::RETR_LIST), 10, 255);
    for (int i = 0; i < 20; ++i) {
        blur(holes, 5);
        Graphics::levels(holes, 110, 111, 1.0);
    }
    cv::add(holes, small, holes);
    cv::subtract(m, holes, m);
    for (int i = 0; i < 7; ++i) {
        blur(m, 7);
        Graphics::levels(m, 0, 255, 2.0);
        Graphics::levels(m, 140, 205, 1.0);
    }
    if (settings.kernelSize >= 7) {
        blur(m, 21);
    } else if (settings.kernelSize == 5) {
        blur(m, 9);
        Graphics::morphology(holes, holes, cv::MORPH_DILATE, Graphics::ellipse(3));
    } else if (settings.kernelSize == 3) {
        Graphics::morphology(holes, holes, cv::MORPH_DILATE, Graphics::ellipse(7));
    }
    Graphics::levels(m, 0, 253, 1.0);
    blur(holes, 15);
    Graphics::levels(holes, 0, 255, 2.0);
    Graphics::levels(holes, 0, 253, 1.0);

    double fog = 0.5;
    if (settings.opacity == -1)
        reportedOpacity = 50;
    else
        fog = std::clamp(settings.opacity * 0.01, 0.0, 1.0);
    clipora2::console() << "  Opa: " << settings.opacity << "%" << std::endl;
    clipora2::console() << "  fog_lvl: " << formatFixed(fog) << std::endl;

    holes.convertTo(holes, CV_8U, fog);
    cv::add(holes, islands, holes);
    cv::add(m, holes, m);
}

void featherInside(const cv::Mat& mask, cv::Mat& result, int kernelSize)
{
    cv::Mat outside;
    cv::subtract(cv::Scalar(255), mask, outside);
    cv::Mat blurred;
    cv::GaussianBlur(outside, blurred, cv::Size(kernelSize, kernelSize), 0, 0);
    cv::add(blurred, blurred, blurred);
    cv::add(outside, blurred, outside);
    cv::subtract(cv::Scalar(255), outside, result);
}

void keepThinStructures(const cv::Mat& hard, const cv::Mat& softMatte, int kernelSize, cv::Mat& result)
{
    // What an opening with the edge kernel takes away is what the blurs take away: the thin parts and
    // the corners of the wide ones. Parts away from the wide shapes' outline are the thin ones.
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(kernelSize, kernelSize));
    cv::Mat wide, near;
    Graphics::morphology(hard, wide, cv::MORPH_OPEN, element);
    Graphics::morphology(wide, near, cv::MORPH_DILATE, element);
    // The hard matte's cut lies low and widens a thin structure by its blurred rim; 40 % of the full
    // darkness gives it about its own width. The soft matte carries the colour stage's gamma of 4,
    // so 40 % shows as 255 * 0.4^(1/4) = 203.
    const bool soft = softMatte.size() == hard.size();
    cv::Mat thin(hard.size(), CV_8UC1);
    Graphics::forRowBands(hard.rows, [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar* h = hard.ptr<uchar>(y);
            const uchar* n = near.ptr<uchar>(y);
            const uchar* m = soft ? softMatte.ptr<uchar>(y) : nullptr;
            uchar* out = thin.ptr<uchar>(y);
            for (int x = 0; x < hard.cols; ++x)
                out[x] = static_cast<uchar>(h[x] & ~n[x] & (m == nullptr || m[x] >= 203 ? 0xFF : 0));
        }
    });
    // Specks are no structure: a thin part counts from a few kernel widths of length on.
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(thin, labels, stats, centroids, 8, CV_32S);
    std::vector<uchar> keep(static_cast<std::size_t>(count), 0);
    for (int label = 1; label < count; ++label) {
        const int length = std::max(stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        keep[static_cast<std::size_t>(label)] = length >= 4 * kernelSize ? 255 : 0;
    }
    Graphics::forRowBands(result.rows, [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const int* label = labels.ptr<int>(y);
            uchar* out = result.ptr<uchar>(y);
            for (int x = 0; x < result.cols; ++x)
                out[x] = std::max(out[x], keep[static_cast<std::size_t>(label[x])]);
        }
    });
}

namespace {

// Neighbours up to this far give an outline pixel the backdrop's and the object's lightness.
constexpr int kCoverageReach = 3;
// Below this lightness difference between backdrop and object a pixel's coverage cannot be told.
constexpr double kLeastContrast = 20;
// A half-covered pixel belongs to the object (its alpha rounds up to 128); the estimate's own error
// (the shots' noise, the neighbours' lightness) must not drop it, so the estimate leans that way.
constexpr double kHalfCoverageLean = 0.02;

// True when the pixel and one of its four neighbours differ in the hard matte.
bool onOutline(const cv::Mat& hard, int x, int y)
{
    const uchar centre = hard.at<uchar>(y, x);
    return (x > 0 && hard.at<uchar>(y, x - 1) != centre) || (x + 1 < hard.cols && hard.at<uchar>(y, x + 1) != centre) ||
           (y > 0 && hard.at<uchar>(y - 1, x) != centre) || (y + 1 < hard.rows && hard.at<uchar>(y + 1, x) != centre);
}

} // namespace

void placeOutlineByCoverage(const cv::Mat& hard, const cv::Mat& objectMask, const cv::Mat& lightness, cv::Mat& result)
{
    if (lightness.size() != hard.size() || lightness.type() != CV_8UC1 || objectMask.size() != hard.size())
        return;
    // Two steps or more away from the hard outline: surely backdrop (within the object mask) or surely object.
    const cv::Mat step = Graphics::ellipse(3);
    cv::Mat reached, surelyObject;
    Graphics::morphology(hard, reached, cv::MORPH_DILATE, step);
    Graphics::morphology(reached, reached, cv::MORPH_DILATE, step);
    Graphics::morphology(hard, surelyObject, cv::MORPH_ERODE, step);
    Graphics::morphology(surelyObject, surelyObject, cv::MORPH_ERODE, step);
    // Where the object mask cuts the matte (a horizon's stub), its cut stands.
    cv::Mat awayFromCut;
    Graphics::morphology(objectMask, awayFromCut, cv::MORPH_ERODE, step);
    Graphics::morphology(awayFromCut, awayFromCut, cv::MORPH_ERODE, step);
    Graphics::forRowBands(hard.rows, [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar* away = awayFromCut.ptr<uchar>(y);
            const uchar* own = lightness.ptr<uchar>(y);
            uchar* out = result.ptr<uchar>(y);
            for (int x = 0; x < hard.cols; ++x) {
                if (!away[x] || !onOutline(hard, x, y))
                    continue;
                double backdrop = 0, object = 0;
                int backdropCount = 0, objectCount = 0;
                for (int v = std::max(0, y - kCoverageReach); v <= std::min(hard.rows - 1, y + kCoverageReach); ++v) {
                    const uchar* level = lightness.ptr<uchar>(v);
                    const uchar* near = reached.ptr<uchar>(v);
                    const uchar* sure = surelyObject.ptr<uchar>(v);
                    const uchar* within = objectMask.ptr<uchar>(v);
                    for (int u = std::max(0, x - kCoverageReach); u <= std::min(hard.cols - 1, x + kCoverageReach); ++u) {
                        if (sure[u]) {
                            object += level[u];
                            ++objectCount;
                        } else if (!near[u] && within[u]) {
                            backdrop += level[u];
                            ++backdropCount;
                        }
                    }
                }
                if (backdropCount == 0 || objectCount == 0)
                    continue;
                backdrop /= backdropCount;
                object /= objectCount;
                if (backdrop - object < kLeastContrast)
                    continue;
                const double coverage = (backdrop - own[x]) / (backdrop - object) + kHalfCoverageLean;
                out[x] = static_cast<uchar>(std::lround(std::clamp(coverage, 0.0, 1.0) * 255));
            }
        }
    });
}

void finishEdges(const cv::Mat& matte, const cv::Mat& objectMask, cv::Mat& result, const MatteSettings& settings,
                 const cv::Mat& softMatte, const cv::Mat& lightness)
{
    clipora2::console() << "Zachecanie pupila..." << std::endl;
    const int product = settings.productId;
    const int kernel = settings.kernelSize;
    // Only the blur changes the matte in place; the masking below reads it into a picture of its own.
    cv::Mat work = matte;
    if (product == 1 || product == 4) {
        work = matte.clone();
        blur(work, kernel);
    }
    // The matte where the 0/1 object mask is 1, saturated to 8 bits.
    cv::Mat masked(work.size(), CV_8UC(work.channels()));
    Graphics::forRowBands(work.rows, [&](const cv::Range& rows) {
        const cv::Mat part = work.rowRange(rows.start, rows.end).mul(objectMask.rowRange(rows.start, rows.end));
        cv::Mat target = masked.rowRange(rows.start, rows.end);
        part.convertTo(target, CV_8U);
    });
    work = masked;
    if (product == 3)
        cv::threshold(work, work, settings.modelThreshold, 255, cv::THRESH_TOZERO);
    else if (product == 0 || product == 2)
        cv::threshold(work, work, settings.modelThreshold, 255, cv::THRESH_BINARY);
    clipora2::console() << "Glaskanie pupila..." << std::endl;
    if (product == 1 || product == 3 || product == 4) {
        cv::Mat ramp;
        cv::threshold(work, ramp, 1, 255, cv::THRESH_BINARY);
        featherInside(ramp, ramp, kernel);
        cv::Mat values, weights;
        work.convertTo(values, CV_32F);
        ramp.convertTo(weights, CV_32F, 1.0 / 255);
        values = values.mul(weights);
        values.convertTo(work, CV_8U);
        const cv::Mat source = work.clone();
        const int diameter = (kernel / 10) * 2 + 3;
        const double sigma = (kernel + 1) * 10;
        cv::bilateralFilter(source, work, diameter, sigma, sigma);
    } else {
        cv::Mat hard(work.size(), CV_8UC1);
        Graphics::forRowBands(work.rows, [&](const cv::Range& rows) {
            cv::Mat part = hard.rowRange(rows.start, rows.end);
            cv::compare(work.rowRange(rows.start, rows.end), 127, part, cv::CMP_GT);
        });
        blur(work, kernel);
        Graphics::levels(work, 0, 255, 2.0);
        Graphics::levels(work, kernel + 137, kernel + 198, 1.0);
        blur(work, kernel);
        Graphics::levels(work, kernel + 108, kernel + 173, 1.0);
        keepThinStructures(hard, softMatte, kernel, work);
        placeOutlineByCoverage(hard, objectMask, lightness, work);
    }
    result = work;
    clipora2::console() << "Koniec zachecania." << std::endl;
}

} // namespace clipora2
