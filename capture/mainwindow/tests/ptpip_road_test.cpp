// The roads through the real main window with a real camera body: the PTP/IP stand-in reached by the
// real libgphoto2 at the address of the user's setting, as a Canon EOS body and as a Nikon body.
#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera_detector.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imaging/jpeg_codec.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/kavenda_application.h"
#include "mainwindow/tests/ptpip_road.h"
#include "platform/platform_manager.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <algorithm>
#include <cstdlib>

namespace {

TEST_P(PtpIpRoadOfMaker, TheBodyConnectsOnPortOneWithItsNameAndItsLists) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    EXPECT_EQ(form->CameraTabs().tabText(0).toStdString(), GetParam().TabCaption);
    ASSERT_NE(Camera(), nullptr);
    TCameraPanel& panel = form->CameraPanel();
    EXPECT_EQ(panel.cbShutterSpeed->currentText().toStdString(), GetParam().ShutterNow);
    EXPECT_EQ(static_cast<size_t>(panel.cbShutterSpeed->count()),
              standIn.Choices(GetParam().ShutterProperty).size());
    EXPECT_GT(panel.cbApertureValue->count(), 5);
    EXPECT_GT(panel.cbISOSpeed->count(), 5);
    EXPECT_GT(panel.cbWhiteBalanceProgramList->count(), 5);
    EXPECT_TRUE(OtherModals.empty());
    EXPECT_TRUE(cameraEvents->Errors.empty()) << cameraEvents->Errors.front().ErrorText;
}

TEST_P(PtpIpRoadOfMaker, ASettingChosenInTheWindowReachesTheBody) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    const size_t errors = cameraEvents->Errors.size();
    Pick(form->CameraPanel().cbShutterSpeed, GetParam().ShutterPicked);
    EXPECT_TRUE(WaitFor([&] { return standIn.Value(GetParam().ShutterProperty) == GetParam().ShutterPickedValue; }));
    Pause(300);
    EXPECT_EQ(cameraEvents->Errors.size(), errors);
    EXPECT_EQ(form->CameraPanel().cbShutterSpeed->currentText().toStdString(), GetParam().ShutterPicked);
}

TEST_P(PtpIpRoadOfMaker, AShotLandsAsPhoto001WithTheBodysBytes) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(TakePicture());
    ASSERT_TRUE(WaitFor([this] { return ImageProcessorIdle(); }));
    ASSERT_EQ(Files(Pictures()), (std::vector<std::string>{"Photo001.jpg"}));
    EXPECT_EQ(FileBytes(Pictures() / "Photo001.jpg"), standIn.LastPicture());
    EXPECT_EQ(standIn.Shots(), 1);
}

TEST_P(PtpIpRoadOfMaker, LiveViewShowsTheBodysFrames) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(WaitFor([this] { return cameraEvents->Frames.size() >= 3; }));
    EXPECT_TRUE(standIn.LiveView());
    int bodysFrames = 0;
    for (const TBytes& frame : cameraEvents->Frames) {
        bodysFrames += standIn.SentFrame(frame);
    }
    EXPECT_GE(bodysFrames, 2);
    EXPECT_TRUE(form->ImageView().LiveViewMode);
}

TEST_P(PtpIpRoadOfMaker, AnEightStepSeriesWithTheTurntableGivesEightPictures) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn, true);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(RunSeries());
    EXPECT_EQ(SeriesFiles().size(), 8u);
    EXPECT_EQ(standIn.Shots(), 8);
    EXPECT_EQ(BoxesWith("error"), 0);
}

TEST_P(PtpIpRoadOfMaker, ClosingTheBodyRemovesTheCamera) {
    ptpip::StandIn standIn(GetParam().Maker);
    StartWith(standIn);
    ASSERT_TRUE(Connected());
    THangWatch watch;
    standIn.Unplug();
    ASSERT_TRUE(Disconnected());
    EXPECT_EQ(cameraEvents->Count(UEV_CAMERA_DISCONNECTED), 1);
    EXPECT_EQ(form->CameraTabs().Model().Tab(0).Caption, "1: no camera");
    EXPECT_EQ(form->CameraPanel().cbShutterSpeed->count(), 0);
    EXPECT_LT(watch.LongestMs(), 2000);
}

