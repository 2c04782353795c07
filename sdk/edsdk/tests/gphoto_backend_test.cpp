// The Canon SDK layer driving a Canon EOS body the way the Canon driver does: the PTP/IP stand-in,
// with the real libgphoto2 in between.
#include "edsdk/edsdk.h"
#include "edsdk/simulator.h"
#include "gphoto/finder.h"
#include "standin/ptpip_standin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace eds;
using namespace std::chrono_literals;

namespace {

struct Received {
    std::vector<uint32_t> states;
    std::vector<EdsBaseRef> items;
    std::vector<uint32_t> properties;
};

EdsError OnState(uint32_t event, uint32_t, void* context)
{
    static_cast<Received*>(context)->states.push_back(event);
    return err::Ok;
}

EdsError OnObject(uint32_t, EdsBaseRef item, void* context)
{
    static_cast<Received*>(context)->items.push_back(item);
    return err::Ok;
}

EdsError OnProperty(uint32_t, uint32_t propertyId, uint32_t, void* context)
{
    static_cast<Received*>(context)->properties.push_back(propertyId);
    return err::Ok;
}

// Runs the layer's callbacks, as the GUI thread does, until done or the limit.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        sim::PumpEvents();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::vector<EdsCameraRef> Cameras()
{
    std::vector<EdsCameraRef> cameras;
    EdsCameraListRef list = nullptr;
    if (EdsGetCameraList(&list) != err::Ok)
        return cameras;
    uint32_t count = 0;
    EdsGetChildCount(list, &count);
    for (uint32_t i = 0; i < count; ++i) {
        EdsCameraRef camera = nullptr;
        EdsGetChildAtIndex(list, static_cast<int32_t>(i), &camera);
        cameras.push_back(camera);
    }
    EdsRelease(list);
    return cameras;
}

int32_t Value(EdsBaseRef ref, uint32_t id)
{
    int32_t value = -1;
    EXPECT_EQ(EdsGetPropertyData(ref, id, 0, sizeof value, &value), err::Ok) << std::hex << id;
    return value;
}

std::vector<int32_t> Allowed(EdsBaseRef ref, uint32_t id)
{
    EdsPropertyDesc desc{};
    EXPECT_EQ(EdsGetPropertyDesc(ref, id, &desc), err::Ok) << std::hex << id;
    return std::vector<int32_t>(desc.codes, desc.codes + desc.count);
}

EdsError Set(EdsBaseRef ref, uint32_t id, int32_t value)
{
    return EdsSetPropertyData(ref, id, 0, sizeof value, &value);
}

class CanonBodyOverPtpIp : public ::testing::Test {
protected:
    void SetUp() override
    {
        gphoto::SetPtpIpCameras(body.Address());
        ASSERT_EQ(EdsInitializeSDK(), err::Ok);
        ASSERT_TRUE(PumpUntil([this] {
            for (EdsCameraRef c : Cameras()) {
                if (!camera)
                    camera = c;
                else
                    EdsRelease(c);
            }
            return camera != nullptr;
        }));
        ASSERT_EQ(EdsOpenSession(camera), err::Ok);
        EdsSetCameraStateEventHandler(camera, event::StateAll, OnState, &received);
        EdsSetObjectEventHandler(camera, event::ObjectAll, OnObject, &received);
        EdsSetPropertyEventHandler(camera, event::PropertyAll, OnProperty, &received);
    }

    void TearDown() override
    {
        for (EdsBaseRef item : received.items)
            EdsRelease(item);
        if (camera)
            EdsRelease(camera);
        EdsTerminateSDK();
        gphoto::SetPtpIpCameras("");
        sim::Reset();
    }

    // Presses the shutter fully and lets go; the picture's item, once it came.
    EdsBaseRef Shoot()
    {
        const size_t before = received.items.size();
        EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterFully), err::Ok);
        EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterOff), err::Ok);
        if (!PumpUntil([&] { return received.items.size() > before; }))
            return nullptr;
        return received.items.back();
    }

    ptpip::StandIn body{ptpip::Maker::Canon};
    EdsCameraRef camera = nullptr;
    Received received;
};

