// Loads the simulated camera module as the program loads a module and drives it the way the
// Nikon driver does.
#include "maid/maid.h"
#include "maid/module_library.h"
#include "maid/simulated_module.h"
#include "simbody/studio.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace maid;

namespace {

const std::filesystem::path kProgramDir = KAVENDA_PROGRAM_DIR;
const std::string kModuleFile = std::string(sim::kSimulatedModuleName) + ".md3";

// Every completion the module calls, by the reference the call passed.
struct Waiter {
    int completions = 0;
    int32_t result = 0;
};

void OnComplete(MaidObject*, uint32_t, uint32_t, uint32_t, intptr_t, intptr_t reference, int32_t result)
{
    if (!reference)
        return;
    auto* waiter = reinterpret_cast<Waiter*>(reference);
    ++waiter->completions;
    waiter->result = result;
}

struct ReceivedEvent {
    uint32_t event;
    intptr_t data;
};

// What an object's event procedure does: records, then runs the test's reaction.
struct Listener {
    std::vector<ReceivedEvent> events;
    std::function<void(uint32_t, intptr_t)> react;
    int depth = 0;
    int deepest = 0;
};

void OnEvent(intptr_t reference, uint32_t event, intptr_t data)
{
    auto* listener = reinterpret_cast<Listener*>(reference);
    listener->events.push_back({event, data});
    ++listener->depth;
    listener->deepest = std::max(listener->deepest, listener->depth);
    if (listener->react)
        listener->react(event, data);
    --listener->depth;
}

struct Download {
    std::vector<uint8_t> bytes;
    std::vector<MaidDataInfo> blocks;
};

int32_t OnData(intptr_t reference, void* info, void* data)
{
    auto* download = reinterpret_cast<Download*>(reference);
    const auto* block = static_cast<const MaidDataInfo*>(info);
    download->blocks.push_back(*block);
    const auto* bytes = static_cast<const uint8_t*>(data);
    download->bytes.insert(download->bytes.end(), bytes, bytes + block->length);
    return 0;
}

class MaidTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadError error;
        library = ModuleLibrary::Open(kModuleFile, kProgramDir, error);
        ASSERT_TRUE(library) << error.text;
        entry = library->EntryPoint(error);
        ASSERT_TRUE(entry) << error.text;
        auto controlProc = reinterpret_cast<sim::ControlProc>(library->Find(sim::kControlSymbol, error));
        ASSERT_TRUE(controlProc) << error.text;
        control = controlProc();
        control->Reset();
    }

    // A call as the driver waits for it: then asynchronous passes until the completion came.
    int32_t Call(MaidObject* object, uint32_t command, uint32_t param, uint32_t dataType, intptr_t data,
                 Waiter* waiter = nullptr, int maxPasses = 100)
    {
        Waiter own;
        Waiter* w = waiter ? waiter : &own;
        const int32_t answer = entry(object, command, param, dataType, data, OnComplete, reinterpret_cast<intptr_t>(w));
        int32_t pass = result::Pending;
        for (int passes = maxPasses; w->completions == 0 && pass == result::Pending && passes > 0; --passes)
            pass = Async();
        if (!waiter) {
            EXPECT_EQ(own.completions, 1) << "command " << command << " param " << param;
        }
        return answer;
    }

    int32_t Async() { return entry(nullptr, cmd::Async, 0, type::Null, 0, nullptr, 0); }

    MaidObject OpenModule()
    {
        MaidObject opened{};
        opened.clientRef = 1;
        EXPECT_EQ(Call(nullptr, cmd::Open, 0, type::ObjectPtr, reinterpret_cast<intptr_t>(&opened)), result::Ok);
        EXPECT_EQ(opened.type, object::Module);
        return opened;
    }

    MaidObject OpenChild(MaidObject& parent, uint32_t id, int32_t expected = result::Ok)
    {
        MaidObject child{};
        child.clientRef = parent.clientRef * 100 + id;
        EXPECT_EQ(Call(&parent, cmd::Open, id, type::ObjectPtr, reinterpret_cast<intptr_t>(&child)), expected);
        return child;
    }

    void SetEventProc(MaidObject& object, Listener& listener)
    {
        MaidCallback callback{reinterpret_cast<void (*)()>(&OnEvent), reinterpret_cast<intptr_t>(&listener)};
        ASSERT_EQ(Call(&object, cmd::CapSet, cap::EventProc, type::CallbackPtr, reinterpret_cast<intptr_t>(&callback)),
                  result::Ok);
    }

    std::vector<MaidCapInfo> Capabilities(MaidObject& object)
    {
        uint32_t count = 0;
        EXPECT_EQ(Call(&object, cmd::CapCount, 0, type::UnsignedPtr, reinterpret_cast<intptr_t>(&count)), result::Ok);
        std::vector<MaidCapInfo> caps(count);
        EXPECT_EQ(Call(&object, cmd::CapInfo, count, type::CapInfoPtr, reinterpret_cast<intptr_t>(caps.data())),
                  result::Ok);
        return caps;
    }

    static bool Lists(const std::vector<MaidCapInfo>& caps, uint32_t id)
    {
        return std::any_of(caps.begin(), caps.end(), [id](const MaidCapInfo& c) { return c.id == id; });
    }

    uint32_t GetUnsigned(MaidObject& object, uint32_t capability, int32_t* answer = nullptr)
    {
        uint32_t value = 0;
        const int32_t r = Call(&object, cmd::CapGet, capability, type::UnsignedPtr, reinterpret_cast<intptr_t>(&value));
        if (answer)
            *answer = r;
        return value;
    }

    int32_t SetUnsigned(MaidObject& object, uint32_t capability, uint32_t value)
    {
        return Call(&object, cmd::CapSet, capability, type::Unsigned, static_cast<intptr_t>(value));
    }

    std::vector<std::string> EnumTexts(MaidObject& object, uint32_t capability, uint32_t& current)
    {
        MaidEnum e{};
        EXPECT_EQ(Call(&object, cmd::CapGet, capability, type::EnumPtr, reinterpret_cast<intptr_t>(&e)), result::Ok);
        std::vector<char> bytes(size_t(e.count) * e.bytesPerElement);
        e.data = bytes.data();
        EXPECT_EQ(Call(&object, cmd::CapGetArray, capability, type::EnumPtr, reinterpret_cast<intptr_t>(&e)),
                  result::Ok);
        current = e.value;
        std::vector<std::string> texts;
        for (size_t at = 0; at < bytes.size(); at += texts.back().size() + 1)
            texts.emplace_back(&bytes[at]);
        return texts;
    }

    int32_t SetEnumIndex(MaidObject& object, uint32_t capability, uint32_t index)
    {
        MaidEnum e{};
        EXPECT_EQ(Call(&object, cmd::CapGet, capability, type::EnumPtr, reinterpret_cast<intptr_t>(&e)), result::Ok);
        e.value = index;
        return Call(&object, cmd::CapSet, capability, type::EnumPtr, reinterpret_cast<intptr_t>(&e));
    }

    // The steps of the next focus drive.
    int32_t SetFocusDriveAmount(uint32_t steps)
    {
        MaidRange amount{};
        EXPECT_EQ(Call(&source, cmd::CapGet, cap::FocusDriveAmount, type::RangePtr, reinterpret_cast<intptr_t>(&amount)),
                  result::Ok);
        amount.valueIndex = steps;
        return Call(&source, cmd::CapSet, cap::FocusDriveAmount, type::RangePtr, reinterpret_cast<intptr_t>(&amount));
    }

    // The module with its event procedure and the first camera opened as a source.
    void ConnectCamera(const sim::CameraConfig& config = {})
    {
        cameraId = control->AttachCamera(config);
        module = OpenModule();
        SetEventProc(module, moduleEvents);
        Async();
        ASSERT_EQ(moduleEvents.events.size(), 1u);
        ASSERT_EQ(moduleEvents.events[0].event, event::AddChild);
        source = OpenChild(module, static_cast<uint32_t>(moduleEvents.events[0].data));
        ASSERT_EQ(source.type, object::Source);
        SetEventProc(source, sourceEvents);
    }

    // What the driver does inside the item event: open the item and its data object, then
    // acquire the picture, which arrives through the data procedure.
    void DownloadShot(uint32_t itemId, Download& download, int32_t* acquired = nullptr)
    {
        MaidObject item = OpenChild(source, itemId);
        Listener itemEvents;
        SetEventProc(item, itemEvents);
        EXPECT_TRUE(Lists(Capabilities(item), cap::DataTypes));
        EXPECT_EQ(Call(&item, cmd::EnumChildren, 0, type::Null, 0), result::Ok);
        EXPECT_EQ(GetUnsigned(item, cap::DataTypes), datatypes::Image);
        MaidObject data = OpenChild(item, datatypes::Image);
        MaidCallback callback{reinterpret_cast<void (*)()>(&OnData), reinterpret_cast<intptr_t>(&download)};
        EXPECT_EQ(Call(&data, cmd::CapSet, cap::DataProc, type::CallbackPtr, reinterpret_cast<intptr_t>(&callback)),
                  result::Ok);
        Waiter waiter;
        EXPECT_EQ(Call(&data, cmd::CapStart, cap::Acquire, type::Null, 0, &waiter), result::Pending);
        EXPECT_EQ(waiter.completions, 1);
        if (acquired)
            *acquired = waiter.result;
        EXPECT_EQ(Call(&data, cmd::Close, 0, type::Null, 0), result::Ok);
        EXPECT_EQ(Call(&item, cmd::Close, 0, type::Null, 0), result::Ok);
    }

    std::unique_ptr<ModuleLibrary> library;
    MaidEntryPointProc entry = nullptr;
    sim::Control* control = nullptr;
    uint32_t cameraId = 0;
    MaidObject module{};
    MaidObject source{};
    Listener moduleEvents;
    Listener sourceEvents;
};

