// A camera body on the loopback network for the tests: a PTP/IP responder with the Canon EOS or the
// Nikon vendor extension, answering what libgphoto2 sends to such a body (session, device and storage
// information, properties, remote release or capture to the body's memory, events, downloads and
// live-view frames). It listens on 127.0.0.1 on a port of its own; it can be told to misbehave.
#pragma once

#include "standin/ptp_wire.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ptpip {

enum class Maker { Canon, Nikon };

enum class Card { Present, Missing, Full };

struct PropertyWrite {
    uint16_t code = 0;
    uint32_t value = 0;
};

struct Body;

class StandIn {
public:
    // Port 0 takes a free port of the system's choosing.
    explicit StandIn(Maker maker, uint16_t port = 0);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    uint16_t Port() const;
    // As the camera layers' PTP/IP setting names it: "127.0.0.1:<port>".
    std::string Address() const;
    Maker Vendor() const;
    std::string Model() const;

    // The camera side.
    void Unplug();  // both connections closed; nothing is accepted any more
    void SetCard(Card card);
    // The next `times` requests of the operation are answered "device busy".
    void AnswerBusy(uint16_t operation, int times = 1);
    // The next picture transfer stops halfway; from then on the body answers nothing.
    void StallNextDownload();
    // The data phase of the next answer to the operation ends before the length it announced.
    void TruncateNext(uint16_t operation);
    // The next answer to the operation carries data that is not what the operation returns.
    void MalformNext(uint16_t operation);
    // The body carries out the next request of the operation, then drops the connection without answering;
    // it takes a new connection afterwards.
    void DropAfter(uint16_t operation);
    // The body carries out the next request of the operation at once and answers it after the delay.
    void AnswerLate(uint16_t operation, std::chrono::milliseconds delay);
    // A setting changed on the body itself (a dial, a button).
    void TurnDial(uint16_t property, uint32_t value);

    // What the computer did to it.
    bool SessionOpen() const;
    bool EverConnected() const;
    int Shots() const;
    Bytes LastPicture() const;  // the bytes of the last picture sent, as sent
    int FramesSent() const;
    Bytes LastFrame() const;  // the JPEG of the last live-view frame sent
    bool SentFrame(const Bytes& jpeg) const;  // among the last frames sent
    bool LiveView() const;
    uint32_t Value(uint16_t property) const;
    std::vector<uint32_t> Choices(uint16_t property) const;
    std::vector<PropertyWrite> Writes() const;
    std::vector<uint16_t> Operations() const;  // every operation asked for, in order
    int Count(uint16_t operation) const;

private:
    struct Server;
    std::unique_ptr<Server> server_;
};

// Property codes the personalities offer, for tests that turn dials or read what was set.
namespace prop {
constexpr uint16_t CanonAperture = 0xD101;
constexpr uint16_t CanonShutterSpeed = 0xD102;
constexpr uint16_t CanonIso = 0xD103;
constexpr uint16_t CanonExposureMode = 0xD105;
constexpr uint16_t CanonFocusMode = 0xD108;
constexpr uint16_t CanonWhiteBalance = 0xD109;
constexpr uint16_t CanonWhiteBalanceShiftA = 0xD10B;
constexpr uint16_t CanonWhiteBalanceShiftB = 0xD10C;
constexpr uint16_t CanonBattery = 0xD111;
constexpr uint16_t CanonImageFormat = 0xD120;
constexpr uint16_t CanonCaptureDestination = 0xD11C;
constexpr uint16_t CanonEvfOutput = 0xD1B0;
constexpr uint16_t BatteryLevel = 0x5001;
constexpr uint16_t ImageSize = 0x5003;
constexpr uint16_t Compression = 0x5004;
constexpr uint16_t WhiteBalance = 0x5005;
constexpr uint16_t FNumber = 0x5007;
constexpr uint16_t FocusMode = 0x500A;
constexpr uint16_t ExposureProgram = 0x500E;
constexpr uint16_t ExposureIndex = 0x500F;
constexpr uint16_t NikonExposureTime = 0xD100;
constexpr uint16_t NikonAutoWhiteBalanceBias = 0xD017;
constexpr uint16_t NikonLiveViewStatus = 0xD1A2;
constexpr uint16_t NikonLiveViewProhibit = 0xD1A4;
}  // namespace prop

namespace op {
constexpr uint16_t GetObjectInfo = 0x1008;
constexpr uint16_t GetObject = 0x1009;
constexpr uint16_t GetPartialObject = 0x101B;
constexpr uint16_t GetDevicePropDesc = 0x1014;
constexpr uint16_t SetDevicePropValue = 0x1016;
constexpr uint16_t CanonSetPropValue = 0x9110;
constexpr uint16_t CanonGetEvent = 0x9116;
constexpr uint16_t CanonReleaseOn = 0x9128;
constexpr uint16_t CanonReleaseOff = 0x9129;
constexpr uint16_t CanonViewFinder = 0x9153;
constexpr uint16_t CanonDriveLens = 0x9155;
constexpr uint16_t NikonCapture = 0x90C0;
constexpr uint16_t NikonGetEvent = 0x90C7;
constexpr uint16_t NikonDeviceReady = 0x90C8;
constexpr uint16_t NikonStartLiveView = 0x9201;
constexpr uint16_t NikonLiveViewImage = 0x9203;
constexpr uint16_t NikonMfDrive = 0x9204;
}  // namespace op

}  // namespace ptpip
