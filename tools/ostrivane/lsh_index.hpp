// The image library's LSH hash tables over binary descriptors, searched for each query's nearest
// descriptor by our own loop: the same tables, probes and answers as the library's matcher, with the
// Hamming distance taken by word-wide bit counts.
#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

namespace ostrivane {

class LshIndex {
public:
    // Tables drawn from the thread's random generator as the library's index draws them.
    LshIndex(const cv::Mat& descriptors, int tableCount, int keyBits, int probeLevel);
    ~LshIndex();
    LshIndex(const LshIndex&) = delete;
    LshIndex& operator=(const LshIndex&) = delete;

    // The row of the nearest indexed descriptor among those in the probed buckets, the first found of
    // equally near ones, and its distance; -1 when no bucket holds any. Reads the index only.
    int nearest(const uchar* query, int& distance) const;

private:
    struct Tables;
    cv::Mat descriptors_;
    std::unique_ptr<Tables> tables_;
    std::vector<unsigned> probes_; // key bits flipped, in the library's order
};

} // namespace ostrivane
