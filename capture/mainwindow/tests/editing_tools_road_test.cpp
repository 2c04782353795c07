// The editing tools of the right tool bar through the real main window: what crop and resize show is
// what they apply, also after the tool was closed and opened again, and the reset leaves nothing behind.
#include "camera/camera_event.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "imaging/image_operations.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_edits.h"
#include "look/standard_controls.h"
#include "mainwindow/crop_tool_panel.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/text_watermark_tool_panel.h"
#include "mainwindow/tool_switcher.h"
#include "toolbars/image_resize_tool_bar_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Selects the whole text of the edit and types Text over it, key by key.
void TypeInto(QWidget* edit, const QString& text) {
    edit->setFocus();
    QKeyEvent selectAll(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(edit, &selectAll);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class EditingToolsRoad : public RoadWindow {
protected:
    // The window with both cameras, a sample picture taken, the live view showing the current camera.
    void StartWithPictureSize() {
        StartWindow();
        ASSERT_TRUE(WaitForCameras(2));
        ASSERT_TRUE(TakePicture());
        ASSERT_TRUE(WaitFor([this] { return LiveViewShown(); }));
    }
    bool LiveViewShown() const {
        return form->ImageOperations().LiveViewImageShown && form->ImageView().LiveViewMode;
    }
    // The tool's icon, clicked as the user does: opens a closed tool, closes an open one.
    void ClickTool(const char* icon) {
        TToolSwitcher& tools = form->Tools();
        tools.imgToolClick(tools.FindTool(icon)->Icon);
        QCoreApplication::processEvents();
    }
    // The size of the last saved picture.
    QSize LastPictureSize() const {
        return QImageReader(QString::fromStdString(cameraEvents->SavedFiles.back())).size();
    }
};

TEST_F(EditingToolsRoad, TheCropFieldsTheFrameAndTheCroppedPictureAreOneRectangle) {
    ASSERT_NO_FATAL_FAILURE(StartWithPictureSize());
    TCropToolPanel& crop = form->CropPanel();
    TVyxBGRAImageManipulation& view = form->ImageView();
    // The frame is drawn on the screen: it is the fields' rectangle to within one screen pixel.
    const auto fieldsShowTheFrame = [&] {
        const TRect frame = view.GetCropAreaInOriginalImage();
        const double pixel = double(view.GetCameraImageDimension().Width) / std::max(1, view.Width()) + 1;
        return frame.Width() > 0 && frame.Height() > 0 &&
               std::abs(crop.edtCropWidth->Value() - frame.Width()) <= pixel &&
               std::abs(crop.edtCropHeight->Value() - frame.Height()) <= pixel;
    };

    ClickTool("imgCropTool");
    ASSERT_TRUE(crop.pnlCropToolbar->isVisible());
    EXPECT_TRUE(fieldsShowTheFrame()) << crop.edtCropWidth->Value() << " x " << crop.edtCropHeight->Value();
    // "<free>" is what the list shows: the frame keeps no ratio.
    EXPECT_EQ(crop._cbProportionPresets->currentIndex(), 0);
    EXPECT_FALSE(view.KeepAspectRatio());

    // A ratio chosen, a width typed: the frame follows, the fields show it.
    crop._cbProportionPresets->setCurrentIndex(crop._cbProportionPresets->findText("1:1"));
    crop._cbProportionPresetsSelect();
    EXPECT_TRUE(fieldsShowTheFrame());
    TypeInto(crop.edtCropWidth, "400");
    EXPECT_EQ(crop.edtCropWidth->Value(), 400);
    EXPECT_EQ(crop.edtCropHeight->Value(), 400);

    // Closed, the window resized (the frame moves with the picture), opened again: still one rectangle.
    ClickTool("imgCropTool");
    form->resize(form->width() - 120, form->height() - 60);
    Pause(500);
    ClickTool("imgCropTool");
    EXPECT_TRUE(fieldsShowTheFrame()) << crop.edtCropWidth->Value() << " x " << crop.edtCropHeight->Value();

    // What Apply records is what the fields show: the next picture comes out at that size.
    const int width = static_cast<int>(crop.edtCropWidth->Value());
    const int height = static_cast<int>(crop.edtCropHeight->Value());
    crop.cbApplyCrop->SetChecked(true);
    ASSERT_TRUE(TakePicture());
    EXPECT_EQ(LastPictureSize(), QSize(width, height));
    EXPECT_EQ(BoxesWith("Cannot crop"), 0);
}

TEST_F(EditingToolsRoad, TheResizePanelShowsWhatItAppliesAfterItWasClosedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(StartWithPictureSize());
    TImageResizeToolBarForm& resize = form->ResizeToolbar();
    ClickTool("imgResizeTool");
    ASSERT_TRUE(resize.pnlImageResizeToolbar->isVisible());
    EXPECT_EQ(resize.edtWidth->Value(), 1072);
    EXPECT_EQ(resize.edtHeight->Value(), 712);
    TypeInto(resize.edtWidth, "536");
    EXPECT_EQ(resize.edtHeight->Value(), 356);
    resize.cbApplyResize->SetChecked(true);

    ClickTool("imgResizeTool");
    ClickTool("imgResizeTool");
    EXPECT_TRUE(resize.cbApplyResize->GetChecked());
    EXPECT_EQ(resize.edtWidth->Value(), 536);
    EXPECT_EQ(resize.edtHeight->Value(), 356);
    ASSERT_TRUE(TakePicture());
    EXPECT_EQ(LastPictureSize(), QSize(536, 356));

    // Unticked, the panel offers the picture's own size again.
    resize.cbApplyResize->SetChecked(false);
    ClickTool("imgResizeTool");
    ClickTool("imgResizeTool");
    EXPECT_EQ(resize.edtWidth->Value(), 1072);
}

TEST_F(EditingToolsRoad, TheResetIconTakesAChosenWatermarkAway) {
    ASSERT_NO_FATAL_FAILURE(StartWithPictureSize());
    const fs::path watermark = home.Path() / "Logo.png";
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString(watermark.string())));
    TTextWatermarkToolPanel& text = form->TextWatermarkPanel();
    ClickTool("imgTextWatermarkTool");
    AnswerModal<QFileDialog>([&watermark](QFileDialog& dialog) {
        // The file's name typed into the dialog's name field, then its Open button.
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(watermark.string()));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    text.btnWatermerk->OnClick(text.btnWatermerk);
    ASSERT_EQ(text.btnWatermerk->Caption().toStdString(), "Logo.png");
    TUndoRedo& program = form->ImageView().LiveViewOperations();
    ASSERT_NE(program.FindCommandByKind(udaTextAndWatermark), nullptr);
    EXPECT_TRUE(text.btnRemoveWatermark->isEnabled());
    EXPECT_FALSE(text.btnRemoveWatermark->StateNormal.FontEx.Italic) << "drawn as enabled";

    form->imgUndoRedoToolClick();
    EXPECT_EQ(BoxesWith("Are you sure to reset all applied Image Operations?"), 1);
    EXPECT_EQ(program.FindCommandByKind(udaTextAndWatermark), nullptr) << "nothing left to burn in";
    EXPECT_EQ(text.btnWatermerk->Caption().toStdString(), "<select watermark>");
    EXPECT_FALSE(text.btnRemoveWatermark->isEnabled());
    EXPECT_FALSE(text.cbAddWatermark->GetChecked());
}

} // namespace