TEST(ModuleLibrary, OpensFromTheProgramFolderAndExplainsFailures)
{
    LoadError error;
    auto library = ModuleLibrary::Open(kModuleFile, kProgramDir, error);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->Path(), (kProgramDir / kModuleFile).string());
    EXPECT_TRUE(library->EntryPoint(error));
    EXPECT_EQ(library->Find("NoSuchSymbol", error), nullptr);
    EXPECT_NE(error.text.find("NoSuchSymbol"), std::string::npos);

    EXPECT_FALSE(ModuleLibrary::Open("Missing.md3", kProgramDir, error));
    EXPECT_NE(error.text.find("Missing.md3"), std::string::npos);
    // A name with a folder in it is not handed to the system's search.
    EXPECT_FALSE(ModuleLibrary::Open("../bin/" + kModuleFile, kProgramDir / "nowhere", error));
}

TEST_F(MaidTest, TheModuleAnnouncesEachCameraOnceAndReportsItsRemoval)
{
    module = OpenModule();
    MaidString name{};
    ASSERT_EQ(Call(&module, cmd::CapGet, cap::Name, type::StringPtr, reinterpret_cast<intptr_t>(&name)), result::Ok);
    EXPECT_STREQ(name.text, sim::kDefaultModuleName);

    cameraId = control->AttachCamera();
    EXPECT_EQ(Async(), result::Ok);  // nobody to tell yet
    SetEventProc(module, moduleEvents);
    EXPECT_TRUE(moduleEvents.events.empty()) << "events come in asynchronous passes";
    Async();
    Async();
    ASSERT_EQ(moduleEvents.events.size(), 1u);
    EXPECT_EQ(moduleEvents.events[0].data, static_cast<intptr_t>(cameraId));

    const uint32_t second = control->AttachCamera();
    Async();
    control->DetachCamera(cameraId);
    Async();
    ASSERT_EQ(moduleEvents.events.size(), 3u);
    EXPECT_EQ(moduleEvents.events[1].event, event::AddChild);
    EXPECT_EQ(moduleEvents.events[1].data, static_cast<intptr_t>(second));
    EXPECT_EQ(moduleEvents.events[2].event, event::RemoveChild);
    EXPECT_EQ(moduleEvents.events[2].data, static_cast<intptr_t>(cameraId));
    OpenChild(module, cameraId, result::CameraNotFound);
}

