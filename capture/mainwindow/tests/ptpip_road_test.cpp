// The roads through the real main window with a real camera body: the PTP/IP stand-in reached by the
// real libgphoto2 at the address of the user's setting, as a Canon EOS body and as a Nikon body.
#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/app_paths.h"
#include "core/ui_model.h"
#include "core/xml_prop_storage.h"
#include "imageview/image_view.h"
#include "look/start_program_form.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/error_panel.h"
#include "mainwindow/kavenda_application.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/tests/road_window.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"
#include "standin/ptpip_standin.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The longest time the event loop went without running, while it was watched.
class THangWatch {
public:
    THangWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
        clock_.start();
        timer_.start(20);
    }
    qint64 LongestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

class PtpIpRoad : public RoadWindow {
protected:
    void SetUp() override {
        RoadWindow::SetUp();
        answers->ThinkMs = 50;
    }

    // The user's setting names the body's address; the window starts with the maker's vendor.
    void StartWith(ptpip::StandIn& standIn, bool withTurntable = false) {
        body = &standIn;
        TXMLPropStorage settings;
        settings.SetFileName(GetAppSettingsFileName());
        settings.SetRootNodePath(MainWindowSettingsRoot);
        settings.Restore();
        settings.WriteString("PtpIpCameras", standIn.Address());
        settings.Save();
        answers->Vendor = standIn.Vendor() == ptpip::Maker::Canon ? cvCanon : cvNikon;
        if (withTurntable) {
            AttachTurntable();
        }
        StartWindow();
    }

    TCamera* Camera() const { return CameraManager()->GetCameraByPortNumber(1); }

    bool Connected() {
        // The lists come one after the other; the white balance is the last.
        return WaitForCameras(1) &&
               WaitFor([this] { return form->CameraPanel().cbWhiteBalanceProgramList->count() > 0; });
    }

    // Picks a value in a list as the user does.
    static void Pick(QComboBox* box, const std::string& text) {
        const int index = box->findText(QString::fromStdString(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    bool RunSeries() {
        const int ends = platformEvents->Count(UEV_PLATFORM_PROGRAM_END);
        AnswerModal<TStartProgramForm>([](TStartProgramForm& dialog) { dialog.btnOkClick(); });
        form->Actions().Execute("actPlatformProgramStart");
        return WaitFor([this, ends] { return platformEvents->Count(UEV_PLATFORM_PROGRAM_END) > ends; }, 120000) &&
               WaitFor([this] { return ImageProcessorIdle(); });
    }

    std::vector<std::string> SeriesFiles() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(Pictures())) {
            if (entry.is_directory()) {
                return Files(entry.path());
            }
        }
        return {};
    }

    ptpip::StandIn* body = nullptr;
};

// The same roads for both makers.
struct Personality {
    ptpip::Maker Maker;
    std::string TabCaption;
    std::string ShutterNow;
    std::string ShutterPicked;
    uint16_t ShutterProperty;
    uint32_t ShutterPickedValue;
};

void PrintTo(const Personality& personality, std::ostream* out) {
    *out << (personality.Maker == ptpip::Maker::Canon ? "Canon EOS" : "Nikon");
}

class PtpIpRoadOfMaker : public PtpIpRoad, public ::testing::WithParamInterface<Personality> {};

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
    // The turntable's step program has reached the window (a series started before it is another one).
    ASSERT_TRUE(WaitFor([] { return PlatformManager()->IsConnected() && UIModel()->PlatformSteps() == 8; }));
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
    ASSERT_TRUE(WaitFor([] { return CameraManager()->GetCameraCount() == 0; }, 20000));
    EXPECT_EQ(cameraEvents->Count(UEV_CAMERA_DISCONNECTED), 1);
    EXPECT_EQ(form->CameraTabs().tabText(0).toStdString(), "1: no camera");
    EXPECT_EQ(form->CameraPanel().cbShutterSpeed->count(), 0);
    EXPECT_LT(watch.LongestMs(), 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Makers, PtpIpRoadOfMaker,
    ::testing::Values(Personality{ptpip::Maker::Canon, "1: EOS 80D", "1/60", "1/125", ptpip::prop::CanonShutterSpeed,
                                  0x70},
                      Personality{ptpip::Maker::Nikon, "1: D750", "1/60", "1/125", ptpip::prop::NikonExposureTime,
                                  (1u << 16) | 125}),
    [](const ::testing::TestParamInfo<Personality>& param) {
        return param.param.Maker == ptpip::Maker::Canon ? std::string("CanonEos") : std::string("Nikon");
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
