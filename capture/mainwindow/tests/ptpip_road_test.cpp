// The roads through the real main window with a real camera body: the PTP/IP stand-in reached by the
// real libgphoto2 at the address of the user's setting, as a Canon EOS body and as a Nikon body.
#include "camera/camera_manager.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/kavenda_application.h"
#include "mainwindow/tests/ptpip_road.h"
#include "platform/platform_manager.h"

#include <gtest/gtest.h>

#include <QComboBox>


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

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Only the stand-in: the simulated Nikon module attaches no body.
    ::setenv("KAVENDA_SIM_NIKON_CAMERAS", "0", 1);
    TKavendaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