INSTANTIATE_TEST_SUITE_P(Makers, PtpIpRoadOfMaker, BothMakers(), MakerName);

// The picture is the live-view frame at the picture's size: on average each pixel of the picture is
// within a few levels of the frame's pixel at the same place.
bool ShowsFrame(const TBGRABitmap& picture, const TBytes& jpeg) {
    TVyxReaderJPEG reader;
    reader.AcceptDataEndingEarly = true;
    TBGRABitmap frame;
    reader.ImageRead(jpeg, frame);
    if (picture.Empty() || frame.Empty()) {
        return false;
    }
    long difference = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const TBGRAPixel a = picture.GetPixel(x, y);
            const TBGRAPixel b =
                frame.GetPixel(x * frame.Width() / picture.Width(), y * frame.Height() / picture.Height());
            difference += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
        }
    }
    return difference / (3L * picture.Width() * picture.Height()) < 12;
}

// A Canon body found before the simulated camera is plugged in connects after it, while the simulated
// camera is current with its live view on (its default-preset question answered at once, or still open
// as the body connects): the body starts its own live view, and on the body's tab the view shows the
// body's frames.
class PtpIpCanonBesideTheSimulatedCamera : public PtpIpRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(PtpIpCanonBesideTheSimulatedCamera, TheBodyOnItsTabShowsItsOwnLiveView) {
    ptpip::StandIn standIn(ptpip::Maker::Canon);
    StartWith(standIn);
    ASSERT_TRUE(WaitFor([] { return CameraManager()->GetCameraCount() == 1; }));
    ASSERT_EQ(cameraEvents->Count(UEV_CAMERA_CONNECTED), 0) << "the body's session is not open yet";
    dialogs->InfoWindowThinkMs = GetParam() ? 3000 : 0;
    StartMockCameraDetector()->OnTimer();
    ASSERT_TRUE(WaitFor([this] { return cameraEvents->Count(UEV_CAMERA_CONNECTED) == 2; }));
    dialogs->InfoWindowThinkMs = 0;
    const int bodyPort = CameraPort("Canon");
    ASSERT_EQ(cameraEvents->Connections.front().second, CameraPort("Mock")) << "the simulated camera first";
    ASSERT_EQ(cameraEvents->Connections.back().second, bodyPort);
    TCamera* body = CameraManager()->GetCameraByPortNumber(bodyPort);
    ASSERT_NE(body, nullptr);

    SelectCamera(bodyPort);
    EXPECT_EQ(form->CameraTabs().currentIndex(), bodyPort - 1);
    EXPECT_EQ(CameraManager()->GetCurrentCamera(), body);
    EXPECT_TRUE(WaitFor([&] { return body->IsLiveViewActive() && standIn.LiveView(); }, 5000));
    const std::size_t before = cameraEvents->Frames.size();
    ASSERT_TRUE(WaitFor(
        [&] {
            return cameraEvents->Frames.size() >= before + 3 &&
                   standIn.SentFrame(cameraEvents->Frames.back());
        },
        10000))
        << "the body's frames reach the window";
    const TVyxBGRAImageManipulation& view = form->ImageView();
    EXPECT_TRUE(view.LiveViewMode);
    // What the user sees is one of the body's frames since its tab was chosen.
    EXPECT_TRUE(WaitFor(
        [&] {
            return std::any_of(cameraEvents->Frames.begin() + static_cast<std::ptrdiff_t>(before),
                               cameraEvents->Frames.end(),
                               [&](const TBytes& frame) { return ShowsFrame(view.ResampledBitmap, frame); });
        },
        5000));
}

INSTANTIATE_TEST_SUITE_P(Answers, PtpIpCanonBesideTheSimulatedCamera, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& open) {
                             return open.param ? std::string("QuestionOpenAsItConnects")
                                               : std::string("QuestionAnswered");
                         });

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Only the stand-in: the simulated Nikon module attaches no body.
    ::setenv("KAVENDA_SIM_NIKON_CAMERAS", "0", 1);
    TKavendaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
