// A real camera body misbehaving under the main window: the PTP/IP stand-in told to hang, to send short
// or garbled answers, to be busy, to lack room for a picture, or to go away in the middle of the work.
#include "camera/camera_manager.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/tests/ptpip_road.h"
#include "platform/platform_manager.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Whole JPEG data: its start and end markers.
bool WholeJpeg(const fs::path& file) {
    const std::vector<uint8_t> bytes = FileBytes(file);
    return bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[bytes.size() - 2] == 0xFF &&
           bytes.back() == 0xD9;
}

class PtpIpFaultsOfMaker : public PtpIpRoadOfMaker {
protected:
    // A shot that goes wrong: the error shown once, nothing new in the pictures folder, the window idle.
    void ExpectAFailedShot(const std::string& message) {
        const std::size_t errors = cameraEvents->Errors.size();
        const std::vector<std::string> before = Files(Pictures());
        THangWatch watch;
        form->Actions().Execute("actTakePicture");
        ASSERT_TRUE(WaitFor([this, errors] { return cameraEvents->Errors.size() > errors; }, 20000)) << ProgramLog();
        Pause(500);
        EXPECT_EQ(cameraEvents->Errors.size(), errors + 1);
        EXPECT_NE(cameraEvents->Errors.back().ErrorText.find(message), std::string::npos)
            << cameraEvents->Errors.back().ErrorText;
        EXPECT_EQ(Files(Pictures()), before);
        EXPECT_TRUE(OtherModals.empty());
        EXPECT_LT(watch.LongestMs(), 2000);
    }
    // After a fault the body still works: the next shot lands under the next name, whole.
    void ExpectTheNextShotLands(ptpip::StandIn& standIn, const std::string& name) {
        ASSERT_TRUE(WaitFor([] { return !UIModel()->Busy(); }));
        std::vector<std::string> expected = Files(Pictures());
        expected.push_back(name);
        ASSERT_TRUE(TakePicture());
        ASSERT_TRUE(WaitFor([this] { return ImageProcessorIdle(); }));
        ASSERT_EQ(Files(Pictures()), expected);
        EXPECT_EQ(FileBytes(Pictures() / name), standIn.LastPicture());
    }
};

TEST_P(PtpIpFaultsOfMaker, ABodyThatStopsAnsweringMidDownloadLeavesNoPictureAndIsDropped) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    standIn.StallNextDownload();
    THangWatch watch;
    form->Actions().Execute("actTakePicture");
    ASSERT_TRUE(Disconnected()) << ProgramLog();
    EXPECT_TRUE(Files(Pictures()).empty());
    EXPECT_EQ(cameraEvents->Count(UEV_CAMERA_DISCONNECTED), 1);
    EXPECT_EQ(form->CameraTabs().tabText(0).toStdString(), "1: no camera");
    EXPECT_LT(watch.LongestMs(), 2000);
}

TEST_P(PtpIpFaultsOfMaker, AShortOrGarbledPictureIsAnErrorAndTheNextShotLands) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    standIn.TruncateNext(GetParam().Download);
    ASSERT_NO_FATAL_FAILURE(ExpectAFailedShot(""));
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextShotLands(standIn, "Photo001.jpg"));
    standIn.MalformNext(GetParam().Download);
    ASSERT_NO_FATAL_FAILURE(ExpectAFailedShot(""));
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextShotLands(standIn, "Photo002.jpg"));
}

TEST_P(PtpIpFaultsOfMaker, GarbledLiveViewFramesAreSkipped) {
    ptpip::StandIn standIn(GetParam().Maker);
    const uint16_t frames =
        GetParam().Maker == ptpip::Maker::Canon ? ptpip::op::CanonViewFinder : ptpip::op::NikonLiveViewImage;
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(WaitFor([this] { return cameraEvents->Frames.size() >= 2; }));
    standIn.MalformNext(frames);
    standIn.TruncateNext(frames);
    const std::size_t shown = cameraEvents->Frames.size();
    ASSERT_TRUE(WaitFor([this, shown] { return cameraEvents->Frames.size() >= shown + 3; }));
    for (std::size_t i = shown; i < cameraEvents->Frames.size(); ++i) {
        EXPECT_TRUE(standIn.SentFrame(cameraEvents->Frames[i])) << i;
    }
    EXPECT_EQ(CameraManager()->GetCameraCount(), 1);
    EXPECT_TRUE(cameraEvents->Errors.empty()) << cameraEvents->Errors.front().ErrorText;
}