TEST_F(CanonBodyOverPtpIp, TheBodyIsListedWithItsModelAndPort)
{
    EdsDeviceInfo info{};
    ASSERT_EQ(EdsGetDeviceInfo(camera, &info), err::Ok);
    EXPECT_STREQ(info.deviceDescription, "Canon EOS 80D");
    EXPECT_EQ(std::string(info.portName), "ptpip:127.0.0.1:" + std::to_string(body.Port()) + ":" +
                                              std::to_string(body.Port()));
    EXPECT_EQ(Cameras().size(), 1u) << "one body, listed once";
}

TEST_F(CanonBodyOverPtpIp, PropertiesCarryTheSdkCodesOfWhatTheBodyOffers)
{
    EXPECT_EQ(Value(camera, prop::ShutterSpeed), 0x68);
    EXPECT_EQ(Value(camera, prop::Aperture), 0x30);
    EXPECT_EQ(Value(camera, prop::IsoSpeed), 0x48);
    EXPECT_EQ(Value(camera, prop::WhiteBalance), 0);
    EXPECT_EQ(Value(camera, prop::ShootingMode), value::ModeManual);
    EXPECT_EQ(Value(camera, prop::BatteryLevel), 100);
    EXPECT_EQ(Value(camera, prop::ImageQuality), 0x0013FF0F);
    EXPECT_EQ(Value(camera, prop::SaveTo), value::SaveToHost);

    std::vector<int32_t> shutter;
    for (uint32_t code : body.Choices(ptpip::prop::CanonShutterSpeed))
        shutter.push_back(static_cast<int32_t>(code));
    EXPECT_EQ(Allowed(camera, prop::ShutterSpeed), shutter);
    EXPECT_EQ(Allowed(camera, prop::WhiteBalance), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 8, 9}));
    EXPECT_EQ(Allowed(camera, prop::ImageQuality),
              (std::vector<int32_t>{0x0013FF0F, 0x0012FF0F, 0x0113FF0F, 0x0112FF0F, 0x0213FF0F, 0x0212FF0F}));
    EXPECT_EQ(Allowed(camera, prop::IsoSpeed).front(), 0x00);

    int32_t shift[2] = {-1, -1};
    ASSERT_EQ(EdsGetPropertyData(camera, prop::WhiteBalanceShift, 0, sizeof shift, shift), err::Ok);
    EXPECT_EQ(shift[0], 0);
    EXPECT_EQ(shift[1], 0);
    int32_t focus[64];
    EXPECT_EQ(EdsGetPropertyData(camera, prop::FocusInfo, 0, sizeof focus, focus), err::PropertyUnavailable);
}

TEST_F(CanonBodyOverPtpIp, WritesReachTheBodyAndChangesComeBack)
{
    ASSERT_EQ(Set(camera, prop::ShutterSpeed, 0x70), err::Ok);
    EXPECT_EQ(body.Value(ptpip::prop::CanonShutterSpeed), 0x70u);
    ASSERT_EQ(Set(camera, prop::ImageQuality, 0x0113FF0F), err::Ok);
    EXPECT_EQ(body.Value(ptpip::prop::CanonImageFormat), 0x1300u) << "Medium Fine JPEG";
    const int32_t shift[2] = {3, -2};
    ASSERT_EQ(EdsSetPropertyData(camera, prop::WhiteBalanceShift, 0, sizeof shift, shift), err::Ok);
    EXPECT_EQ(static_cast<int32_t>(body.Value(ptpip::prop::CanonWhiteBalanceShiftB)), -2);
    EXPECT_EQ(Value(camera, prop::ShutterSpeed), 0x70);

    EXPECT_EQ(Set(camera, prop::ShutterSpeed, 0x05), err::InvalidPropertyValue) << "a code the body does not offer";
    EXPECT_EQ(Set(camera, prop::BatteryLevel, 50), err::NotSupported);

    // Turned on the body itself: the layer reports the change and reads the new value.
    received.properties.clear();
    body.TurnDial(ptpip::prop::CanonAperture, 0x38);
    ASSERT_TRUE(PumpUntil([&] { return Value(camera, prop::Aperture) == 0x38; }));
    ASSERT_TRUE(PumpUntil([&] {
        return std::count(received.properties.begin(), received.properties.end(), prop::Aperture) > 0;
    }));
}

