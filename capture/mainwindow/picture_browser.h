// TPictureBrowser: keeps the thumbnail strip in step with one folder (pictures, movies and presentation
// folders), fully or by time stamps, and renders the thumbnails on a few worker threads.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "mainwindow/folder_watch.h"

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TThumbnail;
class TThumbnailList;

// One rendering job: the file and the tile that waits for its picture. Made and freed under the
// creator's JobsLock.
struct TImageObject {
    TImageObject(std::string filePath, TThumbnail* thumbnail);
    ~TImageObject();
    TImageObject(const TImageObject&) = delete;
    TImageObject& operator=(const TImageObject&) = delete;

    std::string FilePath;
    // Null once the tile was deleted.
    TThumbnail* Thumbnail = nullptr;
    TBGRABitmap Bitmap;
};

// The thumbnail of a file, Width x Height: the program's placeholder pictures for missing, RAW, movie
// and presentation files, else the picture itself stretched to the size; over a checkerboard. A picture
// that cannot be shown gets the placeholder of an unknown picture, and the reason is logged.
TBGRABitmap RenderThumbnail(const std::string& filePath, int width, int height);
// A picture file stretched to Width x Height; throws when it cannot be read or is refused (a JPEG cut
// short, one over the decoded-size limit).
TBGRABitmap FilePicture(const std::string& path, int width, int height);

class TThumbnailCreatorThread {
public:
    static constexpr unsigned MaxThreads = 4;

    // Starts up to MaxThreads threads, one a core; with Start false none runs and ProcessJob does the work
    // (tests).
    explicit TThumbnailCreatorThread(bool start = true);
    ~TThumbnailCreatorThread();

    // Renders the first job when enabled and hands the picture to its tile on the GUI thread; false when
    // there was nothing to do. Several threads may call it at once.
    bool ProcessJob();
    void Queue(std::unique_ptr<TImageObject> job);
    void ClearJobs();
    std::size_t JobCount() const;

    std::atomic<bool> Enabled{true};
    std::atomic<int> Busy{0}; // jobs being rendered
    std::atomic<int> ThumbnailWidth{132};
    std::atomic<int> ThumbnailHeight{150};
    // Held by a scan for its whole length, and by a thread while it takes a job and hands its picture on.
    std::recursive_mutex JobsLock;

private:
    void Execute();

    std::deque<std::unique_ptr<TImageObject>> jobs_;
    std::atomic<bool> terminated_{false};
    std::vector<std::thread> threads_;
};

class TPictureBrowser {
public:
    explicit TPictureBrowser(bool startThread = true);
    ~TPictureBrowser();

    bool Active() const { return active_; }
    void SetActive(bool active);
    // Always with a trailing separator.
    const std::string& Folder() const { return folder_; }
    void SetFolder(const std::string& folder);
    // The size the thread renders at.
    void SetImageSize(int width, int height);
    void SetThumbnailList(TThumbnailList* list) { thumbnailList_ = list; }
    void RefreshThumbnails(bool incremental);
    void RefreshIncremental() { RefreshThumbnails(true); }
    // Stops the thread taking jobs and waits, processing messages, until it is idle.
    void PauseThread();

    TThumbnailCreatorThread& CreatorThread() { return *thread_; }
    const TBGRABitmap& Placeholder() const { return placeholder_; }
    // The next scan selects the last tile it added or updated.
    bool SelectNewest = false;

private:
    // A folder entry that the strip shows: its tile (from Tiles, or a new one) is added to Seen.
    void AddOrUpdateEntry(const std::filesystem::directory_entry& entry, bool incremental,
                          const std::unordered_map<std::string, TThumbnail*>& tiles,
                          std::unordered_set<const TThumbnail*>& seen, TThumbnail*& last);
    // Tile is the file's tile, null when it has none yet.
    void AddOrUpdate(const std::string& name, const std::string& path, std::filesystem::file_time_type time,
                     bool incremental, TThumbnail* tile, TThumbnail*& last);

    bool active_ = false;
    std::string folder_;
    TThumbnailList* thumbnailList_ = nullptr;
    std::unique_ptr<TThumbnailCreatorThread> thread_;
    TBGRABitmap placeholder_;
    // An incremental scan looks only at the names the watch reports changed.
    TFolderWatch watch_;
    std::set<std::string> pendingFolders_; // folders without a presentation page yet
};

// Moves Folder to the top of the history, which keeps at most 10 folders without repeats.
void PushBrowserHistory(std::vector<std::string>& history, const std::string& folder);
// The tile size for a thumbnail-size position (10 gives 132 x 150).
void BrowserTileSize(int position, int& width, int& height);