TEST_P(PtpIpFaultsOfMaker, ABusyBodyGetsTheSettingOnALaterTry) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    standIn.AnswerBusy(GetParam().SetSetting, 2);
    Pick(form->CameraPanel().cbShutterSpeed, GetParam().ShutterPicked);
    EXPECT_TRUE(
        WaitFor([&] { return standIn.Value(GetParam().ShutterProperty) == GetParam().ShutterPickedValue; }));
    Pause(300);
    EXPECT_TRUE(cameraEvents->Errors.empty()) << cameraEvents->Errors.front().ErrorText;
    EXPECT_TRUE(OtherModals.empty());
    EXPECT_EQ(form->CameraPanel().cbShutterSpeed->currentText().toStdString(), GetParam().ShutterPicked);
}

TEST_P(PtpIpFaultsOfMaker, AMissingOrFullCardStopsTheShotWithItsMessage) {
    const bool canon = GetParam().Maker == ptpip::Maker::Canon;
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    for (const auto& [card, message] : {std::pair{ptpip::Card::Missing, canon ? "Card not installed" : "No media"},
                                        std::pair{ptpip::Card::Full, canon ? "Device memory full" : "Media full"}}) {
        SCOPED_TRACE(message);
        standIn.SetCard(card);
        ASSERT_NO_FATAL_FAILURE(ExpectAFailedShot(message));
    }
    EXPECT_EQ(standIn.Shots(), 0);
    standIn.SetCard(ptpip::Card::Present);
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextShotLands(standIn, "Photo001.jpg"));
}

TEST_P(PtpIpFaultsOfMaker, UnpluggedDuringLiveViewTheCameraGoesAndLiveViewEnds) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(WaitFor([this] { return cameraEvents->Frames.size() >= 2 && form->ImageView().LiveViewMode; }));
    THangWatch watch;
    standIn.Unplug();
    ASSERT_TRUE(Disconnected());
    EXPECT_EQ(cameraEvents->Count(UEV_CAMERA_DISCONNECTED), 1);
    EXPECT_FALSE(form->ImageView().LiveViewMode);
    EXPECT_TRUE(OtherModals.empty());
    EXPECT_LT(watch.LongestMs(), 2000);
}