TEST_F(CanonBodyOverPtpIp, AShotArrivesAsAnItemWithTheBodysJpeg)
{
    EdsBaseRef item = Shoot();
    ASSERT_NE(item, nullptr);
    EdsDirectoryItemInfo info{};
    ASSERT_EQ(EdsGetDirectoryItemInfo(item, &info), err::Ok);
    EXPECT_EQ(info.format & 0xFF, 1u);
    EdsStreamRef stream = nullptr;
    ASSERT_EQ(EdsCreateMemoryStream(0, &stream), err::Ok);
    ASSERT_EQ(EdsDownload(item, info.size, stream), err::Ok);
    void* bytes = nullptr;
    uint64_t length = 0;
    EdsGetPointer(stream, &bytes);
    EdsGetLength(stream, &length);
    const std::vector<uint8_t> sent = body.LastPicture();
    ASSERT_EQ(length, sent.size());
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length), sent);
    EXPECT_EQ(EdsDownloadComplete(item), err::Ok);
    EdsRelease(stream);
    EXPECT_EQ(body.Shots(), 1);
}

TEST_F(CanonBodyOverPtpIp, LiveViewFramesAreTheBodysFrames)
{
    EdsStreamRef stream = nullptr;
    EdsEvfImageRef image = nullptr;
    ASSERT_EQ(EdsCreateMemoryStream(0, &stream), err::Ok);
    ASSERT_EQ(EdsCreateEvfImageRef(stream, &image), err::Ok);
    EXPECT_EQ(EdsDownloadEvfImage(camera, image), err::LiveViewNotReady) << "before the output is switched on";

    ASSERT_EQ(Set(camera, prop::LiveViewOutput, value::LiveViewToComputer), err::Ok);
    ASSERT_TRUE(PumpUntil([&] { return EdsDownloadEvfImage(camera, image) == err::Ok; }));
    EXPECT_TRUE(body.LiveView());
    void* bytes = nullptr;
    uint64_t length = 0;
    EdsGetPointer(stream, &bytes);
    EdsGetLength(stream, &length);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length),
              body.LastFrame());
    EdsSize coordinates{};
    ASSERT_EQ(EdsGetPropertyData(image, prop::EvfCoordinateSystem, 0, sizeof coordinates, &coordinates), err::Ok);
    EXPECT_EQ(coordinates.width, 640);

    EXPECT_EQ(EdsSendCommand(camera, cmd::DriveLens, cmd::DriveFar1), err::Ok);
    EXPECT_EQ(body.Count(ptpip::op::CanonDriveLens), 1);
    ASSERT_EQ(Set(camera, prop::LiveViewOutput, value::LiveViewOff), err::Ok);
    EXPECT_FALSE(body.LiveView());
    EdsRelease(image);
    EdsRelease(stream);
}

TEST_F(CanonBodyOverPtpIp, UnpluggingReportsTheShutdownAndTheListEmpties)
{
    body.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return !received.states.empty(); }, 15s));
    EXPECT_EQ(received.states, (std::vector<uint32_t>{event::StateShutdown}));
    EXPECT_TRUE(Cameras().empty());
    EXPECT_EQ(Set(camera, prop::ShutterSpeed, 0x70), err::DeviceNotFound);
    EXPECT_EQ(EdsCloseSession(camera), err::Ok);
}

// What the body answers instead of doing the work keeps the SDK's meaning.
TEST_F(CanonBodyOverPtpIp, BusyAndCardAnswersKeepTheirCodes)
{
    body.AnswerBusy(ptpip::op::CanonSetPropValue);
    EXPECT_EQ(Set(camera, prop::ShutterSpeed, 0x70), err::DeviceBusy);
    EXPECT_EQ(Set(camera, prop::ShutterSpeed, 0x70), err::Ok) << "the next try goes through";

    body.SetCard(ptpip::Card::Missing);
    EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterFully), err::CardNotInstalled);
    body.SetCard(ptpip::Card::Full);
    EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterFully), err::DeviceMemoryFull);
    body.SetCard(ptpip::Card::Present);
    EXPECT_NE(Shoot(), nullptr);
}

