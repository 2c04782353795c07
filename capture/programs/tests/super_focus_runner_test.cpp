#include "core/testing/temp_home.h"
#include "imaging/image_operations.h"
#include "programs/background_removal_runner.h"
#include "programs/super_focus_runner.h"
#include "programs/super_focus_toolbar.h"
#include "programs/tests/capture_test_support.h"

#include <cstdlib>

using namespace capture_test;

namespace {

TEST(SuperFocusSteps, TheSharesOfTheDistanceAndTheSetShots) {
    struct Case {
        int Shots, Distance;
        std::vector<int> Moves;
    };
    for (const Case& c : {Case{5, 10, {3, 2, 3, 2}}, Case{4, 10, {3, 4, 3}}, Case{4, -12, {-4, -4, -4}},
                          Case{3, 0, {0, 0}}, Case{2, 7, {7}}}) {
        const std::int64_t step = TSuperFocusProgramRunner::StepSizeOf(c.Shots, c.Distance);
        std::vector<int> moves;
        for (int shot = 1; shot < c.Shots; ++shot) {
            moves.push_back(TSuperFocusProgramRunner::StepAfterShot(step, shot));
        }
        EXPECT_EQ(moves, c.Moves) << c.Shots << " shots over " << c.Distance;
    }
    EXPECT_EQ(TSuperFocusProgramRunner::StepSizeOf(4, 10), 33333);
    const std::vector<std::pair<int, int>> sets = {{1, 2}, {1, 2}, {2, 3}, {2, 4}, {2, 4}, {3, 5},
                                                   {3, 6}, {3, 6}, {4, 7}, {4, 8}, {4, 8}};
    for (int shots = 2; shots <= 12; ++shots) {
        EXPECT_EQ(TSuperFocusProgramRunner::SetShots(shots), sets[static_cast<std::size_t>(shots - 2)]) << shots;
    }
}

class SuperFocusTest : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        ::setenv("TMPDIR", home.Path().c_str(), 1);
        camera = devices->AddCamera("cam");
        model.SetSuperFocusActive(true);
        model.SetCameraMultiFocus(2, 20);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        CaptureFixture::TearDown();
    }
    // The requests of the focus and take types, as "far 3", "near 10", "take".
    std::vector<std::string> Moves() const {
        std::vector<std::string> moves;
        for (const TRequest& r : devices->Requests) {
            if (r.Type == CEV_SET_CAMERA_FOCUS_FAR_MULTI) {
                moves.push_back("far " + std::to_string(r.Value));
            } else if (r.Type == CEV_SET_CAMERA_FOCUS_NEAR_MULTI) {
                moves.push_back("near " + std::to_string(r.Value));
            } else if (r.Type == CEV_TAKE_PICTURE_NOAF) {
                moves.push_back("take");
            }
        }
        return moves;
    }

    TTempHome home;
    TFakeCamera* camera = nullptr;
};

