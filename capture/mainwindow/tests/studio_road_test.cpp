// The roads through the real main window on the simulated studio: the cut-outs of a background-removal
// series and the turn of a plain series, judged against the studio's truth.
#include "core/ui_model.h"
#include "mainwindow/camera_panel.h"
#include "look/testing/look_check.h"
#include "mainwindow/lights_panel.h"
#include "programs/ui/picture_preview_form.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/tool_switcher.h"
#include "mainwindow/turntable_panel.h"
#include "mainwindow/tests/studio_truth.h"
#include "simbody/studio.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace fs = std::filesystem;
using namespace studio_truth;

namespace {

class StudioRoad : public RoadWindow {
protected:
    // Both cameras and the turntable connected, the Canon body's tab selected.
    void StartOnTheCanonBody() {
        ASSERT_TRUE(StartWithAllDevices());
        SelectCamera(CameraPort("Canon"));
    }
    // The Canon body's shots in the studio's log, in order.
    static std::vector<simbody::Shot> CanonShots() {
        std::vector<simbody::Shot> shots;
        for (const simbody::Shot& shot : simbody::TheStudio().Shots()) {
            if (shot.body.rfind("Canon", 0) == 0) {
                shots.push_back(shot);
            }
        }
        return shots;
    }
    // The one series folder (beside it may stand a single shot's mask folder and the tool's work folder).
    fs::path Series() const {
        std::vector<std::string> series;
        for (const std::string& folder : SeriesFolders()) {
            if (folder.rfind("Serie_", 0) == 0) {
                series.push_back(folder);
            }
        }
        return series.size() == 1 ? Pictures() / series.front() : fs::path();
    }
    // The file of the folder whose name ends with the suffix.
    static fs::path FileEndingWith(const fs::path& folder, const std::string& suffix) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return entry.path();
            }
        }
        return {};
    }
};

// Each position's set of three shots is cut out by the second tool; the mask it gives is the object's.
TEST_F(StudioRoad, ABackgroundRemovalSeriesCutsOutTheObjectAsTheStudioKnowsIt) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheCanonBody());
    ASSERT_TRUE(TakePicture());
    SwitchSecondBackgroundRemoval(true);
    ASSERT_TRUE(UIModel()->BackgroundRemoval());
    ASSERT_TRUE(RunSeries(8));
    const fs::path series = Series();
    ASSERT_FALSE(series.empty());
    const std::vector<simbody::Shot> shots = CanonShots();
    ASSERT_EQ(shots.size(), 1u + 8 * 3) << "a single shot, then three shots at each position";

    int holesSeen = 0;
    for (int position = 1; position <= 8; ++position) {
        SCOPED_TRACE(position);
        const std::string name = "Photo00" + std::to_string(position) + ".jpg";
        const fs::path maskFile = FileEndingWith(series / (name + ".mask"), "-clipora-out-mask.png");
        ASSERT_FALSE(maskFile.empty());
        const cv::Mat mask = cv::imread(maskFile.string(), cv::IMREAD_GRAYSCALE);
        const cv::Mat cutOut = cv::imread((series / name).string(), cv::IMREAD_COLOR);
        ASSERT_FALSE(mask.empty());
        ASSERT_EQ(mask.size(), cutOut.size());
        const simbody::Shot& first = shots[static_cast<size_t>(1 + 3 * (position - 1))];
        for (int k = 1; k < 3; ++k) {
            EXPECT_EQ(shots[static_cast<size_t>(1 + 3 * (position - 1) + k)].scene.angleDegrees,
                      first.scene.angleDegrees)
                << "a set is shot at one position";
        }
        const cv::Mat truth = simbody::ObjectMask(first.scene.angleDegrees, mask.cols, mask.rows);
        const cv::Mat opaque = mask >= 128;
        EXPECT_GE(IoU(opaque, truth), 0.97) << "at " << first.scene.angleDegrees << " degrees";
        const cv::Mat holes = HolesOf(truth);
        if (cv::countNonZero(holes) > 300) {
            ++holesSeen;
            EXPECT_GE(Covered(holes, ~opaque), 0.9) << "the hole stays open";
        }
        EXPECT_GE(Covered(ThinPartsOf(truth), opaque), 0.9) << "the antenna is kept";
        // Where the backdrop was, the cut-out shows its new background, white.
        cv::Mat away;
        cv::dilate(truth, away, cv::Mat(), cv::Point(-1, -1), 8);
        EXPECT_GE(cv::mean(cutOut, ~away)[0], 250);
    }
    EXPECT_GE(holesSeen, 2) << "the hole faces the camera twice in a turn";
}

