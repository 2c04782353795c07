// The studio the simulated devices of a process share.
#include "simbody/studio.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace simbody {

namespace {

// How long the turntable's past is kept (for movies).
constexpr std::int64_t kMotionKeptMs = 30 * 60 * 1000;

double Normalised(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    double angle = std::fmod(degrees, 360.0);
    return angle < 0 ? angle + 360 : angle;
}

void Add(Lights& lights, LightRole role, double level)
{
    switch (role) {
    case LightRole::Backdrop:
        lights.backdrop += level;
        break;
    case LightRole::Base:
        lights.base += level;
        break;
    case LightRole::FrontLeft:
        lights.frontLeft += level;
        break;
    case LightRole::FrontRight:
        lights.frontRight += level;
        break;
    case LightRole::Top:
        lights.top += level;
        break;
    case LightRole::Shadow:
        lights.shadow += level;
        break;
    }
}

}  // namespace

void Studio::SetLight(const void* source, int channel, LightRole role, int percent)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lights_[source][channel] = {role, std::clamp(percent, 0, 100)};
}

void Studio::ForgetLights(const void* source)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lights_.erase(source);
}

void Studio::SetAngle(double degrees)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const std::int64_t now = NowMs();
    motion_.push_back(Segment{now, Normalised(degrees), 0, -1});
    while (motion_.size() > 2 && motion_[1].startMs < now - kMotionKeptMs)
        motion_.erase(motion_.begin());
}

void Studio::Turn(double degreesPerSecond, std::int64_t durationMs)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const std::int64_t now = NowMs();
    motion_.push_back(
        Segment{now, AngleAtLocked(now), std::isfinite(degreesPerSecond) ? degreesPerSecond : 0, durationMs});
}

double Studio::AngleAtLocked(std::int64_t ms) const
{
    auto after = std::upper_bound(motion_.begin(), motion_.end(), ms,
                                  [](std::int64_t t, const Segment& segment) { return t < segment.startMs; });
    const Segment& segment = after == motion_.begin() ? motion_.front() : *std::prev(after);
    std::int64_t elapsedMs = std::max<std::int64_t>(0, ms - segment.startMs);
    if (segment.durationMs >= 0)
        elapsedMs = std::min(elapsedMs, segment.durationMs);
    const double elapsed = elapsedMs / 1000.0;
    return Normalised(segment.angle + segment.speed * elapsed);
}

double Studio::AngleAt(std::int64_t ms) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return AngleAtLocked(ms);
}

std::int64_t Studio::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Lights Studio::RoomLights()
{
    Lights lights;
    lights.backdrop = 0.6;
    lights.base = 0.4;
    lights.frontLeft = 0.8;
    lights.frontRight = 0.8;
    return lights;
}

Lights Studio::LightsLocked() const
{
    bool any = false;
    Lights lights;
    for (const auto& [source, channels] : lights_) {
        for (const auto& [channel, light] : channels) {
            any = true;
            Add(lights, light.first, light.second / 100.0);
        }
    }
    return any ? lights : RoomLights();
}

Scene Studio::Now() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    Scene scene;
    scene.angleDegrees = AngleAtLocked(NowMs());
    scene.lights = LightsLocked();
    return scene;
}

cv::Mat Studio::Photograph(const Exposure& exposure, int width, int height, const std::string& body)
{
    const Scene scene = Now();
    cv::Mat picture = Render(scene, exposure, width, height);
    std::lock_guard<std::mutex> lock(mutex_);
    shots_.push_back(Shot{scene, exposure, width, height, body});
    return picture;
}

std::vector<std::uint8_t> Studio::PhotographJpeg(const Exposure& exposure, int width, int height,
                                                 const std::string& body, int quality)
{
    return EncodeJpeg(Photograph(exposure, width, height, body), quality);
}

std::vector<std::uint8_t> Studio::LiveViewJpeg(const Exposure& exposure, int width, int height) const
{
    return EncodeJpeg(Render(Now(), exposure, width, height), 70);
}

std::vector<Shot> Studio::Shots() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return shots_;
}

void Studio::Reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    motion_.assign(1, Segment{NowMs(), 0, 0, -1});
    lights_.clear();
    shots_.clear();
}

Studio& TheStudio()
{
    // Never destroyed: simulated devices that outlive the program's statics still forget their lights here.
    static Studio& studio = *new Studio;
    return studio;
}

std::vector<std::uint8_t> EncodeJpeg(const cv::Mat& picture, int quality)
{
    if (picture.empty())
        throw std::invalid_argument("EncodeJpeg: empty picture");
    std::vector<std::uint8_t> bytes;
    cv::imencode(".jpg", picture, bytes, {cv::IMWRITE_JPEG_QUALITY, std::clamp(quality, 1, 100)});
    return bytes;
}

}  // namespace simbody
