#include "mainwindow/picture_browser.h"

#include "bgra/fitting.h"
#include "bgra/qt/bgra_qimage.h"
#include "core/embedded_resources.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "imaging/jpeg_codec.h"
#include "imaging/opencv_bridge.h"
#include "imaging/picture_files.h"
#include "imaging/picture_compositing.h"
#include "mainwindow/thumbnail_list.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string WithTrailingSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// A program picture stretched to the size; raises when it is missing or unreadable.
TBGRABitmap ResourcePicture(const std::string& name, int width, int height) {
    const TResourceEntry* entry = Resources().Find(name, "PNG");
    if (!entry) {
        throw std::runtime_error("No program picture " + name);
    }
    const QImage image = QImage::fromData(entry->Data.data(), static_cast<int>(entry->Data.size()), "PNG");
    if (image.isNull()) {
        throw std::runtime_error("Unreadable program picture " + name);
    }
    return BitmapFromQImage(image).Resample(width, height);
}

// A JPEG decoded at the smallest of 1/8, 1/4, 1/2 or full size that still covers the tile, then
// resampled to it: a tile of a 24-megapixel capture decodes an eighth of its pixels.
bool ReducedJpegPicture(const std::string& path, int width, int height, TBGRABitmap& bitmap) {
    const std::string extension = UpperCase(fs::path(path).extension().string());
    if (extension != ".JPG" && extension != ".JPEG") {
        return false;
    }
    const TSize full = GetImageFileSize(path);
    if (full.cx <= 0 || full.cy <= 0) {
        return false;
    }
    TVyxReaderJPEG reader;
    for (const TJPEGScale scale : {TJPEGScale::jsEighth, TJPEGScale::jsQuarter, TJPEGScale::jsHalf}) {
        const int divisor = static_cast<int>(scale);
        if (full.cx / divisor >= width && full.cy / divisor >= height) {
            reader.Scale = scale;
            break;
        }
    }
    TBGRABitmap decoded;
    try {
        reader.ImageRead(ReadFileBytes(path), decoded);
    } catch (const std::exception&) {
        return false; // the general reader tries and reports it
    }
    if (decoded.Empty()) {
        return false;
    }
    bitmap = decoded.Resample(width, height, TResampleMode::rmFineResample);
    return true;
}

TBGRABitmap RedCross(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 0, 0, 255), 3));
    painter.drawLine(0, 0, width, height);
    painter.drawLine(0, height, width, 0);
    painter.end();
    return BitmapFromQImage(image);
}

} // namespace

// The picture fitted into Width by Height with its proportions.
TBGRABitmap FilePicture(const std::string& path, int width, int height) {
    TSize full{0, 0};
    try {
        full = GetImageFileSize(path);
    } catch (const std::exception&) {
        // the reader below tells what it cannot read
    }
    TSize fitted = FitInto(full, TSize{width, height});
    TBGRABitmap reduced;
    if (ReducedJpegPicture(path, fitted.cx, fitted.cy, reduced)) {
        return reduced;
    }
    TIplImagePtr source = LoadIplImageFile(path, -1);
    if (!source) {
        throw TOpenCVException("Cannot read " + path);
    }
    fitted = FitInto(TSize{source->width, source->height}, TSize{width, height});
    TIplImagePtr resized = CreateIplImage(fitted.cx, fitted.cy, source->depth, source->nChannels);
    ResizeIplImage(source.get(), resized.get(), CV_INTER_LINEAR);
    TBGRABitmap bitmap;
    IplImageToBGRABitmap(*resized, bitmap);
    return bitmap;
}

TImageObject::TImageObject(std::string filePath, TThumbnail* thumbnail)
    : FilePath(std::move(filePath)), Thumbnail(thumbnail) {
    if (Thumbnail) {
        // A job still rendering for the tile is superseded: only the newest hands its picture on.
        if (Thumbnail->PendingJob) {
            Thumbnail->PendingJob->Thumbnail = nullptr;
        }
        Thumbnail->PendingJob = this;
    }
}

TImageObject::~TImageObject() {
    if (Thumbnail && Thumbnail->PendingJob == this) {
        Thumbnail->PendingJob = nullptr;
    }
}

TBGRABitmap RenderThumbnail(const std::string& filePath, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    const std::string extension = UpperCase(fs::path(filePath).extension().string());
    TBGRABitmap source;
    try {
        std::error_code error;
        if (!fs::exists(filePath, error)) {
            source = ResourcePicture("FileNotExists", width, height);
        } else if (IsRawFileExtension(filePath, false)) {
            source = ResourcePicture("RAWImage", width, height);
        } else if (IsBrowserMovieExtension(extension)) {
            source = ResourcePicture("Movie", width, height);
        } else if (extension == ".HTML") {
            source = ResourcePicture("quillane_presentation", width, height);
        } else {
            source = FilePicture(filePath, width, height);
        }
    } catch (const std::exception& error) {
        LogNoThrow(nullptr, "No thumbnail of \"" + filePath + "\": " + error.what());
        try {
            source = ResourcePicture("UnknownImage", width, height);
        } catch (const std::exception&) {
            source = RedCross(width, height);
        }
    }
    TBGRABitmap bitmap(source.Width(), source.Height());
    DrawCheckerboard(bitmap, TRect{0, 0, source.Width(), source.Height()}, 10);
    bitmap.PutImage(0, 0, source, TDrawMode::dmDrawWithTransparency, 255);
    return bitmap;
}