TEST_F(MaidTest, CapabilityCallsAreCheckedAndAlwaysComplete)
{
    ConnectCamera();
    uint32_t count = 0;
    ASSERT_EQ(Call(&source, cmd::CapCount, 0, type::UnsignedPtr, reinterpret_cast<intptr_t>(&count)), result::Ok);
    std::vector<MaidCapInfo> tooFew(count - 1);
    EXPECT_EQ(Call(&source, cmd::CapInfo, count - 1, type::CapInfoPtr, reinterpret_cast<intptr_t>(tooFew.data())),
              result::BufferSize);
    const auto caps = Capabilities(source);
    ASSERT_TRUE(Lists(caps, cap::ImageQuality));
    EXPECT_FALSE(Lists(caps, cap::LiveViewImage)) << "live-view capabilities only while live view is on";

    struct Case {
        uint32_t command;
        uint32_t capability;
        uint32_t dataType;
        int32_t expected;
    };
    uint32_t value = 0;
    const intptr_t out = reinterpret_cast<intptr_t>(&value);
    for (const Case& c : {Case{cmd::CapSet, cap::LiveViewProhibited, type::Unsigned, result::NotSupported},
                          Case{cmd::CapGet, 0x9999, type::UnsignedPtr, result::NotSupported},
                          Case{cmd::CapGet, cap::LiveViewStatus, type::IntegerPtr, result::UnexpectedDataType},
                          Case{cmd::CapGet, cap::BatteryLevel, type::IntegerPtr, result::Ok}})
        EXPECT_EQ(Call(&source, c.command, c.capability, c.dataType, out), c.expected) << std::hex << c.capability;
    EXPECT_EQ(static_cast<int32_t>(value), 80);

    uint32_t current = 0;
    const auto qualities = EnumTexts(source, cap::ImageQuality, current);
    ASSERT_EQ(qualities.size(), 5u);
    EXPECT_EQ(qualities[current], "JPEG Fine");
    EXPECT_EQ(SetEnumIndex(source, cap::ImageQuality, 3), result::Ok);
    EXPECT_EQ(control->EnumIndex(cameraId, cap::ImageQuality), 3u);
    EXPECT_EQ(SetEnumIndex(source, cap::ImageQuality, 5), result::ValueOutOfBounds);

    MaidRange range{};
    ASSERT_EQ(Call(&source, cmd::CapGet, cap::WhiteBalanceShiftAuto, type::RangePtr, reinterpret_cast<intptr_t>(&range)),
              result::Ok);
    EXPECT_EQ(range.steps, 25u * 49u) << "this family's fine grid";
    range.valueIndex = 7;
    ASSERT_EQ(Call(&source, cmd::CapSet, cap::WhiteBalanceShiftAuto, type::RangePtr, reinterpret_cast<intptr_t>(&range)),
              result::Ok);
    EXPECT_EQ(control->RangeIndex(cameraId, cap::WhiteBalanceShiftAuto), 7u);

    control->FailNext(cmd::CapSet, cap::LiveViewStatus, result::DeviceBusy);
    EXPECT_EQ(SetUnsigned(source, cap::LiveViewStatus, 1), result::DeviceBusy);
    EXPECT_EQ(SetUnsigned(source, cap::LiveViewStatus, 1), result::Ok);
}

