// Drives the Canon SDK layer the way the Canon driver does, against simulated bodies.
#include "edsdk/edsdk.h"
#include "edsdk/simulator.h"
#include "simbody/studio.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstring>
#include <string>
#include <vector>

using namespace eds;

namespace {

struct Received {
    std::vector<uint32_t> states;
    std::vector<std::pair<uint32_t, EdsBaseRef>> objects;
    std::vector<uint32_t> properties;
};

EdsError OnState(uint32_t event, uint32_t, void* context)
{
    static_cast<Received*>(context)->states.push_back(event);
    return err::Ok;
}

EdsError OnObject(uint32_t event, EdsBaseRef item, void* context)
{
    static_cast<Received*>(context)->objects.emplace_back(event, item);
    return err::Ok;
}

EdsError OnProperty(uint32_t event, uint32_t propertyId, uint32_t, void* context)
{
    EXPECT_EQ(event, event::PropertyChanged);
    static_cast<Received*>(context)->properties.push_back(propertyId);
    return err::Ok;
}

class EdsdkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        ASSERT_EQ(EdsInitializeSDK(), err::Ok);
    }
    void TearDown() override { sim::Reset(); }

    std::vector<EdsCameraRef> ListCameras()
    {
        EdsCameraListRef list = nullptr;
        EXPECT_EQ(EdsGetCameraList(&list), err::Ok);
        uint32_t count = 0;
        EXPECT_EQ(EdsGetChildCount(list, &count), err::Ok);
        std::vector<EdsCameraRef> cameras(count);
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_EQ(EdsGetChildAtIndex(list, static_cast<int32_t>(i), &cameras[i]), err::Ok);
        EXPECT_EQ(EdsRelease(list), err::Ok);
        return cameras;
    }

    // Finds the body's camera, opens its session and registers the three handlers.
    EdsCameraRef Connect()
    {
        const auto cameras = ListCameras();
        EXPECT_EQ(cameras.size(), 1u);
        EdsCameraRef camera = cameras.at(0);
        EXPECT_EQ(EdsOpenSession(camera), err::Ok);
        EXPECT_EQ(EdsSetCameraStateEventHandler(camera, event::StateAll, OnState, &received), err::Ok);
        EXPECT_EQ(EdsSetObjectEventHandler(camera, event::ObjectAll, OnObject, &received), err::Ok);
        EXPECT_EQ(EdsSetPropertyEventHandler(camera, event::PropertyAll, OnProperty, &received), err::Ok);
        return camera;
    }

    static int32_t Read(EdsBaseRef ref, uint32_t id, EdsError* result = nullptr)
    {
        int32_t value = -1;
        EdsDataType type{};
        uint32_t size = 0;
        EdsError e = EdsGetPropertySize(ref, id, 0, &type, &size);
        if (e == err::Ok)
            e = EdsGetPropertyData(ref, id, 0, sizeof value, &value);
        if (result)
            *result = e;
        return value;
    }

    static EdsError Write(EdsBaseRef ref, uint32_t id, int32_t value, int32_t param = 0)
    {
        return EdsSetPropertyData(ref, id, param, sizeof value, &value);
    }

    static void SendToHost(EdsCameraRef camera)
    {
        ASSERT_EQ(Write(camera, prop::SaveTo, value::SaveToHost), err::Ok);
        ASSERT_EQ(EdsSendStatusCommand(camera, cmd::LockControls, 0), err::Ok);
        ASSERT_EQ(EdsSetCapacity(camera, EdsCapacity{0x7FFFFFFF, 0x1000, 1}), err::Ok);
        ASSERT_EQ(EdsSendStatusCommand(camera, cmd::UnlockControls, 0), err::Ok);
    }

    static EdsError TakePicture(EdsCameraRef camera, int32_t press = cmd::ShutterFully)
    {
        const EdsError e = EdsSendCommand(camera, cmd::ShutterButton, press);
        return e != err::Ok ? e : EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterOff);
    }

    // Downloads an item into a fresh stream and gives its bytes; releases what it made.
    static std::vector<uint8_t> Download(EdsDirectoryItemRef item, EdsError* result = nullptr)
    {
        EdsDirectoryItemInfo info{};
        EXPECT_EQ(EdsGetDirectoryItemInfo(item, &info), err::Ok);
        EdsStreamRef stream = nullptr;
        EXPECT_EQ(EdsCreateMemoryStream(0, &stream), err::Ok);
        EdsError e = EdsDownload(item, info.size, stream);
        void* pointer = nullptr;
        uint64_t length = 0;
        EXPECT_EQ(EdsGetPointer(stream, &pointer), err::Ok);
        EXPECT_EQ(EdsGetLength(stream, &length), err::Ok);
        std::vector<uint8_t> bytes(static_cast<const uint8_t*>(pointer), static_cast<const uint8_t*>(pointer) + length);
        if (e == err::Ok)
            e = EdsDownloadComplete(item);
        EXPECT_EQ(EdsRelease(stream), err::Ok);
        if (result)
            *result = e;
        return bytes;
    }

    Received received;
};

