// Integer progress lines on standard output: min(99, accumulated steps / total).
#include "ostrivane/progress.hpp"

#include <algorithm>
#include <cmath>

namespace ostrivane {

void Progress::printProgress(int step, std::uint64_t total) {
    if (!started_) {
        started_ = true;
        total_ = total;
    }
    accumulator_ += static_cast<float>(step);
    const float ratio = accumulator_ / static_cast<float>(total_);
    const float shown = std::min(99.0f, std::trunc(ratio));
    out_ << static_cast<long>(shown) << std::endl;
}

} // namespace ostrivane