// Past the layer's wait for an answer, within libgphoto2's own.
constexpr auto kLate = 2000ms;

int Writes(const ptpip::StandIn& body, uint16_t property)
{
    const std::vector<ptpip::PropertyWrite> writes = body.Writes();
    return static_cast<int>(std::count_if(writes.begin(), writes.end(),
                                          [property](const ptpip::PropertyWrite& w) { return w.code == property; }));
}

// The body has the request but answers after the layer stopped waiting: a time-out, which the Canon
// driver does not try again, and the body carries it out once.
TEST_F(CanonBodyOverPtpIp, ARequestAnsweredLateIsATimeOutAndIsCarriedOutOnce)
{
    body.AnswerLate(ptpip::op::CanonSetPropValue, kLate);
    EXPECT_EQ(Set(camera, prop::ShutterSpeed, 0x70), err::TimeOut);
    ASSERT_TRUE(PumpUntil([&] { return Value(camera, prop::ShutterSpeed) == 0x70; }));
    EXPECT_EQ(Writes(body, ptpip::prop::CanonShutterSpeed), 1);

    // A press the body answers late is let go by the layer: one picture, and the button is free again.
    body.AnswerLate(ptpip::op::CanonReleaseOn, kLate);
    EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterFully), err::TimeOut);
    ASSERT_TRUE(PumpUntil([&] { return received.items.size() == 1; }));
    EXPECT_EQ(body.Count(ptpip::op::CanonReleaseOn), 1);
    EXPECT_EQ(body.Count(ptpip::op::CanonReleaseOff), 1);

    // A release answered late: its picture comes, and letting go again does nothing more.
    ASSERT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterFully), err::Ok);
    body.AnswerLate(ptpip::op::CanonReleaseOff, kLate);
    EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterOff), err::TimeOut);
    ASSERT_TRUE(PumpUntil([&] { return received.items.size() == 2; }));
    EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterOff), err::Ok);
    std::this_thread::sleep_for(500ms);
    sim::PumpEvents();
    EXPECT_EQ(received.items.size(), 2u);
    EXPECT_EQ(body.Shots(), 2);
    EXPECT_EQ(body.Count(ptpip::op::CanonReleaseOff), 2);

    EXPECT_NE(Shoot(), nullptr);
    EXPECT_EQ(body.Shots(), 3);
}

// A write still waiting behind a late one when the wait runs out never reaches the body: busy, to be
// tried again.
TEST_F(CanonBodyOverPtpIp, AWriteThatNeverWentOutIsBusyAndIsNotMade)
{
    const int writes = body.Count(ptpip::op::CanonSetPropValue);
    body.AnswerLate(ptpip::op::CanonSetPropValue, kLate);
    EdsError first = err::Ok;
    std::thread late([&] { first = Set(camera, prop::ShutterSpeed, 0x70); });
    ASSERT_TRUE(PumpUntil([&] { return body.Count(ptpip::op::CanonSetPropValue) == writes + 1; }));
    EXPECT_EQ(Set(camera, prop::Aperture, 0x38), err::DeviceBusy);
    late.join();
    EXPECT_EQ(first, err::TimeOut);
    std::this_thread::sleep_for(kLate);
    EXPECT_EQ(Writes(body, ptpip::prop::CanonAperture), 0);
    EXPECT_EQ(body.Value(ptpip::prop::CanonAperture), 0x30u);
    EXPECT_EQ(Set(camera, prop::Aperture, 0x38), err::Ok);
    EXPECT_EQ(body.Value(ptpip::prop::CanonAperture), 0x38u);
}

TEST(CanonPtpIpAddress, WhereNothingListensNoBodyIsListedAndTheLayerStaysResponsive)
{
    // A port on this machine nobody listens on: taken and closed again.
    uint16_t port = 0;
    {
        ptpip::StandIn probe(ptpip::Maker::Canon);
        port = probe.Port();
    }
    gphoto::SetPtpIpCameras("127.0.0.1:" + std::to_string(port));
    ASSERT_EQ(EdsInitializeSDK(), err::Ok);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(Cameras().empty());
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EdsTerminateSDK();
    gphoto::SetPtpIpCameras("");
    sim::Reset();
}

}  // namespace
