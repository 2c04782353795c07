#include "core/message_box.h"
#include "core/testing/fake_camera_access.h"
#include "core/ui_utils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <string>
#include <vector>

namespace {

// Records the order of what happens: live-view switches and the boxes shown.
std::vector<std::string> trail;

// The camera layer, whose live-view switches go to the trail.
class TFakeCameras : public TFakeCameraAccess {
public:
    TFakeCameras() {
        OnLiveViewTimer = [](bool enabled) { trail.push_back(enabled ? "start" : "stop"); };
    }
};

class TFakeDialogs : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        trail.push_back("box " + caption + ": " + text + " " + std::to_string(flags));
        return IDYES;
    }
    int ShowInfoWindow(const TInfoWindowRequest& request) override {
        Requests.push_back(request);
        trail.push_back("window " + request.Caption);
        return IDCANCEL;
    }
    void SetWaitCursor(bool on) override { trail.push_back(on ? "wait" : "arrow"); }
    std::vector<TInfoWindowRequest> Requests;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        trail.clear();
        SetDialogService(dialogs);
        QCoreApplication::setApplicationName("Kavenda");
    }
    void TearDown() override { SetDialogService(nullptr); }

    std::shared_ptr<TFakeDialogs> dialogs = std::make_shared<TFakeDialogs>();
};

TEST_F(MessageBoxTest, ABoxPausesTheCamerasLiveViewWhileItIsOpen) {
    TFakeCameras cameras;
    EXPECT_EQ(AppMessageBox("Delete?", "", MB_YESNO | MB_ICONQUESTION, true), IDYES);
    EXPECT_EQ(trail, (std::vector<std::string>{"stop", "box Kavenda: Delete? 36", "start"}));

    trail.clear();
    AppMessageBox("Saved", "Info", MB_OK, false);
    EXPECT_EQ(trail, (std::vector<std::string>{"box Info: Saved 0"}));

    trail.clear();
    ShowControlHint("Turns the lights on");
    EXPECT_EQ(trail, (std::vector<std::string>{"stop", "box Kavenda: Turns the lights on 64", "start"}));
}

TEST_F(MessageBoxTest, WithoutAServiceNothingBlocksAndTheSafeAnswerComes) {
    SetDialogService(nullptr);
    EXPECT_EQ(AppMessageBox("Overwrite?", "", MB_YESNO, false), IDNO);
    EXPECT_EQ(AppMessageBox("Go on?", "", MB_OKCANCEL, false), IDCANCEL);
    EXPECT_EQ(AppMessageBox("Done", "", MB_OK, false), IDOK);
}

TEST_F(MessageBoxTest, InformationWindowsPickTheirIconsAndHonourDoNotShowAgain) {
    EXPECT_EQ(InfoMessageIconName(MB_ICONEXCLAMATION), "imgExclamation");
    EXPECT_EQ(InfoMessageIconName(MB_ICONERROR), "imgError");
    EXPECT_EQ(InfoMessageIconName(MB_ICONQUESTION), "imgQuestion");
    EXPECT_EQ(InfoMessageIconName(MB_OKCANCEL | MB_ICONINFORMATION), "imgInformation");
    EXPECT_EQ(InfoMessageIconName(0), "");

    TSettingsList settings{"ShowPresetWindow=-1"};
    EXPECT_EQ(InfoMessageDlg("Text", "Cap", MB_OKCANCEL | MB_ICONINFORMATION, &settings, "ShowPresetWindow",
                             true, true, 200, 0, false),
              IDCANCEL);
    ASSERT_EQ(dialogs->Requests.size(), 1u);
    const TInfoWindowRequest& shown = dialogs->Requests[0];
    EXPECT_TRUE(shown.ShowCancel);
    EXPECT_EQ(shown.IconName, "imgInformation");
    EXPECT_TRUE(shown.Resizable);
    EXPECT_EQ(shown.Height, 200);
    EXPECT_TRUE(shown.StayOnTop);
    EXPECT_EQ(shown.Settings, &settings);

    EXPECT_EQ(InfoMessageDlg("Text", "Cap", MB_ICONEXCLAMATION, nullptr, "", false, false, 0, 0, false),
              IDOK);
    EXPECT_FALSE(dialogs->Requests[1].ShowCancel);

    SetSettingValue(settings, "ShowPresetWindow", "0"); // the user ticked "do not show again"
    EXPECT_EQ(settings, (TSettingsList{"ShowPresetWindow=0"}));
    InfoMessageDlg("Text", "Cap", 0, &settings, "ShowPresetWindow", false, true, 0, 0, false);
    EXPECT_EQ(dialogs->Requests.size(), 2u);
    InfoMessageDlg("Text", "Cap", 0, &settings, "ShowPresetWindow", false, true, 0, 0, true);
    EXPECT_EQ(dialogs->Requests.size(), 3u);
}

TEST_F(MessageBoxTest, DelayWithMessagesKeepsTheEventLoopRunning) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    DelayWithMessages(20);
    EXPECT_TRUE(ran);
    EXPECT_EQ(trail.front(), "wait");
    EXPECT_EQ(trail.back(), "arrow");
}

TEST(UiUtils, LightLevelsAndKeys) {
    EXPECT_EQ(LightSliderToPercentage(3, 20), 40);
    EXPECT_EQ(LightPercentageToSlider(40, 20), 3);
    EXPECT_EQ(LightSliderToPercentage(3, 10), 30);
    EXPECT_EQ(LightPercentageToSlider(30, 10), 3);
    EXPECT_EQ(LightSliderToPercentage(0, 20), 0);
    EXPECT_EQ(LightPercentageToSlider(0, 20), 0);

    const TLightLevels all = StrToLightPercentages("150");
    EXPECT_EQ(all.Level, 100);
    EXPECT_EQ(all.Sections, (std::array<std::int32_t, 5>{100, 100, 100, 100, 100}));
    const TLightLevels mixed = StrToLightPercentages("10;20;x");
    EXPECT_EQ(mixed.Level, -1);
    EXPECT_EQ(mixed.Sections, (std::array<std::int32_t, 5>{10, 20, -1, 0, 0}));
    EXPECT_EQ(StrToLightPercentages("1;2;3;4;5;6;7").Sections, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
    try {
        StrToLightPercentages("abc");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid light percentage value: abc");
    }
    EXPECT_EQ(LightPercentagesToStr({100, 40, 0}), "100;40;0");

    EXPECT_TRUE(IsNumberKey('7', false));
    EXPECT_TRUE(IsNumberKey('\b', false));
    EXPECT_FALSE(IsNumberKey('.', false));
    EXPECT_TRUE(IsNumberKey(',', true));

    EXPECT_EQ(GetFileListDataObject("/p", {}), nullptr);
    const auto data = GetFileListDataObject("/p", {"a.jpg", "b.jpg"});
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls()[1].toLocalFile().toStdString(), "/p/b.jpg");
}

} // namespace