TEST_F(MaidTest, AShotIsReportedAndDownloadedInBlocksInsideItsEvent)
{
    sim::CameraConfig config;
    config.blockSize = 8 * 1024;
    ConnectCamera(config);
    const size_t opened = control->OpenObjects();
    std::vector<Download> downloads;
    downloads.reserve(4);
    sourceEvents.react = [&](uint32_t event, intptr_t data) {
        if (event == event::AddChild) {
            downloads.emplace_back();
            DownloadShot(static_cast<uint32_t>(data), downloads.back());
        }
    };

    Waiter capture;
    EXPECT_EQ(Call(&source, cmd::CapStart, cap::Capture, type::Null, 0, &capture), result::Pending);
    EXPECT_EQ(capture.completions, 1);
    EXPECT_EQ(capture.result, result::Ok);
    Async();
    ASSERT_EQ(downloads.size(), 1u);
    const Download& shot = downloads[0];
    ASSERT_GT(shot.blocks.size(), 1u);
    EXPECT_EQ(shot.blocks[0].type, filedata::Image);
    EXPECT_EQ(shot.blocks[0].start, 0u);
    EXPECT_EQ(shot.bytes.size(), shot.blocks[0].totalLength);
    EXPECT_EQ(shot.blocks.back().start + shot.blocks.back().length, shot.blocks[0].totalLength);
    EXPECT_EQ(shot.bytes[0], 0xFF);
    EXPECT_EQ(shot.bytes[1], 0xD8);
    EXPECT_EQ(sourceEvents.events.back().event, event::CaptureComplete);
    EXPECT_EQ(sourceEvents.events.front().data >> 27, 5) << "a JPEG item";
    EXPECT_EQ(control->ShotsWaiting(cameraId), 0);
    EXPECT_EQ(control->OpenObjects(), opened);

    // Two captures in a row: each item's event comes after the previous one has returned.
    Waiter first;
    Waiter second;
    entry(&source, cmd::CapStart, cap::Capture, type::Null, 0, OnComplete, reinterpret_cast<intptr_t>(&first));
    entry(&source, cmd::CapStart, cap::Capture, type::Null, 0, OnComplete, reinterpret_cast<intptr_t>(&second));
    for (int i = 0; i < 5; ++i)
        Async();
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(second.completions, 1);
    EXPECT_EQ(downloads.size(), 3u);
    EXPECT_EQ(sourceEvents.deepest, 1);
}

