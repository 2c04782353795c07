#include "host_window.h"

#include "host/filter_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickImageProvider>
#include <QQuickItemGrabResult>
#include <QSGRendererInterface>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// A window only gets the host once in a process: the plug-ins' root objects live as long as it.
bool& hostStarted() {
    static bool started = false;
    return started;
}

} // namespace

void HostWindow::writeMaskFolder(const QString& picturePath, const HostPicture& picture) {
    const QString maskFolder = picturePath + ".mask";
    QDir().mkpath(maskFolder);
    const QString base = QFileInfo(picturePath).completeBaseName();
    cv::imwrite((maskFolder + "/" + base + "-0.jpg").toStdString(), picture.pixels);
    // The object: the middle half of the picture.
    cv::Mat mask(picture.pixels.size(), CV_8UC1, cv::Scalar(0));
    mask(cv::Rect(picture.pixels.cols / 4, picture.pixels.rows / 4, picture.pixels.cols / 2, picture.pixels.rows / 2))
        .setTo(255);
    cv::imwrite((maskFolder + "/" + base + "-mask.png").toStdString(), mask);
    QFile file(maskFolder + "/" + base + ".par");
    file.open(QIODevice::WriteOnly);
    const QStringList lines = {"-i0", base + "-0.jpg", "-o", "C:/out/" + base + ".png", "-m_o", base + "-mask.png",
                               "-tr", picture.background, "-ee", "0", "-p_id", "0", "-opa", "-1", "-den", "100",
                               "-sm", "2", "-hd", "0"};
    for (const QString& line : lines) {
        file.write((line + "\r\n").toUtf8());
    }
}

namespace {

QQuickItem* drawnItem(QQuickItem* root, const QString& objectName) {
    if (root->objectName() == objectName) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = drawnItem(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

HostWindow::HostWindow(const HostPicture& picture, const QString& pluginId) : fileName_(picture.fileName) {
    if (hostStarted()) {
        ADD_FAILURE() << "one host a process: run the panel tests one at a time (ctest does)";
    }
    hostStarted() = true;
    if (picture.toolMasks) {
        toolMasks_ = writeToolMaskFolder(folder_.path(), fileName_, picture.pixels.cols, picture.pixels.rows);
    } else {
        cv::imwrite(picturePath().toStdString(), picture.pixels);
    }
    if (picture.withMask && !picture.toolMasks) {
        writeMaskFolder(picturePath(), picture);
    }
    if (!picture.captureSettings.isEmpty()) {
        QFile shared(folder_.filePath("Kavenda.xml"));
        shared.open(QIODevice::WriteOnly);
        shared.write(picture.captureSettings);
    }
    if (!picture.settings.isEmpty()) {
        QFile settings(folder_.filePath("Filtrano.json"));
        settings.open(QIODevice::WriteOnly);
        settings.write(picture.settings);
    }
    qputenv("PLUGINS_PATH", KAVENDA_PROGRAM_DIR "/Plugins");
    qputenv("GRAPHICS_PATH", KAVENDA_PROGRAM_DIR);
    qputenv("CLIPORA_MODULE_PATH", KAVENDA_PROGRAM_DIR);
    qputenv("TRANSLATION_PATH", folder_.path().toLocal8Bit());
    FilterHost::useSoftwareRenderingWithoutOpenGl();
    engine_ = new QQmlApplicationEngine;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    manager_ = FilterHost::startHost(application, engine_, "en", folder_.filePath("Filtrano.json"), picturePath(),
                                     pluginId);
    window_ = qobject_cast<QQuickWindow*>(manager_->rootWindow());
    if (window_ == nullptr) {
        ADD_FAILURE() << "no main window";
        return;
    }
    waitFor([this] { return QTest::qWaitForWindowExposed(window_, 10) && item("workArea")->isVisible(); });
    // The screen of the offscreen platform is smaller than the screens the default size is made for.
    window_->setMaximumSize(QSize(4000, 3000));
    window_->resize(1395, 810);
    window_->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_, 2000));
    settle(200);
}

HostWindow::~HostWindow() {
    // The QML dialogs of the window go with the engine; the manager writes the settings afterwards.
    delete engine_;
    manager_.reset();
}

cv::Mat HostWindow::rampPicture(int width, int height) {
    cv::Mat hsv(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            hsv.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(x * 179 / std::max(1, width - 1)), 200,
                                                static_cast<uchar>(250 - y * 100 / std::max(1, height - 1)));
        }
    }
    cv::Mat bgr;
    cv::cvtColor(hsv, bgr, cv::COLOR_HSV2BGR);
    return bgr;
}

