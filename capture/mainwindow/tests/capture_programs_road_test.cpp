// The capture programs through the real main window: the super-focus series (the toolbar's buttons clicked,
// the start-of-series dialog confirmed, the series shot on the simulated camera and stacked by the built
// focus-stacking tool) and the turntable's video program (started from the Video panel, ended by the turn).
#include "camera/camera_manager.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "look/bgra_controls.h"
#include "look/components.h"
#include "look/standard_controls.h"
#include "look/start_program_form.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/tests/studio_truth.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"
#include "publish/ui/video_creator_form.h"
#include "mainwindow/tool_switcher.h"
#include "programs/ostrivane_runner.h"
#include "programs/super_focus_runner.h"
#include "programs/ui/super_focus_toolbar_form.h"
#include "core/child_process.h"
#include "simbody/studio.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace {

class SuperFocusRoad : public RoadWindow {
protected:
    // The window started, a sample picture on the camera of the vendor, the super-focus tool open, the
    // focus driven NearFirst steps near (onto the object's nearest part), A set, the focus driven Steps
    // steps far and B set: Steps + 1 shots.
    void PrepareSeries(int steps, const std::string& vendor = "Mock", int nearFirst = 0) {
        StartWindow();
        ASSERT_TRUE(WaitForCameras(2));
        ASSERT_TRUE(OstrivaneToolExists()) << "the built focus-stacking tool is in the program folder";
        SelectCamera(CameraPort(vendor));
        ASSERT_TRUE(TakePicture());
        TToolSwitcher& tools = form->Tools();
        TToolSwitcher::TTool* tool = tools.FindTool("imgSuperFocusTool");
        ASSERT_NE(tool, nullptr);
        tools.ActivateTool(tool->Icon, false);
        toolbar = &form->SuperFocusToolbar();
        for (int i = 0; i < nearFirst; ++i) {
            Click(toolbar->NearButtons[2]);
        }
        Click(toolbar->_bcbSuperFocusA);
        ASSERT_TRUE(UIModel()->SuperFocusActive());
        for (int i = 0; i < steps; ++i) {
            Click(toolbar->FarButtons[0]);
        }
        Click(toolbar->_bcbSuperFocusB);
        ASSERT_EQ(toolbar->Logic().ShotsPosition, steps + 1);
        shotsBefore = cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS);
        boxesBefore = dialogs->Boxes.size();
    }
    // Clicks Start and confirms the start-of-series dialog; the series folder is the only new folder.
    void StartSeries() {
        AnswerModal<TStartProgramForm>([](TStartProgramForm& dialog) { dialog.btnOkClick(); });
        Click(toolbar->imgSuperFocusStart);
        ASSERT_TRUE(Runner().Running);
        std::vector<fs::path> folders;
        for (const fs::directory_entry& entry : fs::directory_iterator(Pictures())) {
            if (entry.is_directory()) {
                folders.push_back(entry.path());
            }
        }
        ASSERT_EQ(folders.size(), 1u);
        series = folders.front();
        EXPECT_EQ(series.filename().string().rfind("SuperFocus_", 0), 0u) << series;
    }
    TSuperFocusProgramRunner& Runner() { return toolbar->Logic().Runner(); }
    int Shots() const { return cameraEvents->Count(UEV_TAKE_PICTURE_SUCCESS) - shotsBefore; }
    // Every entry of the series folder, sub-folders included.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(series)) {
            names.push_back(fs::relative(entry.path(), series).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TSuperFocusToolBarForm* toolbar = nullptr;
    int shotsBefore = 0;
    std::size_t boxesBefore = 0;
    fs::path series;
};

bool IsResult(const std::string& name) {
    return name.find("OstrivaneOut") != std::string::npos;
}

