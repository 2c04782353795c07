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

#include <gtest/gtest.h>

#include <QTimer>

#include <fstream>
#include <sstream>

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

void StoreCameraVendor(const std::string& value) {
    TXMLPropStorage storage;
    storage.SetFileName(GetAppSettingsFileName());
    storage.SetRootNodePath(MainWindowSettingsRoot);
    storage.WriteString(CameraVendorKey, value);
    storage.Save();
}

TEST(CameraVendorSetting, TheStoredNumberNamesTheVendor) {
    TTempHome home;
    const std::string file = GetAppSettingsFileName();
    EXPECT_EQ(ReadCameraVendorSetting(file), cvNone) << "no settings file";

    struct TCase {
        const char* Stored;
        TCameraVendor Vendor;
    };
    for (const TCase& c : {TCase{"0", cvNone}, TCase{"1", cvCanon}, TCase{"2", cvNikon}, TCase{"3", cvNone},
                           TCase{"-1", cvNone}, TCase{"Canon", cvNone}, TCase{"", cvNone}}) {
        StoreCameraVendor(c.Stored);
        EXPECT_EQ(ReadCameraVendorSetting(file), c.Vendor) << '"' << c.Stored << '"';
    }

    // The value as the file holds it, beside other keys of the main window and of other windows.
    WriteFile(file,
              "<?xml version=\"1.0\"?>\n<CONFIG><Settings><AutoCrop><Border Value=\"6\"/></AutoCrop>"
              "<CameraVendor Value=\"2\"/></Settings><Other><CameraVendor Value=\"1\"/></Other></CONFIG>");
    EXPECT_EQ(ReadCameraVendorSetting(file), cvNikon);
}

TEST(CameraVendorSetting, ADamagedFileGivesNoVendorAndIsLeftAsItIs) {
    TTempHome home;
    TLogCapture log;
    const std::string file = GetAppSettingsFileName();
    const std::string damaged = "<CONFIG><Settings><CameraVendor Value=\"1\"/>";
    WriteFile(file, damaged);
    EXPECT_EQ(ReadCameraVendorSetting(file), cvNone);
    EXPECT_EQ(ReadFile(file), damaged);
    EXPECT_EQ(log.Count("Settings file cannot be read"), 1);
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

TEST_F(CameraVendorDetection, ShowingTheMainWindowStartsTheStoredVendorWithTheShippedModuleList) {
    SetProgramFolder(KAVENDA_PROGRAM_DIR);
    InitUIModel();
    StoreCameraVendor("2");
    {
        TForm1 form;
        EXPECT_EQ(UIModel()->CameraVendor, cvNikon);
        EXPECT_FALSE(NikonStarted()) << "not before the window is shown";
        form.show();
        EXPECT_TRUE(NikonStarted());
        EXPECT_FALSE(CanonStarted());
        // The module list was copied into the configuration folder and its simulated module loaded.
        EXPECT_FALSE(ReadFile(GetNikonModulesListPath()).empty());
        EXPECT_EQ(NikonCameraDetector()->Modules().size(), 1u);
        form.hide();
        form.show();
        EXPECT_EQ(NikonCameraDetector()->Modules().size(), 1u) << "only the first showing starts it";
    }
    FinalizeUIModel();
    SetProgramFolder({});
}

// Records the boxes instead of showing them.
class TRecordingDialogs : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string&, int flags) override {
        Boxes.emplace_back(text, flags);
        return IDOK;
    }
    int ShowInfoWindow(const TInfoWindowRequest&) override { return IDOK; }
    void SetWaitCursor(bool) override {}
    std::vector<std::pair<std::string, int>> Boxes;
};

TEST_F(CameraVendorDetection, ADetectorThatCannotStartEndsTheStartWithItsError) {
    InitUIModel();
    StoreCameraVendor("1");
    auto dialogs = std::make_shared<TRecordingDialogs>();
    SetDialogService(dialogs);
    eds::sim::FailNext(eds::sim::Call::InitializeSDK, eds::err::DeviceNotFound);
    {
        TForm1 form;
        form.show();
    }
    SetDialogService(nullptr);
    FinalizeUIModel();
    ASSERT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_EQ(dialogs->Boxes[0].first,
              "Application initialization error: Can not initialize Canon SDK. Error: 128");
    EXPECT_EQ(dialogs->Boxes[0].second, MB_OK | MB_ICONERROR);
    EXPECT_FALSE(CanonStarted());
}

} // namespace
