// The Nikon module on libgphoto2, loaded as the program loads it and driven as the Nikon driver drives
// it, against the Nikon personality of the PTP/IP stand-in.
#include "maid/maid.h"
#include "maid/module_host.h"
#include "maid/module_library.h"
#include "standin/ptpip_standin.h"

#include <gtest/gtest.h>

#include <gphoto2/gphoto2-port-log.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace maid;
using namespace std::chrono_literals;

namespace {

struct Completion {
    int count = 0;
    int32_t result = 0;
};

void Completed(MaidObject*, uint32_t, uint32_t, uint32_t, intptr_t, intptr_t reference, int32_t result)
{
    if (auto* c = reinterpret_cast<Completion*>(reference)) {
        ++c->count;
        c->result = result;
    }
}

struct Heard {
    std::vector<std::pair<uint32_t, intptr_t>> events;
};

void Hear(intptr_t reference, uint32_t event, intptr_t data)
{
    reinterpret_cast<Heard*>(reference)->events.emplace_back(event, data);
}

int32_t Receive(intptr_t reference, void* info, void* data)
{
    auto* bytes = reinterpret_cast<std::vector<uint8_t>*>(reference);
    const auto* block = static_cast<const MaidDataInfo*>(info);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + block->length);
    return 0;
}

