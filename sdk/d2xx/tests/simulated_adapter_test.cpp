#include "d2xx/ftd2xx.h"
#include "d2xx/simulated_adapter.h"
#include "simbody/studio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class SimulatedAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<d2xx::ManualClock>();
        adapter = d2xx::UseSimulatedAdapter(clock);
    }
    void TearDown() override { d2xx::SetBackend(nullptr); }

    FT_HANDLE OpenSerial(const std::string& serial) {
        std::uint32_t count = 0;
        EXPECT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
        for (std::uint32_t i = 0; i < count; ++i) {
            char sn[16], desc[64];
            FT_HANDLE listed = 0;
            FT_GetDeviceInfoDetail(i, nullptr, nullptr, nullptr, nullptr, sn, desc, &listed);
            if (serial == sn) {
                FT_HANDLE handle = 0;
                EXPECT_EQ(FT_Open(static_cast<int>(i), &handle), FT_OK);
                FT_SetTimeouts(handle, 100, 100);
                return handle;
            }
        }
        ADD_FAILURE() << "no device " << serial;
        return 0;
    }
    static void Write(FT_HANDLE handle, const Bytes& bytes) {
        std::uint32_t written = 0;
        ASSERT_EQ(FT_Write(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written), FT_OK);
    }
    // Everything the device sends within ms.
    Bytes Collect(FT_HANDLE handle, int ms) {
        clock->Advance(ms);
        std::uint32_t queued = 0;
        EXPECT_EQ(FT_GetQueueStatus(handle, &queued), FT_OK);
        Bytes bytes(queued);
        std::uint32_t read = 0;
        if (queued) {
            EXPECT_EQ(FT_Read(handle, bytes.data(), queued, &read), FT_OK);
        }
        bytes.resize(read);
        return bytes;
    }

    std::shared_ptr<d2xx::ManualClock> clock;
    std::shared_ptr<d2xx::SimulatedAdapter> adapter;
};

TEST_F(SimulatedAdapterTest, ListsInAttachOrderAndKeepsOpenDevicesNamed) {
    adapter->Attach("B2", d2xx::ProfileByName("RX"));
    adapter->Attach("A1", d2xx::ProfileByName("GRANDO3"), "Turntable");
    const FT_HANDLE handle = OpenSerial("A1");

    std::uint32_t count = 0;
    ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
    ASSERT_EQ(count, 2u);
    FT_DEVICE_LIST_INFO_NODE nodes[2];
    ASSERT_EQ(FT_GetDeviceInfoList(nodes, &count), FT_OK);
    EXPECT_STREQ(nodes[0].SerialNumber, "B2");
    EXPECT_EQ(nodes[0].ftHandle, 0u);
    EXPECT_STREQ(nodes[1].SerialNumber, "A1");
    EXPECT_STREQ(nodes[1].Description, "Turntable");
    EXPECT_EQ(nodes[1].ftHandle, handle);
    EXPECT_EQ(nodes[1].Flags & FT_FLAGS_OPENED, FT_FLAGS_OPENED);

    FT_HANDLE second = 0;
    EXPECT_NE(FT_Open(1, &second), FT_OK) << "a device already open cannot be opened again";
    EXPECT_EQ(FT_GetDeviceInfoDetail(5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              FT_DEVICE_NOT_FOUND);
}

TEST_F(SimulatedAdapterTest, CyclePortInvalidatesTheHandleAndTheDeviceReturnsClosed) {
    adapter->Attach("A1", d2xx::ProfileByName("GRANDO3"));
    const FT_HANDLE handle = OpenSerial("A1");
    ASSERT_EQ(FT_CyclePort(handle), FT_OK);
    std::uint32_t queued = 0;
    EXPECT_NE(FT_GetQueueStatus(handle, &queued), FT_OK);

    std::uint32_t count = 0;
    FT_CreateDeviceInfoList(&count);
    ASSERT_EQ(count, 1u);
    FT_HANDLE listed = 99;
    FT_GetDeviceInfoDetail(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &listed);
    EXPECT_EQ(listed, 0u);
    FT_HANDLE again = 0;
    EXPECT_EQ(FT_Open(0, &again), FT_OK);
    EXPECT_NE(again, handle) << "handles are not reused";
}

TEST_F(SimulatedAdapterTest, UnpluggedDeviceFailsEveryCallButClose) {
    adapter->Attach("A1", d2xx::ProfileByName("GRANDO3"));
    const FT_HANDLE handle = OpenSerial("A1");
    ASSERT_TRUE(adapter->Detach("A1"));
    std::uint32_t n = 0;
    std::uint8_t byte = 0x1B;
    EXPECT_NE(FT_Write(handle, &byte, 1, &n), FT_OK);
    EXPECT_NE(FT_Read(handle, &byte, 1, &n), FT_OK);
    EXPECT_NE(FT_GetQueueStatus(handle, &n), FT_OK);
    EXPECT_NE(FT_ResetDevice(handle), FT_OK);
    EXPECT_NE(FT_SetTimeouts(handle, 100, 100), FT_OK);
    EXPECT_EQ(FT_Close(handle), FT_OK);
    FT_CreateDeviceInfoList(&n);
    EXPECT_EQ(n, 0u);
}

TEST_F(SimulatedAdapterTest, ReadReturnsAtOnceOrWhatArrivedWithinTheTimeout) {
    auto device = adapter->Attach("A1", d2xx::ProfileByName("GRANDO3"));
    const FT_HANDLE handle = OpenSerial("A1");
    Write(handle, {0x3A, 0xAA, 0, 0, 0});
    clock->Advance(50);
    std::uint8_t buffer[8] = {};
    std::uint32_t read = 0;
    const auto before = clock->NowMs();
    ASSERT_EQ(FT_Read(handle, buffer, 5, &read), FT_OK);
    EXPECT_EQ(read, 5u);
    EXPECT_EQ(clock->NowMs(), before) << "a queued frame is returned without waiting";
    EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{0x3A, 0xF7, 0xAB, 0, 0}));

    // A frame split with a gap longer than the time-out arrives in two reads.
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        device->SplitFrames(2, 300);
    }
    Write(handle, {0x3A, 0xAA, 0, 0, 0});
    clock->Advance(20);
    const auto start = clock->NowMs();
    ASSERT_EQ(FT_Read(handle, buffer, 5, &read), FT_OK);
    EXPECT_EQ(read, 2u);
    EXPECT_GE(clock->NowMs() - start, 100);
    EXPECT_LT(clock->NowMs() - start, 110);
    EXPECT_EQ(Collect(handle, 300), (Bytes{0xAB, 0, 0}));
}