TEST_F(EdsdkTest, CamerasKeepTheirReferenceAndReferencesAreCounted)
{
    sim::Attach();
    sim::BodyConfig second;
    second.model = "Second Body";
    second.port = "usb:002,007";
    sim::Attach(second);
    const auto first = ListCameras();
    const auto again = ListCameras();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, again);

    EdsDeviceInfo info{};
    ASSERT_EQ(EdsGetDeviceInfo(first[1], &info), err::Ok);
    EXPECT_STREQ(info.deviceDescription, "Second Body");
    EXPECT_STREQ(info.portName, "usb:002,007");

    // Two bodies held by the SDK plus nothing else once the computer lets go of its references.
    for (EdsCameraRef camera : first)
        EXPECT_EQ(EdsRelease(camera), err::Ok);
    for (EdsCameraRef camera : again)
        EXPECT_EQ(EdsRelease(camera), err::Ok);
    EXPECT_EQ(sim::LiveObjectCount(), 2u);
    EXPECT_EQ(EdsRelease(nullptr), err::HandleError);
}

TEST_F(EdsdkTest, UnpluggingSendsTheShutdownEventLaterAndTheReferenceStaysSafe)
{
    sim::Body body = sim::Attach();
    EdsCameraRef camera = Connect();
    body.Detach();
    EXPECT_TRUE(received.states.empty());
    sim::PumpAllEvents();
    EXPECT_EQ(received.states, std::vector<uint32_t>{event::StateShutdown});
    EXPECT_TRUE(ListCameras().empty());
    EXPECT_EQ(Read(camera, prop::BatteryLevel, nullptr), -1);
    EXPECT_EQ(EdsCloseSession(camera), err::DeviceNotFound);
    EXPECT_EQ(EdsRelease(camera), err::Ok);
    EXPECT_EQ(sim::LiveObjectCount(), 0u);
}

TEST_F(EdsdkTest, SessionGuardsPropertiesButNotTheFeatureSwitch)
{
    sim::BodyConfig config;
    config.fixedMovie = true;
    sim::Attach(config);
    EdsCameraRef camera = ListCameras().at(0);
    EdsError e = err::Ok;
    Read(camera, prop::BatteryLevel, &e);
    EXPECT_EQ(e, err::SessionNotOpen);

    const int32_t fixedMovie = static_cast<int32_t>(prop::FixedMovie);
    const int32_t rollPitch = static_cast<int32_t>(prop::EvfRollPitch);
    EXPECT_EQ(Write(camera, prop::FeatureSwitch, fixedMovie, kActivateFixedMovie), err::Ok);
    EXPECT_EQ(Write(camera, prop::FeatureSwitch, rollPitch, kActivateRollPitch), err::PropertyUnavailable);
    EXPECT_EQ(Write(camera, prop::FeatureSwitch, fixedMovie, kActivateRollPitch), err::InvalidParameter);

    ASSERT_EQ(EdsOpenSession(camera), err::Ok);
    EXPECT_EQ(EdsOpenSession(camera), err::SessionAlreadyOpen);
    EXPECT_EQ(Read(camera, prop::FixedMovie), 0);
    EXPECT_EQ(Read(camera, prop::BatteryLevel), 80);
}

