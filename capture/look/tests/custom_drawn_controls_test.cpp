#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_edits.h"
#include "look/custom_drawn_track_bars.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

void Click(QWidget* control, QPoint at = QPoint(5, 5)) {
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
}

TEST(CustomDrawnButtons, CaptionReplacesTheOptionsOfACheckBox) {
    TCDCheckBox box;
    box.ParamsRef().SetLines({"editbox.frame.color=255", "bar.color=0"});
    box.SetCaption("Keep folder");
    EXPECT_EQ(box.Params().Lines(), std::vector<std::string>{"text=Keep folder"});
    EXPECT_EQ(box.Caption(), "Keep folder");
    EXPECT_GT(box.minimumWidth(), box.CurrentDrawer()->GetMeasures(TCDCHECKBOX_SQUARE_HEIGHT) + 10);
}

TEST(CustomDrawnButtons, TheCaptionsWidthFollowsTheFontButAWidthSetByTheFormStays) {
    TCDCheckBox box;
    box.SetCaption("Add Watermark");
    QFont large = box.font();
    large.setPixelSize(30);
    box.setFont(large);
    const int wide = box.minimumWidth();
    QFont small = large;
    small.setPixelSize(10);
    box.setFont(small);
    EXPECT_LT(box.minimumWidth(), wide) << "the theme's smaller font needs less room";
    EXPECT_EQ(box.minimumWidth(),
              QFontMetrics(small).horizontalAdvance("Add Watermark") +
                  box.CurrentDrawer()->GetMeasures(TCDCHECKBOX_SQUARE_HEIGHT) + 10);
    box.setMinimumWidth(200);
    box.setFont(large);
    EXPECT_EQ(box.minimumWidth(), 200);
}

TEST(CustomDrawnButtons, UnchangedStatesAndCheckedBoxesFireNothing) {
    TCDCheckBox box;
    int setStates = 0;
    int changes = 0;
    box.OnSetState = [&](TCDControl*) { ++setStates; };
    box.OnChange = [&](TCDButtonControl*) { ++changes; };
    box.SetState(box.State());
    EXPECT_EQ(setStates, 0);
    box.SetChecked(true);
    EXPECT_EQ(setStates, 1);
    EXPECT_EQ(changes, 1);
    box.SetChecked(true);
    EXPECT_EQ(setStates, 1);
    EXPECT_EQ(changes, 1);
    box.SetChecked(false);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.GetCheckBoxState(), cbUnchecked);
}

TEST(CustomDrawnButtons, ClickedRadioButtonClearsItsGroupOnly) {
    QWidget parent;
    TCDRadioButton a(&parent);
    TCDRadioButton b(&parent);
    TCDRadioButton other(&parent);
    other.SetGroupIndex(5);
    other.SetChecked(true);
    a.SetChecked(true);
    auto* late = new TCDRadioButton(&parent); // created at run time, owned by the parent
    late->SetChecked(true);
    EXPECT_FALSE(a.GetChecked());
    int aChanges = 0;
    late->OnChange = [&](TCDButtonControl*) { ++aChanges; };

    Click(&b);
    EXPECT_TRUE(b.GetChecked());
    EXPECT_FALSE(a.GetChecked());
    EXPECT_FALSE(late->GetChecked());
    EXPECT_EQ(aChanges, 1); // the one that was on is told
    EXPECT_TRUE(other.GetChecked());
}

TEST(CustomDrawnButtons, GrayedCheckBoxCyclesOnOffGrayedOn) {
    TCDCheckBox box;
    box.SetAllowGrayed(true);
    box.SetChecked(true);
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        Click(&box);
        seen.push_back(box.GetCheckBoxState());
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbUnchecked, cbGrayed, cbChecked}));

    TCDCheckBox plain;
    Click(&plain);
    Click(&plain);
    EXPECT_EQ(plain.GetCheckBoxState(), cbUnchecked);
    QTest::keyClick(&plain, Qt::Key_Space);
    EXPECT_TRUE(plain.GetChecked());
}

TEST(CustomDrawnButtons, MouseClickRunsBeforeTheBoxChanges) {
    TCDCheckBox box;
    bool checkedAtClick = true;
    box.OnClick = [&](TCDButtonControl* sender) { checkedAtClick = sender->GetChecked(); };
    Click(&box);
    EXPECT_FALSE(checkedAtClick);
    EXPECT_TRUE(box.GetChecked());
}