// The module library with the stand-in's address, one source opened.
class NikonModuleOverPtpIp : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadError error;
        library = ModuleLibrary::Open("KavendaNikon.md3", KAVENDA_PROGRAM_DIR, error);
        ASSERT_TRUE(library) << error.text;
        entry = library->EntryPoint(error);
        ASSERT_TRUE(entry) << error.text;
        auto host = reinterpret_cast<MaidModuleHostProc>(library->Find(kModuleHostSymbol, error));
        ASSERT_TRUE(host) << error.text;
        const std::string address = body.Address();
        const MaidModuleHost offer{address.c_str(), nullptr};
        host(&offer);

        ASSERT_EQ(Wait(nullptr, cmd::Open, 0, type::ObjectPtr, reinterpret_cast<intptr_t>(&module)), result::Ok);
        SetProc(module, cap::EventProc, reinterpret_cast<void (*)()>(&Hear), &moduleHeard);
        ASSERT_TRUE(PassUntil([this] { return !moduleHeard.events.empty(); }));
        ASSERT_EQ(moduleHeard.events[0].first, event::AddChild);
        ASSERT_EQ(Wait(&module, cmd::Open, static_cast<uint32_t>(moduleHeard.events[0].second), type::ObjectPtr,
                       reinterpret_cast<intptr_t>(&source)),
                  result::Ok);
        SetProc(source, cap::EventProc, reinterpret_cast<void (*)()>(&Hear), &sourceHeard);
    }

    void TearDown() override
    {
        if (entry && module.moduleRef)
            entry(&module, cmd::Close, 0, type::Null, 0, nullptr, 0);
    }

    int32_t Async() { return entry(nullptr, cmd::Async, 0, type::Null, 0, nullptr, 0); }

    bool PassUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Async();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // A call and the passes until its completion came; the completion's result when it differs.
    int32_t Wait(MaidObject* object, uint32_t command, uint32_t param, uint32_t dataType, intptr_t data,
                 Completion* completion = nullptr)
    {
        Completion own;
        Completion* c = completion ? completion : &own;
        const int32_t answer = entry(object, command, param, dataType, data, Completed, reinterpret_cast<intptr_t>(c));
        PassUntil([c] { return c->count > 0; }, 3s);
        return answer;
    }

    void SetProc(MaidObject& object, uint32_t capability, void (*proc)(), void* reference)
    {
        MaidCallback callback{proc, reinterpret_cast<intptr_t>(reference)};
        ASSERT_EQ(Wait(&object, cmd::CapSet, capability, type::CallbackPtr, reinterpret_cast<intptr_t>(&callback)),
                  result::Ok);
    }

    std::vector<std::string> Texts(uint32_t capability, uint32_t& current)
    {
        MaidEnum e{};
        EXPECT_EQ(Wait(&source, cmd::CapGet, capability, type::EnumPtr, reinterpret_cast<intptr_t>(&e)), result::Ok);
        std::vector<char> packed(e.count);
        e.data = packed.data();
        EXPECT_EQ(Wait(&source, cmd::CapGetArray, capability, type::EnumPtr, reinterpret_cast<intptr_t>(&e)),
                  result::Ok);
        current = e.value;
        std::vector<std::string> texts;
        for (size_t at = 0; at < packed.size(); at += texts.back().size() + 1)
            texts.emplace_back(&packed[at]);
        return texts;
    }

    int32_t Choose(uint32_t capability, uint32_t index)
    {
        MaidEnum e{};
        Wait(&source, cmd::CapGet, capability, type::EnumPtr, reinterpret_cast<intptr_t>(&e));
        e.value = index;
        return Wait(&source, cmd::CapSet, capability, type::EnumPtr, reinterpret_cast<intptr_t>(&e));
    }

    // Captures, then opens the shot, its picture and acquires it as the driver does in its event.
    std::vector<uint8_t> Shoot(int32_t& captured, int32_t* acquired = nullptr)
    {
        const size_t before = sourceHeard.events.size();
        Completion capture;
        const int32_t answer = Wait(&source, cmd::CapStart, cap::Capture, type::Null, 0, &capture);
        captured = answer == result::Pending ? capture.result : answer;
        std::vector<uint8_t> bytes;
        if (captured != result::Ok || !PassUntil([&] { return sourceHeard.events.size() > before; }))
            return bytes;
        Completion acquire;
        const uint32_t shot = static_cast<uint32_t>(sourceHeard.events.back().second);
        MaidObject item{};
        MaidObject data{};
        EXPECT_EQ(Wait(&source, cmd::Open, shot, type::ObjectPtr, reinterpret_cast<intptr_t>(&item)), result::Ok);
        uint32_t kinds = 0;
        Wait(&item, cmd::CapGet, cap::DataTypes, type::UnsignedPtr, reinterpret_cast<intptr_t>(&kinds));
        EXPECT_EQ(kinds, datatypes::Image);
        EXPECT_EQ(Wait(&item, cmd::Open, datatypes::Image, type::ObjectPtr, reinterpret_cast<intptr_t>(&data)),
                  result::Ok);
        SetProc(data, cap::DataProc, reinterpret_cast<void (*)()>(&Receive), &bytes);
        Wait(&data, cmd::CapStart, cap::Acquire, type::Null, 0, &acquire);
        if (acquired)
            *acquired = acquire.result;
        entry(&data, cmd::Close, 0, type::Null, 0, nullptr, 0);
        entry(&item, cmd::Close, 0, type::Null, 0, nullptr, 0);
        EXPECT_EQ(shot >> 27, 5u) << "a JPEG picture";
        return bytes;
    }

    ptpip::StandIn body{ptpip::Maker::Nikon};
    std::unique_ptr<ModuleLibrary> library;
    MaidEntryPointProc entry = nullptr;
    MaidObject module{};
    MaidObject source{};
    Heard moduleHeard;
    Heard sourceHeard;
};

