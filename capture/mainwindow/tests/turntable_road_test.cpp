// The turntable's panels through the real main window with a simulated turntable.
#include "core/ui_model.h"
#include "mainwindow/lights_panel.h"
#include "mainwindow/program_panel.h"
#include "mainwindow/tests/road_window.h"
#include "mainwindow/turntable_panel.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <string>

namespace {

class TurntableRoad : public RoadWindow {};

TEST_F(TurntableRoad, TheLightsValueFollowsAllOnAndOff) {
    ASSERT_TRUE(StartWithAllDevices());
    TLightsPanel& lights = form->TurntablePanel().Lights();
    ASSERT_TRUE(WaitFor([&lights] { return lights.rbRadioAllOn->isVisible() || lights.rbRadioAllOn->isEnabled(); }));
    lights.rbRadioAllOn->click();
    ASSERT_TRUE(WaitFor([&lights] { return lights.lblLightTrackbarValue->text() == "100%"; }, 5000))
        << lights.lblLightTrackbarValue->text().toStdString();
    lights.rbRadioOff->click();
    ASSERT_TRUE(WaitFor([] { return PlatformManager()->ConnectedPlatform()->AreAllLightsOff(); }, 5000));
    Pause(1600); // the clearer's turn
    EXPECT_EQ(lights.lblLightTrackbarValue->text().toStdString(), "0%");
    EXPECT_EQ(lights.tbAllLightsValue->value(), 0);
}

// The spherical grid's cells take digits: other typed characters are dropped, so no invalid number
// reaches the grid.
TEST_F(TurntableRoad, TheSphericalGridTakesDigitsOnly) {
    ASSERT_TRUE(StartWithAllDevices());
    QTableWidget* grid = form->TurntablePanel().Program().sgSelectedSphericalAngles;
    ASSERT_TRUE(WaitFor([] { return UIModel()->PlatformSteps() > 0; }));
    UIModel()->SetPlatformProgramSeries(2); // as the turntable reports a new number of series
    ASSERT_TRUE(WaitFor([grid] { return grid->rowCount() == 2 && grid->item(0, 1); }));
    const std::size_t boxes = dialogs->Boxes.size();
    grid->setCurrentCell(0, 1);
    grid->editItem(grid->item(0, 1));
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    for (const QString typed : {QString("4"), QString("x"), QString("."), QString("-"), QString("5")}) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(editor, &key);
    }
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(editor, &backspace);
    QKeyEvent seven(QEvent::KeyPress, 0, Qt::NoModifier, "7");
    QApplication::sendEvent(editor, &seven);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "47");
    EXPECT_EQ(dialogs->Boxes.size(), boxes);
}

} // namespace
