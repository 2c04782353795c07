// TCanonCameraDetector: finds Canon cameras once a second and brings each new one into the program.
#pragma once

#include "core/object.h"
#include "edsdk/edsdk.h"

#include <memory>
#include <vector>

class QTimer;
class TCanonCamera;

class TCanonCameraDetector : public TObject {
public:
    static constexpr int PollInterval = 1000;  // ms

    TCanonCameraDetector();
    ~TCanonCameraDetector() override;
    TCanonCameraDetector(const TCanonCameraDetector&) = delete;
    TCanonCameraDetector& operator=(const TCanonCameraDetector&) = delete;

    // Starts the SDK and the poll once; throws std::runtime_error
    // "Can not initialize Canon SDK. Error: %d" when the SDK does not start.
    void Initialize();
    // The detect button: polls again (after a stop).
    void StartDetection();

    EdsError InitializeSDK();
    EdsError TerminateSDK();
    // The cameras the SDK lists now; the caller owns the references.
    std::vector<EdsCameraRef> GetCameraRefs();
    EdsCameraRef GetFirstCameraRef();
    std::unique_ptr<TCanonCamera> CreateCanonCamera(EdsCameraRef ref);

    // The poll (GUI thread); tests call it directly to tick.
    void OnTimer();

    bool SDKInitialized() const { return sdkInitialized_; }
    QTimer& Timer() { return *timer_; }

private:
    // Registers a camera the manager does not know yet and queues its session commands; the
    // detector keeps Ref only when it makes a camera of it.
    TCanonCamera* AddNewCamera(EdsCameraRef ref);

    std::unique_ptr<QTimer> timer_;
    bool sdkInitialized_ = false;
};

// The program's Canon detector: null before InitCanonCameraDetector and after FinalizeCanonCameraDetector.
TCanonCameraDetector* CanonCameraDetector();
// Also hands the SDK's callbacks to the GUI thread's event loop.
void InitCanonCameraDetector();
void FinalizeCanonCameraDetector();
