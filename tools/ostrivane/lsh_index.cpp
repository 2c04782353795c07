#include "ostrivane/lsh_index.hpp"

#include <opencv2/flann.hpp>

#include <climits>
#include <cstdint>
#include <cstring>

namespace ostrivane {

namespace {

// The multi-probe masks: no bit, then every set of up to `level` bits, highest first.
void addProbes(unsigned key, int lowest, int level, std::vector<unsigned>& probes) {
    probes.push_back(key);
    if (level == 0)
        return;
    for (int bit = lowest - 1; bit >= 0; --bit)
        addProbes(key | (1u << bit), bit, level - 1, probes);
}

// Set bits of a word, counted in parallel within it (no call into the compiler's runtime).
int bitCount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

int hamming(const uchar* a, const uchar* b, int bytes) {
    int distance = 0;
    int k = 0;
    for (; k + 8 <= bytes; k += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        distance += bitCount(x ^ y);
    }
    for (; k < bytes; ++k)
        distance += __builtin_popcount(static_cast<unsigned>(a[k] ^ b[k]));
    return distance;
}

} // namespace

// Each table's buckets laid out flat: the rows of bucket `key` are rows[first[key]] to rows[first[key + 1]].
struct LshIndex::Tables {
    std::vector<cvflann::lsh::LshTable<uchar>> list;
    std::vector<std::vector<int>> first, rows;
};

LshIndex::LshIndex(const cv::Mat& descriptors, int tableCount, int keyBits, int probeLevel)
    : descriptors_(descriptors.isContinuous() ? descriptors : descriptors.clone()), tables_(new Tables) {
    CV_Assert(descriptors_.type() == CV_8UC1 && keyBits >= 1 && keyBits <= 20); // buckets kept flat
    addProbes(0, keyBits, probeLevel, probes_);
    const cvflann::Matrix<uchar> rows(descriptors_.data, static_cast<std::size_t>(descriptors_.rows),
                                      static_cast<std::size_t>(descriptors_.cols));
    tables_->list.resize(static_cast<std::size_t>(tableCount));
    for (cvflann::lsh::LshTable<uchar>& table : tables_->list) {
        table = cvflann::lsh::LshTable<uchar>(static_cast<unsigned>(descriptors_.cols), static_cast<unsigned>(keyBits));
        table.add(rows);
        std::vector<int> first{0}, members;
        for (unsigned key = 0; key < (1u << keyBits); ++key) {
            if (const cvflann::lsh::Bucket* bucket = table.getBucketFromKey(key))
                members.insert(members.end(), bucket->begin(), bucket->end());
            first.push_back(static_cast<int>(members.size()));
        }
        tables_->first.push_back(std::move(first));
        tables_->rows.push_back(std::move(members));
    }
}

LshIndex::~LshIndex() = default;

int LshIndex::nearest(const uchar* query, int& distance) const {
    int best = -1;
    distance = INT_MAX;
    for (std::size_t t = 0; t < tables_->list.size(); ++t) {
        const unsigned key = static_cast<unsigned>(tables_->list[t].getKey(query));
        const int* first = tables_->first[t].data();
        const int* members = tables_->rows[t].data();
        for (const unsigned probe : probes_) {
            const unsigned bucket = key ^ probe;
            for (int k = first[bucket]; k < first[bucket + 1]; ++k) {
                const int apart = hamming(query, descriptors_.ptr(members[k]), descriptors_.cols);
                if (apart < distance) {
                    distance = apart;
                    best = members[k];
                }
            }
        }
    }
    return best;
}

} // namespace ostrivane