TEST_F(SimulatedAdapterTest, IdentificationByGeneration) {
    adapter->Attach("OLD", d2xx::ProfileByName("RX"));
    adapter->Attach("NEW", d2xx::ProfileByName("RX2"));
    adapter->Attach("MUTE", d2xx::ProfileByName("GRANDO3"))->DropIdentificationAnswer(true);
    const FT_HANDLE old = OpenSerial("OLD");
    const FT_HANDLE fresh = OpenSerial("NEW");
    const FT_HANDLE mute = OpenSerial("MUTE");

    Write(old, {0xAA});
    EXPECT_EQ(Collect(old, 100), (Bytes{0xBB}));
    Write(fresh, {0xAA});
    EXPECT_TRUE(Collect(fresh, 100).empty()) << "a lone byte is no frame for new communication";
    Write(fresh, {0x00, 0x3A, 0xAA, 0, 0, 0});
    EXPECT_EQ(Collect(fresh, 100), (Bytes{0x3A, 0xF1, 0xAB, 0, 0}));
    Write(mute, {0x3A, 0xAA, 0, 0, 0});
    EXPECT_TRUE(Collect(mute, 100).empty());

    Write(fresh, {0x3A, 0xAB, 0, 0, 0});
    const Bytes info = Collect(fresh, 1000);
    ASSERT_EQ(info.size() % 5, 0u);
    ASSERT_GE(info.size(), 10u);
    EXPECT_EQ(info[info.size() - 4], 0xAB) << "function information ends with AB";
    EXPECT_EQ(info[6], 0xF1) << "the first item after the acknowledgement is the type";
}