TEST(CustomDrawnButtons, ButtonWithModalResultEndsItsDialog) {
    QDialog dialog;
    TCDButton ok(&dialog);
    ok.SetKind(bkOK);
    EXPECT_EQ(ok.ModalResult(), mrOk);
    int clicks = 0;
    ok.OnClick = [&](TCDButtonControl*) { ++clicks; };
    int result = -1;
    QTimer::singleShot(0, [&] { Click(&ok); });
    result = dialog.exec();
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(clicks, 1);

    TCDButton close(&dialog);
    close.SetKind(bkClose);
    dialog.show();
    Click(&close);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(CustomDrawnEdit, NumericEditLetsOnlyNumberKeysThrough) {
    TCDEdit edit;
    edit.SetNumericOnly(true);
    QTest::keyClicks(&edit, "a 1-2.5x");
    EXPECT_EQ(edit.Text(), "1-2.5");

    TCDEdit plain;
    QTest::keyClicks(&plain, "a b");
    EXPECT_EQ(plain.Text(), "a b");
}

TEST(CustomDrawnEdit, EditingKeysSelectionAndEvents) {
    TCDEdit edit;
    int changes = 0;
    int userChanges = 0;
    edit.OnChange = [&](TCDControl*) { ++changes; };
    edit.OnChangeByUser = [&](TCDControl*) { ++userChanges; };
    edit.SetTextValue("Photo");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(userChanges, 0);
    edit.SetCaretPos(TPoint{5, 0});

    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), "Phot");
    EXPECT_EQ(userChanges, 1);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit.SelectedText(), "Ph");
    QTest::keyClicks(&edit, "X");
    EXPECT_EQ(edit.Text(), "Xot");
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.Text(), "Xt");
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Delete); // nothing after the caret
    EXPECT_EQ(edit.Text(), "Xt");

    edit.SelectAll();
    EXPECT_EQ(edit.SelectedText(), "Xt");
    QTest::keyClicks(&edit, "new");
    EXPECT_EQ(edit.Text(), "new");

    edit.SetReadOnly(true);
    QTest::keyClicks(&edit, "zz");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), "new");
}

TEST(CustomDrawnEdit, MultiLineEnterSplitsAndBackspaceJoins) {
    TCDEdit edit;
    edit.SetMultiLine(true);
    edit.resize(200, 80);
    edit.SetTextValue("onetwo");
    edit.SetCaretPos(TPoint{3, 0});
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.Lines(), (QStringList{"one", "two"}));
    EXPECT_EQ(edit.CaretPos(), (TPoint{0, 1}));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), "onetwo");

    // Enter in a one-line edit is left to the form.
    QWidget form;
    TCDEdit single(&form);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&single, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST(CustomDrawnEdit, TypedCharactersCanBeDroppedByTheOwner) {
    TCDEdit edit;
    edit.OnKeyPress = [](TCDControl*, QChar& c) {
        if (c == ' ' || c == '/') {
            c = QChar();
        }
    };
    QTest::keyClicks(&edit, "a b/c");
    EXPECT_EQ(edit.Text(), "abc");
}

// ---- track bar ----

// A bar of 0..10 with only its arrows: the increase arrow sits at the far right.
struct TTrackBarFixture : ::testing::Test {
    TCDTrackBar bar;
    std::vector<int> positions;
    int userChanges = 0;
    void SetUp() override {
        bar.resize(200, 25);
        bar.ParamsRef().SetValue("editbox.visible", "false");
        bar.SetParams(bar.Params());
        bar.OnChange = [this](TCDControl*) { positions.push_back(bar.Position()); };
        bar.OnChangeByUser = [this](TCDControl*) { ++userChanges; };
    }
};

TEST_F(TTrackBarFixture, HeldIncreaseArrowStepsFasterUpToMax) {
    const QPoint onIncrease(200 - 9, 12);
    ASSERT_EQ(bar.ButtonFromMouse(onIncrease.x(), onIncrease.y()), csfRightArrow);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, onIncrease);
    EXPECT_TRUE(bar.RepeatTimerActive());
    for (int i = 0; i < 6; ++i) {
        bar.RepeatTimerTick();
    }
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, onIncrease);
    EXPECT_FALSE(bar.RepeatTimerActive());
    EXPECT_EQ(std::vector<int>(positions.begin(), positions.begin() + 6),
              (std::vector<int>{1, 2, 3, 4, 7, 10}));
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_EQ(bar.State() & csfRightArrow, 0u);
}

TEST_F(TTrackBarFixture, PositionClampsAndBoundsFollowEachOther) {
    bar.SetPosition(10);
    positions.clear();
    bar.SetPosition(11);
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_EQ(positions, std::vector<int>{10}); // fired although nothing moved
    bar.SetMin(4);
    bar.SetMax(2);
    EXPECT_EQ(bar.Max(), 4);
    EXPECT_EQ(bar.Position(), 4);
    EXPECT_EQ(userChanges, 0);
}

