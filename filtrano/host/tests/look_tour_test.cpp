// The image-tools host as a user sees it: its window with each filter of the program folder open, looked
// at for buttons that show neither a picture nor a caption.
#include "host/filter_host.h"
#include "host/filter_host_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void Wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool Inherits(const QObject* object, const char* className) {
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), className) == 0) {
            return true;
        }
    }
    return false;
}

// Visible buttons of the window with no caption and no picture, by their place in the item tree.
void BlankButtons(QQuickItem* item, const std::string& where, std::vector<std::string>& faults) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0) {
        return;
    }
    // A check box or switch shows its state; its caption may stand beside it.
    const bool toggle = Inherits(item, "QQuickCheckBox") || Inherits(item, "QQuickSwitch") ||
                        Inherits(item, "QQuickRadioButton");
    if (Inherits(item, "QQuickAbstractButton") && !toggle) {
        const QString text = QQmlProperty::read(item, "text").toString().trimmed();
        const QString source = QQmlProperty::read(item, "icon.source").toUrl().toString();
        const QString name = QQmlProperty::read(item, "icon.name").toString();
        // A button drawing its own content (a picture, a colour) shows it through a child item.
        bool drawnContent = false;
        if (auto* content = qvariant_cast<QQuickItem*>(QQmlProperty::read(item, "contentItem"))) {
            drawnContent = !Inherits(content, "QQuickIconLabel") && !content->childItems().isEmpty();
            drawnContent = drawnContent || Inherits(content, "QQuickImage") || Inherits(content, "QQuickShape");
        }
        // A colour swatch shows its colour as its background.
        const auto* background = qvariant_cast<QQuickItem*>(QQmlProperty::read(item, "background"));
        const bool swatch = background && Inherits(background, "QQuickRectangle") &&
                            QQmlProperty::read(background, "color").value<QColor>().alpha() > 0;
        if (text.isEmpty() && source.isEmpty() && name.isEmpty() && !drawnContent && !swatch) {
            faults.push_back(where + "/" + item->objectName().toStdString() + " (" +
                             item->metaObject()->className() + ") has neither picture nor caption");
        }
    }
    for (QQuickItem* child : item->childItems()) {
        BlankButtons(child, where + "/" + std::string(child->metaObject()->className()), faults);
    }
}

TEST(LookTour, EveryFilterPanelShowsItsButtonsWithPicturesOrCaptions) {
    FilterHost::useSoftwareRenderingWithoutOpenGl();
    QTemporaryDir folder;
    cv::Mat picture(400, 600, CV_8UC3, cv::Scalar(236, 236, 240));
    cv::rectangle(picture, cv::Rect(220, 80, 160, 260), cv::Scalar(40, 110, 220), cv::FILLED);
    ASSERT_TRUE(cv::imwrite(folder.filePath("product.jpg").toStdString(), picture));
    const QString programFolder = KAVENDA_PROGRAM_DIR;
    // The shared libraries the filters use lie in the program folder, not beside the test.
    qputenv("GRAPHICS_PATH", programFolder.toUtf8());
    qputenv("CLIPORA_MODULE_PATH", programFolder.toUtf8());
    std::vector<std::string> faults;
    int filters = 0;
    for (const char* filter : {"levels", "hueSat", "colorize", "beautify", "maskShadowEditor"}) {
        // The mask editor is offered for a picture with a mask folder and its parameter file.
        if (qstrcmp(filter, "maskShadowEditor") == 0) {
            ASSERT_TRUE(QDir(folder.path()).mkpath("product.jpg.mask"));
            QFile parameters(folder.filePath("product.jpg.mask/product.PAR"));
            ASSERT_TRUE(parameters.open(QIODevice::WriteOnly));
        }
        auto* engine = new QQmlApplicationEngine;
        {
            FilterHostManager manager(static_cast<QApplication*>(qApp), engine);
            manager.registerProjectData();
            manager.setImage(folder.filePath("product.jpg"));
            manager.setJsonPath(folder.filePath("Filtrano.json"));
            ASSERT_TRUE(manager.setWindow());
            manager.loadPlugins(programFolder, "Plugins");
            manager.initPlugins();
            manager.registerPluginsComponents();
            manager.loadPluginsUi();
            manager.addPluginsToMainWindow();
            manager.switchToDefaultPlugin(filter);
            auto* window = qobject_cast<QQuickWindow*>(manager.rootWindow());
            ASSERT_NE(window, nullptr);
            window->show();
            Wait(600);
            filters = std::max(filters, int(manager.hostModel().filterList().size()));
            BlankButtons(window->contentItem(), filter, faults);
            delete engine;
        }
    }
    EXPECT_EQ(filters, 5) << "the program folder's filters";
    std::string report;
    for (const std::string& fault : faults) {
        report += fault + "\n";
    }
    EXPECT_TRUE(faults.empty()) << report;
}

} // namespace