TEST_F(MaidTest, RawPlusJpegGivesTwoItemsAndAVanishingCameraFailsTheTransfer)
{
    sim::CameraConfig config;
    config.blockSize = 4 * 1024;
    config.vanishAfterBlocks = 2;
    ConnectCamera(config);
    ASSERT_EQ(SetEnumIndex(source, cap::ImageQuality, 4), result::Ok);
    std::vector<uint32_t> items;
    int32_t acquired = result::Ok;
    Download download;
    sourceEvents.react = [&](uint32_t event, intptr_t data) {
        if (event == event::AddChild && items.empty())
            DownloadShot(static_cast<uint32_t>(data), download, &acquired);
        if (event == event::AddChild)
            items.push_back(static_cast<uint32_t>(data));
    };
    Call(&source, cmd::CapStart, cap::Capture, type::Null, 0);
    Async();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0] >> 27, 1u) << "the raw file first";
    EXPECT_EQ(items[1] >> 27, 5u);
    EXPECT_EQ(acquired, result::DataTransferFailure);
    EXPECT_EQ(download.blocks.size(), 2u);
    EXPECT_LT(download.bytes.size(), download.blocks[0].totalLength);
    EXPECT_EQ(moduleEvents.events.back().event, event::RemoveChild);
    EXPECT_EQ(Call(&source, cmd::CapStart, cap::Capture, type::Null, 0), result::CameraNotFound);
    EXPECT_EQ(Call(&source, cmd::Close, 0, type::Null, 0), result::Ok);
}

