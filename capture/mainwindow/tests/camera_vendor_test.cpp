#include "camera/camera_manager.h"
#include "camera/canon/canon_camera_detector.h"
#include "camera/nikon/nikon_camera_detector.h"
#include "core/app_paths.h"
#include "core/config_folder.h"
#include "core/message_box.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "core/xml_prop_storage.h"
#include "edsdk/simulator.h"
#include "mainwindow/camera_vendor_detection.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/tests/program_fixture.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <fstream>
#include <sstream>

namespace {

std::string ReadFile(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

void StoreSetting(const std::string& key, const std::string& value) {
    TXMLPropStorage storage;
    storage.SetFileName(GetAppSettingsFileName());
    storage.SetRootNodePath(MainWindowSettingsRoot);
    storage.Restore();
    storage.WriteString(key, value);
    storage.Save();
}

// The program's camera manager and both vendors' detectors, created stopped as at start-up.
class CameraVendorDetection : public ::testing::Test {
protected:
    void SetUp() override {
        eds::sim::Reset();
        InitCameraManager();
        InitCanonCameraDetector();
        InitNikonCameraDetector();
    }
    void TearDown() override {
        FinalizeNikonCameraDetector();
        FinalizeCanonCameraDetector();
        FinalizeCameraManager();
        eds::sim::Reset();
    }
    static bool CanonStarted() {
        return CanonCameraDetector()->SDKInitialized() && CanonCameraDetector()->Timer().isActive();
    }
    static bool NikonStarted() { return NikonCameraDetector()->Initialized(); }

    TTempHome home;
};

TEST_F(CameraVendorDetection, OnlyTheConfiguredVendorsDetectorStarts) {
    EXPECT_FALSE(CanonStarted());
    EXPECT_FALSE(NikonStarted());
    struct TCase {
        TCameraVendor Vendor;
        bool Canon, Nikon;
    };
    for (const TCase& c :
         {TCase{cvNone, false, false}, TCase{cvCanon, true, false}, TCase{cvNikon, false, true}}) {
        TearDown();
        SetUp();
        TLogCapture log;
        StartCameraVendorDetector(c.Vendor);
        EXPECT_EQ(CanonStarted(), c.Canon) << c.Vendor;
        EXPECT_EQ(NikonStarted(), c.Nikon) << c.Vendor;
        EXPECT_EQ(log.Count("Camera vendor not set"), c.Vendor == cvNone ? 1 : 0) << c.Vendor;
    }
}

TEST_F(CameraVendorDetection, WithoutDetectorsNothingStarts) {
    TearDown();
    InitCameraManager();
    EXPECT_NO_THROW(StartCameraVendorDetector(cvCanon));
    EXPECT_NO_THROW(StartCameraVendorDetector(cvNikon));
}

} // namespace

namespace {

// The whole start-up list's objects with both vendors' detectors, created stopped.
class MainWindowStart : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        eds::sim::Reset();
        InitCanonCameraDetector();
        InitNikonCameraDetector();
    }
    void TearDown() override {
        FinalizeNikonCameraDetector();
        FinalizeCanonCameraDetector();
        eds::sim::Reset();
        ProgramFixture::TearDown();
    }
    static bool CanonStarted() {
        return CanonCameraDetector()->SDKInitialized() && CanonCameraDetector()->Timer().isActive();
    }
    static bool NikonStarted() { return NikonCameraDetector()->Initialized(); }
};