TEST_F(SuperFocusRoad, AFullSeriesIsShotAndStackedIntoOneResult) {
    ASSERT_NO_FATAL_FAILURE(PrepareSeries(4));
    ASSERT_NO_FATAL_FAILURE(StartSeries());
    ASSERT_TRUE(WaitFor([this] { return !Runner().Running; }, 60000));
    EXPECT_EQ(Shots(), 5);
    ASSERT_TRUE(WaitFor(
        [this] {
            const std::vector<std::string> names = Entries();
            return std::any_of(names.begin(), names.end(),
                               [](const std::string& name) { return name == "OstrivaneOut_1.jpg"; });
        },
        120000))
        << ::testing::PrintToString(Entries());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"OstrivaneOut_1.jpg", "Photo001.jpg", "Photo002.jpg",
                                                   "Photo003.jpg", "Photo004.jpg", "Photo005.jpg"}));
    EXPECT_EQ(dialogs->Boxes.size(), boxesBefore) << dialogs->Boxes.back().Text;
    EXPECT_TRUE(OtherModals.empty()) << OtherModals.front();
    EXPECT_TRUE(WaitFor([this] { return !UIModel()->Busy() && ComponentTag(toolbar->imgSuperFocusStart) == 1; }))
        << "idle, with Start enabled again";
}

TEST_F(SuperFocusRoad, ASeriesStoppedAfterItsThirdShotStacksNothingAndLeavesOnlyItsPictures) {
    ASSERT_NO_FATAL_FAILURE(PrepareSeries(6));
    ASSERT_NO_FATAL_FAILURE(StartSeries());
    ASSERT_TRUE(WaitFor([this] { return Shots() >= 3; }, 60000));
    ASSERT_EQ(ComponentTag(toolbar->imgSuperFocusStop), 1) << "Stop enabled while the series runs";
    Click(toolbar->imgSuperFocusStop);
    EXPECT_FALSE(Runner().Running);
    const int shots = Shots();
    ASSERT_TRUE(WaitFor([this] { return ImageProcessorIdle(); }));
    Pause(3000);
    EXPECT_EQ(Shots(), shots) << "no shot after the stop";
    EXPECT_LE(shots, 4);
    const std::vector<std::string> names = Entries();
    EXPECT_FALSE(std::any_of(names.begin(), names.end(), IsResult)) << ::testing::PrintToString(names);
    for (const std::string& name : names) {
        EXPECT_EQ(name.rfind("Photo00", 0), 0u) << "only the pictures taken: " << name;
    }
    EXPECT_GE(names.size(), 3u);
    EXPECT_EQ(dialogs->Boxes.size(), boxesBefore) << dialogs->Boxes.back().Text;
    EXPECT_TRUE(WaitFor([this] { return !UIModel()->Busy() && ComponentTag(toolbar->imgSuperFocusStart) == 1; }))
        << "idle, with Start enabled again";
}

// The super-focus series on the Canon body in the studio: the stack against the studio's all-in-focus truth.
class StudioSuperFocusRoad : public SuperFocusRoad {
protected:
    // The Canon body's last shots in the studio's log.
    static std::vector<simbody::Shot> LastCanonShots(std::size_t count) {
        std::vector<simbody::Shot> shots;
        for (const simbody::Shot& shot : simbody::TheStudio().Shots()) {
            if (shot.body.rfind("Canon", 0) == 0) {
                shots.push_back(shot);
            }
        }
        shots.erase(shots.begin(), shots.end() - static_cast<std::ptrdiff_t>(std::min(count, shots.size())));
        return shots;
    }
    // The focus-stacking tool run by hand on the pictures, into Output; true when it ended well.
    static bool StackByHand(const std::vector<fs::path>& pictures, const fs::path& output) {
        TChildProcess tool;
        tool.Executable = TOstrivane::ExecutablePath();
        tool.Parameters.emplace_back("-p");
        for (const fs::path& picture : pictures) {
            tool.Parameters.push_back(picture.string());
        }
        tool.Parameters.emplace_back("-o");
        tool.Parameters.push_back(output.string());
        tool.UsePipes = false;
        tool.Start();
        return tool.WaitForExit(120000) && tool.ExitCode() == 0 && fs::exists(output);
    }
};