QObject* HostWindow::object(const QString& objectName) const {
    QObject* found = window_ != nullptr ? window_->findChild<QObject*>(objectName) : nullptr;
    // The plug-ins' panels are the stack's items, not the window's objects.
    if (found == nullptr && window_ != nullptr) {
        for (QQuickItem* panel : window_->findChild<QQuickItem*>("filters")->childItems()) {
            if (panel->objectName() == objectName) {
                return panel;
            }
            if ((found = panel->findChild<QObject*>(objectName)) != nullptr) {
                return found;
            }
        }
    }
    return found;
}

void HostWindow::acceptColorDialog(const QString& objectName, const QColor& color) {
    QObject* dialog = object(objectName);
    ASSERT_NE(dialog, nullptr) << objectName.toStdString();
    ASSERT_TRUE(dialog->property("visible").toBool()) << objectName.toStdString() << " is not shown";
    dialog->setProperty("currentColor", color);
    dialog->setProperty("color", color);
    QMetaObject::invokeMethod(dialog, "accept");
    settle(100);
}

QQuickItem* HostWindow::item(const QString& objectName, QObject* parent) const {
    QObject* root = parent != nullptr ? parent : static_cast<QObject*>(window_);
    auto* found = root != nullptr ? root->findChild<QQuickItem*>(objectName) : nullptr;
    if (found == nullptr && window_ != nullptr && parent == nullptr) {
        // Items of pop-ups and repeaters are found in the tree of drawn items (the overlay's too).
        QQuickItem* top = window_->contentItem();
        while (top->parentItem() != nullptr) {
            top = top->parentItem();
        }
        found = drawnItem(top, objectName);
    }
    EXPECT_NE(found, nullptr) << "no item " << objectName.toStdString();
    return found;
}

QQuickItem* HostWindow::currentPanel() const {
    QQuickItem* filters = item("filters");
    const int index = filters->property("currentIndex").toInt();
    const QList<QQuickItem*> panels = filters->childItems();
    return index >= 0 && index < panels.size() ? panels.at(index) : nullptr;
}

void HostWindow::chooseFilter(const QString& pluginId) {
    const int index = model().indexOfPlugin(pluginId);
    ASSERT_GE(index, 0) << pluginId.toStdString();
    chooseEntry(item("filterBox"), index);
}

void HostWindow::dropChangesFor(const QString& pluginId) {
    chooseFilter(pluginId);
    ASSERT_TRUE(waitFor([&] { return dialogShown("keepDialog"); })) << "no keep-changes question";
    answerDialog("keepDialog", 0x00010000); // No
}

void HostWindow::chooseEntry(QQuickItem* box, int index) {
    ASSERT_NE(box, nullptr);
    // The box's pop-up: open it and pick the entry, as a mouse user does.
    click(box);
    settle(300);
    auto* popup = box->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(waitFor([&] { return popup->property("opened").toBool(); })) << "the list did not open";
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(list, nullptr);
    QQuickItem* entry = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
    ASSERT_NE(entry, nullptr);
    click(entry);
    waitFor([&] { return box->property("currentIndex").toInt() == index; });
    settle(200);
}

void HostWindow::click(QQuickItem* target, QPointF at, Qt::KeyboardModifiers modifiers) {
    ASSERT_NE(target, nullptr);
    if (at.x() < 0) {
        at = QPointF(target->width() / 2, target->height() / 2);
    }
    // A control of a panel below the fold is scrolled to first, as the user does.
    QQuickItem* column = window_->findChild<QQuickItem*>("filterScroll");
    if (column != nullptr && column->isAncestorOf(target)) {
        QMetaObject::invokeMethod(column, "ensureVisible", Q_ARG(QVariant, QVariant::fromValue(target)));
        settle(20);
    }
    const QPoint point = target->mapToScene(at).toPoint();
    QTest::mouseMove(window_, point);
    QTest::mouseClick(window_, Qt::LeftButton, modifiers, point);
    settle();
}

void HostWindow::doubleClick(QQuickItem* target, QPointF at) {
    const QPoint point = target->mapToScene(at).toPoint();
    QTest::mouseMove(window_, point);
    QTest::mouseDClick(window_, Qt::LeftButton, Qt::NoModifier, point);
    settle();
}

void HostWindow::drag(QQuickItem* target, QPointF from, QPointF to) {
    ASSERT_NE(target, nullptr);
    const QPoint start = target->mapToScene(from).toPoint();
    const QPoint end = target->mapToScene(to).toPoint();
    QTest::mouseMove(window_, start);
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, start);
    const int steps = 10;
    for (int k = 1; k <= steps; ++k) {
        QTest::mouseMove(window_, start + (end - start) * k / steps, 5);
    }
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, end);
    settle();
}

