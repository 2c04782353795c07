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

// A picture captured with a shadow, from the real tool's one-channel masks, keeps its product through a
// change in the shadow tab, both background controls and Save; the mask view shows product and shadow.
TEST(MaskPanel, AShadowedPictureKeepsItsProductThroughShadowBackgroundAndSave) {
    HostPicture picture{cv::Mat(240, 360, CV_8UC3), "shot.png"};
    picture.toolMasks = true;
    HostWindow host(picture);
    ASSERT_NE(host.window(), nullptr);
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.currentPanel()->isEnabled() && host.project().isShadowEnabled(); }));
    const cv::Point centre = host.toolMasks().objectCentre;
    const cv::Point shadow = host.toolMasks().shadowPoint;
    const auto colourAt = [&](cv::Point p) { return host.served("filtered").pixelColor(p.x, p.y); };
    const QColor product = host.served("original").pixelColor(centre.x, centre.y);
    ASSERT_EQ(product.alpha(), 255);

    // The mask view shows the product with its shadow, not the shadow alone.
    host.click(host.item("viewSwitch"));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.project().viewMode() == View::Mode::Mask; }));
    const QImage mask = host.served("filtered");
    EXPECT_EQ(qGray(mask.pixel(centre.x, centre.y)), 255);
    EXPECT_GT(qGray(mask.pixel(shadow.x, shadow.y)), 128);
    host.click(host.item("viewSwitch"));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.project().viewMode() == View::Mode::Normal; }));

    host.click(host.item("shadowTabButton"));
    host.click(host.item("minusButton", host.item("shadowOpacitySlider")));
    ASSERT_TRUE(HostWindow::waitFor([&] { return host.model().property("dirty").toBool(); }));
    EXPECT_EQ(colourAt(centre).alpha(), 255) << "a shadow change keeps the product";
    EXPECT_GT(colourAt(shadow).alpha(), 0) << "and its shadow";

    // The panel's solid background, and transparent again.
    host.click(host.item("colorRadio"));
    ASSERT_TRUE(HostWindow::waitFor([&] { return colourAt(cv::Point(3, 3)).alpha() == 255; }));
    EXPECT_EQ(colourAt(centre), product);
    host.click(host.item("transparentRadio"));
    ASSERT_TRUE(HostWindow::waitFor([&] { return colourAt(cv::Point(3, 3)).alpha() == 0; }));
    EXPECT_EQ(colourAt(centre).alpha(), 255);

    // The background selector's "Transparent" unticked, then its Cancel.
    host.click(host.item("backgroundButton"));
    QQuickItem* transparent = host.item("backgroundTransparentCheck");
    ASSERT_TRUE(HostWindow::waitFor([&] { return transparent->isVisible(); }));
    host.click(transparent);
    ASSERT_TRUE(HostWindow::waitFor([&] { return colourAt(cv::Point(3, 3)).alpha() == 255; }));
    EXPECT_EQ(colourAt(centre), product) << "the product on the solid colour";
    host.click(host.item("backgroundCancelButton"));
    ASSERT_TRUE(HostWindow::waitFor([&] { return colourAt(cv::Point(3, 3)).alpha() == 0; }));
    EXPECT_EQ(colourAt(centre).alpha(), 255);
    host.click(host.item("backgroundButton"));

    host.click(host.item("fileButton"));
    HostWindow::settle(200);
    host.click(host.item("saveMenuItem"));
    ASSERT_TRUE(host.dialogShown("overwriteDialog"));
    host.answerDialog("overwriteDialog", 0x00004000); // Yes
    const cv::Mat saved = cv::imread(host.picturePath().toStdString(), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(saved.type(), CV_8UC4);
    EXPECT_EQ(saved.at<cv::Vec4b>(centre)[3], 255) << "the saved picture keeps its product";
    EXPECT_GT(saved.at<cv::Vec4b>(shadow)[3], 0);
}