TEST_F(TTrackBarFixture, PressOnTheBarJumpsAndArrowBordersAreNoArrows) {
    bar.SetMax(100);
    // Slider 25, arrows 18: the bar spans 200 - 25 - 36 = 139 pixels after the left arrow.
    EXPECT_EQ(bar.PositionFromMouse(18 + 12, 12), 0);
    EXPECT_EQ(bar.PositionFromMouse(18 + 12 + 139, 12), 100);
    EXPECT_EQ(bar.PositionFromMouse(5, 12), bar.Position()); // on the arrow: no jump
    EXPECT_EQ(bar.ButtonFromMouse(0, 12), 0u);
    EXPECT_EQ(bar.ButtonFromMouse(18, 12), 0u);
    EXPECT_EQ(bar.ButtonFromMouse(17, 12), csfLeftArrow);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(18 + 12 + 70, 12));
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_EQ(userChanges, 1);
    QTest::keyClick(&bar, Qt::Key_PageDown);
    EXPECT_EQ(bar.Position(), 60);
    QTest::keyClick(&bar, Qt::Key_Home);
    EXPECT_EQ(bar.Position(), 0);
}

TEST(CustomDrawnTrackBar, EditBoxTakesTypedNumbersClamped) {
    TCDTrackBar bar;
    bar.SetMax(50);
    bar.resize(200, 25);
    bar.show();
    ASSERT_TRUE(bar.EditBox()->isVisible()); // its options show it once the bar's window exists
    EXPECT_EQ(bar.EditBox()->x(), 200 - bar.EditBox()->width());
    int userChanges = 0;
    bar.OnChangeByUser = [&](TCDControl*) { ++userChanges; };
    TCDEdit* box = bar.EditBox();
    box->SetTextValue("");
    QTest::keyClicks(box, "25");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(bar.Position(), 25);
    EXPECT_EQ(userChanges, 1);
    box->SetTextValue("99");
    bar.ApplyEditBox();
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_EQ(box->Text(), "50");
    box->SetTextValue("x");
    bar.ApplyEditBox();
    EXPECT_EQ(bar.Position(), 50);
    bar.SetPosition(7);
    EXPECT_EQ(box->Text(), "7");
}

TEST(CustomDrawnTrackBar, OrientationSwapsTheSize) {
    TCDTrackBar bar;
    bar.resize(100, 25);
    bar.SetOrientation(trVertical);
    EXPECT_EQ(bar.size(), QSize(25, 100));
}

// ---- spin edit ----

TEST(CustomDrawnSpinEdit, LoopingPlusArrowWrapsToTheMinimum) {
    TCDSpinEdit spin;
    spin.resize(100, 20);
    spin.SetMaxValue(10);
    spin.SetLoopValue(true);
    spin.SetValue(10);
    int changes = 0;
    spin.OnChange = [&](TCDControl*) { ++changes; };
    QTest::mouseClick(&spin, Qt::LeftButton, Qt::NoModifier, QPoint(95, 10));
    EXPECT_EQ(spin.Value(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(spin.Text(), "0");
}

TEST(CustomDrawnSpinEdit, HeldPlusGrowsItsStep) {
    TCDSpinEdit spin;
    spin.resize(100, 20);
    std::vector<double> values;
    spin.OnChangeByUser = [&](TCDControl*) { values.push_back(spin.Value()); };
    QTest::mousePress(&spin, Qt::LeftButton, Qt::NoModifier, QPoint(95, 10));
    for (int i = 0; i < 9; ++i) {
        spin.RepeatTimerTick();
    }
    QTest::mouseRelease(&spin, Qt::LeftButton, Qt::NoModifier, QPoint(95, 10));
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4, 7, 13, 25, 50, 75, 100}));
    EXPECT_FALSE(spin.RepeatTimerActive());
}

TEST(CustomDrawnSpinEdit, HiddenArrowsStillStepWithoutTheUpDown) {
    TCDSpinEdit spin;
    spin.resize(100, 20);
    spin.ParamsRef().SetValue("arrows.visible", "false");
    QTest::mouseClick(&spin, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_EQ(spin.Value(), 0); // at the minimum already
    QTest::mouseClick(&spin, Qt::LeftButton, Qt::NoModifier, QPoint(95, 10));
    EXPECT_EQ(spin.Value(), 1);
    spin.SetStandardUpDown(true);
    QTest::mouseClick(&spin, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(spin.Value(), 1);
}

TEST(CustomDrawnSpinEdit, ValuesClampAndShowTheirShortestText) {
    TCDSpinEdit spin;
    spin.SetDecimalPlaces(1);
    spin.SetValue(1.5);
    EXPECT_EQ(spin.Text(), "1.5");
    spin.SetValue(250);
    EXPECT_EQ(spin.Value(), 100);
    spin.SetMinValue(200); // above the maximum: the maximum wins
    spin.SetValue(150);
    EXPECT_EQ(spin.Value(), 100);
    spin.SetTextValue("abc");
    EXPECT_EQ(spin.Value(), 100);
    spin.SetMinValue(0);
    spin.SetTextValue("42");
    EXPECT_EQ(spin.Value(), 42);

    TCDSpinEdit typed;
    typed.SetCaretPos(TPoint{1, 0});
    QTest::keyClicks(&typed, "5");
    EXPECT_EQ(typed.Value(), 5); // "05" reads as 5
    QTest::keyClicks(&typed, "a");
    EXPECT_EQ(typed.Value(), 5);
}

} // namespace
