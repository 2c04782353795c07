// TTessivarSendProcessThread: one presentation-service sending on a worker thread, its last event kept
// for the window's timer; TTessivarSendProcessHelper turns each event into what a progress row shows.
#pragma once

#include "core/object.h"
#include "publish/send_process_ui_info.h"
#include "publish/tessivar_events.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TTessivarClient;

struct TTessivarSendProcessThreadParams {
    std::string ServiceURL;
    // 0 sends the single photo PhotoPath; any other value the Photos list.
    std::int32_t IsPresentation = 0;
    std::vector<std::string> Photos;
    std::string PhotoPath;
    std::string AccountKey;
    std::string PackageName;
    std::string Description;
    std::int32_t VerticalSteps = 1;
    std::int32_t HorizontalSteps = 1;
};

class TTessivarSendProcessThread : public TObject {
public:
    // Called on the worker thread when its work has ended (the last event is published by then).
    using TTerminateHandler = std::function<void(TTessivarSendProcessThread& sender)>;

    // Copies the parameters and creates the client with the key phrase of the publishing settings (GUI
    // thread); nothing runs before Start.
    explicit TTessivarSendProcessThread(const TTessivarSendProcessThreadParams& params);
    // Aborts a sending still running and waits for the thread.
    ~TTessivarSendProcessThread() override;

    void Start();
    // Any thread: the client stops at its next step.
    void Abort();

    // Window side: while an event is published, copies it into Event, clears the flag and answers true.
    bool TakeEvent(TTessivarEventInfo& event);
    bool Published() const { return published_; }
    // Whether the work has ended (the terminate handler has run).
    bool Finished() const { return finished_; }

    TTerminateHandler OnTerminate;
    // How long the worker waits for the window to take an event, and the pause after the sending.
    int PublishWaitMs = 50;
    int EndPauseMs = 500;

    TTessivarClient& Client() { return *client_; }

private:
    void Execute();
    void Publish();

    TTessivarSendProcessThreadParams params_;
    std::unique_ptr<TTessivarClient> client_;
    std::mutex eventLock_;
    TTessivarEventInfo event_;
    std::atomic<bool> published_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

class TTessivarSendProcessHelper {
public:
    // The row for Event, starting from Previous (its text, range, position and colour).
    static TSendProcessUIInfo GetSendProcessUIInfo(const TTessivarEventInfo& event,
                                                   const TSendProcessUIInfo& previous);
};
