#include "interface/mat_helpers.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace Filtrano {

bool isNotEmpty(const cv::Mat& matrix) {
    return matrix.data != nullptr && matrix.total() != 0;
}

void setMaskAsAlpha(const cv::Mat& picture, const cv::Mat& mask, cv::Mat& output) {
    std::vector<cv::Mat> channels;
    cv::split(picture, channels);
    if (channels.size() == 4) {
        channels[3] = singleChannelMask(mask);
    } else if (channels.size() == 3) {
        channels.push_back(singleChannelMask(mask));
    } else {
        qCritical() << "unsupported image type: channels:" << picture.channels();
        return;
    }
    if (channels[3].size() != channels[0].size() || channels[3].depth() != channels[0].depth()) {
        qCritical() << "mask does not fit the picture:" << channels[3].cols << "x" << channels[3].rows;
        return;
    }
    cv::merge(channels, output);
}

void blendOverBackground(const cv::Mat& foreground, const cv::Mat& background, cv::Mat& output) {
    cv::Mat result = background.clone();
    const int channels = background.channels();
    if (foreground.depth() == CV_8U && background.depth() == CV_8U && foreground.channels() >= 4 &&
        foreground.channels() >= channels) {
        const int rows = std::min(foreground.rows, background.rows);
        const int cols = std::min(foreground.cols, background.cols);
        const int fgChannels = foreground.channels();
        for (int y = 0; y < rows; ++y) {
            const uchar* fg = foreground.ptr<uchar>(y);
            uchar* out = result.ptr<uchar>(y);
            for (int x = 0; x < cols; ++x) {
                const double a = fg[x * fgChannels + 3] / 255.0;
                if (a > 0) {
                    for (int k = 0; k < channels; ++k) {
                        uchar& value = out[x * channels + k];
                        value = static_cast<uchar>((1 - a) * value + a * fg[x * fgChannels + k]);
                    }
                }
            }
        }
    }
    result.copyTo(output);
}

cv::Mat maskOverShadow(const cv::Mat& objectMask, const cv::Mat& shadowMask) {
    const cv::Mat object = singleChannelMask(objectMask);
    const cv::Mat shadow = singleChannelMask(shadowMask);
    if (!isNotEmpty(shadow) || shadow.size() != object.size() || shadow.depth() != CV_8U ||
        object.depth() != CV_8U) {
        if (isNotEmpty(shadow)) {
            qWarning() << "shadow mask does not fit the object mask:" << shadow.cols << "x" << shadow.rows;
        }
        return object.clone();
    }
    cv::Mat a;
    cv::Mat b;
    object.convertTo(a, CV_32F, 1.0 / 255.0);
    shadow.convertTo(b, CV_32F, 1.0 / 255.0);
    const cv::Mat joined = a + b - a.mul(b);
    cv::Mat result;
    joined.convertTo(result, CV_8U, 255.0);
    return result;
}

cv::Mat singleChannelMask(const cv::Mat& mask) {
    if (mask.channels() == 4) {
        cv::Mat alpha;
        cv::extractChannel(mask, alpha, 3);
        return alpha;
    }
    if (mask.channels() == 3) {
        cv::Mat grey;
        cv::cvtColor(mask, grey, cv::COLOR_BGR2GRAY);
        return grey;
    }
    return mask;
}

} // namespace Filtrano
