// One body through libgphoto2 against the PTP/IP stand-in, and the addresses and pictures the layer
// reads for itself.
#include "gphoto/device.h"
#include "gphoto/finder.h"
#include "gphoto/jpeg_size.h"
#include "simbody/test_picture.h"
#include "standin/ptpip_standin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A device on a stand-in, with what it reported.
class DeviceOnStandIn : public ::testing::Test {
protected:
    void Connect(ptpip::StandIn& body, std::vector<std::string> watched = {})
    {
        gphoto::DeviceEvents events;
        events.file = [this](gphoto::File f) {
            std::lock_guard<std::mutex> lock(mutex);
            files.push_back(std::move(f));
        };
        events.lostFile = [this](gphoto::Outcome o) {
            std::lock_guard<std::mutex> lock(mutex);
            lost.push_back(o);
        };
        events.gone = [this](const std::string& why) {
            std::lock_guard<std::mutex> lock(mutex);
            gone = why;
        };
        device = std::make_unique<gphoto::Device>(gphoto::PtpIpPort(body.Address()), "", std::move(watched),
                                                  std::move(events));
        device->Start();
        ASSERT_TRUE(WaitUntil([this] { return device->Ready() || device->Gone(); }));
        ASSERT_TRUE(device->Ready()) << gone;
    }

    size_t Files()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return files.size();
    }

    std::mutex mutex;
    std::vector<gphoto::File> files;
    std::vector<gphoto::Outcome> lost;
    std::string gone;
    std::unique_ptr<gphoto::Device> device;
};

TEST_F(DeviceOnStandIn, ANikonBodysSettingsShotsAndFramesComeOverLibgphoto2)
{
    ptpip::StandIn body(ptpip::Maker::Nikon);
    Connect(body, {"shutterspeed2"});
    EXPECT_EQ(device->Model(), "D750");
    EXPECT_EQ(device->Manufacturer(), "Nikon Corporation");
    const std::optional<gphoto::Setting> shutter = device->Find("shutterspeed2");
    ASSERT_TRUE(shutter);
    EXPECT_EQ(shutter->text, "1/60");
    EXPECT_EQ(shutter->choices.size(), body.Choices(ptpip::prop::NikonExposureTime).size());

    ASSERT_TRUE(device->Set("shutterspeed2", std::string("1/125"), 2s).Ok());
    EXPECT_EQ(body.Value(ptpip::prop::NikonExposureTime), (1u << 16) | 125);
    EXPECT_EQ(device->Find("shutterspeed2")->text, "1/125") << "read again after the write";

    ASSERT_TRUE(device->Capture().Ok());
    ASSERT_TRUE(WaitUntil([this] { return Files() == 1; }));
    EXPECT_EQ(files[0].bytes, body.LastPicture());
    EXPECT_EQ(files[0].mime, "image/jpeg");

    device->WantPreview(true);
    std::optional<std::vector<uint8_t>> frame;
    ASSERT_TRUE(WaitUntil([&] { return (frame = device->TakePreview()).has_value(); }));
    EXPECT_TRUE(body.SentFrame(*frame)) << "the JPEG without the body's header";
}

TEST_F(DeviceOnStandIn, ALongerTaskMakesShortOnesAnswerBusyAndAGoneBodyEndsTheDevice)
{
    ptpip::StandIn body(ptpip::Maker::Nikon);
    Connect(body);
    body.AnswerBusy(ptpip::op::NikonDeviceReady, 5);  // the capture waits for the body a while
    ASSERT_TRUE(device->Capture().Ok());
    EXPECT_TRUE(device->Capture().Busy()) << "one capture at a time";
    EXPECT_TRUE(device->Set("iso", std::string("200"), 2s).Busy());
    ASSERT_TRUE(WaitUntil([this] { return Files() == 1; }));
    EXPECT_TRUE(device->Set("iso", std::string("200"), 2s).Ok());

    body.Unplug();
    ASSERT_TRUE(WaitUntil([this] { return device->Gone(); }));
    ASSERT_TRUE(WaitUntil([this] {
        std::lock_guard<std::mutex> lock(mutex);
        return !gone.empty();
    }));
    EXPECT_FALSE(device->Set("iso", std::string("400"), 2s).Ok());
}

TEST(GphotoDevice, ANetworkAddressWithoutABodyGivesAReason)
{
    uint16_t port = 0;
    {
        ptpip::StandIn probe(ptpip::Maker::Nikon);
        port = probe.Port();
    }
    std::string why;
    gphoto::DeviceEvents events;
    events.gone = [&why](const std::string& w) { why = w; };
    gphoto::Device device(gphoto::PtpIpPort("127.0.0.1:" + std::to_string(port)), "", {}, std::move(events));
    device.Start();
    ASSERT_TRUE(WaitUntil([&device] { return device.Gone(); }));
    device.Stop();
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(device.Ready());
}

TEST(GphotoAddresses, PtpIpAddressesBecomeLibgphoto2Ports)
{
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.1.20", "ptpip:192.168.1.20"},
        {"10.0.0.7:5000", "ptpip:10.0.0.7:5000:5000"},  // the event connection on the same port
        {"localhost:15740", "ptpip:127.0.0.1:15740:15740"},
        {"10.0.0.7:", ""},
        {"10.0.0.7:99999", ""},
        {"10.0.0.7:ab", ""},
        {":15740", ""},
        {"no-such-host.invalid", ""},
    };
    for (const auto& [address, port] : cases) {
        EXPECT_EQ(gphoto::PtpIpPort(address), port) << address;
        if (*port && std::string(address).rfind("localhost", 0) != 0)
            EXPECT_EQ(gphoto::PortForUser(port), address) << "as the log names it";
    }
    EXPECT_EQ(gphoto::PortForUser("usb:001,005"), "usb:001,005");

    gphoto::SetPtpIpCameras("192.168.1.20, 10.0.0.7:5000;192.168.1.20 bad:port:x");
    EXPECT_EQ(gphoto::PtpIpPorts(), (std::vector<std::string>{"ptpip:192.168.1.20", "ptpip:10.0.0.7:5000:5000"}));
    gphoto::SetPtpIpCameras("");
}

TEST(GphotoJpeg, TheSizeComesFromTheFrameHeader)
{
    int width = 0;
    int height = 0;
    ASSERT_TRUE(gphoto::JpegSize(simbody::MakeTestJpeg(321, 123, 1), width, height));
    EXPECT_EQ(width, 321);
    EXPECT_EQ(height, 123);
    std::vector<uint8_t> cut = simbody::MakeTestJpeg(64, 48, 1);
    cut.resize(40);
    EXPECT_FALSE(gphoto::JpegSize(cut, width, height)) << "ends before its frame header";
    EXPECT_FALSE(gphoto::JpegSize({0x00, 0x01, 0x02, 0x03}, width, height));
}

}  // namespace