TEST_F(NikonModuleOverPtpIp, TheBodysSettingsAreTheSourcesCapabilities)
{
    MaidString name{};
    Wait(&source, cmd::CapGet, cap::Name, type::StringPtr, reinterpret_cast<intptr_t>(&name));
    EXPECT_STREQ(name.text, "D750");
    Wait(&module, cmd::CapGet, cap::Name, type::StringPtr, reinterpret_cast<intptr_t>(&name));
    EXPECT_STREQ(name.text, "Type0012 Module");

    uint32_t current = 0;
    std::vector<std::string> shutter = Texts(cap::ShutterSpeed, current);
    ASSERT_EQ(shutter.size(), body.Choices(ptpip::prop::NikonExposureTime).size());
    EXPECT_EQ(shutter[current], "1/60");
    std::vector<std::string> apertures = Texts(cap::Aperture, current);
    EXPECT_EQ(apertures[current], "5.6") << "without libgphoto2's f/";
    EXPECT_EQ(Texts(cap::WhiteBalanceMode, current),
              (std::vector<std::string>{"Auto", "Sunny", "Fluorescent", "Incandescent", "Flash", "Cloudy", "Shade",
                                        "Color Temperature"}));
    int32_t mode = 0;
    Wait(&source, cmd::CapGet, cap::ShootingMode, type::IntegerPtr, reinterpret_cast<intptr_t>(&mode));
    EXPECT_EQ(mode, 22) << "M";
    int32_t battery = 0;
    Wait(&source, cmd::CapGet, cap::BatteryLevel, type::IntegerPtr, reinterpret_cast<intptr_t>(&battery));
    EXPECT_EQ(battery, 80);

    ASSERT_EQ(Choose(cap::ShutterSpeed, 8), result::Ok);
    EXPECT_EQ(body.Value(ptpip::prop::NikonExposureTime), (1u << 16) | 125);
    EXPECT_EQ(Choose(cap::ShutterSpeed, 99), result::ValueOutOfBounds);

    // The white-balance shift: the first axis of the program's grid is the body's fine tuning.
    MaidRange shift{};
    ASSERT_EQ(Wait(&source, cmd::CapGet, cap::WhiteBalanceShiftAuto, type::RangePtr, reinterpret_cast<intptr_t>(&shift)),
              result::Ok);
    EXPECT_EQ(shift.steps, 169u);
    EXPECT_EQ(shift.valueIndex, 13u * 6 + 6);
    shift.valueIndex = 13 * 6 + 9;
    ASSERT_EQ(Wait(&source, cmd::CapSet, cap::WhiteBalanceShiftAuto, type::RangePtr, reinterpret_cast<intptr_t>(&shift)),
              result::Ok);
    EXPECT_EQ(static_cast<int8_t>(body.Value(ptpip::prop::NikonAutoWhiteBalanceBias)), 3);
}

TEST_F(NikonModuleOverPtpIp, AShotComesThroughTheDataProcedureWithTheBodysBytes)
{
    int32_t captured = -1;
    const std::vector<uint8_t> bytes = Shoot(captured);
    ASSERT_EQ(captured, result::Ok);
    EXPECT_EQ(bytes, body.LastPicture());
    const std::vector<uint8_t> next = Shoot(captured);
    EXPECT_EQ(next, body.LastPicture()) << "and the next one";
    EXPECT_NE(next, bytes);
    EXPECT_EQ(body.Shots(), 2);
}

TEST_F(NikonModuleOverPtpIp, LiveViewFramesCarryTheFamilysHeader)
{
    ASSERT_EQ(Wait(&source, cmd::CapSet, cap::LiveViewStatus, type::Unsigned, 1), result::Ok);
    EXPECT_TRUE(body.LiveView());
    MaidArray frame{};
    ASSERT_TRUE(PassUntil([&] {
        return Wait(&source, cmd::CapGet, cap::LiveViewImage, type::ArrayPtr, reinterpret_cast<intptr_t>(&frame)) ==
               result::Ok;
    }));
    std::vector<uint8_t> bytes(frame.count);
    frame.data = bytes.data();
    ASSERT_EQ(Wait(&source, cmd::CapGetArray, cap::LiveViewImage, type::ArrayPtr, reinterpret_cast<intptr_t>(&frame)),
              result::Ok);
    ASSERT_GT(bytes.size(), 384u);
    EXPECT_EQ(bytes[12] << 8 | bytes[13], 640) << "the width, big-endian";
    EXPECT_EQ(bytes[14] << 8 | bytes[15], 424);
    EXPECT_TRUE(body.SentFrame(std::vector<uint8_t>(bytes.begin() + 384, bytes.end())));

    // Manual focus drives the lens by the amount set.
    MaidRange amount{};
    Wait(&source, cmd::CapGet, cap::FocusDriveAmount, type::RangePtr, reinterpret_cast<intptr_t>(&amount));
    amount.valueIndex = 100;
    ASSERT_EQ(Wait(&source, cmd::CapSet, cap::FocusDriveAmount, type::RangePtr, reinterpret_cast<intptr_t>(&amount)),
              result::Ok);
    EXPECT_EQ(Wait(&source, cmd::CapSet, cap::FocusDriveDirection, type::Unsigned, 1), result::Ok);
    EXPECT_EQ(body.Count(ptpip::op::NikonMfDrive), 1);
    EXPECT_EQ(Wait(&source, cmd::CapSet, cap::LiveViewStatus, type::Unsigned, 0), result::Ok);
    EXPECT_FALSE(body.LiveView());
    EXPECT_EQ(Wait(&source, cmd::CapGet, cap::LiveViewImage, type::ArrayPtr, reinterpret_cast<intptr_t>(&frame)),
              result::NotLiveView);
}

