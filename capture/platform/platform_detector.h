// Finds turntables and the camera arm on the USB adapters once a second on a worker thread, opens and
// identifies a new device and hands it to the turntable or the camera-arm manager.
#pragma once

#include "core/custom_thread.h"
#include "core/object.h"

#include <atomic>
#include <memory>

class TPlatformManager;
class TBoomtrakManager;

class TPlatformDetector : public TObject {
public:
    static constexpr int DetectionInterval = 1000; // ms

    TPlatformDetector(TPlatformManager* PlatformManager, TBoomtrakManager* BoomtrakManager);
    ~TPlatformDetector() override;
    TPlatformDetector(const TPlatformDetector&) = delete;
    TPlatformDetector& operator=(const TPlatformDetector&) = delete;

    // Starts the passes, one every second.
    void Start();
    void ResumeDetection();
    // Ends the thread and waits for it; no further passes.
    void Stop();
    // One detection pass (the thread's handler); callable directly.
    void Detect();

    std::unique_ptr<TCustomThread> Thread;
    std::atomic<bool> Busy{false};

private:
    // Opens, identifies and hands over the device at index; true when a manager took it.
    bool Examine(unsigned index);

    TPlatformManager* platformManager_;
    TBoomtrakManager* boomtrakManager_;
};
