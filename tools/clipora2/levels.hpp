// Levels: stretches the band between a black and a white point to the full range, then applies a gamma.
#pragma once

#include <opencv2/core.hpp>

namespace clipora2 {
namespace Graphics {

// In place, on 8-bit pictures of one or three channels. Black is clamped to 0..254, white to 1..255,
// gamma to 0.1..10; s becomes 255 * ((clamp(s, black, white) - black) / (white - black)) ^ (1 / gamma).
void levels(cv::Mat& picture, double black, double white, double gamma);

} // namespace Graphics
} // namespace clipora2
