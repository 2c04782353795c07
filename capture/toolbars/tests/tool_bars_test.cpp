#include "imageview/image_view.h"
#include "imageview/undo_redo.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_edits.h"
#include "look/custom_drawn_track_bars.h"
#include "look/standard_controls.h"
#include "toolbars/adjust_colors_tool_bar_form.h"
#include "toolbars/image_resize_tool_bar_form.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/rotate_tool_bar_form.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A preset record in memory.
class TMemoryPresetRecord : public IPresetRecord {
public:
    bool HasField(const std::string& name) const override { return fields.count(name) != 0; }
    void AddField(const std::string& name, TPresetFieldType, int) override {
        fields[name];
        ++added;
    }
    std::string FieldText(const std::string& name) const override {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    }
    void SetFieldText(const std::string& name, const std::string& text) override { fields[name] = text; }
    std::map<std::string, std::string> fields;
    int added = 0;
};

class ToolBars : public ::testing::Test {
protected:
    ToolBars() {
        view_.SetBounds(0, 0, 200, 150);
        const TBGRABitmap picture(40, 30, BGRA(10, 200, 30));
        view_.SetBitmap(&picture);
        history_.AddOriginalBitmap(picture);
    }
    TVyxBGRAImageManipulation view_;
    TUndoRedo history_{false, -1};
};

TEST(ResizeArithmetic, TypedSizesBecomePixels) {
    const TPoint dpi{300, 300};
    TResizeSize size = ResizeSizeEdited(0, 50, true, true, 2.0, ruPixels, dpi);
    EXPECT_EQ(size.WidthPx, 1) << "a width below 1 keeps 1 px";
    size = ResizeSizeEdited(800, 0, true, true, 4.0 / 3, ruPixels, dpi);
    EXPECT_EQ(size.HeightPx, 600);
    size = ResizeSizeEdited(800, 77, true, false, 4.0 / 3, ruPixels, dpi);
    EXPECT_EQ(size.HeightPx, 77) << "without the ratio the other side stays";
    size = ResizeSizeEdited(0, 300, false, true, 2.0, ruPixels, dpi);
    EXPECT_EQ(size.WidthPx, 600);
    size = ResizeSizeEdited(25.4, 0, true, true, 1.0, ruMillimetres, dpi);
    EXPECT_EQ(size.WidthPx, 300);
    EXPECT_EQ(size.HeightPx, 300);
    EXPECT_DOUBLE_EQ(size.Width, 25.4);
    size = ResizeSizeEdited(2, 1, true, false, 1.0, ruInches, TPoint{150, 72});
    EXPECT_EQ(size.WidthPx, 300);
    EXPECT_EQ(size.HeightPx, 72);
    EXPECT_DOUBLE_EQ(PixelsToUnit(300, ruMillimetres, 300), 25.4);
    EXPECT_DOUBLE_EQ(PixelsToUnit(150, ruInches, 0), 150.0 / 72);
}

TEST_F(ToolBars, ResizeToolbarReadsThePictureAndReportsTheAppliedSize) {
    auto resize = TBaseToolBarForm::CreateToolBar<TImageResizeToolBarForm>(nullptr, &view_, ToolBarKindApply);
    EXPECT_EQ(resize->WidthPx, 40);
    EXPECT_EQ(resize->HeightPx, 30);
    EXPECT_FALSE(resize->cbApplyResize->isVisibleTo(resize->pnlImageResizeToolbar));
    resize->SelectResolution(300);
    EXPECT_EQ(resize->GetResolution(), (TPoint{300, 300}));
    resize->SelectResolution(1234);
    EXPECT_EQ(resize->GetResolution(), (TPoint{72, 72}));
    resize->edtWidth->SetValue(80);
    resize->SizeEdited(true);
    EXPECT_EQ(resize->HeightPx, 60);
    TPoint applied;
    resize->OnImageResize = [&](TImageResizeToolBarForm*, int w, int h) { applied = TPoint{w, h}; };
    resize->SelectResolution(150);
    resize->bcbResizeClick();
    EXPECT_EQ(applied, (TPoint{80, 60}));
    EXPECT_EQ(view_.ImageInfo().CurrentX, 150);
}

TEST_F(ToolBars, RotateAnglesAndTheAppliedRotation) {
    auto rotate = TBaseToolBarForm::CreateToolBar<TRotateToolBarForm>(nullptr, &view_, ToolBarKindApply);
    rotate->SetPictureHistory(&history_);
    rotate->SetAngle(-90);
    EXPECT_EQ(rotate->Angle(), 270);
    rotate->SetAngle(12.5);
    EXPECT_EQ(rotate->Angle(), 12.5) << "showing the angle on the knob does not truncate it";
    rotate->spnRotate->SetValue(360);
    rotate->edtRotateChange();
    EXPECT_EQ(rotate->Angle(), 0);

    TMemoryPresetRecord preset;
    preset.fields["Rotate"] = "125000";
    rotate->SetPresetsSource(&preset);
    EXPECT_EQ(preset.added, 0) << "an existing column is not added again";
    rotate->LoadPresetField("Rotate");
    EXPECT_EQ(rotate->Angle(), 12.5);
    rotate->SetPresetsSource(nullptr);
    EXPECT_TRUE(history_.UndoList.empty()) << "an apply tool records only when applied";

    int applied = 0;
    rotate->OnRotateApplied = [&](TRotateToolBarForm*) { ++applied; };
    rotate->SetAngle(90);
    rotate->bcbRotateApplyClick();
    ASSERT_EQ(history_.UndoList.size(), 1u);
    EXPECT_EQ(history_.UndoList[0]->GetAction(), udaRotate);
    EXPECT_EQ(view_.FullPicture.Width(), 30);
    EXPECT_EQ(view_.FullPicture.Height(), 40);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(rotate->Angle(), 0) << "the tool is reset after applying";
    rotate->bcbRotateApplyClick();
    EXPECT_EQ(history_.UndoList.size(), 1u) << "no rotation at 0 degrees";
}

