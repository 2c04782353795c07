// TMockCameraDetector: announces one simulated camera 2000 ms after its detection starts.
#pragma once

#include "core/object.h"

#include <memory>

class QTimer;
class TCameraManager;

// The environment variable that makes the capture program start a detector when it starts ("1").
inline constexpr const char* SimulateDevicesVariable = "KAVENDA_SIMULATE";

class TMockCameraDetector : public TObject {
public:
    static constexpr int DetectionDelay = 2000; // ms

    explicit TMockCameraDetector(TCameraManager& manager);
    ~TMockCameraDetector() override;
    TMockCameraDetector(const TMockCameraDetector&) = delete;
    TMockCameraDetector& operator=(const TMockCameraDetector&) = delete;

    void StartDetection();
    // The timer's handler: creates, registers and announces the camera, once. Tests call it directly.
    void OnTimer();

    QTimer& Timer() { return *timer_; }

private:
    TCameraManager& manager_;
    std::unique_ptr<QTimer> timer_;
};

// Creates a detector on the program's camera manager, keeps it for the rest of the run and starts it;
// null when there is no camera manager. Every call makes a new detector, so a new camera.
TMockCameraDetector* StartMockCameraDetector();
// The most recently created detector; null when none.
TMockCameraDetector* MockCameraDetector();
// Frees every detector made by StartMockCameraDetector.
void FinalizeMockCameraDetectors();
