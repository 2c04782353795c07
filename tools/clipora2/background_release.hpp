// Big pictures freed on a thread of their own while the run goes on: handing a hundred megabytes back
// to the system holds the thread that does it for tens of milliseconds.
#pragma once

#include <opencv2/core.hpp>

#include <future>
#include <vector>

namespace clipora2 {
namespace Graphics {

class BackgroundRelease {
public:
    BackgroundRelease() = default;
    // Waits until every picture handed over is freed.
    ~BackgroundRelease();
    BackgroundRelease(const BackgroundRelease&) = delete;
    BackgroundRelease& operator=(const BackgroundRelease&) = delete;

    // Takes the picture's reference to its pixels (the picture is empty afterwards) and drops it on
    // another thread; pixels that other pictures still share stay.
    void release(cv::Mat& picture);

private:
    std::vector<std::future<void>> pending_;
};

} // namespace Graphics
} // namespace clipora2
