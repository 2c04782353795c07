#include "bgra/row_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

int ProcessThreads() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

} // namespace

TEST(RowBands, CallersAtTheSameTimeGetEveryRowOnceOnTheSameThreads) {
    ForEachRowBand(1000, [](int, int) {}, 1); // the pool is up
    const int threads = ProcessThreads();
    constexpr int Callers = 8, Rows = 777;
    std::vector<std::vector<std::atomic<int>>> seen(Callers);
    for (auto& rows : seen)
        rows = std::vector<std::atomic<int>>(Rows);
    std::atomic<int> most{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < Callers; ++c)
        callers.emplace_back([&, c] {
            for (int round = 0; round < 20; ++round)
                ForEachRowBand(Rows, [&](int begin, int end) {
                    for (int y = begin; y < end; ++y)
                        ++seen[c][y];
                    // A band inside a band is worked on as well.
                    ForEachRowBand(64, [](int, int) {}, 4);
                    most = std::max(most.load(), ProcessThreads());
                }, 8);
        });
    for (std::thread& caller : callers)
        caller.join();
    for (const auto& rows : seen)
        for (const std::atomic<int>& row : rows)
            ASSERT_EQ(row.load(), 20);
    // No band started a thread of its own: only the callers came and went.
    EXPECT_LE(most.load(), threads + Callers);
    EXPECT_GE(RowBandThreads(), 1);
}

TEST(RowBands, ABandsFailureReachesTheCallerOnceAllBandsAreDone) {
    std::atomic<int> done{0};
    EXPECT_THROW(ForEachRowBand(4096, [&](int begin, int) {
        if (begin == 0)
            throw std::runtime_error("band failed");
        ++done;
    }, 16), std::runtime_error);
    const int others = done.load();
    std::atomic<int> rows{0};
    ForEachRowBand(4096, [&](int begin, int end) { rows += end - begin; }, 16);
    EXPECT_EQ(rows.load(), 4096);
    EXPECT_EQ(done.load(), others); // nothing of the failed call ran after it returned
}