TEST_F(MainWindowStart, ShowingTheMainWindowStartsTheStoredVendorWithTheShippedModuleList) {
    StoreSetting("CameraVendor", "2");
    StoreSetting("ApplicationPicturesPath", (home.Path() / "Pictures").string());
    {
        TForm1 form(nullptr, answers);
        EXPECT_EQ(UIModel()->CameraVendor, cvNikon);
        EXPECT_FALSE(NikonStarted()) << "not before the window is shown";
        form.show();
        EXPECT_TRUE(NikonStarted());
        EXPECT_FALSE(CanonStarted());
        // The module list was copied into the configuration folder and both its modules loaded
        // (the libgphoto2 one and the simulated one).
        EXPECT_FALSE(ReadFile(GetNikonModulesListPath()).empty());
        EXPECT_EQ(NikonCameraDetector()->Modules().size(), 2u);
        form.hide();
        form.show();
        EXPECT_EQ(NikonCameraDetector()->Modules().size(), 2u) << "only the first showing starts it";
    }
    EXPECT_EQ(answers->PathQuestions, 0);
    EXPECT_EQ(answers->VendorQuestions, 0);
    EXPECT_EQ(answers->UpdateChecks, 1);
}

TEST_F(MainWindowStart, AFirstStartAsksForThePictureFolderAndTheVendor) {
    {
        TForm1 form(nullptr, answers);
        form.show();
        EXPECT_EQ(UIModel()->ApplicationPicturesPath(), (home.Path() / "Pictures").string());
        EXPECT_TRUE(std::filesystem::is_directory(home.Path() / "Pictures"));
        EXPECT_EQ(UIModel()->CameraVendor, cvCanon);
        EXPECT_TRUE(CanonStarted());
        EXPECT_FALSE(NikonStarted());
        EXPECT_FALSE(UIModel()->ApplicationClosing);
    }
    EXPECT_EQ(answers->PathQuestions, 1);
    EXPECT_EQ(answers->VendorQuestions, 1);
}

TEST_F(MainWindowStart, AStoredFolderThatDoesNotExistIsNotAskedFor) {
    StoreSetting("ApplicationPicturesPath", "/nowhere/pictures");
    StoreSetting("CameraVendor", "1");
    TForm1 form(nullptr, answers);
    form.show();
    EXPECT_EQ(answers->PathQuestions, 0);
    EXPECT_EQ(UIModel()->ApplicationPicturesPath(), "/nowhere/pictures");
}

TEST_F(MainWindowStart, DecliningAQuestionEndsTheProgram) {
    struct TCase {
        bool Path;
        const char* Message;
    };
    for (const TCase& c : {TCase{true, "You have not set picture path.\r\nApplication will close now."},
                           TCase{false, "You have not selected your camera model.\r\nApplication will close now."}}) {
        TearDown();
        SetUp();
        if (c.Path) {
            answers->PicturesPath.clear();
        } else {
            answers->Vendor = cvNone;
        }
        TForm1 form(nullptr, answers);
        form.show();
        ASSERT_FALSE(dialogs->Boxes.empty());
        EXPECT_EQ(dialogs->Boxes.back().Text, c.Message);
        EXPECT_EQ(dialogs->Boxes.back().Flags, MB_OK | MB_ICONERROR);
        EXPECT_TRUE(UIModel()->ApplicationClosing);
        EXPECT_FALSE(CanonStarted());
        EXPECT_EQ(answers->UpdateChecks, 0);
    }
}

TEST_F(MainWindowStart, ADetectorThatCannotStartEndsTheStartWithItsError) {
    StoreSetting("CameraVendor", "1");
    eds::sim::FailNext(eds::sim::Call::InitializeSDK, eds::err::DeviceNotFound);
    {
        TForm1 form(nullptr, answers);
        form.show();
    }
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text, "Application initialization error: Can not initialize Canon SDK. Error: 128");
    EXPECT_EQ(dialogs->Boxes[0].Flags, MB_OK | MB_ICONERROR);
    EXPECT_FALSE(CanonStarted());
}

TEST_F(MainWindowStart, ADamagedSettingsFileIsMovedAsideAndTheWindowStartsWithDefaults) {
    std::ofstream(GetAppSettingsFileName(), std::ios::binary) << "<CONFIG><Settings><CameraVendor Value=\"1\"/>";
    TForm1 form(nullptr, answers);
    EXPECT_EQ(UIModel()->CameraVendor, cvNone);
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].Text.rfind("Your application settings file is corrupted:", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(GetAppSettingsFileName()));
}

} // namespace
