// The studio the simulated devices of a process share: an object on a turntable in front of a backdrop.
//
// The simulated turntable writes its angle and its light levels into it; the simulated camera bodies
// photograph it with their own exposure, white balance and focus. It also knows its truth (the object's
// exact mask at any angle, an all-in-focus picture), which tests read.
#pragma once

#include "simbody/exposure.h"
#include "simbody/scene.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace simbody {

// What a picture was taken of and how, as the studio logs it.
struct Shot {
    Scene scene;
    Exposure exposure;
    int width = 0;
    int height = 0;
    std::string body;
};

class Studio {
public:
    // The turntable side. A source is one simulated device; while some source has lights, they light the
    // studio in place of the room lights.
    void SetLight(const void* source, int channel, LightRole role, int percent);
    void ForgetLights(const void* source);
    // The turntable stands at this angle (degrees; growing when it turns right).
    void SetAngle(double degrees);
    // The turntable turns at this speed from now on, for durationMs when that is known (-1: until the next
    // call); 0 stops it where it is.
    void Turn(double degreesPerSecond, std::int64_t durationMs = -1);

    // What the studio is now, and the turntable's angle at a time of NowMs's clock (past or now).
    Scene Now() const;
    double AngleAt(std::int64_t ms) const;
    static std::int64_t NowMs();
    // The lights when no turntable lights the studio.
    static Lights RoomLights();

    // The body side: a picture of the studio as it is now, logged as a shot of that body. Live-view frames
    // and movie frames are not logged.
    cv::Mat Photograph(const Exposure& exposure, int width, int height, const std::string& body);
    std::vector<std::uint8_t> PhotographJpeg(const Exposure& exposure, int width, int height,
                                             const std::string& body, int quality = 92);
    std::vector<std::uint8_t> LiveViewJpeg(const Exposure& exposure, int width, int height) const;

    // The pictures taken since the last Reset, in order.
    std::vector<Shot> Shots() const;
    // Back to the start: the turntable at 0 degrees and standing, no source's lights, no shots logged.
    void Reset();

private:
    struct Segment {
        std::int64_t startMs = 0;
        double angle = 0;
        double speed = 0;  // degrees per second
        std::int64_t durationMs = -1;
    };
    double AngleAtLocked(std::int64_t ms) const;
    Lights LightsLocked() const;

    mutable std::mutex mutex_;
    std::vector<Segment> motion_{Segment{}};
    std::map<const void*, std::map<int, std::pair<LightRole, int>>> lights_;
    std::vector<Shot> shots_;
};

// The one studio of the process.
Studio& TheStudio();

// Encodes an 8-bit BGR picture as a baseline JPEG.
std::vector<std::uint8_t> EncodeJpeg(const cv::Mat& picture, int quality);

}  // namespace simbody