TEST_F(SuperFocusTest, WithoutBackgroundRemovalEachDownloadMovesTheFocusAndTheLastSaveEndsTheSeries) {
    TSuperFocusProgramRunner runner(model, nullptr);
    std::vector<std::string> events;
    runner.OnStart = [&](TSuperFocusProgramRunner&) { events.push_back("start"); };
    runner.OnTakingPictures = [&](TSuperFocusProgramRunner&) { events.push_back("taking"); };
    runner.OnAllShotsTaken = [&](TSuperFocusProgramRunner&) { events.push_back("all taken"); };
    runner.OnFinished = [&](TSuperFocusProgramRunner&) { events.push_back("finished"); };

    runner.ProcessEvent(TCameraDownloadPictureSuccessUIEvent(camera, {}, 5));
    EXPECT_TRUE(devices->Requests.empty()) << "before the start nothing happens";

    runner.StartProgram(5, 10, "/pictures/sf", "Shoe_[c3]");
    ASSERT_GE(devices->Requests.size(), 2u);
    EXPECT_EQ(devices->Requests[0].Text, "Shoe_[c3]");
    EXPECT_EQ(devices->Requests[1].Text, "/pictures/sf");
    EXPECT_EQ(devices->Waits, (std::vector<int>{1500}));
    for (int i = 0; i < 5; ++i) {
        runner.ProcessEvent(TCameraTakePictureSuccessUIEvent(camera));
        runner.ProcessEvent(TCameraDownloadPictureSuccessUIEvent(camera, {}, 5));
    }
    EXPECT_EQ(Moves(), (std::vector<std::string>{"near 10", "take", "far 3", "take", "far 2", "take", "far 3",
                                                 "take", "far 2", "take"}));
    EXPECT_EQ(devices->Waits, (std::vector<int>{1500, 500, 500, 500, 500}));
    EXPECT_TRUE(runner.Running) << "downloads never end a series without background removal";
    for (int i = 0; i < 5; ++i) {
        runner.ProcessEvent(TCameraSavePictureSuccessUIEvent(camera, {}, "x.jpg", false));
    }
    EXPECT_FALSE(runner.Running);
    EXPECT_EQ(runner.CurrentShot, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "taking", "all taken", "finished"}));

    // Super focus inactive: nothing.
    devices->Requests.clear();
    runner.StartProgram(3, -12, "/p", "n");
    model.SetSuperFocusActive(false);
    runner.ProcessEvent(TCameraDownloadPictureSuccessUIEvent(camera, {}, 5));
    EXPECT_EQ(Moves(), (std::vector<std::string>{"far 12", "take"}));
    EXPECT_EQ(devices->Waits.size(), 5u) << "a negative distance waits not";
}

