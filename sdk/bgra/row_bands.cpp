#include "bgra/row_bands.h"

#include <algorithm>
#include <thread>
#include <vector>

void ForEachRowBand(int rows, const std::function<void(int begin, int end)>& body, int minRows) {
    if (rows <= 0) {
        return;
    }
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = std::clamp(rows / std::max(1, minRows), 1, cores);
    if (bands == 1) {
        body(0, rows);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(bands - 1));
    auto bandStart = [rows, bands](int band) { return static_cast<int>(static_cast<long long>(rows) * band / bands); };
    for (int band = 1; band < bands; ++band) {
        threads.emplace_back(body, bandStart(band), bandStart(band + 1));
    }
    body(0, bandStart(1));
    for (std::thread& thread : threads) {
        thread.join();
    }
}
