// Alpha matte: the object's 8-bit matte from the lightness of the backlit shot (or the blend of two),
// with automatic or given density and opacity and the per-product threshold.
#include "clipora2/alpha_matte.hpp"
#include "clipora2/console.hpp"

#include "clipora2/edge_map.hpp"
#include "clipora2/gamma_analysis.hpp"
#include "clipora2/levels.hpp"
#include "clipora2/mask_smoothing.hpp"
#include "clipora2/matte_finishing.hpp"
#include "clipora2/object_region.hpp"
#include "clipora2/rounding.hpp"
#include "clipora2/row_bands.hpp"
#include "clipora2/timing.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <future>
#include <iostream>
#include <mutex>

namespace clipora2 {

namespace {

void flipBoth(cv::Mat& a, cv::Mat& b, int code)
{
    cv::flip(a, a, code);
    cv::flip(b, b, code);
}

void transposeBoth(cv::Mat& a, cv::Mat& b)
{
    a = a.t();
    b = b.t();
}

// Brings the free edge of both shots to the bottom (code 5: the second shot's top edge), or back.
void turn(cv::Mat& a, cv::Mat& b, int freeEdge, bool back)
{
    switch (freeEdge) {
    case kFreeBottom:
        break;
    case kFreeTop:
        flipBoth(a, b, 0);
        break;
    case kFreeLeft:
    case kFreeRight:
        // Left: transpose and flip, back by transpose and mirror; right the other way round.
        transposeBoth(a, b);
        flipBoth(a, b, (freeEdge == kFreeLeft) != back ? 0 : 1);
        break;
    default:
        cv::flip(b, b, 0);
        break;
    }
}

cv::Mat edgeMatteOf(cv::Mat edges)
{
    cv::GaussianBlur(edges, edges, cv::Size(Graphics::kSmoothKernel, Graphics::kSmoothKernel), 0, 0);
    Graphics::levels(edges, 115, 180, 1.0);
    return edges;
}

} // namespace

Alpha::Alpha(const std::string& device, int productId_, int freeEdge_, int density_, int opacity_, int smoothing_)
    : productId(productId_), freeEdge(freeEdge_), density(std::clamp(density_, -1, 255)),
      opacity(std::clamp(opacity_, -1, 100)), smoothing(std::clamp(smoothing_, 0, 20)),
      kernelSize(2 * smoothing + 3)
{
    if (productId == 0 || productId == 2)
        modelThreshold = device == "grando" || device == "duetto" ? 115 : 85;
    else if (productId == 1)
        modelThreshold = 1;
    else if (productId == 3)
        modelThreshold = 90;
    else
        modelThreshold = 85;
    clipora2::console() << "  fe sm: " << kernelSize << std::endl;
}

cv::Mat Alpha::blendPictures(const cv::Mat& first, const cv::Mat& second) const
{
    cv::Mat p1 = first;
    cv::Mat p2 = second;
    if (productId == 1 && freeEdge != kFreeNone) {
        // The turns work in place: on copies.
        p1 = first.clone();
        p2 = second.clone();
        turn(p1, p2, freeEdge, false);
        // Both shots now have their free edge at the bottom: measure the bottom strip.
        const Gamma gamma;
        auto a = std::async(std::launch::async, &Gamma::autoGammaTask, &gamma, std::cref(p1), 0.8, kFreeBottom);
        auto b = std::async(std::launch::async, &Gamma::autoGammaTask, &gamma, std::cref(p2), 0.8, kFreeBottom);
        a.wait();
        b.wait();
        Gamma::Corrected c1 = a.get();
        Gamma::Corrected c2 = b.get();
        clipora2::console() << c1.lines << c2.lines << std::flush;
        p1 = c1.picture;
        p2 = c2.picture;
        turn(p1, p2, freeEdge, true);
    }
    cv::Mat blend(p1.size(), p1.type());
    Graphics::forRowBands(p1.rows, [&](const cv::Range& rows) {
        cv::Mat target = blend.rowRange(rows.start, rows.end);
        cv::addWeighted(p1.rowRange(rows.start, rows.end), 0.5, p2.rowRange(rows.start, rows.end), 0.5, 0, target);
    });
    return blend;
}

cv::Mat Alpha::lightnessMatte(double whitePoint) const
{
    cv::Mat lightness = workLightness_.clone();
    Graphics::levels(lightness, 0, whitePoint, 1.0);
    cv::subtract(cv::Scalar(255), lightness, lightness);
    return lightness;
}

cv::Mat Alpha::correctCoat(const cv::Mat& matte, const cv::Mat& objectMask, int whitePoint) const
{
    // The mean lightness where the matte is above 1 and the 0/1 object mask is 1: exact integer sums of
    // bands, so the mean does not depend on how the rows are shared out.
    std::mutex adding;
    std::uint64_t total = 0, count = 0;
    Graphics::forRowBands(matte.rows, [&](const cv::Range& rows) {
        std::uint64_t bandTotal = 0, bandCount = 0;
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar* value = matte.ptr<uchar>(y);
            const uchar* within = objectMask.ptr<uchar>(y);
            const uchar* light = workLightness_.ptr<uchar>(y);
            for (int x = 0; x < matte.cols; ++x) {
                const bool inside = value[x] > 1 && within[x] != 0;
                bandTotal += inside ? light[x] : 0;
                bandCount += inside ? 1 : 0;
            }
        }
        const std::lock_guard<std::mutex> lock(adding);
        total += bandTotal;
        count += bandCount;
    });
    const double m = count > 0 ? static_cast<double>(total) / static_cast<double>(count) : 0.0;
    const double k = productId == 3 ? 8 : 10;
    const double a = whitePoint;
    const double lo = a * 0.28627451;
    const double hi = a * 0.36;
    double f = 0.9999;
    if (!(m > hi && m >= a)) {
        const double t = m <= hi ? m * lo / hi + m : (m + lo) - (m - hi) * lo / (a - hi);
        f = 1 - (std::cos(t * 3.1416 / a) * k * 0.5 + k * 0.5) * 0.01;
    }
    clipora2::console() << "Umaszczenie zwierzyny: " << formatFixed(m) << " " << formatFixed(f) << std::endl;
    const int a2 = std::max(roundAwayInt(a * f), 1);
    clipora2::console() << "  Korekta umaszczenia 1: " << a2 << std::endl;
    cv::Mat result = lightnessMatte(a2);
    clipora2::console() << "Badanie umaszczenia zakonczone." << std::endl;
    return result;
}

