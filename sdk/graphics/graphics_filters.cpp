// The graphics library's beautify and hue-and-saturation filters and its picture writer, on OpenCV.
#include "graphics/graphics_filters.h"

#include "common/general_codecs.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool isPicture(const cv::Mat* picture) {
    return picture != nullptr && !picture->empty() && picture->depth() == CV_8U &&
           (picture->channels() == 3 || picture->channels() == 4);
}

// The selection as weights 0..1 of the picture's size, its edge softened over feather pixels; an empty
// mask selects everything.
cv::Mat selectionWeights(const cv::Mat* mask, cv::Size size, int feather) {
    cv::Mat weights;
    if (mask == nullptr || mask->empty()) {
        return cv::Mat(size, CV_32FC1, cv::Scalar(1.0));
    }
    cv::Mat single = *mask;
    if (single.channels() == 4) {
        cv::extractChannel(single, single, 3);
    } else if (single.channels() == 3) {
        cv::cvtColor(single, single, cv::COLOR_BGR2GRAY);
    }
    if (single.size() != size) {
        cv::resize(single, single, size, 0, 0, cv::INTER_NEAREST);
    }
    single.convertTo(weights, CV_32F, 1.0 / 255.0);
    if (feather > 0) {
        const int kernel = 2 * feather + 1;
        cv::GaussianBlur(weights, weights, cv::Size(kernel, kernel), 0);
    }
    return weights;
}

// Destination's colour channels := source + (changed - source) * weight; alpha stays the source's.
void blendWeighted(const cv::Mat& source, const cv::Mat& changedBgr, const cv::Mat& weights, cv::Mat& destination) {
    cv::Mat result = source.clone();
    const int channels = source.channels();
    for (int y = 0; y < source.rows; ++y) {
        const uchar* in = source.ptr<uchar>(y);
        const uchar* changed = changedBgr.ptr<uchar>(y);
        const float* weight = weights.ptr<float>(y);
        uchar* out = result.ptr<uchar>(y);
        for (int x = 0; x < source.cols; ++x) {
            for (int k = 0; k < 3; ++k) {
                const float value = in[x * channels + k] + (changed[x * 3 + k] - in[x * channels + k]) * weight[x];
                out[x * channels + k] = cv::saturate_cast<uchar>(value);
            }
        }
    }
    destination = result;
}

cv::Mat bgrOf(const cv::Mat& picture) {
    cv::Mat bgr;
    if (picture.channels() == 4) {
        cv::cvtColor(picture, bgr, cv::COLOR_BGRA2BGR);
    } else {
        bgr = picture;
    }
    return bgr;
}

double wrapDegrees(double value) {
    value = std::fmod(value, 360.0);
    return value < 0 ? value + 360.0 : value;
}

// How much of the change a hue takes: 1 inside the range, falling to 0 over the soft edges.
float rangeWeight(double hue, const HueSatAdjustment& range) {
    if (range.high_range - range.low_range >= 360) {
        return 1.0F;
    }
    const double low = wrapDegrees(range.low_range);
    const double span = wrapDegrees(range.high_range - range.low_range);
    const double offset = wrapDegrees(hue - low);
    if (offset <= span) {
        return 1.0F;
    }
    const double above = offset - span;
    const double below = 360.0 - offset;
    const double edgeAbove = wrapDegrees(range.high_overlap - range.high_range);
    const double edgeBelow = wrapDegrees(range.low_range - range.low_overlap);
    double weight = 0.0;
    if (edgeAbove > 0 && above < edgeAbove) {
        weight = std::max(weight, 1.0 - above / edgeAbove);
    }
    if (edgeBelow > 0 && below < edgeBelow) {
        weight = std::max(weight, 1.0 - below / edgeBelow);
    }
    return static_cast<float>(weight);
}

double changeLightness(double lightness, double amount) {
    return amount >= 0 ? lightness + (1.0 - lightness) * amount / 100.0 : lightness + lightness * amount / 100.0;
}