TEST_F(EdsdkTest, PropertyWritesAreCheckedAndReportedAfterTheCall)
{
    sim::Body body = sim::Attach();
    EdsCameraRef camera = Connect();

    EdsPropertyDesc desc{};
    ASSERT_EQ(EdsGetPropertyDesc(camera, prop::ShutterSpeed, &desc), err::Ok);
    ASSERT_GT(desc.count, 2);
    EXPECT_EQ(Write(camera, prop::ShutterSpeed, desc.codes[2]), err::Ok);
    EXPECT_TRUE(received.properties.empty()) << "reported inside the call";
    sim::PumpAllEvents();
    EXPECT_EQ(received.properties, std::vector<uint32_t>{prop::ShutterSpeed});
    EXPECT_EQ(Read(camera, prop::ShutterSpeed), desc.codes[2]);

    received.properties.clear();
    struct Case {
        uint32_t id;
        int32_t value;
        EdsError expected;
    };
    for (const Case& c : {Case{prop::ShutterSpeed, 0x11, err::InvalidPropertyValue},
                          Case{prop::BatteryLevel, 50, err::NotSupported},
                          Case{prop::FixedMovie, 1, err::PropertyUnavailable},
                          Case{0x7777, 1, err::PropertyUnavailable},
                          Case{prop::Zoom, 5, err::WrongMode}})
        EXPECT_EQ(Write(camera, c.id, c.value), c.expected) << std::hex << c.id;
    const int32_t shift[2] = {3, -2};
    EXPECT_EQ(EdsSetPropertyData(camera, prop::WhiteBalanceShift, 0, sizeof shift, shift), err::Ok);
    const int32_t tooFar[2] = {3, -12};
    EXPECT_EQ(EdsSetPropertyData(camera, prop::WhiteBalanceShift, 0, sizeof tooFar, tooFar),
              err::InvalidPropertyValue);
    EXPECT_EQ(Write(camera, prop::WhiteBalanceShift, 1), err::LengthError);
    sim::PumpAllEvents();
    EXPECT_EQ(received.properties, std::vector<uint32_t>{prop::WhiteBalanceShift});
    EXPECT_EQ(body.Values(prop::WhiteBalanceShift), (std::vector<int32_t>{3, -2}));

    body.TurnDial(prop::ShootingMode, 2);
    sim::PumpAllEvents();
    EXPECT_EQ(received.properties.back(), prop::ShootingMode);
}