cv::Mat Alpha::computeMatte(const std::vector<cv::Mat>& pictures, const cv::Mat& objectMask)
{
    const Stopwatch clock;
    Gamma gamma;
    gamma.objectMask = objectMask * 255;
    int reportedOpacity = opacity;

    clipora2::console() << "Malowanie zwierzat: " << 0 << std::endl;
    clipora2::console() << "Liczba zwierzat: ";
    const cv::Mat& picture1 = pictures.at(1);
    const cv::Mat& picture2 = pictures.at(2);
    if (picture2.empty() || picture2.total() == 0) {
        clipora2::console() << "1" << std::endl;
        if (productId == 2) {
            cv::Mat edges;
            Graphics::edgeMap(picture1, 30, edges);
            edgeMatte = edgeMatteOf(edges);
        }
        workPicture = picture1;
    } else {
        clipora2::console() << "2" << std::endl;
        if (productId == 2)
            edgeMatte = edgeMatteOf(Graphics::combinedEdgeMap(picture1, 30, picture2, 30));
        workPicture = blendPictures(picture1, picture2);
    }
    workLightness_.create(workPicture.size(), CV_8UC1);
    Graphics::forRowBands(workPicture.rows, [&](const cv::Range& rows) {
        cv::Mat hls;
        cv::cvtColor(workPicture.rowRange(rows.start, rows.end), hls, cv::COLOR_BGR2HLS_FULL);
        cv::Mat lightness = workLightness_.rowRange(rows.start, rows.end);
        cv::extractChannel(hls, lightness, 1);
    });

    int a = 0;
    if (density == -1) {
        clipora2::console() << "  Den: " << density << " - AUTO" << std::endl;
        a = gamma.autoDensityOfLightness(workLightness_, 1.0, freeEdge);
        if (productId != 3) {
            a -= 3;
            clipora2::console() << "    aw: " << a << std::endl;
        }
        a = std::max(a, 1);
    } else {
        clipora2::console() << "  Den: " << density << " - MANUAL" << std::endl;
        a = density + 1;
        clipora2::console() << "    a: " << a << std::endl;
    }
    cv::Mat r = lightnessMatte(a);

    if (productId == 1 || productId == 4) {
        if (opacity == -1) {
            clipora2::console() << "  Opa: " << opacity << "% - AUTO" << std::endl;
            clipora2::console() << "    h: " << 129 << std::endl;
            clipora2::console() << "    g: " << formatFixed(5.5) << std::endl;
            Graphics::levels(r, 0, 129, 5.5);
            reportedOpacity = 50;
        } else if (opacity == 100) {
            clipora2::console() << "  Opa: " << opacity << "% - MANUAL" << std::endl;
            cv::threshold(r, r, 1, 255, cv::THRESH_BINARY);
        } else {
            const int h = roundAwayInt(256 - opacity * 2.55);
            const double g = opacity * 0.09 + 1.0;
            clipora2::console() << "  Opa: " << opacity << "% - MANUAL" << std::endl;
            clipora2::console() << "    h: " << h << std::endl;
            clipora2::console() << "    g: " << formatFixed(g) << std::endl;
            Graphics::levels(r, 0, h, g);
        }
    } else {
        clipora2::console() << "  Opa: OFF" << std::endl;
        r = correctCoat(r, objectMask, a);
        Graphics::levels(r, 0, 255, 4.0);
    }
    softMatte = r.clone();

    if (productId != 1 && productId != 4) {
        clipora2::console() << "  Korekta umaszczenia 2: " << modelThreshold << std::endl;
        cv::threshold(r, r, modelThreshold, 255, cv::THRESH_BINARY);
        if (productId == 2)
            cv::add(r, edgeMatte, r);
    }
    workPicture = r.clone();
    const MatteSettings settings{productId, modelThreshold, opacity, kernelSize};
    if (productId == 3)
        fillHoles(r, settings, reportedOpacity);
    density = a - 1;
    opacity = reportedOpacity;
    finishEdges(r, objectMask, r, settings, softMatte, workLightness_);
    r.convertTo(r, CV_8U);
    clipora2::console() << "Czas aportowania: " << clock.text() << std::endl;
    return r;
}

} // namespace clipora2
