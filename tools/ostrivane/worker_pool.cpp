// The process's worker threads and the loops that run on them.
#include "ostrivane/worker_pool.hpp"

#include <pthread.h>

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

namespace ostrivane {

namespace {

constexpr std::size_t kStackBytes = 4u << 20; // as the image library's own workers have
constexpr int kMostBands = 64;

thread_local int tWorkerNumber = 0;

struct Loop {
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    int helpersAllowed = 0;   // workers that may join, besides the caller
    std::atomic<int> next{0}; // the next task not yet taken
    int helpers = 0;          // workers on it now (pool mutex)
    int finished = 0;         // tasks ended (pool mutex)
    int failedTask = INT_MAX; // the first task that raised (pool mutex)
    std::exception_ptr failure;
    std::condition_variable ended;
};

class Pool;
Pool& pool();

class Pool {
public:
    ~Pool() { stop(); }

    void start() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (started_)
            return;
        const int wanted = std::max(1, cv::getNumberOfCPUs()) - 1;
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "cannot start a worker thread");
        pthread_attr_setstacksize(&attributes, kStackBytes);
        threads_.reserve(static_cast<std::size_t>(wanted));
        int failed = 0;
        for (int k = 0; k < wanted && failed == 0; ++k) {
            pthread_t thread;
            numbers_.push_back(k + 1);
            failed = pthread_create(&thread, &attributes, &Pool::entry, &numbers_.back());
            if (failed == 0)
                threads_.push_back(thread);
        }
        pthread_attr_destroy(&attributes);
        if (failed != 0) {
            lock.unlock();
            stop();
            throw std::system_error(failed, std::generic_category(), "cannot start a worker thread");
        }
        started_ = true;
    }

    int capacity() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(threads_.size()) + 1;
    }

    void run(int count, const std::function<void(int)>& task) {
        Loop loop;
        loop.task = &task;
        loop.count = count;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            loop.helpersAllowed = std::min(std::max(cv::getNumThreads(), 1), count) - 1;
            loop.helpersAllowed = std::min(loop.helpersAllowed, static_cast<int>(threads_.size()));
            if (loop.helpersAllowed > 0) {
                loops_.push_back(&loop);
                wake_.notify_all();
            }
        }
        work(loop);
        std::unique_lock<std::mutex> lock(mutex_);
        withdraw(loop);
        loop.ended.wait(lock, [&] { return loop.finished == loop.count && loop.helpers == 0; });
        if (loop.failure)
            std::rethrow_exception(loop.failure);
    }

private:
    static void* entry(void* number) {
        tWorkerNumber = *static_cast<int*>(number);
        pool().serve();
        return nullptr;
    }

    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            Loop* loop = nullptr;
            wake_.wait(lock, [&] { return stopping_ || (loop = open()) != nullptr; });
            if (stopping_)
                return;
            ++loop->helpers;
            lock.unlock();
            work(*loop);
            lock.lock();
            withdraw(*loop);
            if (--loop->helpers == 0 && loop->finished == loop->count)
                loop->ended.notify_all();
        }
    }

    // The first loop a worker may still join (pool mutex held).
    Loop* open() {
        for (Loop* loop : loops_)
            if (loop->helpers < loop->helpersAllowed && loop->next.load() < loop->count)
                return loop;
        return nullptr;
    }

    // Takes tasks until none is left; records each one's end.
    void work(Loop& loop) {
        for (int k; (k = loop.next.fetch_add(1)) < loop.count;) {
            std::exception_ptr failure;
            try {
                (*loop.task)(k);
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(mutex_);
            if (failure && k < loop.failedTask) {
                loop.failedTask = k;
                loop.failure = failure;
            }
            if (++loop.finished == loop.count && loop.helpers == 0)
                loop.ended.notify_all();
        }
    }

    // Every task of the loop is taken: no worker need look at it again (pool mutex held).
    void withdraw(Loop& loop) {
        const auto at = std::find(loops_.begin(), loops_.end(), &loop);
        if (at != loops_.end())
            loops_.erase(at);
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        for (pthread_t thread : threads_)
            pthread_join(thread, nullptr);
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.clear();
        numbers_.clear();
        stopping_ = false;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Loop*> loops_; // loops with tasks a worker may still take
    std::vector<pthread_t> threads_;
    std::deque<int> numbers_; // each worker's number, where its thread reads it
    bool started_ = false;
    bool stopping_ = false;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

} // namespace

void startWorkers() {
    pool().start();
}

void runTasks(int count, const std::function<void(int)>& task) {
    if (count <= 0)
        return;
    if (count == 1 || cv::getNumThreads() <= 1) {
        for (int k = 0; k < count; ++k)
            task(k);
        return;
    }
    startWorkers();
    pool().run(count, task);
}

void forEachBand(int rows, int fewestRows, const std::function<void(int top, int bottom)>& body) {
    const int count = std::clamp(rows / std::max(fewestRows, 1), 1, kMostBands);
    runTasks(count, [&](int band) { body(rows * band / count, rows * (band + 1) / count); });
}

int workerNumber() {
    return tWorkerNumber;
}

int threadCapacity() {
    return pool().capacity();
}

} // namespace ostrivane