TEST_F(EdsdkTest, AShotForTheComputerArrivesAsAnItemAndDownloadsWhole)
{
    sim::Body body = sim::Attach();
    EdsCameraRef camera = Connect();
    const size_t baseline = sim::LiveObjectCount();

    ASSERT_EQ(Write(camera, prop::SaveTo, value::SaveToHost), err::Ok);
    EXPECT_EQ(TakePicture(camera), err::DeviceMemoryFull) << "no capacity announced";
    SendToHost(camera);
    EXPECT_EQ(body.LockDepth(), 0);
    EXPECT_EQ(EdsSendStatusCommand(camera, cmd::UnlockControls, 0), err::UnlockFailed);

    ASSERT_EQ(TakePicture(camera), err::Ok);
    EXPECT_TRUE(received.objects.empty());
    sim::PumpAllEvents();
    ASSERT_EQ(received.objects.size(), 1u);
    EXPECT_EQ(received.objects[0].first, event::ObjectItemToHost);
    EdsDirectoryItemRef item = received.objects[0].second;

    EdsDirectoryItemInfo info{};
    ASSERT_EQ(EdsGetDirectoryItemInfo(item, &info), err::Ok);
    EXPECT_EQ(info.format & 0xFF, 1u);
    EXPECT_STREQ(info.fileName, "IMG_0001.JPG");
    const std::vector<uint8_t> bytes = Download(item);
    ASSERT_EQ(bytes.size(), info.size);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(body.ItemsForHost(), 0u);
    EXPECT_EQ(EdsRelease(item), err::Ok);
    EXPECT_EQ(sim::LiveObjectCount(), baseline);

    // Raw plus JPEG gives two items; a half press alone takes nothing.
    ASSERT_EQ(Write(camera, prop::ImageQuality, 0x00640013), err::Ok);
    ASSERT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterHalfway), err::Ok);
    ASSERT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterOff), err::Ok);
    ASSERT_EQ(TakePicture(camera, cmd::ShutterFullyNoAutofocus), err::Ok);
    received.objects.clear();
    sim::PumpAllEvents();
    ASSERT_EQ(received.objects.size(), 2u);
    EdsDirectoryItemInfo raw{};
    ASSERT_EQ(EdsGetDirectoryItemInfo(received.objects[0].second, &raw), err::Ok);
    EXPECT_EQ(raw.format & 0xFF, 3u);
    for (auto& [event, ref] : received.objects)
        EXPECT_EQ(EdsRelease(ref), err::Ok);
    EXPECT_EQ(body.ShotsTaken(), 3);
}

// Shots of the studio with the body's dials: what the studio logs for each shot and what it looks like.
TEST_F(EdsdkTest, ShotsPhotographTheStudioWithTheBodysOwnSettings)
{
    simbody::TheStudio().Reset();
    sim::Body body = sim::Attach();
    EdsCameraRef camera = Connect();
    SendToHost(camera);
    auto shoot = [&](cv::Mat* picture = nullptr) {
        received.objects.clear();
        EXPECT_EQ(TakePicture(camera), err::Ok);
        sim::PumpAllEvents();
        EXPECT_EQ(received.objects.size(), 1u);
        const std::vector<uint8_t> bytes = Download(received.objects.at(0).second);
        EXPECT_EQ(EdsRelease(received.objects[0].second), err::Ok);
        if (picture)
            *picture = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
        return simbody::TheStudio().Shots().back();
    };
    cv::Mat reference;
    const simbody::Shot first = shoot(&reference);
    EXPECT_NEAR(first.exposure.fNumber, 11.31, 0.01);
    EXPECT_NEAR(first.exposure.shutterSeconds, 1.0 / 64, 1e-6);
    EXPECT_DOUBLE_EQ(first.exposure.iso, 100);
    EXPECT_DOUBLE_EQ(first.exposure.focus, 0.5);
    EXPECT_EQ(first.body, "Canon Simulated Body");
    EXPECT_EQ(reference.size(), cv::Size(960, 640));

    struct Case {
        uint32_t id;
        int32_t code;
        double fNumber, seconds, iso, kelvin;
        bool brighter;
    };
    const Case cases[] = {
        {prop::Aperture, 0x48, 16, 1.0 / 64, 100, 0, false},
        {prop::ShutterSpeed, 0x60, 11.31, 1.0 / 32, 100, 0, true},
        {prop::IsoSpeed, 0x58, 11.31, 1.0 / 64, 400, 0, true},
        {prop::WhiteBalance, 3, 11.31, 1.0 / 64, 100, 3200, false},
    };
    for (const Case& c : cases) {
        const int32_t before = Read(camera, c.id);
        ASSERT_EQ(Write(camera, c.id, c.code), err::Ok) << std::hex << c.id;
        cv::Mat picture;
        const simbody::Shot shot = shoot(&picture);
        EXPECT_NEAR(shot.exposure.fNumber, c.fNumber, 0.01) << std::hex << c.id;
        EXPECT_NEAR(shot.exposure.shutterSeconds, c.seconds, 1e-6) << std::hex << c.id;
        EXPECT_NEAR(shot.exposure.iso, c.iso, 1e-6) << std::hex << c.id;
        EXPECT_DOUBLE_EQ(shot.exposure.whiteBalanceKelvin, c.kelvin) << std::hex << c.id;
        if (c.id != prop::WhiteBalance) {
            EXPECT_EQ(cv::mean(picture)[0] > cv::mean(reference)[0], c.brighter) << std::hex << c.id;
        }
        ASSERT_EQ(Write(camera, c.id, before), err::Ok);
    }

    // The image quality's size gives the picture's size; the lens's position its focus, up to its ends.
    ASSERT_EQ(Write(camera, prop::ImageQuality, 0x0213FF0F), err::Ok);
    cv::Mat small;
    shoot(&small);
    EXPECT_EQ(small.size(), cv::Size(480, 320));
    EXPECT_EQ(Write(camera, prop::ImageQuality, 0x0313FF0F), err::InvalidPropertyValue) << "a size it has not";
    ASSERT_EQ(Write(camera, prop::LiveViewMode, value::LiveViewModePhoto), err::Ok);
    ASSERT_EQ(Write(camera, prop::LiveViewOutput, value::LiveViewToComputer), err::Ok);
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(EdsSendCommand(camera, cmd::DriveLens, cmd::DriveNear1 + 2), err::Ok);
    EXPECT_DOUBLE_EQ(shoot().exposure.focus, 0) << "beyond the near end";
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(EdsSendCommand(camera, cmd::DriveLens, cmd::DriveFar1 + 2), err::Ok);
    EXPECT_DOUBLE_EQ(shoot().exposure.focus, 1) << "beyond the far end";
    // A dial turned on the body to a code that stands for no time: the shot is black.
    body.TurnDial(prop::ShutterSpeed, 0x05);
    cv::Mat dark;
    shoot(&dark);
    double brightest = 255;
    cv::minMaxLoc(dark, nullptr, &brightest);
    EXPECT_LE(brightest, 1);
    EXPECT_EQ(simbody::TheStudio().Shots().size(), 9u);
    simbody::TheStudio().Reset();
}

