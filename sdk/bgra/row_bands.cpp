#include "bgra/row_bands.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// One ForEachRowBand call: its body and the bands not finished yet (counted under the pool's lock).
struct TBandJob {
    const std::function<void(int, int)>* Body;
    int Remaining = 0;
    std::exception_ptr Error;
    std::condition_variable Done;
};

struct TBand {
    TBandJob* Job;
    int Begin, End;
};

// The process's band threads, started on first use and never stopped. Waiting bands are taken in
// the order they came; a caller takes back its own bands that no thread has taken yet.
class TBandPool {
public:
    static TBandPool& Instance() {
        static TBandPool* pool = new TBandPool(); // lives until the process ends, with its threads
        return *pool;
    }

    int Threads() const { return helpers_ + 1; }

    void Run(int rows, const std::function<void(int, int)>& body, int minRows) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++callers_;
        // Callers at the same time share the threads.
        const int share = (Threads() + callers_ - 1) / callers_;
        const int bands = std::clamp(rows / std::max(1, minRows), 1, share);
        TBandJob job;
        job.Body = &body;
        job.Remaining = bands;
        auto bandStart = [rows, bands](int band) {
            return static_cast<int>(static_cast<long long>(rows) * band / bands);
        };
        for (int band = 1; band < bands; ++band) {
            bands_.push_back(TBand{&job, bandStart(band), bandStart(band + 1)});
        }
        lock.unlock();
        if (bands > 2) {
            wake_.notify_all();
        } else if (bands == 2) {
            wake_.notify_one();
        }
        RunBand(TBand{&job, 0, bandStart(1)}, lock);
        while (job.Remaining > 0) {
            const auto own = std::find_if(bands_.begin(), bands_.end(),
                                          [&job](const TBand& band) { return band.Job == &job; });
            if (own == bands_.end()) {
                job.Done.wait(lock);
                continue;
            }
            const TBand band = *own;
            bands_.erase(own);
            lock.unlock();
            RunBand(band, lock);
        }
        --callers_;
        lock.unlock();
        if (job.Error) {
            std::rethrow_exception(job.Error);
        }
    }

private:
    TBandPool() : helpers_(std::max(1, static_cast<int>(std::thread::hardware_concurrency())) - 1) {
        for (int i = 0; i < helpers_; ++i) {
            std::thread([this] { Help(); }).detach();
        }
    }

    // Runs the band unlocked and returns with the lock held and the band counted as done.
    void RunBand(const TBand& band, std::unique_lock<std::mutex>& lock) {
        std::exception_ptr error;
        try {
            (*band.Job->Body)(band.Begin, band.End);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !band.Job->Error) {
            band.Job->Error = error;
        }
        if (--band.Job->Remaining == 0) {
            band.Job->Done.notify_all();
        }
    }

    void Help() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !bands_.empty(); });
            const TBand band = bands_.front();
            bands_.pop_front();
            lock.unlock();
            RunBand(band, lock);
        }
    }

    const int helpers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TBand> bands_;
    int callers_ = 0;
};

} // namespace

void ForEachRowBand(int rows, const std::function<void(int begin, int end)>& body, int minRows) {
    if (rows <= 0) {
        return;
    }
    if (rows < 2 * std::max(1, minRows)) {
        body(0, rows);
        return;
    }
    TBandPool::Instance().Run(rows, body, minRows);
}

int RowBandThreads() {
    return TBandPool::Instance().Threads();
}
