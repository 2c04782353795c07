#include "core/file_utils.h"
#include "core/testing/temp_home.h"
#include "imaging/image_operations.h"
#include "programs/background_removal_runner.h"
#include "programs/tests/capture_test_support.h"

#include <cstdlib>
#include <fstream>

using namespace capture_test;
namespace fs = std::filesystem;

namespace {

class RunnerTest : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        ::setenv("TMPDIR", home.Path().c_str(), 1);
        model.SetBackgroundRemoval(true);
    }
    void TearDown() override {
        runner.reset();
        ::unsetenv("TMPDIR");
        CaptureFixture::TearDown();
    }

    void Start(TBackgroundRemovalType type, const TMyJsonConfig* config = nullptr) {
        runner.reset();
        model.SetBackgroundRemovalType(type);
        runner = std::make_shared<TBackgroundRemovalRunner>(model, &operations, config);
    }
    void Turntable(TPlatformFamily family, const std::string& code) {
        devices->Table = std::make_unique<TFakeTurntable>(family, code, "Model " + code);
    }
    void CameraLists(std::int32_t port) {
        model.SetApertureList(port, List({"5.6", "16", "22"}));
        model.SetShutterSpeedList(port, List({"1/30", "1/60", "1/125"}));
        model.SetISOSpeedList(port, List({"100", "200", "400"}));
        model.SetApertureIndex(port, 100);
        model.SetShutterSpeedIndex(port, 102);
        model.SetISOSpeedIndex(port, 100);
    }
    // What the camera reports around one picture: taken, offered, downloaded (JPEG).
    void Shot(TCamera* camera, const std::string& bytes = "jpeg") {
        runner->ProcessEvent(TCameraTakePictureSuccessUIEvent(camera));
        runner->ProcessEvent(TCameraItemAvailableUIEvent(camera, 5));
        camera->PictureStream.assign(bytes.begin(), bytes.end());
        runner->ProcessEvent(TCameraBeforeProcessingOriginalPictureUIEvent(camera, 5));
    }
    TMyJsonConfig& Config(const std::string& text) {
        const fs::path file = home.Path() / "config.json";
        std::ofstream(file) << text;
        deviceConfig.SetFilename(file.string());
        return deviceConfig;
    }

    TTempHome home;
    TImageOperations operations;
    TMyJsonConfig deviceConfig;
    std::shared_ptr<TBackgroundRemovalRunner> runner;
};

TEST_F(RunnerTest, ASecondToolSetTakesItsShotsUnderTheBuiltInLightsAndRestoresTheUsersValues) {
    Turntable(pfGrando, "grando");
    TFakeCamera* camera = devices->AddCamera("cam");
    CameraLists(1);
    Start(brtNew);
    ASSERT_EQ(runner->GetShotsNeeded(), 3);

    for (int i = 1; i <= 3; ++i) {
        Shot(camera, "shot" + std::to_string(i));
    }

    // The program's shot asks for two more; the lights of the 2nd and 3rd come from "pic1" and "pic2".
    EXPECT_EQ(devices->Count(CEV_TAKE_PICTURE_NOAF), 2);
    EXPECT_EQ(devices->Table->Applied,
              (std::vector<std::string>{"L1=0,R1=0,L2=0,R2=0,BB=60,BF=40,TC=0,TL=0,TR=0",
                                        "L1=0,R1=0,L2=0,R2=0,BB=0,BF=100,TC=0,TL=0,TR=0", "BB=40,BC=60"}));
    EXPECT_EQ(devices->Waits, (std::vector<int>{250, 250}));
    // "22" is the largest listed aperture with an entry: 1/30 s and ISO 200; then the saved values.
    EXPECT_EQ(devices->Values(CEV_SET_CAMERA_APERTURE_VALUE), (std::vector<std::int64_t>{102, 100}));
    EXPECT_EQ(devices->Values(CEV_SET_CAMERA_SHUTTER_SPEED), (std::vector<std::int64_t>{100, 102}));
    EXPECT_EQ(devices->Values(CEV_SET_CAMERA_ISO_SPEED), (std::vector<std::int64_t>{101, 100}));
    EXPECT_EQ(model.GetShutterSpeedIndex(1), 102);

    const TBackgroundRemovalInfo info = runner->GetBackgroundRemovalInfo(1);
    EXPECT_EQ(info.ShotNumber, 0);
    EXPECT_EQ(info.TakenCount, 3);
    for (const auto& [path, content] : {std::pair{info.Shot1, "shot1"}, {info.Shot2, "shot2"}, {info.Shot3, "shot3"}}) {
        EXPECT_EQ(fs::path(path).parent_path(), home.Path());
        EXPECT_EQ(ReadFileText(path), content);
    }
    EXPECT_NE(info.Shot3.find("-clipora-3.jpg"), std::string::npos);
    EXPECT_TRUE(info.Shot4.empty());
    EXPECT_NE(info.OutputFile.find("-clipora-out.png"), std::string::npos);
    EXPECT_EQ(info.TurntableName, "Model grando");
    EXPECT_EQ(model.GetBackgroundRemovalStatusFlags(), 4);

    // The next take starts a new set.
    runner->ProcessEvent(TCameraTakePictureSuccessUIEvent(camera));
    EXPECT_EQ(runner->GetBackgroundRemovalInfo(1).TakenCount, 1);
    EXPECT_TRUE(runner->GetBackgroundRemovalInfo(1).Shot1.empty());
    EXPECT_EQ(model.GetBackgroundRemovalStatusFlags(), 2);
}