// The plain series: every picture shows the object 45 degrees on from the one before.
TEST_F(StudioRoad, AnEightStepSeriesShowsTheObjectTurnedBy45DegreesFromPictureToPicture) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheCanonBody());
    ASSERT_TRUE(RunSeries(8));
    const fs::path series = Series();
    ASSERT_FALSE(series.empty());
    const std::vector<std::string> files = Files(series);
    ASSERT_EQ(files.size(), 8u);
    std::vector<double> angles;
    for (const std::string& file : files) {
        double match = 0;
        angles.push_back(AngleShown(cv::imread((series / file).string()), &match));
        EXPECT_GT(match, 0.9) << file << " shows the object";
    }
    EXPECT_NEAR(std::remainder(angles[0], 360), 0, 3) << "the series starts where the turntable stands";
    for (size_t i = 1; i < angles.size(); ++i) {
        EXPECT_NEAR(std::fmod(angles[i] - angles[i - 1] + 360, 360), 45, 3) << files[i];
    }
}

// A single shot with the second tool under the turntable's lights: the window shows the studio in live view
// and the preview the cut-out. With KAVENDA_SCREENSHOTS set, the walk writes both screenshots.
TEST_F(StudioRoad, ASingleShotWithTheSecondToolIsPreviewedCutOut) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheCanonBody());
    form->resize(1280, 800);
    // Every light on but the shadow light, in the turntable tool.
    TToolSwitcher& tools = form->Tools();
    tools.ActivateTool(tools.FindTool("imgPlatformTool")->Icon, false);
    TLightsPanel& lights = form->TurntablePanel().Lights();
    lights.rbRadioAllOn->click();
    TLightImage* shadowLight = lights.FindLightImage("", "SH");
    ASSERT_NE(shadowLight, nullptr);
    ASSERT_TRUE(WaitFor([shadowLight] { return shadowLight->State.Level > 0; }));
    Click(shadowLight);
    ASSERT_TRUE(WaitFor([] { return simbody::TheStudio().Now().lights.shadow == 0; }));
    EXPECT_GT(simbody::TheStudio().Now().lights.frontLeft, 0);

    SwitchSecondBackgroundRemoval(true);
    ASSERT_TRUE(UIModel()->BackgroundRemoval());
    ASSERT_TRUE(TakePicture());
    ASSERT_TRUE(WaitFor([this] { return WindowIdle(); }));
    const fs::path cutOut = Pictures() / "Photo001.jpg";
    ASSERT_TRUE(fs::exists(cutOut));
    Pause(1000);  // a few live-view frames under the lights
    TLookCheck look;
    look.Visit(form.get(), "capture-studio-main-window");

    form->ThumbnailPreview(cutOut.string());
    ASSERT_NE(form->PicturePreview(), nullptr);
    form->PicturePreview()->resize(1000, 640);
    Pause(500);
    look.Visit(form->PicturePreview(), "capture-studio-cut-out");
    EXPECT_TRUE(look.Faults.empty()) << look.Report();
    // What the preview shows is the cut-out: the object on white where the studio's truth says backdrop.
    const cv::Mat picture = cv::imread(cutOut.string());
    const cv::Mat truth = simbody::ObjectMask(CanonShots().front().scene.angleDegrees, picture.cols, picture.rows);
    cv::Mat away;
    cv::dilate(truth, away, cv::Mat(), cv::Point(-1, -1), 8);
    EXPECT_GE(cv::mean(picture, ~away)[0], 250);
    EXPECT_LT(cv::mean(picture, truth)[0], 200) << "the object itself";
}

