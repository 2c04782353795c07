// Synthetic turntable scenes for the background-removal benchmark: front-lit, backlit and shadow shots
// with their ground-truth alpha.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace bench {

struct BenchScene {
    std::string name;
    cv::Mat front;    // front-lit shot
    cv::Mat backlit;  // backlit mask shot
    cv::Mat backlit2; // a second backlit shot with slightly other light
    cv::Mat shadow;   // shadow shot
    cv::Mat alpha;    // ground truth, 8-bit
    cv::Rect horizon; // the turntable's horizon band (empty when the scene has none)
};

// The hard cases the benchmark reports on.
std::vector<std::string> sceneKinds();

// Renders one scene; supersample > 1 antialiases the edges.
BenchScene renderScene(const std::string& kind, cv::Size size, int supersample, unsigned seed);

} // namespace bench
