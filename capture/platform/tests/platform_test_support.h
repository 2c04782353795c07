// Test harness of the turntable layer: a simulated adapter on virtual time, the managers, a recording
// UI listener and a stand-in for the cameras with the main window's picture counting.
#pragma once

#include "core/uievent_listener.h"
#include "core/uievents.h"
#include "d2xx/simulated_adapter.h"
#include "platform/platform.h"
#include "platform/platform_camera_link.h"
#include "platform/platform_delay.h"
#include "platform/platform_detector.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform_test {

using Bytes = std::vector<std::uint8_t>;

// Keeps every UI event type it is handed, with the texts and numbers the tests look at.
class RecordingListener : public IUIEventListener {
public:
    struct Entry {
        TUIEventType Type;
        std::string Text;
        int Value = 0;
    };
    void ProcessEvent(const TUIEvent& event) override {
        Entry entry{event.EventType, {}, 0};
        if (auto* e = dynamic_cast<const TPlatformDisconnectedUIEvent*>(&event))
            entry.Value = e->Family;
        if (auto* e = dynamic_cast<const TPlatformCommandErrorUIEvent*>(&event)) {
            entry.Value = e->Result.Code;
            entry.Text = e->Result.Message;
        }
        if (auto* e = dynamic_cast<const TPlatformSendInfoUIEvent*>(&event))
            entry.Text = e->Text;
        if (auto* e = dynamic_cast<const TPlatformArmAngleUIEvent*>(&event))
            entry.Value = e->Angle;
        if (auto* e = dynamic_cast<const TPlatformArmAngularStateUIEvent*>(&event))
            entry.Value = e->State;
        if (event.EventType == UEV_PLATFORM_CONNECTED && event.Sender)
            entry.Text = static_cast<const TPlatform*>(event.Sender)->GetFamilyCode();
        Events.push_back(entry);
    }
    int Count(TUIEventType type) const {
        int n = 0;
        for (const Entry& e : Events)
            n += e.Type == type;
        return n;
    }
    const Entry* Last(TUIEventType type) const {
        for (auto it = Events.rbegin(); it != Events.rend(); ++it)
            if (it->Type == type)
                return &*it;
        return nullptr;
    }
    std::vector<Entry> Events;
};

// The cameras: a picture is "downloaded" a while after it was asked for, at the turntable's position.
class CameraStandIn : public IPlatformCameraLink {
public:
    void SetPictureName(const std::string& name) override { Names.push_back(name); }
    void SetPicturePath(const std::string& path) override { Paths.push_back(path); }
    void TakePicture() override { Pending.push_back(DownloadTicks); }
    bool VideoRecording(TPlatformVideoRequest request) override {
        Video.push_back(request);
        return AcceptVideo;
    }

    int DownloadTicks = 4; // 50 ms reader ticks from the shot to the download
    std::deque<int> Pending;
    std::vector<std::string> Names, Paths;
    std::vector<TPlatformVideoRequest> Video;
    bool AcceptVideo = true;
};

class PlatformHarness : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<d2xx::ManualClock>();
        adapter = d2xx::UseSimulatedAdapter(clock);
        SetPlatformWaitFunction([clock = clock](int ms, TPlatformWaitKind) { clock->Advance(ms); });
        manager = std::make_unique<TPlatformManager>();
        arm = std::make_unique<TBoomtrakManager>();
        detector = std::make_unique<TPlatformDetector>(manager.get(), arm.get());
        manager->Detector = detector.get();
        arm->Detector = detector.get();
        listener = std::make_shared<RecordingListener>();
        armListener = std::make_shared<RecordingListener>();
        manager->EventManager->AddListener(listener);
        arm->EventManager->AddListener(armListener);
        cameras = std::make_shared<CameraStandIn>();
        manager->CameraLink = cameras;
    }
    void TearDown() override {
        detector.reset();
        arm.reset();
        manager.reset();
        SetPlatformWaitFunction({});
        d2xx::SetBackend(nullptr);
    }

    std::shared_ptr<d2xx::SimDevice> Attach(const std::string& serial, const std::string& profile) {
        return adapter->Attach(serial, d2xx::ProfileByName(profile));
    }
    // Dispatches every posted UI event of both managers.
    void DeliverPosted() {
        while (manager->EventManager->QueuedCount() > 0)
            manager->EventManager->OnTimer();
        while (arm->EventManager->QueuedCount() > 0)
            arm->EventManager->OnTimer();
    }
    // One detection pass, then the posted reports.
    void Detect() {
        detector->Detect();
        DeliverPosted();
    }
    // Runs the reader for ms of virtual time, 50 ms a tick, with the main window's picture counting.
    void Run(int ms) {
        for (int t = 0; t < ms; t += TPlatformManager::ReadInterval) {
            clock->Advance(TPlatformManager::ReadInterval);
            manager->OnReadTimer();
            arm->OnReadTimer();
            DeliverPictures();
            DeliverPosted();
        }
    }
    // Runs until the program is no longer running, at most ms of virtual time.
    void RunProgram(int ms) {
        for (int t = 0; t < ms && manager->IsProgramRunning(); t += TPlatformManager::ReadInterval)
            Run(TPlatformManager::ReadInterval);
    }
    // The main window's picture counting: at the expected count the series continues.
    void DeliverPictures() {
        for (int& ticks : cameras->Pending)
            --ticks;
        while (!cameras->Pending.empty() && cameras->Pending.front() <= 0) {
            cameras->Pending.pop_front();
            std::shared_ptr<d2xx::SimDevice> device = adapter->Device(manager->ConnectedSerialNumber());
            if (device) {
                std::lock_guard<std::recursive_mutex> lock(device->Mutex);
                PicturePositions.push_back(device->PositionTenths());
            }
            if (!manager->IsProgramRunning())
                continue;
            TPlatformSettings& s = *manager->Platform->Settings;
            ++s.PicsForCurStep;
            if (!s.FinalizeRequested && s.PicsForCurStep == PicturesPerPosition) {
                s.SetCurrentStep(s.CurrentStep + 1);
                manager->SendEvent(std::make_unique<TPlatformContinueProgramEvent>());
                s.PicsForCurStep = 0;
            }
        }
    }
    // The frames the device received since the last call, one a write.
    static std::vector<Bytes> Received(const std::shared_ptr<d2xx::SimDevice>& device, bool clear = true) {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        std::vector<Bytes> frames;
        for (const auto& frame : device->Received())
            frames.push_back(frame.Bytes);
        if (clear)
            device->ClearReceived();
        return frames;
    }
    static std::vector<Bytes> WithCommand(const std::vector<Bytes>& frames, std::uint8_t command,
                                          bool fresh = true) {
        std::vector<Bytes> out;
        for (const Bytes& f : frames)
            if (f.size() > (fresh ? 1u : 0u) && f[fresh ? 1 : 0] == command)
                out.push_back(f);
        return out;
    }

    std::shared_ptr<d2xx::ManualClock> clock;
    std::shared_ptr<d2xx::SimulatedAdapter> adapter;
    std::unique_ptr<TPlatformManager> manager;
    std::unique_ptr<TBoomtrakManager> arm;
    std::unique_ptr<TPlatformDetector> detector;
    std::shared_ptr<RecordingListener> listener, armListener;
    std::shared_ptr<CameraStandIn> cameras;
    int PicturesPerPosition = 1;
    std::vector<int> PicturePositions;
};

} // namespace platform_test
