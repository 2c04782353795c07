// Shadow: the object's natural shadow from the shadow shot as darkness outside the object, shaped by the
// shadow settings, with the colour under it adjusted in the main shot.
#pragma once

#include "clipora2/parameter_map.hpp"

#include <opencv2/core.hpp>

namespace clipora2 {

class Shadow {
public:
    virtual ~Shadow() = default;

    // Shadow strength 0..255 of the shadow shot; writes the density used into "-sh_den".
    cv::Mat detect(const cv::Mat& shadowPicture, const cv::Mat& objectAlpha, ParameterMap& map);
    // Shapes the strength and composes the colour under it into picture 0; returns the shaped strength.
    cv::Mat postProcess(cv::Mat& picture0, cv::Mat strength, const cv::Mat& objectAlpha, const ParameterMap& map);

    cv::Mat detectCore(const cv::Mat& shadowPicture, const cv::Mat& objectBin, int& density);
    void cleanUp(cv::Mat& strength, const cv::Mat& objectBin);
    void smooth(cv::Mat& strength, int smoothing);
    void shadowArea(const cv::Mat& picture0, const cv::Mat& strength, const cv::Mat& alpha, cv::Mat& area,
                    cv::Mat& layer);
    void desaturate(cv::Mat& layer, int desaturation);
    cv::Mat compose(const cv::Mat& picture0, const cv::Mat& layer, const cv::Mat& area);

    // No step fills it; the run keeps an empty copy for its debug picture.
    cv::Mat picture;
};

} // namespace clipora2
