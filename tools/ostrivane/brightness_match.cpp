// Brightness matching of a picture to a reference by the ratio of their blue-channel means.
#include "ostrivane/brightness_match.hpp"

namespace ostrivane {

double matchBrightnessToMean(double referenceMean, cv::Mat& picture) {
    const double pictureMean = cv::mean(picture)[0];
    if (referenceMean <= 0.0 || pictureMean <= 0.0)
        return pictureMean;
    picture.convertTo(picture, CV_8U, referenceMean / pictureMean);
    return cv::mean(picture)[0];
}

void matchBrightness(const cv::Mat& reference, cv::Mat& picture) {
    matchBrightnessToMean(cv::mean(reference)[0], picture);
}

} // namespace ostrivane
