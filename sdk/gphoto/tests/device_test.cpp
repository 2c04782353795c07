// A libgphoto2 device against the PTP/IP stand-in, with the real libgphoto2 in between.
#include "gphoto/device.h"
#include "gphoto/library.h"
#include "testing/ptpip_standin.h"

#include <gphoto2/gphoto2-port-log.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void Trace(GPLogLevel, const char* domain, const char* text, void*)
{
    static const auto t0 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "%6ld %s: %s\n", (long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count(), domain, text);
}

TEST(GphotoDevice, Explore)
{
    if (std::getenv("GPHOTO_TRACE"))
        gp_log_add_func(GP_LOG_DEBUG, Trace, nullptr);
    ptpip::StandIn body(ptpip::Maker::Canon);
    std::vector<gphoto::File> files;
    std::mutex m;
    gphoto::DeviceEvents events;
    std::string why;
    events.gone = [&](const std::string& w) { why = w; };
    events.file = [&](gphoto::File f) { std::lock_guard<std::mutex> l(m); files.push_back(std::move(f)); };
    gphoto::Device device("ptpip:127.0.0.1:" + std::to_string(body.Port()) + ":" + std::to_string(body.Port()), "",
                          {"shutterspeed"}, events);
    const auto t0 = std::chrono::steady_clock::now();
    auto ms = [&] { return (long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count(); };
    device.Start();
    ASSERT_TRUE(WaitUntil([&] { return device.Ready() || device.Gone(); })) << why;
    ASSERT_TRUE(device.Ready()) << why;
    std::fprintf(stderr, "ready %ld\n", ms());
    auto s = device.Find("shutterspeed");
    ASSERT_TRUE(s);
    std::fprintf(stderr, "shutter %s (%zu choices) model %s maker %s\n", s->text.c_str(), s->choices.size(),
                 device.Model().c_str(), device.Manufacturer().c_str());
    auto o = device.Set("shutterspeed", std::string("1/125"), 2000ms);
    EXPECT_TRUE(o.Ok()) << o.code;
    EXPECT_EQ(body.Value(ptpip::prop::CanonShutterSpeed), 0x70u);
    std::fprintf(stderr, "set %ld\n", ms());
    o = device.Set("eosremoterelease", std::string("Press 3"), 2000ms);
    EXPECT_TRUE(o.Ok()) << o.code;
    o = device.Set("eosremoterelease", std::string("Release 3"), 2000ms);
    EXPECT_TRUE(o.Ok()) << o.code;
    ASSERT_TRUE(WaitUntil([&] { std::lock_guard<std::mutex> l(m); return !files.empty(); }));
    EXPECT_EQ(files[0].bytes, body.LastPicture());
    std::fprintf(stderr, "file %ld\n", ms());
    device.WantPreview(true);
    ASSERT_TRUE(WaitUntil([&] { return device.TakePreview().has_value(); }));
    EXPECT_GT(body.FramesSent(), 0);
    std::fprintf(stderr, "frame %ld\n", ms());
}

}  // namespace

namespace {
TEST(GphotoDevice, ExploreNikon)
{
    if (std::getenv("GPHOTO_TRACE"))
        gp_log_add_func(GP_LOG_DEBUG, Trace, nullptr);
    ptpip::StandIn body(ptpip::Maker::Nikon);
    std::vector<gphoto::File> files;
    std::mutex m;
    gphoto::DeviceEvents events;
    std::string why;
    events.gone = [&](const std::string& w) { why = w; };
    events.file = [&](gphoto::File f) { std::lock_guard<std::mutex> l(m); files.push_back(std::move(f)); };
    events.lostFile = [&](gphoto::Outcome o) { why = "lost " + std::to_string(o.code); };
    gphoto::Device device("ptpip:127.0.0.1:" + std::to_string(body.Port()) + ":" + std::to_string(body.Port()), "",
                          {"shutterspeed2"}, events);
    device.Start();
    ASSERT_TRUE(WaitUntil([&] { return device.Ready() || device.Gone(); })) << why;
    ASSERT_TRUE(device.Ready()) << why;
    for (const char* name : {"shutterspeed2", "f-number", "iso", "whitebalance", "imagequality", "imagesize", "expprogram", "batterylevel", "viewfinder", "autofocusdrive", "manualfocusdrive", "focusmode", "capturetarget"}) {
        auto s = device.Find(name);
        std::string c;
        if (s) for (auto& x : s->choices) c += x + "|";
        std::fprintf(stderr, "%s: %s = %s [%s]\n", name, s ? "yes" : "no", s ? s->text.c_str() : "", c.c_str());
    }
    auto o = device.Set("shutterspeed2", std::string("1/125"), 2000ms);
    EXPECT_TRUE(o.Ok()) << o.code;
    EXPECT_TRUE(device.Capture().Ok());
    ASSERT_TRUE(WaitUntil([&] { std::lock_guard<std::mutex> l(m); return !files.empty(); })) << why;
    EXPECT_EQ(files[0].bytes, body.LastPicture());
    device.WantPreview(true);
    ASSERT_TRUE(WaitUntil([&] { return device.TakePreview().has_value(); }));
    EXPECT_GT(body.FramesSent(), 0);
}
}  // namespace