TEST_F(RunnerTest, TheFirstToolWithoutConfigurationTakesFourPicturesAndAJpegOutputOnlyForTheSecondTool) {
    Turntable(pfRX, "rx");
    TFakeCamera* camera = devices->AddCamera("cam");
    operations.PictureBackgroundColor = TBGRAPixel{255, 255, 255, 255};
    Start(brtQev);
    EXPECT_EQ(runner->GetShotsNeeded(), 4);
    for (int i = 1; i <= 4; ++i) {
        Shot(camera);
    }
    ASSERT_EQ(devices->Table->Applied.size(), 4u);
    EXPECT_EQ(devices->Table->Applied[0], "TB=0,TC=0,BLF=0,BB=100,BR=0,BC=0,BRF=0,TT=0,BL=0");
    EXPECT_EQ(devices->Table->Applied[2], "TB=0,TC=0,BLF=100,BB=0,BR=0,BC=0,BRF=100,TT=0,BL=0");
    const TBackgroundRemovalInfo info = runner->GetBackgroundRemovalInfo(1);
    EXPECT_FALSE(info.Shot4.empty());
    EXPECT_NE(info.OutputFile.find(".png"), std::string::npos) << "only the second tool writes JPEG";
}

TEST_F(RunnerTest, NothingChangesWhileBackgroundRemovalIsOffOrMaskAndPhotoIsOn) {
    Turntable(pfRX, "rx");
    TFakeCamera* camera = devices->AddCamera("cam");
    Start(brtNew);
    model.SetBackgroundRemoval(false);
    Shot(camera);
    model.SetBackgroundRemoval(true);
    model.SetMaskAndPictureMode(1);
    Shot(camera);
    EXPECT_EQ(runner->GetBackgroundRemovalInfo(1).TakenCount, 0);
    EXPECT_TRUE(devices->Requests.empty());
    EXPECT_TRUE(devices->Table->Applied.empty());
}

TEST_F(RunnerTest, WithTwoCamerasTheNextShotWaitsForBothPicturesOfTheCycle) {
    Turntable(pfRX, "rx");
    TFakeCamera* first = devices->AddCamera("one");
    TFakeCamera* second = devices->AddCamera("two");
    devices->Manager.SetCurrentCameraIndex(TCameraManager::AllCamerasIndex);
    Start(brtNew);
    devices->Ticks = 1000;
    Shot(first);
    EXPECT_EQ(devices->Count(CEV_TAKE_PICTURE_NOAF), 0);
    EXPECT_TRUE(devices->Table->Applied.empty());
    EXPECT_EQ(model.GetBackgroundRemovalStatusFlags(), 2) << "one camera is taking";
    devices->Ticks = 1000; // both pictures of the cycle arrive within the same millisecond
    Shot(second, "second");
    EXPECT_EQ(devices->Count(CEV_TAKE_PICTURE_NOAF), 2) << "the request goes to both cameras";
    EXPECT_EQ(devices->Table->Applied.size(), 1u);
    EXPECT_EQ(runner->GetBackgroundRemovalInfo(2).ShotNumber, 2);
    EXPECT_EQ(ReadFileText(runner->GetBackgroundRemovalInfo(1).Shot1), "jpeg");
    EXPECT_EQ(ReadFileText(runner->GetBackgroundRemovalInfo(2).Shot1), "second") << "each keeps its own file";
}

