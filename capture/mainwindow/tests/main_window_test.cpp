#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/single_instance.h"
#include "core/testing/temp_home.h"
#include "mainwindow/form1.h"
#include "mainwindow/kavenda_application.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QMessageBox>
#include <QStatusBar>

#include <cstdlib>
#include <fstream>

namespace {

TKavendaApplication* app = nullptr;

class TThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            throw TIntendedException("refused");
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(MainWindow, CarriesTheCaptionThatALaterStartLooksFor) {
    TForm1 form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Kavenda v. 5.1  [64bit]");
}

TEST(MainWindow, RestoreBringsBackTheWindowWithThatCaptionOnly) {
    TForm1 form;
    QWidget other;
    other.setWindowTitle("Kavenda v. 5.1  [64bit] (copy)");
    form.showMinimized();
    other.showMinimized();
    ASSERT_TRUE(form.isMinimized());

    EXPECT_TRUE(RestoreTopLevelWindow("Kavenda v. 5.1  [64bit]"));
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(other.isMinimized());
    EXPECT_FALSE(RestoreTopLevelWindow("Kavenda"));
}

TEST(MainWindow, AnExceptionLeavingAnEventHandlerReachesTheMainWindowsHandler) {
    TTempHome home;
    TForm1 form;
    TThrowingObject object;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QApplication::sendEvent(&object, &event));

    const auto boxes = form.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text().toStdString(), "refused");
    EXPECT_EQ(boxes[0]->windowTitle().toStdString(), "Kavenda");
    EXPECT_FALSE(boxes[0]->isModal());
}

TEST(MainWindow, AServerFailureGoesToTheErrorPanel) {
    TForm1 form;
    form.HandleApplicationException(std::make_exception_ptr(TServerConnectionException("no answer")));
    EXPECT_EQ(form.statusBar()->currentMessage().toStdString(), "no answer");
    EXPECT_TRUE(form.findChildren<QMessageBox*>().isEmpty());
}

TEST(ProgramStart, ALaterStartCreatesNoWindowAndEnds) {
    TTempHome home;
    TSingleInstance running(GetAppConfigDirectory());
    ASSERT_EQ(running.Acquire(), TSingleInstance::Taken);

    EXPECT_EQ(RunCaptureProgram(*app), 0);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TForm1*>(window), nullptr);
    }
}

TEST(ProgramStart, AnUnusableConfigurationFolderEndsTheStart) {
    TTempHome home;
    std::ofstream(home.Path() / ".config").put('x');
    EXPECT_EQ(RunCaptureProgram(*app), 1);
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TKavendaApplication application(argc, argv);
    app = &application;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