TEST_F(MaidTest, CaptureAnswersCanBeFailuresPendingVariantsOrLate)
{
    sim::CameraConfig config;
    config.captureStartAnswer = 165;
    ConnectCamera(config);
    Waiter waiter;
    EXPECT_EQ(Call(&source, cmd::CapStart, cap::CaptureWithAutofocus, type::Null, 0, &waiter), 165);
    EXPECT_EQ(waiter.completions, 1);

    control->FailNext(cmd::CapStart, cap::CaptureWithAutofocus, 150);
    EXPECT_EQ(Call(&source, cmd::CapStart, cap::CaptureWithAutofocus, type::Null, 0), 150);

    // A capture slower than a wait: the completion still comes, once, in a later pass.
    control->Reset();
    config.captureStartAnswer = result::Pending;
    config.captureLatency = 150;
    moduleEvents = Listener{};
    sourceEvents = Listener{};
    ConnectCamera(config);
    Waiter late;
    EXPECT_EQ(Call(&source, cmd::CapStart, cap::Capture, type::Null, 0, &late), result::Pending);
    EXPECT_EQ(late.completions, 0);
    EXPECT_EQ(control->OutstandingWork(), 1u);
    for (int i = 0; i < 60; ++i)
        Async();
    EXPECT_EQ(late.completions, 1);
    EXPECT_EQ(control->OutstandingWork(), 0u);
}

TEST_F(MaidTest, LiveViewFramesCarryTheFamilysHeader)
{
    struct Case {
        const char* module;
        size_t header;
        size_t offset;
    };
    for (const Case& c : {Case{"Type0020 Module", 384, 12}, Case{"TYPE0013 MODULE", 384, 8},
                          Case{"Type0003 Module", 128, 4}, Case{"Type0001 Module", 64, 4}}) {
        SCOPED_TRACE(c.module);
        control->Reset(c.module);
        moduleEvents = Listener{};
        sourceEvents = Listener{};
        ConnectCamera();
        MaidArray frame{};
        EXPECT_EQ(Call(&source, cmd::CapGet, cap::LiveViewImage, type::ArrayPtr, reinterpret_cast<intptr_t>(&frame)),
                  result::NotSupported);
        ASSERT_EQ(SetUnsigned(source, cap::LiveViewStatus, 1), result::Ok);
        EXPECT_TRUE(Lists(Capabilities(source), cap::LiveViewImage));
        ASSERT_EQ(SetEnumIndex(source, cap::LiveViewZoomRate, 1), result::Ok);
        const MaidPoint centre{100, 3900};
        ASSERT_EQ(Call(&source, cmd::CapSet, cap::LiveViewZoomCentre, type::PointPtr,
                       reinterpret_cast<intptr_t>(&centre)),
                  result::Ok);

        ASSERT_EQ(Call(&source, cmd::CapGet, cap::LiveViewImage, type::ArrayPtr, reinterpret_cast<intptr_t>(&frame)),
                  result::Ok);
        std::vector<uint8_t> bytes(size_t(frame.count) * frame.bytesPerElement);
        frame.data = bytes.data();
        ASSERT_EQ(Call(&source, cmd::CapGetArray, cap::LiveViewImage, type::ArrayPtr,
                       reinterpret_cast<intptr_t>(&frame)),
                  result::Ok);
        auto at = [&](size_t offset) { return bytes[c.offset + offset] << 8 | bytes[c.offset + offset + 1]; };
        EXPECT_EQ(at(0), 6000);
        EXPECT_EQ(at(2), 4000);
        EXPECT_EQ(at(12), 3000);
        EXPECT_EQ(at(14), 2000);
        EXPECT_EQ(at(16), 1500) << "the centre keeps the zoomed area inside the picture";
        EXPECT_EQ(at(18), 3000);
        EXPECT_EQ(bytes[c.header], 0xFF);
        EXPECT_EQ(bytes[c.header + 1], 0xD8);
    }
}