TEST_F(SuperFocusTest, WithBackgroundRemovalTwoShotsTakeTheirSetsAndTheLastDownloadEndsTheSeries) {
    devices->Table = std::make_unique<TFakeTurntable>(pfLumio, "lumio", "Lumio");
    model.SetBackgroundRemovalType(brtNew);
    model.SetBackgroundRemoval(true);
    TImageOperations operations;
    auto removal = std::make_shared<TBackgroundRemovalRunner>(model, &operations);
    ASSERT_EQ(removal->GetShotsNeeded(), 2);
    TSuperFocusProgramRunner runner(model, removal);
    bool finished = false;
    runner.OnFinished = [&](TSuperFocusProgramRunner&) { finished = true; };
    runner.ShotInfos.assign(4, {});
    removal->Reset();
    runner.StartProgram(4, 6, "/p", "n");

    // The camera answers every take request with a picture, reported as it reports it.
    int pictures = 0;
    for (std::size_t next = 0; !finished && pictures < 20;) {
        const std::vector<std::string> moves = Moves();
        const auto take = std::find(moves.begin() + static_cast<long>(next), moves.end(), "take");
        if (take == moves.end()) {
            break;
        }
        next = static_cast<std::size_t>(take - moves.begin()) + 1;
        ++pictures;
        const TCameraTakePictureSuccessUIEvent taken(camera);
        removal->ProcessEvent(taken);
        runner.ProcessEvent(taken);
        removal->ProcessEvent(TCameraItemAvailableUIEvent(camera, 5));
        camera->PictureStream = {1, 2, 3};
        removal->ProcessEvent(TCameraBeforeProcessingOriginalPictureUIEvent(camera, 5));
        runner.ProcessEvent(TCameraDownloadPictureSuccessUIEvent(camera, camera->PictureStream, 5));
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(pictures, 6) << "four focus shots, shots 2 and 3 with one extra picture each";
    ASSERT_EQ(runner.ShotInfos.size(), 4u);
    for (int shot : {0, 3}) {
        EXPECT_FALSE(runner.ShotInfos[shot].Shot1.empty()) << shot;
        EXPECT_TRUE(runner.ShotInfos[shot].Shot2.empty()) << shot;
    }
    for (int shot : {1, 2}) {
        EXPECT_FALSE(runner.ShotInfos[shot].Shot2.empty()) << shot;
        EXPECT_TRUE(runner.ShotInfos[shot].SuperFocusSetShot) << shot;
    }
    EXPECT_EQ(Moves(), (std::vector<std::string>{"near 6", "take", "far 2", "take", "take", "far 2", "take",
                                                 "take", "far 2", "take"}));
}

TEST_F(SuperFocusTest, TheToolbarCountsTheDistanceFromAAndBLimitsTheShots) {
    TSuperFocusToolbar toolbar(model, nullptr);
    EXPECT_FALSE(model.SuperFocusActive());
    toolbar.MoveFocus(10);
    EXPECT_EQ(toolbar.FocusDistance(), 0) << "before A the focus moves but nothing counts";
    EXPECT_EQ(devices->Values(CEV_SET_CAMERA_FOCUS_FAR_MULTI), (std::vector<std::int64_t>{10}));
    toolbar.SetPointA();
    toolbar.MoveFocus(20);
    toolbar.SetPointA();
    EXPECT_EQ(toolbar.FocusDistance(), 20) << "a second A is ignored";
    EXPECT_EQ(toolbar.DistanceText(), "20");

    struct Case {
        int Distance, Max, Position;
    };
    for (const Case& c : {Case{3, 4, 4}, Case{10, 11, 11}, Case{30, 12, 7}, Case{0, 2, 2}, Case{-5, 2, 2}}) {
        toolbar.ResetToolbar();
        toolbar.SetShots(7);
        toolbar.SetPointA();
        toolbar.MoveFocus(c.Distance);
        toolbar.SetPointB();
        EXPECT_EQ(toolbar.ShotsMax, c.Max) << c.Distance;
        EXPECT_EQ(toolbar.ShotsPosition, c.Position) << c.Distance;
        EXPECT_TRUE(toolbar.StartEnabled);
        EXPECT_EQ(toolbar.BLook, TSuperFocusToolbar::lkPointSet);
    }
    toolbar.ResetToolbar();
    EXPECT_EQ(toolbar.ShotsMax, 12);
    EXPECT_EQ(toolbar.ShotsPosition, 2) << "the last B's number of shots stays";
    EXPECT_EQ(toolbar.DistanceText(), "???");
    EXPECT_FALSE(model.SuperFocusActive());

    EXPECT_EQ(TSuperFocusToolbar::SuggestedSeriesFolder("/photos/Shoe_001_1V1H/"), "/photos/");
    EXPECT_EQ(TSuperFocusToolbar::SuggestedSeriesFolder("/photos/Shoe/"), "/photos/Shoe/");
}

TEST_F(SuperFocusTest, ACancelledStartDialogKeepsThePointsAndTheLiveViewTimerRunsAgain) {
    TSuperFocusToolbar toolbar(model, nullptr);
    toolbar.SetPointA();
    toolbar.MoveFocus(4);
    toolbar.SetPointB();
    model.SetPictureExplorerPath("/photos/Ring_002_2V8H");
    TSuperFocusStartRequest asked;
    toolbar.StartDialog = [&](TSuperFocusStartRequest& request) {
        asked = request;
        return false;
    };
    toolbar.StartClick();
    EXPECT_EQ(asked.PictureFolder, "/photos/");
    EXPECT_EQ(asked.FolderPrefix, "SuperFocus");
    EXPECT_EQ(asked.Rows, 5);
    EXPECT_TRUE(toolbar.StartEnabled);
    EXPECT_EQ(toolbar.FocusDistance(), 4);
    EXPECT_EQ(devices->Count(CEV_STOP_LIVE_VIEW_TIMER), 1);
    EXPECT_EQ(devices->Count(CEV_START_LIVE_VIEW_TIMER), 1);
    EXPECT_FALSE(toolbar.Runner().Running);
}

} // namespace
