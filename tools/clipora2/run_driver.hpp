// The run: loads the shots, turns and crops them, finds the object and its matte, corrects colour,
// adds the shadow, composes and saves the result and prints the result line.
#pragma once

#include "clipora2/parameter_map.hpp"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace clipora2 {

// Results handed back to an in-process caller.
struct RunResults {
    // False for a caller that takes the written files only: the run may then leave finished empty.
    bool finishedWanted = true;
    cv::Mat finished;
    cv::Mat mergedAlpha;
    cv::Mat objectAlpha;
    cv::Mat shadowMask;
};

struct OutputPaths {
    std::string picture;    // "-o"
    std::string objectMask; // "-m_o"
    std::string shadowMask; // "-s_o"
};

class Clipora {
public:
    virtual ~Clipora() = default;

    // pictures: filled by the loader when "-use_paths" is "1", else supplied by the caller
    // (main shot, second shot, optional third shot, optional shadow shot).
    void run(const std::vector<std::string>& inputPaths, std::vector<cv::Mat>& pictures, RunResults& results,
             const OutputPaths& outputs, ParameterMap& map);

    // JPEG quality 95, PNG compression 1, PNG strategy 0.
    static std::vector<int> writerParameters();

    static std::string resultLine(const ParameterMap& map, int opacity, int density);
};

} // namespace clipora2