// A shot of the studio with the camera's settings: what the studio logs and the picture it gives.
TEST_F(MaidTest, ShotsPhotographTheStudioWithTheCamerasOwnSettings)
{
    simbody::TheStudio().Reset();
    ConnectCamera();
    Download download;
    sourceEvents.react = [&](uint32_t event, intptr_t data) {
        if (event == event::AddChild)
            DownloadShot(static_cast<uint32_t>(data), download);
    };
    ASSERT_EQ(SetEnumIndex(source, cap::Aperture, 5), result::Ok);          // "16"
    ASSERT_EQ(SetEnumIndex(source, cap::ShutterSpeed, 5), result::Ok);      // "1/125"
    ASSERT_EQ(SetEnumIndex(source, cap::IsoSpeed, 1), result::Ok);          // "200"
    ASSERT_EQ(SetEnumIndex(source, cap::WhiteBalanceMode, 1), result::Ok);  // "Incandescent"
    ASSERT_EQ(SetEnumIndex(source, cap::ImageSize, 2), result::Ok);         // "Small"
    EXPECT_EQ(SetEnumIndex(source, cap::ImageSize, 3), result::ValueOutOfBounds) << "a size it has not";
    // The lens driven beyond its near end stands at it.
    ASSERT_EQ(SetUnsigned(source, cap::LiveViewStatus, 1), result::Ok);
    ASSERT_EQ(SetFocusDriveAmount(20000), result::Ok);
    EXPECT_EQ(SetUnsigned(source, cap::FocusDriveDirection, 0), result::Ok);
    EXPECT_EQ(SetUnsigned(source, cap::FocusDriveDirection, 0), result::FocusDriveEnd);

    Call(&source, cmd::CapStart, cap::Capture, type::Null, 0);
    Async();
    ASSERT_EQ(simbody::TheStudio().Shots().size(), 1u);
    const simbody::Shot shot = simbody::TheStudio().Shots()[0];
    EXPECT_DOUBLE_EQ(shot.exposure.fNumber, 16);
    EXPECT_DOUBLE_EQ(shot.exposure.shutterSeconds, 1.0 / 125);
    EXPECT_DOUBLE_EQ(shot.exposure.iso, 200);
    EXPECT_DOUBLE_EQ(shot.exposure.whiteBalanceKelvin, 3000);
    EXPECT_DOUBLE_EQ(shot.exposure.focus, 0);
    EXPECT_EQ(shot.body, "Nikon Simulated Body");
    const cv::Mat picture = cv::imdecode(download.bytes, cv::IMREAD_COLOR);
    EXPECT_EQ(picture.size(), cv::Size(480, 320));
    EXPECT_EQ(cv::Size(shot.width, shot.height), picture.size());

    // Driven beyond its far end the lens stands at that end too.
    EXPECT_EQ(SetUnsigned(source, cap::FocusDriveDirection, 1), result::Ok);
    EXPECT_EQ(SetUnsigned(source, cap::FocusDriveDirection, 1), result::FocusDriveEnd);
    Call(&source, cmd::CapStart, cap::Capture, type::Null, 0);
    Async();
    ASSERT_EQ(simbody::TheStudio().Shots().size(), 2u);
    EXPECT_DOUBLE_EQ(simbody::TheStudio().Shots()[1].exposure.focus, 1);
    simbody::TheStudio().Reset();
}

TEST_F(MaidTest, FocusAndAutofocusWorkOnlyInLiveView)
{
    ConnectCamera();
    EXPECT_EQ(SetUnsigned(source, cap::FocusDriveDirection, 1), result::NotSupported);
    ASSERT_EQ(SetUnsigned(source, cap::LiveViewStatus, 1), result::Ok);
    ASSERT_EQ(SetFocusDriveAmount(100), result::Ok);
    EXPECT_EQ(SetUnsigned(source, cap::FocusDriveDirection, 0), result::Ok);
    EXPECT_EQ(control->FocusPosition(cameraId), 4900);

    sourceEvents.events.clear();
    ASSERT_EQ(SetUnsigned(source, cap::Autofocus, 0), result::Ok);
    Async();
    Async();
    ASSERT_FALSE(sourceEvents.events.empty());
    EXPECT_EQ(sourceEvents.events.back().event, event::CapChange);
    EXPECT_EQ(sourceEvents.events.back().data, static_cast<intptr_t>(cap::AutofocusStatus));
    EXPECT_EQ(GetUnsigned(source, cap::AutofocusStatus), 2u);
}