// The user focuses on the object's nearest part, sets A, drives to its farthest part and sets B: the
// stack is sharper than the sharpest shot and as good as the tool run by hand on the same shots.
TEST_F(StudioSuperFocusRoad, TheStackIsSharperThanItsSharpestShotAndMatchesTheToolRunByHand) {
    ASSERT_NO_FATAL_FAILURE(PrepareSeries(7, "Canon", 5));
    ASSERT_NO_FATAL_FAILURE(StartSeries());
    ASSERT_TRUE(WaitFor([this] { return !Runner().Running; }, 60000));
    ASSERT_TRUE(WaitFor([this] { return fs::exists(series / "OstrivaneOut_1.jpg"); }, 120000))
        << ::testing::PrintToString(Entries());
    const std::vector<simbody::Shot> shots = LastCanonShots(8);
    ASSERT_EQ(shots.size(), 8u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GT(shots[i].exposure.focus, shots[i - 1].exposure.focus) << "from A to B";
        EXPECT_EQ(shots[i].scene.angleDegrees, shots[0].scene.angleDegrees);
    }

    const cv::Mat stack = cv::imread((series / "OstrivaneOut_1.jpg").string());
    ASSERT_FALSE(stack.empty());
    // The fine detail of the object's surface against the studio's all-in-focus truth.
    const cv::Mat truth = simbody::Render(shots[0].scene, shots[0].exposure, stack.cols, stack.rows, true);
    cv::Mat object;
    cv::erode(simbody::ObjectMask(shots[0].scene.angleDegrees, stack.cols, stack.rows), object, cv::Mat(),
              cv::Point(-1, -1), 4);
    auto detail = [&](const cv::Mat& picture) { return studio_truth::DetailPsnr(picture, truth, object); };
    std::vector<fs::path> pictures;
    double sharpestShot = 0;
    for (int i = 1; i <= 8; ++i) {
        pictures.push_back(series / ("Photo00" + std::to_string(i) + ".jpg"));
        const cv::Mat shot = cv::imread(pictures.back().string());
        ASSERT_EQ(shot.size(), stack.size());
        sharpestShot = std::max(sharpestShot, detail(shot));
    }
    const double stacked = detail(stack);
    EXPECT_GT(stacked, sharpestShot + 1) << "against the all-in-focus truth";

    const fs::path byHand = home.Path() / "by-hand.jpg";
    ASSERT_TRUE(StackByHand(pictures, byHand));
    EXPECT_NEAR(stacked, detail(cv::imread(byHand.string())), 1);
}

class VideoProgramRoad : public RoadWindow {
protected:
    // Both cameras and the turntable connected, the Canon body's tab selected (it records a movie and hands
    // it over; the simulated camera only plays the commands) and the Video panel switched on.
    void ShowVideoPanel() {
        ASSERT_TRUE(StartWithAllDevices());
        SelectCamera(CameraPort("Canon"));
        boxesBefore = dialogs->Boxes.size();
        Click(Program().btnVideoProgramControl);
        EXPECT_FALSE(Program().VideoProgramControlPanel->isHidden());
        EXPECT_TRUE(Program().PlatformProgramControlPanel->isHidden());
    }
    // Clicks Start video; in the video creator presses START, runs WhileRecording once the turntable
    // records, waits for the movie and the end of the program and closes the wizard.
    void RunVideoProgram(const std::function<void(TVideoCreatorForm&)>& whileRecording) {
        AnswerModal<TVideoCreatorForm>([this, whileRecording](TVideoCreatorForm& wizard) {
            shown = true;
            folder = wizard.GetDestinationFolder();
            wizard.btnNext->click();
            recorded = WaitFor([] { return PlatformManager()->IsVideoRecording(); }, 20000);
            if (recorded && whileRecording) {
                whileRecording(wizard);
            }
            WaitFor([&wizard] { return !wizard.Work().MovieFile.empty(); }, 60000);
            movie = wizard.Work().MovieFile;
            WaitFor([] { return !PlatformManager()->IsVideoProgramRunning(); }, 20000);
            wizard.close();
        });
        Click(Program().imgVideoProgramStart);
    }
    // The movie is in the series folder, the program has ended and the window is idle again.
    void ExpectEndedWithTheMovie() {
        ASSERT_TRUE(shown) << "the video creator opened";
        EXPECT_TRUE(recorded);
        EXPECT_TRUE(!movie.empty() && fs::exists(movie)) << "the movie arrived: " << movie;
        EXPECT_EQ(fs::path(movie).parent_path() / "", fs::path(folder)) << movie;
        EXPECT_EQ(folder.rfind((Pictures() / "Serie_001").string(), 0), 0u) << folder;
        EXPECT_EQ(form->VideoCreator(), nullptr);
        EXPECT_FALSE(PlatformManager()->IsVideoProgramRunning());
        EXPECT_EQ(PlatformManager()->Platform->Settings->WorkAngle, 360);
        EXPECT_EQ(UIModel()->PictureExplorerPath().rfind(folder.substr(0, folder.size() - 1), 0), 0u)
            << UIModel()->PictureExplorerPath();
        // Only the wizard's own question on closing its editing page.
        ASSERT_EQ(dialogs->Boxes.size(), boxesBefore + 1);
        EXPECT_EQ(dialogs->Boxes.back().Text.rfind("Do you want to leave the temporary results", 0), 0u)
            << dialogs->Boxes.back().Text;
        EXPECT_TRUE(OtherModals.empty()) << OtherModals.front();
        EXPECT_FALSE(UIModel()->Busy());
        EXPECT_EQ(ComponentTag(Program().imgVideoStop), 0) << "Stop video off again";
        EXPECT_EQ(ComponentTag(Program().imgVideoProgramStart), 1) << "Start video on again";
    }
    TProgramPanel& Program() { return form->TurntablePanel().Program(); }