TEST_F(EdsdkTest, AutofocusReportsFocusPoints)
{
    sim::Body body = sim::Attach();
    EdsCameraRef camera = Connect();
    std::vector<EdsFocusPoint> points(3);
    points[0] = {1, 1, 2, {10, 20, 30, 40}, 0};
    points[2] = {1, 0, 1, {50, 60, 70, 80}, 0};
    body.SetFocusResult(points);
    ASSERT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterHalfway), err::Ok);
    sim::PumpAllEvents();
    EXPECT_EQ(received.properties, std::vector<uint32_t>{prop::FocusInfo});

    EdsDataType type{};
    uint32_t size = 0;
    ASSERT_EQ(EdsGetPropertySize(camera, prop::FocusInfo, 0, &type, &size), err::Ok);
    EXPECT_EQ(type, EdsDataType::FocusInfo);
    EdsFocusInfo info{};
    ASSERT_EQ(size, sizeof info);
    ASSERT_EQ(EdsGetPropertyData(camera, prop::FocusInfo, 0, size, &info), err::Ok);
    EXPECT_EQ(info.pointCount, 3u);
    EXPECT_EQ(info.points[0].rect.width, 30);
    EXPECT_EQ(info.points[1].valid, 0u);
    EXPECT_EQ(info.points[2].state, 1u);
}