TEST_F(SimulatedAdapterTest, ProgramStepsTakeTheirTimeAndReportTheLastPosition) {
    auto profile = d2xx::ProfileByName("GRANDO3");
    profile.FullTurnMs = 8000;
    adapter->Attach("A1", profile);
    const FT_HANDLE handle = OpenSerial("A1");
    Write(handle, {0x3A, 0x44, 0, 0, 0});
    EXPECT_EQ(Collect(handle, 50), (Bytes{0x3A, 0xB1, 8, 0, 0, 0x3A, 0xA0, 0x68, 0x01, 0}));

    for (int step = 1; step <= 7; ++step) {
        Write(handle, {0x3A, 0x0D, 0, 0, 0});
        EXPECT_TRUE(Collect(handle, 900).empty()) << "a step of 45 degrees lasts 1 s";
        const Bytes done = Collect(handle, 200);
        if (step < 7) {
            EXPECT_EQ(done, (Bytes{0x3A, 0xCC, 0, 0, 0})) << step;
        } else {
            EXPECT_EQ(done, (Bytes{0x3A, 0xCC, 0, 0, 0, 0x3A, 0xFC, 0, 0, 0})) << "after N-1 steps";
        }
    }
    // Relative moves: +90 and -90 degrees (sent as 3600 + 900).
    Write(handle, {0x3A, 0x0D, 0x84, 0x03, 0});
    EXPECT_EQ(Collect(handle, 2100), (Bytes{0x3A, 0xCC, 0, 0, 0}));
    Write(handle, {0x3A, 0x0D, 0x94, 0x11, 0});
    EXPECT_EQ(Collect(handle, 2100), (Bytes{0x3A, 0xCC, 0, 0, 0}));
    auto device = adapter->Device("A1");
    std::lock_guard<std::recursive_mutex> lock(device->Mutex);
    EXPECT_EQ(device->PositionTenths(), 3150);
}

TEST_F(SimulatedAdapterTest, LightsAreStoredAndReportedBack) {
    auto grando = adapter->Attach("NEW", d2xx::ProfileByName("GRANDO3"));
    auto rx = adapter->Attach("OLD", d2xx::ProfileByName("RX"));
    const FT_HANDLE fresh = OpenSerial("NEW");
    const FT_HANDLE old = OpenSerial("OLD");

    Write(fresh, {0x3A, 0x34, 40, 0, 0xFF});
    EXPECT_EQ(Collect(fresh, 50), (Bytes{0x3A, 0x04, 40, 0, 0xFF}));
    Write(fresh, {0x3A, 0x35, 10, 20, 30});
    Write(fresh, {0x3A, 0x35, 40, 50, 0xFE});
    EXPECT_EQ(Collect(fresh, 50), (Bytes{0x3A, 0x05, 10, 20, 30, 0x3A, 0x05, 40, 50, 0xFE}));
    Write(fresh, {0x3A, 0xD9, 100, 0, 0xFF});
    EXPECT_TRUE(Collect(fresh, 50).empty()) << "no light on channel 9";
    {
        std::lock_guard<std::recursive_mutex> lock(grando->Mutex);
        EXPECT_EQ(grando->Light(4).Level, 40);
        EXPECT_EQ(grando->Light(5).Sections, (std::array<int, 5>{10, 20, 30, 40, 50}));
    }
    Write(old, {0x32});
    EXPECT_EQ(Collect(old, 50), (Bytes{0x02}));
    Write(old, {0x32});
    EXPECT_EQ(Collect(old, 50), (Bytes{0xC2}));
}

