#include "editor/load_pictures_thread.h"

#include "core/logger.h"
#include "editor/picture_headers.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <filesystem>

struct TLoadPicturesThread::TShared {
    mutable std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    bool busy = false;
    std::string folder;
    std::vector<std::string> files;
    // The report of the current file has run.
    bool reported = false;
};

TLoadPicturesThread::TLoadPicturesThread(QObject* receiver)
    : receiver_(receiver), shared_(std::make_shared<TShared>()) {}

TLoadPicturesThread::~TLoadPicturesThread() {
    {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool TLoadPicturesThread::LoadFolder(const std::string& folder) {
    {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        if (shared_->busy)
            return false;
        shared_->folder = folder;
    }
    if (!thread_.joinable())
        thread_ = std::thread([this] { Execute(); });
    shared_->wake.notify_all();
    return true;
}

bool TLoadPicturesThread::Busy() const {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->busy;
}

std::vector<std::string> TLoadPicturesThread::Files() const {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->files;
}

void TLoadPicturesThread::Execute() {
    std::unique_lock<std::mutex> guard(shared_->lock);
    while (!shared_->stop) {
        if (!shared_->busy && !shared_->folder.empty()) {
            shared_->busy = true;
            const std::string folder = shared_->folder;
            guard.unlock();
            List(folder);
            guard.lock();
            shared_->folder.clear();
            shared_->busy = false;
            continue;
        }
        shared_->wake.wait_for(guard, std::chrono::milliseconds(200));
    }
}

void TLoadPicturesThread::List(const std::string& folder) {
    std::vector<std::string> files;
    try {
        FindFilesByExtensions(folder, {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tif", ".tiff"}, files);
        {
            const std::lock_guard<std::mutex> guard(shared_->lock);
            shared_->files = files;
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::uint16_t width = 0, height = 0;
            GetImageSizeFromHeader(files[i], width, height);
            const std::string path = files[i];
            const std::string name = std::filesystem::path(path).filename().string();
            Report([this, name, path, width, height, i] {
                if (OnPictureFound)
                    OnPictureFound(*this, name, path, width, height, int(i));
            });
        }
    } catch (const std::exception& error) {
        LogNoThrow(nullptr, std::string("Listing pictures stopped: ") + error.what());
    }
    const int count = int(files.size());
    Report([this, count] {
        if (OnPicturesPrepared)
            OnPicturesPrepared(*this, count);
    });
}

void TLoadPicturesThread::Report(std::function<void()> report) {
    const std::shared_ptr<TShared> shared = shared_;
    {
        const std::lock_guard<std::mutex> guard(shared->lock);
        if (shared->stop)
            return;
        shared->reported = false;
    }
    QMetaObject::invokeMethod(
        receiver_,
        [shared, report = std::move(report)] {
            {
                const std::lock_guard<std::mutex> guard(shared->lock);
                if (shared->stop)
                    return;
            }
            report();
            {
                const std::lock_guard<std::mutex> guard(shared->lock);
                shared->reported = true;
            }
            shared->wake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> guard(shared->lock);
    shared->wake.wait(guard, [&] { return shared->reported || shared->stop; });
}
