// Integer progress lines on standard output: min(99, accumulated steps / total).
#pragma once

#include <cstdint>
#include <ostream>

namespace ostrivane {

class Progress {
public:
    explicit Progress(std::ostream& out) : out_(out) {}

    // The total counts only on the first call.
    void printProgress(int step, std::uint64_t total);

private:
    std::ostream& out_;
    bool started_ = false;
    std::uint64_t total_ = 0;
    float accumulator_ = 0.0f;
};

} // namespace ostrivane
