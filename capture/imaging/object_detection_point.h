// A point clicked on the background for the object detection, with its tolerance and channel.
#pragma once

#include "bgra/geometry.h"

#include <cstdint>

struct TObjectDetectionPoint {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Tolerance = 0;  // its low byte is the fill tolerance
    TSize ImageSize;        // the picture X and Y belong to
    TPoint ImagePoint;      // the point as the view showed it
    int32_t RGBChannel = 0; // 0 red, green and blue; 1 red; 2 green; 3 blue
};

inline TObjectDetectionPoint MakeObjectDetectionPoint(int32_t x, int32_t y, int32_t tolerance,
                                                      TSize imageSize, TPoint imagePoint,
                                                      int32_t rgbChannel) {
    return TObjectDetectionPoint{x, y, tolerance, imageSize, imagePoint, rgbChannel};
}
