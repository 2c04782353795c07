// The removal run: crop the shots to the inner rectangle, build and finish the mask, restore the
// frame, and write shot 1 over white with the mask as alpha.
#pragma once

#include <opencv2/core.hpp>

#include <ostream>
#include <string>

namespace clipora {

// The largest edge softness: its blur kernels are then about half the picture's size already, and
// larger ones only cost time and memory.
constexpr double kMaxEdgeSoftness = 100.0;

// The shot without its margins; the margin percent is clamped to 0..50. Empty when nothing is left.
cv::Rect innerRectangle(cv::Size shot, double marginPercent);

// Blue, green, red composited over white, and the mask as alpha.
cv::Mat cutOut(const cv::Mat& shot1, const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4,
               double marginPercent, double softness, std::ostream& progress);

// Reads the shots and writes the result (complete or not at all); throws cv::Exception from the
// image library, ShotRefused for a shot it cannot use and OutputNotWritten when the file cannot be
// written.
void removeBackground(const std::string& shot1, const std::string& shot2, const std::string& shot3,
                      const std::string& shot4, const std::string& output, double marginPercent,
                      double softness, std::ostream& progress);

struct OutputNotWritten {
    std::string path;
};

// A shot that is missing or no regular file, cut short, larger than the decoded-size limit, undecodable,
// or (shots 2 to 4) not of shot 1's size; a margin that leaves nothing of the shots.
struct ShotRefused {
    std::string line; // "ERROR: <code> | <path>..."
};

// Reads a shot as 8-bit BGR after the checks of ShotRefused, which also refuses a file that is none
// (ERR_NO_SUCH_FILE) or does not decode (ERR_OPEN_CV).
cv::Mat readShot(const std::string& path);

} // namespace clipora
