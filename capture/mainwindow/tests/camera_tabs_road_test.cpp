// The camera tabs through the real main window: each tab shows its own camera's values, and "All
// Cameras" lays by what works on one camera only.
#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "camera/simulated/mock_camera.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/text_watermark_widget.h"
#include "imageview/undo_redo.h"
#include "look/components.h"
#include "look/standard_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "mainwindow/camera_panel.h"
#include "mainwindow/camera_tabs.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/preset_record.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "programs/ui/super_focus_toolbar_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include <string>

namespace {

class CameraTabsRoad : public RoadWindow {
protected:
    // The user picks the entry of that text from the list.
    void Pick(QComboBox* list, const char* text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text;
        list->setCurrentIndex(index);
        emit list->activated(index);
        QCoreApplication::processEvents();
    }
    std::string Shown(QComboBox* list) const { return list->currentText().toStdString(); }
    std::string StatusLine() const { return form->lblImageInfo()->text().toStdString(); }
};

TEST_F(CameraTabsRoad, EachTabShowsItsOwnCamerasValuesAfterGoingRoundTheTabs) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    const int mockPort = CameraPort("Mock");
    const int canonPort = CameraPort("Canon");
    ASSERT_GT(mockPort, 0);
    ASSERT_GT(canonPort, 0);
    TCameraPanel& panel = form->CameraPanel();

    // The simulated camera at its own values and its large pictures, which a picture makes known.
    SelectCamera(mockPort);
    ASSERT_TRUE(WaitFor([&panel] { return panel.cbShutterSpeed->findText("1/30") >= 0; }));
    Pick(panel.cbShutterSpeed, "1/30");
    Pick(panel.cbApertureValue, "22");
    Pick(panel.cbImageSize, "Large");
    ASSERT_TRUE(TakePicture());
    ASSERT_TRUE(WaitFor([this] { return StatusLine().find("4288x2848") != std::string::npos; })) << StatusLine();
    SelectCamera(canonPort);
    ASSERT_TRUE(TakePicture());
    const std::string canonShutter = Shown(panel.cbShutterSpeed);
    const std::string canonSize = Shown(panel.cbImageSize);
    ASSERT_NE(canonShutter, "1/30");

    for (int port : {mockPort, canonPort, 0, mockPort}) {
        SelectCamera(port);
        Pause(300);
    }
    EXPECT_TRUE(WaitFor([&] { return Shown(panel.cbShutterSpeed) == "1/30"; }, 5000)) << Shown(panel.cbShutterSpeed);
    EXPECT_EQ(Shown(panel.cbApertureValue), "22");
    EXPECT_TRUE(WaitFor([&] { return Shown(panel.cbImageSize) == "Large"; }, 5000)) << Shown(panel.cbImageSize);
    EXPECT_NE(StatusLine().find("4288x2848"), std::string::npos) << StatusLine();
    EXPECT_EQ(form->CurrentPreset().FieldText(TCameraPanel::ShutterSpeedField), "1/30") << "what a new preset takes";

    SelectCamera(canonPort);
    EXPECT_TRUE(WaitFor([&] { return Shown(panel.cbShutterSpeed) == canonShutter; }, 5000))
        << Shown(panel.cbShutterSpeed);
    EXPECT_TRUE(WaitFor([&] { return Shown(panel.cbImageSize) == canonSize; }, 5000)) << Shown(panel.cbImageSize);
    EXPECT_EQ(StatusLine().find("4288x2848"), std::string::npos) << StatusLine();
}

// What works on one camera only is laid by on "All Cameras" and comes back on a camera's tab.
TEST_F(CameraTabsRoad, AllCamerasHidesTheTextOverThePictureAndShowsSuperFocusInactive) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    ASSERT_TRUE(TakePicture());
    TTextWatermarkToolPanel& text = form->TextWatermarkPanel();
    text.cbAddText->SetChecked(true);
    TTextAndWatermarkWidget* overlay = text.FindObject(UIModel()->TextObjectName());
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible());
    TImage* start = form->SuperFocusToolbar().imgSuperFocusStart;
    const int startTag = ComponentTag(start);

    SelectCamera(0);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(ComponentTag(start), 0) << "shown inactive";
    EXPECT_NE(form->ImageView().LiveViewOperations().FindCommandByKind(udaTextAndWatermark), nullptr)
        << "the text still goes onto the pictures";

    SelectCamera(CameraPort("Mock"));
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(ComponentTag(start), startTag);
}

// While the camera works on a shot, neither another tab nor the first background-removal tool can be
// chosen; both come back once the picture is saved.
TEST_F(CameraTabsRoad, TheTabsAndTheFirstBackgroundRemovalSwitchWaitForTheShot) {
    StartWindow();
    ASSERT_TRUE(WaitForCameras(2));
    auto* firstTool = form->findChild<TCDCheckBox*>("_chbClipora");
    ASSERT_NE(firstTool, nullptr);
    ASSERT_TRUE(firstTool->isEnabled());
    const std::size_t before = cameraEvents->SavedFiles.size();
    form->Actions().Execute("actTakePicture");
    EXPECT_FALSE(firstTool->isEnabled());
    EXPECT_FALSE(form->CameraTabs().isEnabled());
    ASSERT_TRUE(WaitFor([&] { return cameraEvents->SavedFiles.size() > before; }));
    EXPECT_TRUE(WaitFor([&] { return firstTool->isEnabled() && form->CameraTabs().isEnabled(); }, 5000));
}

} // namespace
