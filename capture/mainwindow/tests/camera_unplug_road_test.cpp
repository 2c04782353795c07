// Camera tabs through the real main window with a Canon body that can be unplugged: the panel follows the
// camera that stays, and the cameras' tabs show their captions whole.
#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/ui_model.h"
#include "edsdk/simulator.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/kavenda_application.h"
#include "mainwindow/tests/road_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QStyle>

#include <string>
#include <vector>

namespace {

class CameraUnplugRoad : public RoadWindow {
protected:
    void SetUp() override {
        RoadWindow::SetUp();
        // Attached before the start, so it stands in for the body the SDK attaches on its own.
        eds::sim::BodyConfig config;
        config.model = "Canon EOS 90D";
        body = eds::sim::Attach(config);
    }
    // Both cameras connected, the Canon body's tab chosen and its lists shown.
    void StartOnTheCanonBody() {
        StartWindow();
        ASSERT_TRUE(WaitForCameras(2));
        canonPort = CameraPort("Canon");
        mockPort = CameraPort("Mock");
        ASSERT_GT(canonPort, 0);
        ASSERT_GT(mockPort, 0);
        SelectCamera(canonPort);
        ASSERT_TRUE(WaitFor([this] { return form->CameraPanel().cbWhiteBalanceProgramList->count() > 0; }));
    }
    static std::vector<std::string> Texts(const QComboBox* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i) {
            texts.push_back(list->itemText(i).toStdString());
        }
        return texts;
    }
    static std::vector<std::string> Texts(const TPropertyList& items) {
        std::vector<std::string> texts;
        for (const TPropertyListItem& item : items) {
            texts.push_back(item.Text);
        }
        return texts;
    }
    // The tab is as wide as its caption needs: nothing of it is cut.
    static bool CaptionWhole(const QTabBar& tabs, int index) {
        const int needed = tabs.fontMetrics().horizontalAdvance(tabs.tabText(index)) +
                           tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
        return tabs.tabRect(index).width() >= needed;
    }

    eds::sim::Body body{nullptr};
    int canonPort = 0;
    int mockPort = 0;
};

TEST_F(CameraUnplugRoad, UnpluggingTheChosenCameraShowsTheOneThatStaysWithItsOwnLists) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheCanonBody());
    TCameraPanel& panel = form->CameraPanel();
    const std::vector<std::string> mockShutters = Texts(UIModel()->GetShutterSpeedList(mockPort));
    ASSERT_FALSE(mockShutters.empty());
    ASSERT_NE(Texts(panel.cbShutterSpeed), mockShutters) << "the Canon body's own list at first";

    body.Detach();
    ASSERT_TRUE(WaitFor([this] { return CameraManager()->GetCameraByPortNumber(canonPort) == nullptr; }));
    ASSERT_TRUE(WaitFor([this] { return form->CameraTabs().currentIndex() == mockPort - 1; }));
    EXPECT_TRUE(WaitFor([&] { return Texts(panel.cbShutterSpeed) == mockShutters; }, 5000));
    EXPECT_EQ(Texts(panel.cbApertureValue), Texts(UIModel()->GetApertureList(mockPort)));
    EXPECT_EQ(Texts(panel.cbISOSpeed), Texts(UIModel()->GetISOSpeedList(mockPort)));
    EXPECT_EQ(panel.cbWhiteBalanceProgramList->count(), 0) << "the simulated camera has no white balances";
    const std::vector<std::string> mockSizes{"Small", "Large", "Hyper", "Fail"};
    EXPECT_TRUE(WaitFor([&] { return Texts(panel.cbImageSize) == mockSizes; }, 5000))
        << "asked for them again";
    EXPECT_EQ(form->lblImageInfo()->text().toStdString().rfind("Mock Camera", 0), 0u)
        << form->lblImageInfo()->text().toStdString();
    EXPECT_EQ(form->CameraTabs().Model().Tab(canonPort - 1).Caption, std::to_string(canonPort) + ": no camera");
}

// "2: D..." was all a short name got once the tabs shared the bar's room out evenly.
TEST_F(CameraUnplugRoad, TheCamerasCaptionsStayWholeAndTheEmptyPortsGiveWay) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheCanonBody());
    const TCameraTabs& tabs = form->CameraTabs();
    ASSERT_EQ(tabs.tabText(canonPort - 1).toStdString(), std::to_string(canonPort) + ": EOS 90D");
    const int emptyPort = canonPort != 3 && mockPort != 3 ? 3 : 4;
    const std::vector<int> cameras{canonPort - 1, mockPort - 1, int(TCameraTabsModel::AllCamerasTab)};
    const struct {
        int windowWidth;
        std::vector<int> whole;
        std::string emptyShown;
    } cases[] = {
        {1024, cameras, std::to_string(emptyPort)},                      // no room for every caption
        {1600, {0, 1, 2, 3, 4, 5}, std::to_string(emptyPort) + ": no camera"}, // room for all
    };
    for (const auto& c : cases) {
        form->resize(c.windowWidth, 768);
        ASSERT_TRUE(WaitFor([&] { return form->width() == c.windowWidth; }, 5000));
        Pause(300);
        for (const int index : c.whole) {
            EXPECT_TRUE(CaptionWhole(tabs, index))
                << c.windowWidth << " px: " << tabs.tabText(index).toStdString() << " in "
                << tabs.tabRect(index).width() << " of " << tabs.width();
        }
        EXPECT_EQ(tabs.tabText(emptyPort - 1).toStdString(), c.emptyShown) << c.windowWidth << " px";
        EXPECT_LE(tabs.tabRect(TCameraTabsModel::AllCamerasTab).right(), tabs.width())
            << "every tab on the bar";
    }
    // The hint holds what a cut caption leaves out.
    EXPECT_EQ(tabs.tabToolTip(canonPort - 1).toStdString(), "EOS 90D");
    EXPECT_EQ(tabs.tabToolTip(emptyPort - 1).toStdString(), std::to_string(emptyPort) + ": no camera");
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("KAVENDA_SIMULATE", "1", 1);
    TKavendaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