std::string utf8Of(const wchar_t* text) {
    std::string result;
    for (; *text != 0; ++text) {
        const auto code = static_cast<std::uint32_t>(*text);
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

} // namespace

std::int32_t beauty_filter(cv::Mat* source, cv::Mat* destination, std::int32_t* level, cv::Mat* mask,
                           std::int32_t* feather) {
    if (!isPicture(source) || destination == nullptr || level == nullptr) {
        return -1;
    }
    const int amount = std::clamp(*level, 0, 100);
    if (amount == 0) {
        if (destination != source) {
            source->copyTo(*destination);
        }
        return 0;
    }
    try {
        const cv::Mat bgr = bgrOf(*source);
        cv::Mat smooth;
        cv::bilateralFilter(bgr, smooth, 9, 10.0 + amount * 0.8, 5.0 + amount * 0.1);
        cv::Mat weights = selectionWeights(mask, source->size(), feather != nullptr ? *feather : 0);
        weights *= amount / 100.0;
        blendWeighted(*source, smooth, weights, *destination);
        return 0;
    } catch (const cv::Exception&) {
        return -1;
    }
}

std::int32_t hue_sat(cv::Mat* source, cv::Mat* result, cv::Mat* mask, HueSatAdjustment* adjustment,
                     std::uint8_t* colorize, std::int32_t* feather) {
    if (!isPicture(source) || result == nullptr || mask == nullptr || adjustment == nullptr) {
        return -1;
    }
    try {
        const int featherWidth = feather != nullptr ? std::max(0, *feather) : 0;
        const cv::Mat selection = selectionWeights(mask, source->size(), featherWidth);
        cv::Mat hls;
        bgrOf(*source).convertTo(hls, CV_32FC3, 1.0 / 255.0);
        cv::cvtColor(hls, hls, cv::COLOR_BGR2HLS);
        cv::Mat weights(source->size(), CV_32FC1);
        const bool toColour = colorize != nullptr && *colorize != 0;
        const HueSatAdjustment& change = *adjustment;
        for (int y = 0; y < hls.rows; ++y) {
            auto* pixel = hls.ptr<cv::Vec3f>(y);
            float* weight = weights.ptr<float>(y);
            const float* selected = selection.ptr<float>(y);
            for (int x = 0; x < hls.cols; ++x) {
                cv::Vec3f& hlsPixel = pixel[x];
                weight[x] = rangeWeight(hlsPixel[0], change) * selected[x];
                if (toColour) {
                    hlsPixel[0] = static_cast<float>(wrapDegrees(change.hue));
                    hlsPixel[2] = static_cast<float>(std::clamp((change.saturation + 100.0) / 200.0, 0.0, 1.0));
                } else {
                    hlsPixel[0] = static_cast<float>(wrapDegrees(hlsPixel[0] + change.hue));
                    hlsPixel[2] = static_cast<float>(std::clamp(hlsPixel[2] * (1.0 + change.saturation / 100.0), 0.0, 1.0));
                }
                hlsPixel[1] = static_cast<float>(std::clamp(changeLightness(hlsPixel[1], change.lightness), 0.0, 1.0));
            }
        }
        cv::cvtColor(hls, hls, cv::COLOR_HLS2BGR);
        cv::Mat changed;
        hls.convertTo(changed, CV_8UC3, 255.0);
        blendWeighted(*source, changed, weights, *result);
        cv::Mat taken;
        cv::compare(selection, 0.0, taken, cv::CMP_GT);
        *mask = taken;
        return 0;
    } catch (const cv::Exception&) {
        result->release();
        mask->release();
        return -1;
    }
}

std::int32_t im_write(const wchar_t* path, const cv::_InputArray* image, std::int32_t resolution) {
    (void)resolution;
    if (path == nullptr || *path == 0 || image == nullptr || image->empty()) {
        return 0;
    }
    try {
        const std::string name = utf8Of(path);
        const auto dot = name.find_last_of('.');
        std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
        cv::Mat picture = image->getMat();
        const bool keepsAlpha = suffix == "png" || suffix == "tif" || suffix == "tiff" || suffix == "webp";
        if (picture.channels() == 4 && !keepsAlpha) {
            cv::Mat white(picture.size(), CV_8UC3, cv::Scalar(255, 255, 255));
            cv::Mat weights;
            cv::extractChannel(picture, weights, 3);
            weights.convertTo(weights, CV_32F, 1.0 / 255.0);
            cv::Mat over;
            blendWeighted(white, bgrOf(picture), weights, over);
            picture = over;
        }
        // The image library's encoders are loaded when a picture is written, not when the library is.
        std::vector<uchar> bytes;
        const std::string extension = suffix == "jfif" ? ".jpg" : "." + suffix;
        if (!toolpictures::encodeGeneral(extension, picture, {}, bytes)) {
            return 0;
        }
        std::ofstream file(name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.flush() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