TEST_F(NikonModuleOverPtpIp, BusyAndCardAnswersKeepTheModulesCodes)
{
    body.AnswerBusy(ptpip::op::SetDevicePropValue);
    EXPECT_EQ(Choose(cap::IsoSpeed, 1), result::DeviceBusy);
    EXPECT_EQ(Choose(cap::IsoSpeed, 1), result::Ok);

    int32_t captured = 0;
    body.SetCard(ptpip::Card::Full);
    EXPECT_TRUE(Shoot(captured).empty());
    EXPECT_EQ(captured, result::MediaFull);
    body.SetCard(ptpip::Card::Missing);
    Shoot(captured);
    EXPECT_EQ(captured, result::NoMedia);
    body.SetCard(ptpip::Card::Present);
    const std::vector<uint8_t> bytes = Shoot(captured);
    EXPECT_EQ(bytes, body.LastPicture());
}

TEST_F(NikonModuleOverPtpIp, APictureLostAfterTheReleaseFailsItsAcquireOnceAndTheNextOneComes)
{
    // Cut short on its way, or the body busy once the shutter has fired: a capture answered busy would
    // be started again by the program, for another picture.
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"cut short", [this] { body.TruncateNext(ptpip::op::GetObject); }},
        {"busy after the release", [this] { body.AnswerBusy(ptpip::op::GetObjectInfo); }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        const int shots = body.Shots();
        fault();
        int32_t captured = -1;
        int32_t acquired = 0;
        EXPECT_TRUE(Shoot(captured, &acquired).empty());
        EXPECT_EQ(captured, result::Ok) << "the body took it";
        EXPECT_EQ(acquired, result::DataTransferFailure);
        EXPECT_EQ(body.Shots(), shots + 1);
        const std::vector<uint8_t> bytes = Shoot(captured, &acquired);
        EXPECT_EQ(bytes, body.LastPicture());
        EXPECT_EQ(acquired, result::Ok);
        EXPECT_EQ(body.Shots(), shots + 2);
    }
}

TEST_F(NikonModuleOverPtpIp, AnUnpluggedBodyIsRemovedFromTheModule)
{
    body.Unplug();
    ASSERT_TRUE(PassUntil([this] { return moduleHeard.events.size() > 1; }, 15s));
    EXPECT_EQ(moduleHeard.events.back().first, event::RemoveChild);
    EXPECT_EQ(moduleHeard.events.back().second, moduleHeard.events.front().second);
    uint32_t count = 0;
    EXPECT_EQ(Wait(&source, cmd::CapCount, 0, type::UnsignedPtr, reinterpret_cast<intptr_t>(&count)),
              result::CameraNotFound);
}

TEST_F(NikonModuleOverPtpIp, AnUnloadedModuleLeavesLibgphoto2NothingToCallBack)
{
    // The program keeps libgphoto2 loaded for its Canon layer while the module goes.
    entry(&module, cmd::Close, 0, type::Null, 0, nullptr, 0);
    module = MaidObject{};
    entry = nullptr;
    library.reset();
    gp_log(GP_LOG_ERROR, "test", "an error after the module went");
    SUCCEED();
}

}  // namespace