// With every turntable light off the front shots are black, yet nothing hangs: the second tool's backlit
// shots light the backdrop themselves and give a silhouette on white, and a series ends with black pictures.
TEST_F(StudioRoad, InTheDarkTheSecondToolGivesASilhouetteAndASeriesBlackPictures) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheCanonBody());
    TToolSwitcher& tools = form->Tools();
    tools.ActivateTool(tools.FindTool("imgPlatformTool")->Icon, false);
    form->TurntablePanel().Lights().rbRadioOff->click();
    auto dark = [] {
        const simbody::Lights l = simbody::TheStudio().Now().lights;
        return l.backdrop + l.base + l.frontLeft + l.frontRight + l.top + l.shadow == 0;
    };
    ASSERT_TRUE(WaitFor(dark));

    SwitchSecondBackgroundRemoval(true);
    ASSERT_TRUE(TakePicture());
    ASSERT_TRUE(WaitFor([this] { return WindowIdle(); }));
    EXPECT_TRUE(WaitFor(dark, 10000)) << "the tool's lights are off again after its shots";
    const cv::Mat cutOut = cv::imread((Pictures() / "Photo001.jpg").string(), cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(cutOut.empty());
    const cv::Mat truth = simbody::ObjectMask(CanonShots().front().scene.angleDegrees, cutOut.cols, cutOut.rows);
    cv::Mat away, core;
    cv::dilate(truth, away, cv::Mat(), cv::Point(-1, -1), 8);
    cv::erode(truth, core, cv::Mat(), cv::Point(-1, -1), 3);
    EXPECT_GE(cv::mean(cutOut, ~away)[0], 250) << "white where the backdrop was";
    EXPECT_LT(cv::mean(cutOut, core)[0], 40) << "the unlit object is black";

    SwitchSecondBackgroundRemoval(false);
    ASSERT_TRUE(RunSeries(8));
    const fs::path series = Series();
    ASSERT_FALSE(series.empty());
    const std::vector<std::string> files = Files(series);
    ASSERT_EQ(files.size(), 8u);
    for (const std::string& file : files) {
        double brightest = 255;
        cv::minMaxLoc(cv::imread((series / file).string(), cv::IMREAD_GRAYSCALE), nullptr, &brightest);
        EXPECT_LE(brightest, 8) << file;
    }
}

// With vendor Nikon the simulated camera shares the window: back on the Nikon body's tab, the exposure lists
// are the body's own, and a value picked there is the one the body photographs with.
TEST_F(StudioRoad, OnTheNikonBodysTabTheListsAndTheChosenShutterSpeedAreTheBodys) {
    answers->Vendor = cvNikon;
    ASSERT_TRUE(StartWithAllDevices());
    const int nikon = CameraPort("Nikon");
    const int mock = CameraPort("Mock");
    ASSERT_GT(nikon, 0);
    ASSERT_GT(mock, 0);
    TCameraPanel& panel = form->CameraPanel();
    ASSERT_TRUE(WaitFor([&] { return UIModel()->GetShutterSpeedList(nikon).size() == 13; }));
    SelectCamera(mock);
    ASSERT_TRUE(WaitFor([&] { return panel.cbShutterSpeed->count() == int(UIModel()->GetShutterSpeedList(mock).size()); }));
    ASSERT_TRUE(WaitFor([&] { return panel.cbImageSize->findText("Medium") < 0; }));
    SelectCamera(nikon);
    ASSERT_TRUE(WaitFor([&] { return panel.cbImageSize->count() == 3; }));
    EXPECT_EQ(panel.cbImageSize->itemText(1).toStdString(), "Medium");
    EXPECT_GE(panel.cbWhiteBalanceProgramList->findText("Incandescent"), 0);
    ASSERT_EQ(panel.cbShutterSpeed->count(), 13);
    EXPECT_EQ(panel.cbShutterSpeed->itemText(0).toStdString(), "1/4000");
    EXPECT_EQ(panel.cbShutterSpeed->currentText().toStdString(), "1/60");
    EXPECT_EQ(panel.cbApertureValue->count(), int(UIModel()->GetApertureList(nikon).size()));
    EXPECT_EQ(panel.cbISOSpeed->count(), int(UIModel()->GetISOSpeedList(nikon).size()));

    // One second in a lit studio: the body takes it and the picture is blown out.
    const int second = panel.cbShutterSpeed->findText("1\"");
    ASSERT_GE(second, 0);
    panel.cbShutterSpeed->setCurrentIndex(second);
    emit panel.cbShutterSpeed->activated(second);
    Pause(500);
    ASSERT_TRUE(TakePicture());
    ASSERT_TRUE(WaitFor([this] { return WindowIdle(); }));
    const std::vector<simbody::Shot> shots = simbody::TheStudio().Shots();
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.back().body.rfind("Nikon", 0), 0u);
    EXPECT_DOUBLE_EQ(shots.back().exposure.shutterSeconds, 1);
    EXPECT_TRUE(cameraEvents->Errors.empty()) << cameraEvents->Errors.front().ErrorText;
}

} // namespace
