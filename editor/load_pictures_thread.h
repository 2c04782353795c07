// TLoadPicturesThread: the worker that lists a folder's pictures and reads each one's size from its
// header, reporting every file and the end of the listing on the GUI thread while it waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QObject;

class TLoadPicturesThread {
public:
    using TPictureFoundEvent =
        std::function<void(TLoadPicturesThread& sender, const std::string& fileName, const std::string& path,
                           std::uint16_t width, std::uint16_t height, int index)>;
    using TPicturesPreparedEvent = std::function<void(TLoadPicturesThread& sender, int count)>;

    // The reports run on Receiver's thread (the GUI thread). The thread starts with the first listing.
    explicit TLoadPicturesThread(QObject* receiver);
    // Tells the worker to stop and waits for its loop to end.
    ~TLoadPicturesThread();
    TLoadPicturesThread(const TLoadPicturesThread&) = delete;
    TLoadPicturesThread& operator=(const TLoadPicturesThread&) = delete;

    // Hands the folder to the worker; ignored (false) while a listing runs.
    bool LoadFolder(const std::string& folder);
    bool Busy() const;
    // The full paths of the last listing, in the order found (read on the GUI thread inside a report or
    // after the end of the listing).
    std::vector<std::string> Files() const;

    TPictureFoundEvent OnPictureFound;
    TPicturesPreparedEvent OnPicturesPrepared;

private:
    struct TShared;
    void Execute();
    void List(const std::string& folder);
    // Runs the report on the receiver's thread and waits until it has run (or the worker is stopped).
    void Report(std::function<void()> report);

    QObject* receiver_;
    std::shared_ptr<TShared> shared_;
    std::thread thread_;
};