TEST_F(EdsdkTest, MovieModeLiveViewModeAndRecordingChangeTogether)
{
    sim::BodyConfig config;
    config.fixedMovie = true;
    sim::Body body = sim::Attach(config);
    EdsCameraRef camera = Connect();
    const int32_t fixedMovie = static_cast<int32_t>(prop::FixedMovie);
    ASSERT_EQ(Write(camera, prop::FeatureSwitch, fixedMovie, kActivateFixedMovie), err::Ok);

    EXPECT_EQ(Write(camera, prop::LiveViewMode, value::LiveViewModeMovie), err::InvalidPropertyValue);
    EXPECT_EQ(Write(camera, prop::Recording, value::RecordingStart), err::WrongMode);
    ASSERT_EQ(Write(camera, prop::ShootingModeSelect, value::ModeMovie), err::Ok);
    EXPECT_EQ(Read(camera, prop::ShootingMode), value::ModeMovie);
    EXPECT_EQ(Read(camera, prop::LiveViewMode), value::LiveViewModeMovie);
    EXPECT_EQ(TakePicture(camera), err::PictureInMovieMode);

    ASSERT_EQ(Write(camera, prop::Recording, value::RecordingStart), err::Ok);
    ASSERT_EQ(Write(camera, prop::Recording, value::RecordingStop), err::Ok);
    received.objects.clear();
    sim::PumpAllEvents();
    ASSERT_EQ(received.objects.size(), 1u);
    EXPECT_EQ(received.objects[0].first, event::ObjectItemToTransfer);
    EdsDirectoryItemInfo info{};
    ASSERT_EQ(EdsGetDirectoryItemInfo(received.objects[0].second, &info), err::Ok);
    EXPECT_STREQ(info.fileName, "MVI_0001.MOV");
    EXPECT_EQ(body.ItemsOnCard(), 1u);
    EXPECT_EQ(EdsDeleteDirectoryItem(received.objects[0].second), err::Ok);
    EXPECT_EQ(body.ItemsOnCard(), 0u);
    EXPECT_EQ(EdsRelease(received.objects[0].second), err::Ok);

    ASSERT_EQ(Write(camera, prop::ShootingModeSelect, value::ModeManual), err::Ok);
    EXPECT_EQ(Read(camera, prop::LiveViewMode), value::LiveViewModePhoto);

    // The movie selector does the same through the fixed movie property.
    ASSERT_EQ(EdsSendCommand(camera, cmd::MovieSelectorOn, 0), err::Ok);
    EXPECT_EQ(Read(camera, prop::FixedMovie), 1);
    EXPECT_EQ(Read(camera, prop::ShootingMode), value::ModeMovie);
    ASSERT_EQ(EdsSendCommand(camera, cmd::MovieSelectorOff, 0), err::Ok);
    EXPECT_EQ(Read(camera, prop::FixedMovie), 0);
    EXPECT_EQ(Read(camera, prop::ShootingMode), value::ModeManual);

    // A card that is full or missing stops a recording before it starts.
    ASSERT_EQ(Write(camera, prop::ShootingModeSelect, value::ModeMovie), err::Ok);
    body.FillCard();
    EXPECT_EQ(Write(camera, prop::Recording, value::RecordingStart), err::DeviceMemoryFull);
}

TEST_F(EdsdkTest, NoCardGivesCardNotInstalledAndVolumesTellIt)
{
    sim::BodyConfig config;
    config.volumes = {sim::Volume{0, 0, 0, ""}};
    sim::Attach(config);
    EdsCameraRef camera = Connect();
    uint32_t count = 0;
    ASSERT_EQ(EdsGetChildCount(camera, &count), err::Ok);
    ASSERT_EQ(count, 1u);
    EdsVolumeRef volume = nullptr;
    ASSERT_EQ(EdsGetChildAtIndex(camera, 0, &volume), err::Ok);
    EdsVolumeInfo info{};
    ASSERT_EQ(EdsGetVolumeInfo(volume, &info), err::Ok);
    EXPECT_EQ(info.storageType, 0u);
    EXPECT_EQ(EdsRelease(volume), err::Ok);
    EXPECT_EQ(EdsGetChildAtIndex(camera, 1, &volume), err::IndexError);
    EXPECT_EQ(TakePicture(camera), err::CardNotInstalled);
}

