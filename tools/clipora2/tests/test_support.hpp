// Helpers of the clipora2 tests: temporary folders, generated shots, console capture and tool runs.
#pragma once

#include <opencv2/core.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace clipora2::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Full path of a file in the folder, as text.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Captures what the code under test writes to std::cout.
class CoutCapture {
public:
    CoutCapture();
    ~CoutCapture();
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* saved_;
};

struct ToolRun {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
    long peakKiB = 0; // the program's peak resident memory
};

// Runs the built clipora2 program with the arguments, with its address space limited when a limit is given.
ToolRun runTool(const std::vector<std::string>& arguments, int addressSpaceMegabytes = 0);

struct SceneOptions {
    bool horizon = false; // the turntable's thin horizontal band running in from both edges
    bool hole = false;    // an opening through the object
    bool shadow = false;  // a soft shadow below the object in the shadow shot
};

// A backlit scene: dark object (ellipse) on a bright, slightly uneven background.
struct Scene {
    cv::Mat front;   // front-lit shot (picture 0)
    cv::Mat backlit; // backlit mask shot (picture 1)
    cv::Mat shadow;  // shadow shot (picture 3)
    cv::Mat truth;   // 0/255 object mask
    cv::Rect band;   // the horizon band, when there is one
    cv::Point holeCentre;
    cv::Point shadowCentre;
};
Scene makeScene(int width, int height, const SceneOptions& options = {});

// Intersection over union of two 0/255 masks (above 127 counts as inside).
double maskIoU(const cv::Mat& a, const cv::Mat& b);

void writePicture(const std::string& path, const cv::Mat& picture);

} // namespace clipora2::test