TEST_F(MaidTest, AMovieIsRecordedInLiveViewAndTransferredInBlocks)
{
    ConnectCamera();
    EXPECT_EQ(SetUnsigned(source, cap::MovieRecording, 1), result::NotLiveView);
    ASSERT_EQ(SetUnsigned(source, cap::LiveViewStatus, 1), result::Ok);
    EXPECT_EQ(GetUnsigned(source, cap::MovieCardStatus), 0u);
    ASSERT_EQ(SetUnsigned(source, cap::MovieRecording, 1), result::Ok);
    EXPECT_EQ(Call(&source, cmd::CapStart, cap::Capture, type::Null, 0), result::CaptureDisabled);

    std::vector<uint8_t> movie;
    std::string fileName;
    sourceEvents.react = [&](uint32_t event, intptr_t data) {
        if (event != event::AddChild)
            return;
        MaidObject item = OpenChild(source, static_cast<uint32_t>(data));
        Capabilities(item);
        EXPECT_EQ(GetUnsigned(item, cap::DataTypes), datatypes::Video);
        OpenChild(item, datatypes::Image, result::NotSupported);
        MaidObject file = OpenChild(item, datatypes::Video);
        MaidString name{};
        ASSERT_EQ(Call(&file, cmd::CapGet, cap::Name, type::StringPtr, reinterpret_cast<intptr_t>(&name)), result::Ok);
        fileName = name.text;
        MaidMovieTransfer transfer{};
        ASSERT_EQ(Call(&file, cmd::CapGet, cap::MovieTransfer, type::GenericPtr, reinterpret_cast<intptr_t>(&transfer)),
                  result::Ok);
        const uint64_t total = transfer.totalLength;
        std::vector<uint8_t> buffer(1000);
        transfer.mode = 2;
        transfer.offset = 0;
        transfer.bufferSize = static_cast<uint32_t>(buffer.size());
        transfer.buffer = buffer.data();
        int32_t answer = result::Ok;
        while (answer == result::Ok && transfer.offset < total) {
            answer = Call(&file, cmd::CapGetArray, cap::MovieTransfer, type::GenericPtr,
                          reinterpret_cast<intptr_t>(&transfer));
            transfer.offset += transfer.blockLength;
            movie.insert(movie.end(), buffer.begin(), buffer.begin() + transfer.blockLength);
        }
        Call(&file, cmd::Close, 0, type::Null, 0);
        Call(&item, cmd::Close, 0, type::Null, 0);
    };
    ASSERT_EQ(SetUnsigned(source, cap::MovieRecording, 0), result::Ok);
    Async();
    EXPECT_EQ(fileName.substr(fileName.size() - 4), ".MOV");
    ASSERT_GT(movie.size(), 2000u) << "several blocks";
    EXPECT_EQ(std::string(movie.begin() + 4, movie.begin() + 8), "ftyp") << "a QuickTime movie of the studio";
}

TEST_F(MaidTest, NestedCallsInsideEventsAndClosingAbortsOutstandingWork)
{
    ConnectCamera();
    Waiter waiter;
    EXPECT_EQ(entry(&source, cmd::CapStart, cap::Capture, type::Null, 0, OnComplete,
                    reinterpret_cast<intptr_t>(&waiter)),
              result::Pending);
    EXPECT_EQ(Call(&module, cmd::Close, 0, type::Null, 0), result::Ok);
    EXPECT_EQ(waiter.completions, 1);
    EXPECT_EQ(waiter.result, result::Aborted);
    EXPECT_EQ(control->OpenObjects(), 0u);
    EXPECT_EQ(Call(&source, cmd::CapCount, 0, type::Null, 0), result::ZombieObject);
    EXPECT_EQ(Async(), result::Ok);
}

}  // namespace
