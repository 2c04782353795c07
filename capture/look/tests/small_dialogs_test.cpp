#include "dialog_fixture.h"
#include "look/custom_drawn_buttons.h"
#include "look/form_support.h"
#include "look/take_sample_picture_form.h"
#include "look/vyx_input_query_form.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using TSmallDialogs = TDialogFixture;

TEST_F(TSmallDialogs, InputQueryCaptionPromptAndValue) {
    TVyxInputQueryForm plain(nullptr, "", "", "old");
    plain.show();
    EXPECT_EQ(plain.windowTitle(), "Input Query");
    EXPECT_FALSE(plain.lblPrompt->isVisible());
    EXPECT_EQ(plain.GetValue(), "old");

    TVyxInputQueryForm asked(nullptr, "Rename", "New name:", "IMG_1");
    asked.show();
    EXPECT_EQ(asked.windowTitle(), "Rename");
    EXPECT_TRUE(asked.lblPrompt->isVisible());
    EXPECT_EQ(asked.lblPrompt->text(), "New name:");
    EXPECT_EQ(ControlColor(asked.edtValue), 0x303030u); // themed
    asked.edtValue->clear();
    QTest::keyClicks(asked.edtValue, "a b/c.d");
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(asked.edtValue, &accented);
    EXPECT_EQ(asked.GetValue(), "abc.d");
    asked.btnOK->Click();
    EXPECT_EQ(asked.result(), mrOk);

    TVyxInputQueryForm cancelled(nullptr);
    cancelled.show();
    cancelled.btnCancel->Click();
    EXPECT_EQ(cancelled.result(), mrCancel);
}

TEST_F(TSmallDialogs, InputQueryPastesOnlyFileNameCharacters) {
    TVyxInputQueryForm query(nullptr, "", "", "IMG");
    query.show();
    query.edtValue->end(false);
    QApplication::clipboard()->setText(QString::fromUtf8("_1/../x \xC3\xA9"));
    QTest::keyClick(query.edtValue, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(query.GetValue(), "IMG_1..x");
    QTest::keyClick(query.edtValue, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(query.GetValue(), "IMG_1..x_1..x");
    EXPECT_FALSE(query.edtValue->acceptDrops());
}

TEST_F(TSmallDialogs, InputQueryContextMenuOnlyWhenAllowed) {
    TVyxInputQueryForm shortest(nullptr);
    EXPECT_TRUE(shortest.SuppressContextMenu);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5));
    EXPECT_TRUE(QApplication::sendEvent(shortest.edtValue, &request)); // handled: no menu opens
    TVyxInputQueryForm allowed(nullptr, "", "", "", false);
    EXPECT_FALSE(allowed.SuppressContextMenu);
}

TEST_F(TSmallDialogs, SamplePictureTextAndKeys) {
    TTakeSamplePictureForm form(nullptr);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Take Sample Picture");
    const std::string info = form.lblInfo->text().toStdString();
    EXPECT_EQ(info.rfind("This function requires an information about current camera picture dimensions.", 0),
              0u);
    EXPECT_NE(info.find("2) Camera have to be recognized by Kavenda,"), std::string::npos);
    EXPECT_EQ(ControlColor(form.lblInfo), 0u);     // themed
    QTest::keyClick(form.stCancel, Qt::Key_Space); // wherever the focus is, Space takes the picture
    EXPECT_EQ(form.result(), mrOk);

    TTakeSamplePictureForm entered(nullptr);
    entered.show();
    QTest::keyClick(&entered, Qt::Key_Return);
    EXPECT_EQ(entered.result(), mrOk);

    TTakeSamplePictureForm escaped(nullptr);
    escaped.show();
    QTest::keyClick(escaped.stApply, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), mrCancel);
}

} // namespace
