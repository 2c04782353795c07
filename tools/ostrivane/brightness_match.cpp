// Brightness matching of a picture to a reference by the ratio of their blue-channel means.
#include "ostrivane/brightness_match.hpp"

namespace ostrivane {

void matchBrightness(const cv::Mat& reference, cv::Mat& picture) {
    const double referenceMean = cv::mean(reference)[0];
    const double pictureMean = cv::mean(picture)[0];
    if (referenceMean <= 0.0 || pictureMean <= 0.0)
        return;
    picture.convertTo(picture, CV_8U, referenceMean / pictureMean);
}

} // namespace ostrivane