TEST_F(RunnerTest, AMixOfIdleAndReadyCamerasIsNoStatus) {
    TFakeCamera* first = devices->AddCamera("one");
    devices->AddCamera("two");
    devices->Manager.SetCurrentCameraIndex(TCameraManager::AllCamerasIndex);
    Start(brtQev);
    TBackgroundRemovalInfo ready = runner->GetBackgroundRemovalInfo(first->GetPortNumber());
    ready.TakenCount = ready.ShotsNeeded;
    runner->SetBackgroundRemovalInfo(first->GetPortNumber(), ready);
    TBackgroundRemovalCounts counts;
    EXPECT_THROW(
        {
            try {
                runner->GetBackgroundRemovalStatus(&counts);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Undefined CLIPORA status: none=1, taking=0, ready=1");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(RunnerTest, ADeviceConfigurationGivesTheSetSizeAndTheShadowShotItsOwnLightsAndCamera) {
    Turntable(pfGrando, "grando");
    TFakeCamera* camera = devices->AddCamera("cam");
    CameraLists(1);
    const TMyJsonConfig& device = Config(R"({"device": {
      "default": {"mode": {"std": {"turntable": {"default": {"prod": {"default": {
          "cliporaLights": {"pic1": "BB=1"}, "cliporaCamera": {"aper16": {"shutter": "1/60", "iso": "100"}}}}}}}}},
      "grando": {"mode": {"fast": {"turntable": {"glass": {}, "shadow": {}}},
                          "std": {"turntable": {"default": {"prod": {
          "default": {"cliporaLights": {"pic1": "BB=1", "pic2": "BB=2", "pic3": "BB=3"},
                      "cliporaCamera": {"aper16": {"shutter": "1/60", "iso": "100"}}},
          "glasses": {"cliporaLights": {"pic1": "BB=1", "pic2": "BB=2", "pic3": "BB=3"},
                      "cliporaCamera": {"aper16": {"shutter": "1/60", "iso": "100"}},
                      "shadowLights": {"pic": "BB=9"},
                      "shadowCamera": {"aper": "22", "shutter": "1/125", "iso": "400"}}}}}}}}}})");
    EXPECT_EQ(TBackgroundRemovalRunner::GetAvailableModes(&device), 3);
    EXPECT_EQ(TBackgroundRemovalRunner::GetAvailableTurntables(brmFast, &device), 6);
    EXPECT_FALSE(TBackgroundRemovalRunner::IsShadowAvailable(brmStandard, brtDefault, brpDefault, &device))
        << "no fallback to the default product";
    EXPECT_TRUE(TBackgroundRemovalRunner::IsShadowAvailable(brmStandard, brtDefault, brpGlasses, &device));

    TBackgroundRemovalParams params;
    params.Mode = brmStandard;
    params.Product = brpGlasses;
    model.SetBackgroundRemovalParams(params);
    model.SetBackgroundRemovalShadow(true);
    Start(brtNew, &device);
    ASSERT_EQ(runner->GetShotsNeeded(), 5);
    for (int i = 1; i <= 5; ++i) {
        Shot(camera);
    }
    EXPECT_EQ(devices->Table->Applied, (std::vector<std::string>{"BB=1", "BB=2", "BB=3", "BB=9", "BB=40,BC=60"}));
    // The aperture entry for the set, then the shadow shot's own values, then the user's.
    EXPECT_EQ(devices->Values(CEV_SET_CAMERA_APERTURE_VALUE), (std::vector<std::int64_t>{101, 102, 100}));
    EXPECT_EQ(devices->Values(CEV_SET_CAMERA_SHUTTER_SPEED), (std::vector<std::int64_t>{101, 102, 102}));
    const TBackgroundRemovalInfo info = runner->GetBackgroundRemovalInfo(1);
    EXPECT_NE(info.ShadowShot.find("-clipora-5.jpg"), std::string::npos);
    EXPECT_NE(info.Shot4.find("-clipora-4.jpg"), std::string::npos);
    EXPECT_EQ(info.ShotNumber, 0);

    // A family the configuration lacks uses its "default" device: one lights entry, two pictures.
    Turntable(pfSpinel, "spinel");
    model.SetBackgroundRemovalShadow(false);
    params.Product = brpDefault;
    model.SetBackgroundRemovalParams(params);
    EXPECT_EQ(runner->GetShotsNeeded(), 2);
}

TEST_F(RunnerTest, AnAbortEndsTheSetAtTheNextPictureAndTheNextTakeRestoresLightsAndCamera) {
    Turntable(pfRX, "rx");
    TFakeCamera* camera = devices->AddCamera("cam");
    CameraLists(1);
    Start(brtQev);
    Shot(camera);
    Shot(camera);
    ASSERT_EQ(runner->GetBackgroundRemovalInfo(1).ShotNumber, 3);
    runner->Abort();
    const int takes = devices->Count(CEV_TAKE_PICTURE_NOAF);
    runner->ProcessEvent(TCameraTakePictureSuccessUIEvent(camera));
    EXPECT_EQ(devices->Table->Applied.back(), "BB=40,BC=60") << "the stored lights";
    EXPECT_EQ(devices->Values(CEV_SET_CAMERA_APERTURE_VALUE).back(), 100);
    EXPECT_EQ(runner->GetBackgroundRemovalInfo(1).TakenCount, 0);
    EXPECT_TRUE(runner->Stopped());

    camera->PictureStream = {1, 2};
    runner->ProcessEvent(TCameraBeforeProcessingOriginalPictureUIEvent(camera, 5));
    EXPECT_FALSE(runner->Stopped());
    EXPECT_EQ(devices->Count(CEV_TAKE_PICTURE_NOAF), takes) << "no further shot";
    EXPECT_EQ(runner->CycleNumber(), 0);
}

TEST_F(RunnerTest, WithoutATurntableNoLightsAreLookedUpAndTheSecondToolNeedsNoSet) {
    TFakeCamera* camera = devices->AddCamera("cam");
    Start(brtNew);
    EXPECT_EQ(runner->GetShotsNeeded(), -1);
    Start(brtQev);
    Shot(camera);
    EXPECT_EQ(devices->Count(CEV_TAKE_PICTURE_NOAF), 1);
    EXPECT_EQ(runner->GetBackgroundRemovalInfo(1).Shot1.empty(), false);
}

} // namespace
