// The mask and shadow panel in the real window: a solid background colour reaches the filtered picture, the
// saved file and the folder run; the folder run's picture goes to the host's image provider under the
// host's one batch lock.
#include "host_window.h"

#include "host/filter_host_manager.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <chrono>
#include <thread>

TEST(MaskPanel, SolidColourReachesThePictureTheSavedFileAndTheFolderRunUnderTheHostsLock) {
    HostPicture picture{HostWindow::rampPicture(), "shot.png", true};
    HostWindow host(picture, "maskShadowEditor");
    ASSERT_NE(host.window(), nullptr);
    HostPicture other = picture;
    other.fileName = "other.png";
    const QString otherPath = host.folder() + "/other.png";
    cv::imwrite(otherPath.toStdString(), other.pixels);
    HostWindow::writeMaskFolder(otherPath, other);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.currentPanel()->isEnabled(); }));

    // "Color" with the default white, then a colour from the dialog.
    host.click(host.item("colorRadio"));
    HostWindow::settle(300);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered").pixelColor(0, 0).alpha() == 255; }));
    EXPECT_EQ(host.served("filtered").pixelColor(0, 0), QColor(255, 255, 255));
    host.click(host.item("backgroundColorButton"));
    host.acceptColorDialog("backgroundColorDialog", QColor(10, 20, 30));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.served("filtered").pixelColor(0, 0) == QColor(10, 20, 30); }));
    EXPECT_EQ(host.served("filtered").pixelColor(32, 24), host.served("original").pixelColor(32, 24))
        << "the object keeps its pixels";

    // The folder run, while another thread holds the host's batch lock: the plug-in's run waits for it.
    std::atomic<bool> held{false}, release{false}, shownWhileHeld{false};
    std::atomic<int> shown{0};
    QObject::connect(&host.project(), &ProjectData::currentInBatchChanged, &host.project(), [&] {
        ++shown;
        shownWhileHeld = shownWhileHeld || held;
    }, Qt::DirectConnection);
    std::thread holder([&] {
        FilterHost::batchMutex.lock();
        held = true;
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        held = false;
        FilterHost::batchMutex.unlock();
    });
    struct Join {
        std::atomic<bool>& release;
        std::thread& thread;
        ~Join() {
            release = true;
            if (thread.joinable()) {
                thread.join();
            }
        }
    } join{release, holder};
    while (!held) {
        std::this_thread::yield();
    }
    host.click(host.item("applyToDirectory"));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.dialogShown("directoryDialog"); }));
    release = true;
    host.answerDialog("directoryDialog", 0x00000400); // Ok
    const bool ran = HostWindow::waitFor([&] { return shown > 0 && !host.dialogShown("progressDialog"); });
    ASSERT_TRUE(ran);
    EXPECT_FALSE(shownWhileHeld) << "the plug-in's batch run took a lock of its own";
    EXPECT_FALSE(host.served("currentInBatch").isNull());

    // The saved picture and the other picture of the folder lie over the colour.
    const cv::Mat saved = cv::imread(host.picturePath().toStdString(), cv::IMREAD_UNCHANGED);
    const cv::Mat processed = cv::imread(otherPath.toStdString(), cv::IMREAD_UNCHANGED);
    for (const cv::Mat& file : {saved, processed}) {
        ASSERT_FALSE(file.empty());
        ASSERT_GE(file.channels(), 3);
        ASSERT_EQ(file.depth(), CV_8U);
        const uchar* corner = file.ptr<uchar>(0);
        EXPECT_EQ(corner[0], 30);
        EXPECT_EQ(corner[2], 10);
        if (file.channels() == 4) {
            EXPECT_EQ(corner[3], 255) << "a solid background is not transparent";
        }
    }
}

// The mask tab's parameters reach the project and run the mask library; "Auto" stands alone in its box.
TEST(MaskPanel, ParametersReachTheProjectAndAutoHidesTheNumber) {
    HostPicture picture{HostWindow::rampPicture(), "shot.png", true};
    HostWindow host(picture, "maskShadowEditor");
    ASSERT_NE(host.window(), nullptr);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.currentPanel()->isEnabled(); }));

    // Recover Edge is -1 in the parameter file: "Auto" covers the box and its number is not drawn.
    QQuickItem* edgeBox = host.item("spinBox", host.item("recoverEdgeSlider"));
    QQuickItem* autoLabel = host.item("autoLabel", edgeBox);
    EXPECT_TRUE(autoLabel->isVisible());
    EXPECT_EQ(edgeBox->property("contentItem").value<QQuickItem*>()->opacity(), 0.0);

    host.typeInto(host.item("spinBox", host.item("densitySlider")), "200");
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.project().density() == 200; }));
    EXPECT_TRUE(host.model().property("dirty").toBool());
    host.typeInto(edgeBox, "30");
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.project().recoverEdge() == 30; }));
    EXPECT_FALSE(autoLabel->isVisible());
    EXPECT_EQ(edgeBox->property("contentItem").value<QQuickItem*>()->opacity(), 1.0);

    // Opacity is for the products other than Default and Extra edges.
    QQuickItem* opacity = host.item("opacitySlider");
    EXPECT_FALSE(opacity->isEnabled());
    host.chooseEntry(host.item("productBox"), 1);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.project().productType() == Product::Type::Transparent; }));
    EXPECT_TRUE(opacity->isEnabled());
}
