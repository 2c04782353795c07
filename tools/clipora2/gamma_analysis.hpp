// Gamma analysis: the backdrop brightness along a free picture edge, the automatic matte density,
// and the power curve that brings a picture's backdrop to a target brightness.
#pragma once

#include <opencv2/core.hpp>

#include <ostream>
#include <string>

namespace clipora2 {

class Gamma {
public:
    virtual ~Gamma() = default;

    // Median of 32-bit float values 0..255 as a fraction: bin / 256.
    static double histogramMedian(cv::Mat values);

    // Backdrop brightness 0..0.99 of a lightness channel, sampled along the edge the code names
    // (everything outside objectMask for code 4).
    double backgroundLevel(const cv::Mat& lightness, int freeEdge) const;

    // Prints its lines; returns the whole-number part of level * 255 - (1 - factor) * level * 255.
    int autoDensity(const cv::Mat& colour, double factor, int freeEdge) const;
    // The same from the picture's lightness channel (of the full-range hue, lightness, saturation form).
    int autoDensityOfLightness(const cv::Mat& lightness, double factor, int freeEdge) const;

    struct Corrected {
        cv::Mat picture;
        std::string lines; // the progress lines, printed by the caller in a fixed order
    };
    // Corrects the lightness of a colour picture so that its backdrop comes out at the target level.
    Corrected autoGammaTask(const cv::Mat& colour, double target, int freeEdge) const;
    void autoGammaChannel(const cv::Mat& in, cv::Mat& out, double target, int freeEdge, std::ostream& lines) const;

    // 255 inside the object; read only for the free-edge code 4.
    cv::Mat objectMask;
};

} // namespace clipora2