TEST_F(ToolBars, AdjustColoursValuesAndTheirRecord) {
    auto adjust =
        TBaseToolBarForm::CreateToolBar<TAdjustColorsToolBarForm>(nullptr, &view_, ToolBarKindApply);
    adjust->SetPictureHistory(&history_);
    EXPECT_EQ(adjust->tbGammaRed->Max(), 255);
    EXPECT_EQ(adjust->tbGammaRed->Position(), 127);
    EXPECT_EQ(adjust->tbBrightness->Position(), 32767);
    EXPECT_FALSE(adjust->tmrAdjustColors.isActive()) << "the reset at creation starts no preview";
    EXPECT_TRUE(adjust->IsNeutral());

    adjust->RecordAdjustment();
    EXPECT_TRUE(history_.UndoList.empty()) << "neutral values add nothing";

    adjust->tbExposure->SetPosition(200);
    EXPECT_EQ(adjust->tbGammaRed->Position(), 200);
    EXPECT_EQ(adjust->tbGammaGreen->Position(), 200);
    EXPECT_EQ(adjust->tbGammaBlue->Position(), 200);
    EXPECT_TRUE(adjust->tmrAdjustColors.isActive());
    adjust->tbSharpen->SetPosition(30);
    const TColorAdjustRecord record = adjust->AdjustRecord();
    EXPECT_EQ(record.GammaRed, 73);
    EXPECT_EQ(record.GammaMin, -127);
    EXPECT_EQ(record.GammaMax, 128);
    EXPECT_EQ(record.Sharpen, 30);
    EXPECT_EQ(record.SaturationMin, -100);
    adjust->RecordAdjustment();
    adjust->RecordAdjustment();
    EXPECT_EQ(history_.UndoList.size(), 2u) << "commands of one kind pile up in the editor's history";

    adjust->tmrAdjustColors.stop();
    adjust->Reset(true);
    EXPECT_FALSE(adjust->tmrAdjustColors.isActive());
    EXPECT_TRUE(adjust->IsNeutral());
    adjust->bcbAdjustColorsReset->OnClick(adjust->bcbAdjustColorsReset);
    EXPECT_TRUE(adjust->tmrAdjustColors.isActive()) << "the reset button lets the preview follow";
}

TEST_F(ToolBars, DetectionPointList) {
    auto background =
        TBaseToolBarForm::CreateToolBar<TRemoveBackgroundToolBarForm>(nullptr, &view_, ToolBarKindApply);
    EXPECT_EQ(background->GetSelectedObjectDetectionPoint().X, -1);
    background->UpdateObjectDetectionPoint(background->MakeCurrentPoint(5, 6, TSize{40, 30}, TPoint{5, 6}),
                                           false);
    EXPECT_EQ(background->GetObjectDetectionPointsCount(), 1) << "without a selection the point is added";
    for (int x : {10, 20})
        background->AddObjectDetectionPoint(background->MakeCurrentPoint(x, 1, TSize{40, 30}, TPoint{x, 1}));
    EXPECT_EQ(background->lbObjectDetectionPointsList->item(2)->text(), "x:20, y:1, t:40");
    background->tbObjectDetectionTolerance->SetPosition(77);
    EXPECT_EQ(background->GetSelectedObjectDetectionPoint().Tolerance, 77);
    EXPECT_EQ(background->GetSelectedObjectDetectionPoint().X, 20) << "the position is kept";

    background->btnDeleteObjectDetectionPointClick();
    EXPECT_EQ(background->lbObjectDetectionPointsList->currentRow(), 1) << "the new last point is selected";
    background->lbObjectDetectionPointsList->setCurrentRow(0);
    background->btnDeleteObjectDetectionPointClick();
    background->btnDeleteObjectDetectionPointClick();
    EXPECT_EQ(background->GetObjectDetectionPointsCount(), 0);
    EXPECT_EQ(background->lbObjectDetectionPointsList->currentRow(), -1);
    background->btnDeleteObjectDetectionPointClick();

    background->BtnBackgroundClick(background->bcbBackgroundManual);
    EXPECT_TRUE(background->bcbBackgroundManual->Down());
    EXPECT_FALSE(background->bcbBackgroundAutomatic->Down());
    EXPECT_TRUE(background->pnlBackgroundManual->isVisibleTo(background->pnlBackgroundToolbar));
    EXPECT_FALSE(background->pnlBackgroundAutomatic->isVisibleTo(background->pnlBackgroundToolbar));
    EXPECT_FALSE(background->HasTransparentColor());
    background->SetBackgroundTransparentColor(BGRA(1, 2, 3));
    EXPECT_EQ(background->lblColorRGB->text(), "R:1, G:2, B:3");
}

} // namespace