TEST_F(EdsdkTest, LiveViewFramesCarryZoomAndLevel)
{
    sim::BodyConfig config;
    config.rollPitch = true;
    sim::Body body = sim::Attach(config);
    EdsCameraRef camera = Connect();

    EdsStreamRef stream = nullptr;
    EdsEvfImageRef image = nullptr;
    ASSERT_EQ(EdsCreateMemoryStream(0, &stream), err::Ok);
    ASSERT_EQ(EdsCreateEvfImageRef(stream, &image), err::Ok);
    EXPECT_EQ(EdsDownloadEvfImage(camera, image), err::LiveViewNotReady);
    EXPECT_EQ(Write(camera, prop::LiveViewOutput, value::LiveViewToComputer), err::WrongMode);
    ASSERT_EQ(Write(camera, prop::LiveViewMode, value::LiveViewModePhoto), err::Ok);
    ASSERT_EQ(Write(camera, prop::LiveViewOutput, value::LiveViewToComputer), err::Ok);

    ASSERT_EQ(Write(camera, prop::Zoom, 5), err::Ok);
    ASSERT_EQ(EdsDownloadEvfImage(camera, image), err::Ok);
    uint64_t length = 0;
    ASSERT_EQ(EdsGetLength(stream, &length), err::Ok);
    EXPECT_GT(length, 100u);
    EdsSize coordinates{};
    ASSERT_EQ(EdsGetPropertyData(image, prop::EvfCoordinateSystem, 0, sizeof coordinates, &coordinates), err::Ok);
    EXPECT_EQ(coordinates.width, 6000);
    EdsRect zoom{};
    ASSERT_EQ(EdsGetPropertyData(image, prop::EvfZoomRect, 0, sizeof zoom, &zoom), err::Ok);
    EXPECT_EQ(zoom.width, 1200);
    EXPECT_EQ(zoom.x, 3000 - 600) << "zooming keeps the centre";
    EdsRollPitch level{};
    EXPECT_EQ(EdsGetPropertyData(image, prop::EvfRollPitch, 0, sizeof level, &level), err::PropertyUnavailable);

    const EdsPoint moved{100000, 50};
    ASSERT_EQ(EdsSetPropertyData(camera, prop::ZoomPosition, 0, sizeof moved, &moved), err::Ok);
    EXPECT_EQ(body.Values(prop::ZoomPosition), (std::vector<int32_t>{4800, 50})) << "kept inside the frame";

    const int32_t rollPitch = static_cast<int32_t>(prop::EvfRollPitch);
    ASSERT_EQ(Write(camera, prop::FeatureSwitch, rollPitch, kActivateRollPitch), err::Ok);
    ASSERT_EQ(EdsSendCommand(camera, cmd::RequestRollPitch, 0), err::Ok);
    ASSERT_EQ(EdsDownloadEvfImage(camera, image), err::Ok);
    ASSERT_EQ(EdsGetPropertyData(image, prop::EvfRollPitch, 0, sizeof level, &level), err::Ok);
    EXPECT_EQ(level.roll, config.level.roll);

    EXPECT_EQ(EdsSendCommand(camera, cmd::DriveLens, cmd::DriveFar1 + 2), err::Ok);
    EXPECT_EQ(body.FocusPosition(), 600);
    EXPECT_EQ(EdsSendCommand(camera, cmd::DriveLens, 4), err::InvalidParameter);

    ASSERT_EQ(Write(camera, prop::LiveViewOutput, value::LiveViewOff), err::Ok);
    EXPECT_EQ(Read(camera, prop::Zoom), 1);
    EXPECT_EQ(EdsDownloadEvfImage(camera, image), err::LiveViewNotReady);
    EXPECT_EQ(EdsSendCommand(camera, cmd::DriveLens, cmd::DriveNear1), err::WrongMode);
    EXPECT_EQ(EdsRelease(image), err::Ok);
    EXPECT_EQ(EdsRelease(stream), err::Ok);
}

