// A simulated turntable or camera arm behind the simulated adapter: it speaks the turntables' serial
// protocol in either generation and keeps its replies on a timeline read from the adapter's clock.
#pragma once

#include "simbody/scene.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace d2xx {

// What one model of device is: the program learns it through identification and function information.
struct SimProfile {
    std::string Name;
    std::uint8_t TypeCode = 0;
    // Old communication: one byte a command and a reply. New: ':' and four bytes each way.
    bool NewCommunication = true;
    // New communication: identification announces function information, and 0xAB sends these frames
    // (reply code, data 1, data 2) followed by the end code 0xAB.
    bool FunctionInfo = false;
    std::vector<std::array<std::uint8_t, 3>> FunctionFrames;
    std::vector<int> LightChannels;
    // What each light channel lights in the studio, and the percent one step of a light level stands for.
    std::map<int, simbody::LightRole> LightRoles;
    int LightStepPercent = 1;
    // The step programs and work angles (degrees) the device offers; the first of each is active.
    std::vector<int> Steps{8};
    std::vector<int> WorkAngles{360};
    int FullTurnMs = 8000;
    int CalibrationMs = 4000;
    // Free-movement video turn: run-up before the recording phase starts.
    int VideoRunUpMs = 2000;
    bool CameraArm = false;
};

// Profiles of the shipped models and two for tests: "UNKNOWN" (a type code no model has).
std::vector<SimProfile> BuiltInProfiles();
// The built-in profile of that name; throws std::invalid_argument for an unknown name.
SimProfile ProfileByName(const std::string& name);

struct SimReceivedFrame {
    std::int64_t TimeMs = 0;
    std::vector<std::uint8_t> Bytes;
};

struct SimLightState {
    int Level = 0;
    std::array<int, 5> Sections{};
};

class SimDevice {
public:
    SimDevice(std::string serialNumber, std::string description, SimProfile profile);
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    const std::string& SerialNumber() const { return serial_; }
    const std::string& Description() const { return description_; }

    // Every member below is called with Mutex held (the adapter and the test controls take it).
    std::recursive_mutex Mutex;

    // Profile and timing.
    const SimProfile& Profile() const { return profile_; }
    void SetProfile(SimProfile profile);
    // Multiplies every duration of the device (1 = the profile's times).
    void SetTimeFactor(double factor) { timeFactor_ = factor; }

    // Wire side, called by the adapter.
    void Receive(const std::uint8_t* data, std::size_t count, std::int64_t nowMs);
    // Moves every reply that is due by nowMs into the receive queue.
    void Advance(std::int64_t nowMs);
    std::size_t Queued() const { return rx_.size(); }
    std::size_t Take(std::uint8_t* target, std::size_t count);
    // Time of the next reply still on the timeline, or INT64_MAX.
    std::int64_t NextEventMs() const;
    // Purges the receive queue and any half-received frame.
    void Purge();

    // Test controls.
    void FailNextWrites(int count) { failWrites_ = count; }
    void FailNextReads(int count) { failReads_ = count; }
    void FailNextQueueStatus(int count) { failQueueStatus_ = count; }
    bool ConsumeWriteFailure() { return Consume(failWrites_); }
    bool ConsumeReadFailure() { return Consume(failReads_); }
    bool ConsumeQueueStatusFailure() { return Consume(failQueueStatus_); }
    // Every reply reaches the queue this much later.
    void SetReplyDelayMs(int ms) { replyDelayMs_ = ms; }
    // Each reply frame arrives as its first firstBytes bytes and, gapMs later, the rest (0: whole frames).
    void SplitFrames(int firstBytes, int gapMs) {
        splitBytes_ = firstBytes;
        splitGapMs_ = gapMs;
    }
    void DropIdentificationAnswer(bool drop) { dropIdentification_ = drop; }
    // Puts raw bytes into the queue now (garbage, stray frames).
    void Inject(const std::vector<std::uint8_t>& bytes, std::int64_t nowMs);
    // Every write received, with its time.
    const std::vector<SimReceivedFrame>& Received() const { return received_; }
    void ClearReceived() { received_.clear(); }

    // Device state for tests.
    int PositionTenths() const { return position_; }
    int StepIndex() const { return stepIndex_; }
    int Steps() const;
    int WorkAngle() const;
    bool Rotating() const { return freeRotation_ != 0; }
    bool HasLight(int channel) const { return lights_.count(channel) != 0; }
    SimLightState Light(int channel) const;
    int ArmAngle() const { return armAngle_; }
    int ArmHeight() const { return armHeight_; }
    bool LaserOn() const { return laser_; }
    bool CalibrationLightOn() const { return calibrationLight_; }
    int Standby() const { return standby_; }

private:
    struct Pending {
        std::vector<std::uint8_t> Bytes;
        std::function<void()> Effect;
        int Tag = 0;
    };
    enum Tag { kTagNone = 0, kTagMotion = 1, kTagCalibration = 2 };

    static bool Consume(int& counter);
    void HandleOld(std::uint8_t command, std::int64_t now);
    void HandleNew(const std::array<std::uint8_t, 5>& frame, std::int64_t now);
    void HandleLight(int channel, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3, bool toggle,
                     std::int64_t now);
    // Start (0xA1: the device calibrates itself and answers 0x55 when done), cancel (0xA2) and the
    // calibration light (0xA4, on when Light is not 0).
    void Calibrate(std::uint8_t command, std::uint8_t light, std::int64_t now);
    void Rotate(int moveTenths, bool stepOfProgram, bool returnToStart, std::int64_t now);
    void Connect(bool report, std::int64_t now);
    void Stop(std::int64_t now);
    // Starts (direction -1 left, 1 right) or ends (0) a free turn at that time, one that lasts turnMs when
    // that is known (-1: until stopped); the position follows the turn.
    void SetFreeRotation(int direction, std::int64_t now, std::int64_t turnMs = -1);
    // What the device shows the studio: its lights and where the plate stands or how it turns.
    void ShowLight(int channel) const;
    void ShowPosition(std::int64_t turnMs = -1) const;
    void ReportSteps(std::uint8_t newCode, std::int64_t now);
    void ReportWorkAngle(std::uint8_t newCode, std::int64_t now);
    void Reply(std::uint8_t code, std::uint8_t d1, std::uint8_t d2, std::uint8_t d3, std::int64_t due,
               std::function<void()> effect = {}, int tag = kTagNone);
    void CancelTagged(int tag);
    std::int64_t Scaled(double ms) const;
    void ResetState();

    std::string serial_;
    std::string description_;
    SimProfile profile_;
    double timeFactor_ = 1.0;

    std::deque<std::uint8_t> rx_;
    std::multimap<std::int64_t, Pending> timeline_;
    std::vector<std::uint8_t> parse_;
    std::vector<SimReceivedFrame> received_;

    int failWrites_ = 0;
    int failReads_ = 0;
    int failQueueStatus_ = 0;
    int replyDelayMs_ = 0;
    int splitBytes_ = 0;
    int splitGapMs_ = 0;
    bool dropIdentification_ = false;

    std::size_t stepsIndex_ = 0;
    std::size_t angleIndex_ = 0;
    int stepIndex_ = 0;
    int position_ = 0;
    std::int64_t busyUntil_ = 0;
    int freeRotation_ = 0;
    std::int64_t freeRotationStart_ = 0;
    bool freeMode_ = false;
    std::map<int, SimLightState> lights_;
    bool laser_ = false;
    int standby_ = 0;
    bool calibrationLight_ = false;
    int armAngle_ = 0;
    int armHeight_ = 0;
};

} // namespace d2xx