TEST_F(SimulatedAdapterTest, TheTurntableLightsAndTurnsTheStudio) {
    simbody::Studio& studio = simbody::TheStudio();
    studio.Reset();
    auto grando = adapter->Attach("NEW", d2xx::ProfileByName("GRANDO3"));
    auto rx2 = adapter->Attach("RX2", d2xx::ProfileByName("RX2"));
    EXPECT_EQ(studio.Now().lights.frontLeft, 0) << "the turntables' lights replace the room lights";
    const FT_HANDLE handle = OpenSerial("NEW");
    Write(handle, {0x3A, 0x31, 80, 0, 0xFF});        // L1
    Write(handle, {0x3A, 0x34, 40, 0, 0xFF});        // BB
    Write(handle, {0x3A, 0x35, 10, 20, 30});         // BF, sections 1-3
    Write(handle, {0x3A, 0x35, 40, 50, 0xFE});       // and 4-5
    const FT_HANDLE second = OpenSerial("RX2");
    Write(second, {0x3A, 0x33, 5, 0, 0xFF});  // BLF in tenths
    simbody::Lights lights = studio.Now().lights;
    EXPECT_DOUBLE_EQ(lights.frontLeft, 1.3);
    EXPECT_DOUBLE_EQ(lights.base, 0.4);
    EXPECT_DOUBLE_EQ(lights.backdrop, 0.3) << "the mean of the sections";
    EXPECT_DOUBLE_EQ(lights.shadow, 0);

    // A program step turns the object when the move ends; a free turn turns it while it runs.
    Write(handle, {0x3A, 0x44, 0, 0, 0});
    Collect(handle, 50);
    Write(handle, {0x3A, 0x0D, 0, 0, 0});
    EXPECT_DOUBLE_EQ(studio.Now().angleDegrees, 0);
    Collect(handle, 2000);
    EXPECT_DOUBLE_EQ(studio.Now().angleDegrees, 45);
    Write(handle, {0x3A, 0x6D, 0, 0, 0});
    Write(handle, {0x3A, 0x5D, 0, 0, 0});
    EXPECT_GT(studio.AngleAt(simbody::Studio::NowMs() + 1000), 46) << "turning right";
    clock->Advance(2000);  // a quarter of the profile's 8 s turn
    Write(handle, {0x3A, 0x1B, 0, 0, 0});
    EXPECT_DOUBLE_EQ(studio.Now().angleDegrees, 135);
    EXPECT_DOUBLE_EQ(studio.AngleAt(simbody::Studio::NowMs() + 1000), 135) << "standing";

    // Without turntables the room lights are back.
    FT_Close(handle);
    FT_Close(second);
    grando.reset();
    rx2.reset();
    adapter->Detach("NEW");
    adapter->Detach("RX2");
    std::uint32_t count = 0;
    FT_CreateDeviceInfoList(&count);
    EXPECT_DOUBLE_EQ(studio.Now().lights.frontLeft, simbody::Studio::RoomLights().frontLeft);
    studio.Reset();
}

TEST_F(SimulatedAdapterTest, BothGenerationsCalibrateAndAnswerWhenDone) {
    auto profile = d2xx::ProfileByName("RX");
    profile.CalibrationMs = 1000;
    adapter->Attach("OLD", profile);
    auto freshProfile = d2xx::ProfileByName("GRANDO3");
    freshProfile.CalibrationMs = 1000;
    adapter->Attach("NEW", freshProfile);
    const FT_HANDLE old = OpenSerial("OLD");
    const FT_HANDLE fresh = OpenSerial("NEW");

    Write(old, {0xA1});
    EXPECT_TRUE(Collect(old, 900).empty()) << "the calibration takes its time";
    EXPECT_EQ(Collect(old, 200), (Bytes{0x55}));
    Write(old, {0xA1});
    Write(old, {0xA2});
    EXPECT_TRUE(Collect(old, 2000).empty()) << "a cancelled calibration does not answer";
    Write(old, {0xA4});
    {
        auto device = adapter->Device("OLD");
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        EXPECT_TRUE(device->CalibrationLightOn());
    }

    Write(fresh, {0x3A, 0xA1, 0, 0, 0});
    EXPECT_EQ(Collect(fresh, 1100), (Bytes{0x3A, 0x55, 0, 0, 0}));
}

TEST_F(SimulatedAdapterTest, InjectedFailuresHitTheNextCallsOnly) {
    auto device = adapter->Attach("A1", d2xx::ProfileByName("GRANDO3"));
    const FT_HANDLE handle = OpenSerial("A1");
    {
        std::lock_guard<std::recursive_mutex> lock(device->Mutex);
        device->FailNextWrites(2);
        device->FailNextQueueStatus(1);
    }
    const std::uint8_t frame[5] = {0x3A, 0x1B, 0, 0, 0};
    std::uint32_t n = 0;
    EXPECT_NE(FT_Write(handle, frame, 5, &n), FT_OK);
    EXPECT_NE(FT_Write(handle, frame, 5, &n), FT_OK);
    EXPECT_EQ(FT_Write(handle, frame, 5, &n), FT_OK);
    EXPECT_NE(FT_GetQueueStatus(handle, &n), FT_OK);
    EXPECT_EQ(FT_GetQueueStatus(handle, &n), FT_OK);
    std::lock_guard<std::recursive_mutex> lock(device->Mutex);
    ASSERT_EQ(device->Received().size(), 1u) << "failed writes never reach the device";
}

} // namespace
