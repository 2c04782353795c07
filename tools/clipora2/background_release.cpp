// Big pictures freed on a thread of their own while the run goes on.
#include "clipora2/background_release.hpp"

#include <utility>

namespace clipora2 {
namespace Graphics {

BackgroundRelease::~BackgroundRelease()
{
    for (std::future<void>& done : pending_)
        done.wait();
}

void BackgroundRelease::release(cv::Mat& picture)
{
    if (picture.empty()) {
        picture.release();
        return;
    }
    cv::Mat taken = std::move(picture);
    picture.release();
    try {
        pending_.push_back(std::async(std::launch::async, [taken]() mutable { taken.release(); }));
    } catch (const std::system_error&) {
        // No thread to be had: the pixels go here and now, as taken goes out of scope.
    }
}

} // namespace Graphics
} // namespace clipora2