void HostWindow::moveMouse(QQuickItem* target, QPointF at) {
    QTest::mouseMove(window_, target->mapToScene(at).toPoint());
    settle();
}

void HostWindow::key(int key, Qt::KeyboardModifiers modifiers) {
    if (QGuiApplication::focusWindow() != window_) {
        window_->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_, 2000));
    }
    QTest::keyClick(window_, static_cast<Qt::Key>(key), modifiers);
    settle();
}

void HostWindow::wheel(QQuickItem* target, int delta, QPointF at) {
    ASSERT_NE(target, nullptr);
    if (at.x() < 0) {
        at = QPointF(target->width() / 2, target->height() / 2);
    }
    const QPointF point = target->mapToScene(at);
    QTest::mouseMove(window_, point.toPoint());
    QWheelEvent event(point, window_->mapToGlobal(point.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window_, &event);
    settle();
}

void HostWindow::chooseSelectionTool(int index) {
    QQuickItem* button = item("selectionToolsButton");
    const QPoint at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(window_, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(window_, Qt::RightButton, Qt::NoModifier, at);
    settle(200);
    click(item(QString("toolOf_%1").arg(index)));
    settle(100);
}

void HostWindow::typeInto(QQuickItem* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    // After a dialog the window takes the keys again once it is active.
    window_->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_, 2000));
    field->forceActiveFocus();
    settle();
    QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : text) {
        QTest::keyClick(window_, character.toLatin1());
    }
    QTest::keyClick(window_, Qt::Key_Return);
    settle();
}

QImage HostWindow::served(const QString& id) const {
    auto* provider = static_cast<QQuickImageProvider*>(engine_->imageProvider("imageprovider"));
    QSize size;
    return provider != nullptr ? provider->requestImage(id, &size, QSize()) : QImage();
}

QQuickItem* HostWindow::activeView() const {
    const bool dual = item("viewBox")->property("currentIndex").toInt() == 1;
    return item(dual ? "dualFilteredView" : "splitFilteredView");
}

QPointF HostWindow::viewPoint(int x, int y) const {
    QQuickItem* view = activeView();
    const double scale = view->property("imageScale").toDouble();
    return QPointF(view->property("imageX").toDouble() + (x + 0.5) * scale,
                   view->property("imageY").toDouble() + (y + 0.5) * scale);
}

bool HostWindow::dialogShown(const QString& objectName) const {
    QObject* dialog = object(objectName);
    return dialog != nullptr && dialog->property("visible").toBool();
}

void HostWindow::answerDialog(const QString& objectName, int standardButton) {
    QObject* dialog = object(objectName);
    ASSERT_NE(dialog, nullptr) << objectName.toStdString();
    ASSERT_TRUE(dialog->property("visible").toBool()) << objectName.toStdString() << " is not shown";
    QQmlExpression answer(qmlContext(dialog), dialog, QString("click(%1)").arg(standardButton));
    answer.evaluate();
    EXPECT_FALSE(answer.hasError()) << answer.error().toString().toStdString();
    settle(100);
}

bool HostWindow::waitFor(const std::function<bool()>& condition) {
    for (int k = 0; k < 1000 && !condition(); ++k) {
        settle(10);
    }
    return condition();
}

void HostWindow::settle(int milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QImage HostWindow::grab() const {
    QImage frame = window_->grabWindow();
    if (!frame.isNull()) {
        return frame;
    }
    // The software renderer of the offscreen platform grabs through the scene graph instead.
    QQuickItem* root = window_->contentItem();
    while (root->parentItem() != nullptr) {
        root = root->parentItem();
    }
    QSharedPointer<QQuickItemGrabResult> result = root->grabToImage();
    if (result.isNull()) {
        return QImage();
    }
    waitFor([&] { return !result->image().isNull(); });
    return result->image();
}

void HostWindow::keepShot(const QString& name) const {
    const QString folder = qEnvironmentVariable("FILTRANO_PANEL_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QImage frame = grab();
        if (!frame.save(QDir(folder).filePath(name + ".png"))) {
            ADD_FAILURE() << "no frame kept: " << frame.width() << "x" << frame.height() << " exposed "
                          << window_->isExposed() << " backend "
                          << QQuickWindow::sceneGraphBackend().toStdString() << " api "
                          << window_->rendererInterface()->graphicsApi();
        }
    }
}

double numberOf(QObject* item, const char* property) {
    return item != nullptr ? item->property(property).toDouble() : std::nan("");
}
