#include "look/bgra_controls.h"
#include "look/please_wait_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

void ProcessDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PleaseWaitForm, CreatedWithItsDefaults) {
    QWidget owner;
    auto* form = new TPleaseWaitForm(&owner);
    EXPECT_EQ(form->size(), QSize(386, 170));
    EXPECT_EQ(form->lblMessage->text(), "Please Wait - operation in progress");
    EXPECT_EQ(form->ProgressBar1->value(), 50);
    EXPECT_FALSE(form->lblMessage2->isVisibleTo(form));
    EXPECT_FALSE(form->ExitStandbyButton->isVisibleTo(form));
    EXPECT_FALSE(form->ExitStandbyButton->isEnabled());
    EXPECT_TRUE(form->tmrBringToFront.isActive());
    EXPECT_EQ(form->tmrBringToFront.interval(), 100);
    EXPECT_FALSE(form->tmrAutoClose.isActive());
    EXPECT_NEAR(form->windowOpacity(), 200.0 / 255.0, 0.01);
}

TEST(PleaseWaitForm, TimedShowCountsTheBarAndCloses) {
    QWidget owner;
    QPointer<TPleaseWaitForm> form = new TPleaseWaitForm(&owner);
    int closed = 0;
    form->OnClosed = [&](TPleaseWaitForm*) { ++closed; };
    form->ShowForTime(3000, 100);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ProgressBar1->minimum(), 0);
    EXPECT_EQ(form->ProgressBar1->maximum(), 29);
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    EXPECT_EQ(form->tmrAutoProgress.interval(), 100);
    EXPECT_EQ(form->tmrAutoClose.interval(), 3000);
    for (int i = 0; i < 29; ++i) {
        form->tmrAutoProgressTimer();
    }
    EXPECT_EQ(form->ProgressBar1->value(), 29);
    form->tmrAutoCloseTimer();
    EXPECT_EQ(closed, 1);
    ProcessDeletions();
    EXPECT_TRUE(form.isNull()); // closing frees the window
}

TEST(PleaseWaitForm, TimedShowWithoutStepHasNoBar) {
    QWidget owner;
    QPointer<TPleaseWaitForm> form = new TPleaseWaitForm(&owner);
    form->ShowForTime(3000, 0);
    EXPECT_FALSE(form->ProgressBar1->isVisible());
    EXPECT_TRUE(form->tmrAutoClose.isActive());
    EXPECT_FALSE(form->tmrAutoProgress.isActive());
    form->close();
    ProcessDeletions();
    EXPECT_TRUE(form.isNull());
}

TEST(PleaseWaitForm, ABoxThatOpensStaysInFrontOfTheNotice) {
    QWidget owner;
    owner.show();
    QPointer<TPleaseWaitForm> form = new TPleaseWaitForm(&owner);
    form->show();
    QDialog box(&owner);
    box.setModal(true);
    box.show();
    box.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    for (int tick = 0; tick < 5; ++tick) {
        form->tmrBringToFrontTimer();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QApplication::activeWindow(), &box);
    box.close();
    form->close();
    ProcessDeletions();
}

TEST(PleaseWaitForm, MessagesProgressAndStandby) {
    QWidget owner;
    QPointer<TPleaseWaitForm> form = new TPleaseWaitForm(&owner);
    form->ShowMessage("Rotating", 0);
    form->ShowMessage("1 of 3", 1);
    EXPECT_EQ(form->lblMessage->text(), "Rotating");
    EXPECT_TRUE(form->lblMessage2->isVisibleTo(form));
    form->ShowMessage("ignored", 2);
    EXPECT_EQ(form->lblMessage->text(), "Rotating");
    EXPECT_EQ(form->lblMessage2->text(), "1 of 3");

    form->SetProgress(70);
    EXPECT_EQ(form->ProgressBar1->value(), 70);
    const int barTop = form->ProgressBar1->y();
    form->HideProgress();
    EXPECT_EQ(form->lblMessage2->y(), barTop);
    form->SetProgress(10);
    EXPECT_EQ(form->ProgressBar1->value(), 70);

    bool standbyEnded = false;
    form->OnClosed = [&](TPleaseWaitForm*) { standbyEnded = true; };
    form->ExitStandbyButton->setEnabled(true);
    form->ExitStandbyButton->show();
    form->show();
    form->ExitStandbyButtonChange();
    EXPECT_TRUE(standbyEnded);
    ProcessDeletions();
    EXPECT_TRUE(form.isNull());
}

} // namespace