    std::size_t boxesBefore = 0;
    bool shown = false;
    bool recorded = false;
    std::string folder;
    std::string movie;
};

TEST_F(VideoProgramRoad, TheVideoProgramStartedFromTheVideoPanelRecordsOneTurnAndEnds) {
    ASSERT_NO_FATAL_FAILURE(ShowVideoPanel());
    RunVideoProgram(nullptr);
    ExpectEndedWithTheMovie();
}

// The movie of the Canon body in the studio: the object turns from frame to frame, one way. The turntable
// runs at a quarter of its time, so a turn spreads over many frames.
class StudioVideoRoad : public VideoProgramRoad {
protected:
    StudioVideoRoad() { TurntableTimeFactor = 0.25; }
};

TEST_F(StudioVideoRoad, TheMovieShowsTheObjectTurning) {
    ASSERT_NO_FATAL_FAILURE(ShowVideoPanel());
    RunVideoProgram(nullptr);
    ExpectEndedWithTheMovie();
    cv::VideoCapture capture(movie);
    ASSERT_TRUE(capture.isOpened()) << movie;
    std::vector<double> angles;
    for (cv::Mat frame; capture.read(frame);) {
        double match = 0;
        angles.push_back(studio_truth::AngleShown(frame, &match));
        EXPECT_GT(match, 0.85) << "frame " << angles.size() << " shows the object";
    }
    ASSERT_GE(angles.size(), 10u);
    double turned = 0;
    for (std::size_t i = 1; i < angles.size(); ++i) {
        const double step = std::remainder(angles[i] - angles[i - 1], 360);
        EXPECT_GT(step, -5) << "frame " << i << " turned on the same way: " << ::testing::PrintToString(angles);
        EXPECT_LT(step, 45) << "frame " << i << " turned on smoothly";
        turned += std::max(0.0, step);
    }
    EXPECT_GT(turned, 270) << "the turntable's turn during the recording: " << ::testing::PrintToString(angles);
}

TEST_F(VideoProgramRoad, StoppingTheRecordingEndsTheProgramAndKeepsTheMovie) {
    ASSERT_NO_FATAL_FAILURE(ShowVideoPanel());
    bool stoppedEarly = false;
    RunVideoProgram([&stoppedEarly](TVideoCreatorForm& wizard) {
        stoppedEarly = PlatformManager()->IsVideoProgramRunning();
        wizard.btnNext->click(); // "Stop"
    });
    EXPECT_TRUE(stoppedEarly);
    ExpectEndedWithTheMovie();
}

} // namespace
