// The image library's parallel loops on the process's worker threads.
#include "ostrivane/library_threads.hpp"

#include "ostrivane/worker_pool.hpp"

#include <opencv2/core/parallel/parallel_backend.hpp>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>
#include <memory>

namespace ostrivane {

namespace {

class WorkerBackend : public cv::parallel::ParallelForAPI {
public:
    void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override {
        // The library hands out a task a row at times: a few ranges a thread keep the hand-over cheap.
        const int ranges = std::min(tasks, 4 * std::max(1, threads_.load()));
        runTasks(ranges, [&](int k) {
            const int start = static_cast<int>(static_cast<long long>(tasks) * k / ranges);
            const int end = static_cast<int>(static_cast<long long>(tasks) * (k + 1) / ranges);
            if (start < end)
                body(start, end, data);
        });
    }
    int getThreadNum() const override { return workerNumber(); }
    int getNumThreads() const override { return threads_; }
    int setNumThreads(int threads) override {
        const int all = std::max(1, cv::getNumberOfCPUs());
        return threads_.exchange(threads <= 0 ? all : std::min(threads, all));
    }
    const char* getName() const override { return "ostrivane workers"; }

private:
    std::atomic<int> threads_{std::max(1, cv::getNumberOfCPUs())};
};

} // namespace

void useWorkersForImageLibrary() {
    cv::parallel::setParallelForBackend(std::make_shared<WorkerBackend>());
}

} // namespace ostrivane