TEST_P(PtpIpFaultsOfMaker, UnpluggedMidSeriesTheSeriesHaltsWithOneMessageAndKeepsItsPictures) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn, true);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(StartSeries());
    ASSERT_TRUE(WaitFor([this] { return SeriesFiles().size() >= 3; }, 60000));
    THangWatch watch;
    standIn.Unplug();
    ASSERT_TRUE(Disconnected());
    ASSERT_TRUE(WaitFor([this] { return ImageProcessorIdle(); }));
    Pause(1000);
    // Either the removal comes first and pauses the series, or the next shot finds the body gone and
    // stops it: one message either way.
    const int paused = BoxesWith("Camera disconnected!");
    const int failed = BoxesWith("Taking picture has failed");
    EXPECT_EQ(paused + failed, 1);
    EXPECT_EQ(platformEvents->Count(UEV_PLATFORM_PAUSE_ON) > 0, paused == 1);
    EXPECT_LT(watch.LongestMs(), 2000);

    // Stopped by the user: the pictures taken stay, each whole, none half-written.
    form->Actions().Execute("actPlatformRotateStop");
    ASSERT_TRUE(WaitFor([this] { return WindowIdle(); }));
    const std::vector<std::string> kept = SeriesFiles();
    EXPECT_GE(kept.size(), 3u);
    EXPECT_LT(kept.size(), 8u);
    EXPECT_EQ(static_cast<int>(kept.size()), standIn.Shots());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Pictures())) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(WholeJpeg(entry.path())) << entry.path();
        }
    }
    EXPECT_EQ(BoxesWith("Camera disconnected!") + BoxesWith("Taking picture has failed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Makers, PtpIpFaultsOfMaker, BothMakers(), MakerName);

// A Nikon body that fails after its shutter has fired: busy with the picture, or gone from the network
// (it takes a new connection afterwards). The picture is not taken again, and one message stops the series.
class PtpIpNikonFiredShot : public PtpIpRoad,
                            public ::testing::WithParamInterface<void (*)(ptpip::StandIn&)> {};

TEST_P(PtpIpNikonFiredShot, IsNeverTakenAgainAndTheSeriesStopsWithOneMessage) {
    ptpip::StandIn standIn(ptpip::Maker::Nikon);
    StartWith(standIn, true);
    ASSERT_TRUE(Connected());
    GetParam()(standIn);
    ASSERT_TRUE(StartSeries());
    // The error of a lost picture is shown in the error panel; the removed camera in its box.
    const auto messages = [this] {
        return static_cast<int>(cameraEvents->Errors.size()) + BoxesWith("Camera disconnected!");
    };
    ASSERT_TRUE(WaitFor([&] { return messages() > 0; }, 30000)) << ProgramLog();
    // Long enough for any retry, and for the body to come back over the network.
    Pause(5000);
    EXPECT_EQ(standIn.Shots(), 1);
    EXPECT_EQ(standIn.Count(ptpip::op::NikonCapture), 1);
    EXPECT_EQ(messages(), 1);
    EXPECT_TRUE(SeriesFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PtpIpNikonFiredShot,
    ::testing::Values([](ptpip::StandIn& body) { body.AnswerBusy(ptpip::op::GetObjectInfo, 3); },
                      [](ptpip::StandIn& body) { body.DropAfter(ptpip::op::NikonCapture); }),
    [](const ::testing::TestParamInfo<void (*)(ptpip::StandIn&)>& info) {
        return info.index == 0 ? std::string("BusyAfterTheRelease") : std::string("DroppedAfterTheRelease");
    });

// A Canon body that has the press or the release of a shot but answers after the program stopped
// waiting: the shot is told as timed out once and never taken again, and its one picture lands.
class PtpIpCanonLateRelease : public PtpIpRoad, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(PtpIpCanonLateRelease, IsToldOnceAndGivesOnePicture) {
    ptpip::StandIn standIn(ptpip::Maker::Canon);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    standIn.AnswerLate(GetParam(), std::chrono::milliseconds(2000));
    THangWatch watch;
    form->Actions().Execute("actTakePicture");
    ASSERT_TRUE(WaitFor([this] { return !Files(Pictures()).empty() && !cameraEvents->Errors.empty(); }, 20000))
        << ProgramLog();
    // Long enough for any retry.
    Pause(4000);
    EXPECT_EQ(standIn.Shots(), 1);
    EXPECT_EQ(standIn.Count(ptpip::op::CanonReleaseOn), 1);
    EXPECT_EQ(standIn.Count(ptpip::op::CanonReleaseOff), 1);
    ASSERT_EQ(cameraEvents->Errors.size(), 1u);
    EXPECT_NE(cameraEvents->Errors.back().ErrorText.find("Time out"), std::string::npos)
        << cameraEvents->Errors.back().ErrorText;
    ASSERT_TRUE(WaitFor([this] { return ImageProcessorIdle(); }));
    EXPECT_EQ(Files(Pictures()), std::vector<std::string>{"Photo001.jpg"});
    EXPECT_EQ(FileBytes(Pictures() / "Photo001.jpg"), standIn.LastPicture());
    EXPECT_TRUE(OtherModals.empty());
    // Held at most for the layer's wait for the answer and the executor's pause after a failure.
    EXPECT_LT(watch.LongestMs(), 2500) << ProgramLog();

    // The button was let go: the next shot is one picture more.
    ASSERT_TRUE(WaitFor([] { return !UIModel()->Busy(); }));
    ASSERT_TRUE(TakePicture());
    ASSERT_TRUE(WaitFor([this] { return ImageProcessorIdle(); }));
    EXPECT_EQ(Files(Pictures()), (std::vector<std::string>{"Photo001.jpg", "Photo002.jpg"}));
    EXPECT_EQ(standIn.Shots(), 2);
    EXPECT_EQ(cameraEvents->Errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Faults, PtpIpCanonLateRelease,
                         ::testing::Values(ptpip::op::CanonReleaseOn, ptpip::op::CanonReleaseOff),
                         [](const ::testing::TestParamInfo<uint16_t>& operation) {
                             return operation.param == ptpip::op::CanonReleaseOn ? std::string("LatePress")
                                                                                 : std::string("LateRelease");
                         });

class PtpIpNoBody : public PtpIpRoad, public ::testing::WithParamInterface<ptpip::Maker> {};

TEST_P(PtpIpNoBody, AnAddressWhereNothingListensGivesNoCameraAndALogLine) {
    // A port on this machine nobody listens on: taken and closed again.
    uint16_t port = 0;
    {
        ptpip::StandIn probe(ptpip::Maker::Canon);
        port = probe.Port();
    }
    THangWatch watch;
    StartWith("127.0.0.1:" + std::to_string(port), GetParam());
    Pause(3000);
    EXPECT_EQ(CameraManager()->GetCameraCount(), 0);
    EXPECT_NE(ProgramLog().find("No camera could be reached on 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << ProgramLog();
    EXPECT_TRUE(OtherModals.empty());
    EXPECT_LT(watch.LongestMs(), 2000);
}

INSTANTIATE_TEST_SUITE_P(Makers, PtpIpNoBody, ::testing::Values(ptpip::Maker::Canon, ptpip::Maker::Nikon),
                         [](const ::testing::TestParamInfo<ptpip::Maker>& maker) {
                             return maker.param == ptpip::Maker::Canon ? "CanonEos" : "Nikon";
                         });

} // namespace