// ---- the thread ----

TThumbnailCreatorThread::TThumbnailCreatorThread(bool start) {
    if (start) {
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads);
        for (unsigned i = 0; i < count; ++i) {
            threads_.emplace_back([this] { Execute(); });
        }
    }
}

TThumbnailCreatorThread::~TThumbnailCreatorThread() {
    terminated_ = true;
    for (std::thread& thread : threads_) {
        thread.join();
    }
    ClearJobs();
}

void TThumbnailCreatorThread::Execute() {
    while (!terminated_) {
        if (!ProcessJob()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

bool TThumbnailCreatorThread::ProcessJob() {
    std::unique_ptr<TImageObject> job;
    std::string path;
    {
        std::lock_guard<std::recursive_mutex> guard(JobsLock);
        if (!Enabled || jobs_.empty()) {
            return false;
        }
        ++Busy;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        path = job->FilePath;
    }
    struct TDone {
        std::atomic<int>& Busy;
        ~TDone() { --Busy; }
    } done{Busy};
    // Rendered outside the lock so that several threads render at once; the tile may go meanwhile.
    TBGRABitmap bitmap;
    try {
        bitmap = RenderThumbnail(path, ThumbnailWidth, ThumbnailHeight);
    } catch (...) {
        // A job that fails leaves its tile with the placeholder.
        std::lock_guard<std::recursive_mutex> guard(JobsLock);
        job.reset();
        return true;
    }
    std::lock_guard<std::recursive_mutex> guard(JobsLock);
    // Tiles are deleted on the GUI thread only under this lock; a tile deleted before the call runs
    // takes the queued call with it.
    if (TThumbnail* tile = job->Thumbnail) {
        QMetaObject::invokeMethod(
            tile, [tile, bitmap = std::move(bitmap)] { tile->SetImage(bitmap); }, Qt::QueuedConnection);
    }
    job.reset();
    return true;
}

void TThumbnailCreatorThread::Queue(std::unique_ptr<TImageObject> job) {
    std::lock_guard<std::recursive_mutex> guard(JobsLock);
    jobs_.push_back(std::move(job));
}

void TThumbnailCreatorThread::ClearJobs() {
    std::lock_guard<std::recursive_mutex> guard(JobsLock);
    jobs_.clear();
}

std::size_t TThumbnailCreatorThread::JobCount() const {
    std::lock_guard<std::recursive_mutex> guard(const_cast<std::recursive_mutex&>(JobsLock));
    return jobs_.size();
}

// ---- the browser ----

TPictureBrowser::TPictureBrowser(bool startThread)
    : thread_(std::make_unique<TThumbnailCreatorThread>(startThread)) {
    try {
        placeholder_ = ResourcePicture("Hourglass", 132, 150);
    } catch (const std::exception&) {
        placeholder_ = TBGRABitmap(132, 150, TBGRAPixel{0, 0, 0, 0});
    }
}

TPictureBrowser::~TPictureBrowser() {
    PauseThread();
    thread_.reset();
}

void TPictureBrowser::SetActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    if (active) {
        RefreshThumbnails(thumbnailList_ && thumbnailList_->Count() > 0);
    } else {
        PauseThread();
    }
}

void TPictureBrowser::SetFolder(const std::string& folder) {
    const std::string withSeparator = WithTrailingSeparator(folder);
    if (withSeparator != folder_) {
        folder_ = withSeparator;
        RefreshThumbnails(false);
    }
}

void TPictureBrowser::SetImageSize(int width, int height) {
    thread_->ThumbnailWidth = width;
    thread_->ThumbnailHeight = height;
}

void TPictureBrowser::PauseThread() {
    thread_->Enabled = false;
    while (thread_->Busy > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void TPictureBrowser::AddOrUpdate(const std::string& name, const std::string& path, fs::file_time_type time,
                                  bool incremental, TThumbnail* tile, TThumbnail*& last) {
    // The newest of the tiles added or rendered again: folders list in no fixed order.
    const auto newest = [&last, time](TThumbnail* candidate) {
        if (!last || time >= last->EntryTime) {
            last = candidate;
        }
    };
    if (tile) {
        if (!incremental || tile->EntryTime == time) {
            return;
        }
        tile->EntryTime = time;
        newest(tile);
    } else {
        tile = thumbnailList_->CreateThumbnail();
        newest(tile);
        tile->EntryTime = time;
        tile->SetFileName(name);
        tile->FilePath = path;
        tile->BuildPopupMenu();
    }
    tile->SetImage(placeholder_);
    thread_->Queue(std::make_unique<TImageObject>(path, tile));
}

void TPictureBrowser::AddOrUpdateEntry(const fs::directory_entry& entry, bool incremental,
                                       const std::unordered_map<std::string, TThumbnail*>& tiles,
                                       std::unordered_set<const TThumbnail*>& seen, TThumbnail*& last) {
    const std::string name = entry.path().filename().string();
    std::error_code error;
    const fs::file_time_type time = entry.last_write_time(error);
    std::string path;
    if (entry.is_directory(error)) {
        if (!FindPresentationHtmlFile(folder_ + name, path)) {
            // A presentation being written: its page may come later.
            pendingFolders_.insert(name);
            return;
        }
        pendingFolders_.erase(name);
    } else {
        const std::string extension = entry.path().extension().string();
        if (!IsBrowserPictureExtension(extension) && !IsBrowserMovieExtension(extension)) {
            return;
        }
        path = folder_ + name;
    }
    const auto found = tiles.find(name);
    TThumbnail* tile = found == tiles.end() ? nullptr : found->second;
    AddOrUpdate(name, path, time, incremental, tile, last);
    if (tile) {
        seen.insert(tile);
    }
}

void TPictureBrowser::RefreshThumbnails(bool incremental) {
    if (!active_ || !thumbnailList_) {
        return;
    }
    PauseThread();
    struct TResume {
        TThumbnailCreatorThread& Thread;
        ~TResume() { Thread.Enabled = true; }
    } resume{*thread_};
    std::lock_guard<std::recursive_mutex> guard(thread_->JobsLock);
    if (!incremental) {
        thumbnailList_->Clear();
        thread_->ClearJobs();
    }
    const std::string folder = folder_;
    // The tiles by name, looked up once an entry: a scan costs the same for every file.
    std::unordered_map<std::string, TThumbnail*> tiles;
    const auto mapTiles = [&] {
        for (int i = 0; i < thumbnailList_->Count(); ++i) {
            tiles.emplace(thumbnailList_->Thumbnail(i)->FileName(), thumbnailList_->Thumbnail(i));
        }
    };
    std::unordered_set<const TThumbnail*> seen;
    TThumbnail* last = nullptr;
    // Tiles to check on disk; an empty list with Listed true means every tile not seen is gone.
    std::vector<const TThumbnail*> check;
    bool listed = false;

    std::set<std::string> changed;
    if (incremental && watch_.TakeChanges(changed)) {
        // Only what the folder's notifications name, and presentations whose page may have come or gone.
        changed.insert(pendingFolders_.begin(), pendingFolders_.end());
        for (const std::string& name : changed) {
            if (TThumbnail* tile = thumbnailList_->FindByName(name)) {
                tiles.emplace(name, tile);
            }
        }
        for (const std::string& name : changed) {
            std::error_code error;
            const fs::directory_entry entry(folder + name, error);
            if (!error && entry.exists(error)) {
                AddOrUpdateEntry(entry, incremental, tiles, seen, last);
            } else if (const auto found = tiles.find(name); found != tiles.end()) {
                check.push_back(found->second);
            }
        }
        for (int i = 0; i < thumbnailList_->Count(); ++i) {
            if (thumbnailList_->Thumbnail(i)->GetKind() == tkPresentation) {
                check.push_back(thumbnailList_->Thumbnail(i));
            }
        }
    } else {
        watch_.Watch(ExcludeTrailingPathDelimiter(folder));
        pendingFolders_.clear();
        mapTiles();
        bool complete = true;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (!active_ || folder_ != folder) {
                complete = false;
                break;
            }
            AddOrUpdateEntry(*it, incremental, tiles, seen, last);
        }
        listed = complete && !error;
        if (!listed) {
            for (int i = 0; i < thumbnailList_->Count(); ++i) {
                check.push_back(thumbnailList_->Thumbnail(i));
            }
        }
    }
    if (last && SelectNewest) {
        thumbnailList_->SelectThumbnail(last);
        SelectNewest = false;
    }
    std::vector<std::string> vanished;
    if (listed) {
        for (const auto& [name, tile] : tiles) {
            if (seen.count(tile) == 0) {
                vanished.push_back(name);
            }
        }
    }
    for (const TThumbnail* tile : check) {
        std::error_code existsError;
        if (!fs::exists(tile->FilePath, existsError)) {
            vanished.push_back(tile->FileName());
        }
    }
    for (const std::string& name : vanished) {
        if (TThumbnail* tile = thumbnailList_->FindByName(name)) {
            const bool selected = tile == thumbnailList_->Selected();
            thumbnailList_->RemoveThumbnail(*tile);
            if (selected) {
                thumbnailList_->SelectThumbnail(nullptr);
            }
        }
    }
    if (!incremental) {
        thumbnailList_->ScrollToTop();
    }
    // The folder lists in no fixed order, and tiles of a later scan are appended: the strip is sorted
    // after every scan.
    thumbnailList_->SortByName();
    thumbnailList_->UpdateScrollBar();
}

void PushBrowserHistory(std::vector<std::string>& history, const std::string& folder) {
    history.erase(std::remove(history.begin(), history.end(), folder), history.end());
    if (history.size() >= 10) {
        history.resize(9);
    }
    history.insert(history.begin(), folder);
}

void BrowserTileSize(int position, int& width, int& height) {
    width = position * 132 / 10;
    height = position * 150 / 10;
}