TEST_F(EdsdkTest, ArmedFailuresAnswerFirstThenTheBodyWorksAgain)
{
    sim::Body body = sim::Attach();
    EdsCameraRef camera = Connect();
    body.FailNext(sim::Call::SendCommand, err::DeviceBusy, 2);
    EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterHalfway), err::DeviceBusy);
    EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterHalfway), err::DeviceBusy);
    EXPECT_EQ(EdsSendCommand(camera, cmd::ShutterButton, cmd::ShutterHalfway), err::Ok);

    sim::FailNext(sim::Call::InitializeSDK, err::DeviceNotFound);
    EXPECT_EQ(EdsTerminateSDK(), err::Ok);
    EXPECT_EQ(EdsInitializeSDK(), err::DeviceNotFound);
    EXPECT_EQ(EdsGetCameraList(nullptr), err::WrongMode);
    EXPECT_EQ(EdsInitializeSDK(), err::Ok);
}

TEST_F(EdsdkTest, ABodyVanishingDuringADownloadLeavesAPartialStreamAndAnError)
{
    sim::Body body = sim::Attach();
    EdsCameraRef camera = Connect();
    SendToHost(camera);
    ASSERT_EQ(TakePicture(camera), err::Ok);
    sim::PumpAllEvents();
    ASSERT_EQ(received.objects.size(), 1u);
    EdsDirectoryItemRef item = received.objects[0].second;
    EdsDirectoryItemInfo info{};
    ASSERT_EQ(EdsGetDirectoryItemInfo(item, &info), err::Ok);

    body.VanishDuringNextDownload();
    EdsError e = err::Ok;
    const std::vector<uint8_t> bytes = Download(item, &e);
    EXPECT_EQ(e, err::PortDisconnected);
    EXPECT_LT(bytes.size(), info.size);
    EXPECT_FALSE(body.Attached());
    sim::PumpAllEvents();
    EXPECT_EQ(received.states, std::vector<uint32_t>{event::StateShutdown});
    EXPECT_EQ(EdsRelease(item), err::Ok);
    EXPECT_EQ(EdsRelease(camera), err::Ok);
    EXPECT_EQ(sim::LiveObjectCount(), 0u);
}

TEST_F(EdsdkTest, CallbacksGoThroughTheHookAndLateOnesWaitTheirTurn)
{
    std::vector<sim::Task> posted;
    sim::SetDeliveryHook([&posted](sim::Task task) { posted.push_back(std::move(task)); });
    sim::BodyConfig config;
    config.eventDelay = 2;
    sim::Attach(config);
    EdsCameraRef camera = Connect();
    ASSERT_EQ(Write(camera, prop::WhiteBalance, 1), err::Ok);
    EXPECT_EQ(sim::PumpEvents(), 0u) << "the internal queue is not used while a hook is set";
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_TRUE(received.properties.empty());
        sim::Task task = std::move(posted.back());
        posted.pop_back();
        task();
    }
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(received.properties, std::vector<uint32_t>{prop::WhiteBalance});
}

TEST_F(EdsdkTest, TerminatingDropsObjectsAndPendingCallbacks)
{
    sim::Body body = sim::Attach();
    EdsCameraRef camera = Connect();
    ASSERT_EQ(Write(camera, prop::WhiteBalance, 1), err::Ok);
    ASSERT_EQ(EdsTerminateSDK(), err::Ok);
    EXPECT_EQ(sim::PumpAllEvents(), 0u);
    EXPECT_TRUE(received.properties.empty());
    EXPECT_EQ(sim::LiveObjectCount(), 0u);
    EXPECT_EQ(EdsRelease(camera), err::HandleError);
    EXPECT_FALSE(body.SessionOpen());

    // The body is still plugged in and is found again.
    ASSERT_EQ(EdsInitializeSDK(), err::Ok);
    EXPECT_EQ(ListCameras().size(), 1u);
}

}  // namespace
