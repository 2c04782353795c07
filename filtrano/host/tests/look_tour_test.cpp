// The image-tools host as a user sees it: its window with each filter of the program folder open, every tab
// of a panel, the preset and palette boxes while a name is typed, the background selector and the filter
// list, looked at for buttons that show neither a picture nor a caption, for texts shortened to fit and for
// captions whose "&" is shown as a shortcut mark.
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
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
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

// Visible texts shortened to fit their item (elided or cut after their last allowed line).
void CutTexts(QQuickItem* item, const std::string& where, std::vector<std::string>& faults) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0) {
        return;
    }
    if (Inherits(item, "QQuickText") && QQmlProperty::read(item, "truncated").toBool()) {
        faults.push_back(where + " cuts its text \"" + QQmlProperty::read(item, "text").toString().toStdString() +
                         "\"");
    }
    for (QQuickItem* child : item->childItems()) {
        CutTexts(child, where + "/" + std::string(child->metaObject()->className()), faults);
    }
}

// Visible buttons whose caption holds a lone "&": the style shows it as a shortcut mark, not as itself.
void MarkedCaptions(QQuickItem* item, const std::string& where, std::vector<std::string>& faults) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0) {
        return;
    }
    if (Inherits(item, "QQuickAbstractButton")) {
        const QString text = QQmlProperty::read(item, "text").toString();
        if (text.contains(QRegularExpression("&[^&]"))) {
            faults.push_back(where + " shows \"" + text.toStdString() + "\" with a shortcut mark");
        }
    }
    for (QQuickItem* child : item->childItems()) {
        MarkedCaptions(child, where + "/" + std::string(child->metaObject()->className()), faults);
    }
}

// Everything drawn in the window, its pop-ups included.
QQuickItem* DrawnRoot(QQuickWindow* window) {
    QQuickItem* root = window->contentItem();
    while (root->parentItem() != nullptr) {
        root = root->parentItem();
    }
    return root;
}

void LookAt(QQuickWindow* window, const std::string& where, std::vector<std::string>& faults) {
    Wait(300);
    QQuickItem* root = DrawnRoot(window);
    BlankButtons(root, where, faults);
    CutTexts(root, where, faults);
    MarkedCaptions(root, where, faults);
}

void Evaluate(QQuickWindow* window, const QString& expression) {
    QQmlExpression evaluation(qmlContext(window), window, expression);
    evaluation.evaluate();
    EXPECT_FALSE(evaluation.hasError()) << evaluation.error().toString().toStdString();
}

// The drawn item of the object name under the item, the item included.
QQuickItem* Named(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = Named(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The first item of the class under the item, the item included.
QQuickItem* FirstOf(QQuickItem* item, const char* className) {
    if (Inherits(item, className)) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = FirstOf(child, className)) {
            return found;
        }
    }
    return nullptr;
}

// A name box of a panel while a new name is typed: its drop-down's first entry chosen.
void LookAtNaming(QQuickWindow* window, const QString& boxName, const std::string& where,
                  std::vector<std::string>& faults) {
    QQuickItem* box = Named(DrawnRoot(window), boxName);
    ASSERT_NE(box, nullptr) << boxName.toStdString();
    QQuickItem* combo = FirstOf(box, "QQuickComboBox");
    ASSERT_NE(combo, nullptr) << boxName.toStdString();
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 0));
    LookAt(window, where + " naming in " + boxName.toStdString(), faults);
    QQuickItem* field = FirstOf(box, "QQuickTextField");
    ASSERT_NE(field, nullptr);
    field->setFocus(false);
    Wait(100);
}

// The states of a panel beyond its first screen.
void LookAtPanelStates(QQuickWindow* window, const char* filter, std::vector<std::string>& faults) {
    const std::string where = filter;
    if (qstrcmp(filter, "maskShadowEditor") == 0) {
        QQuickItem* shadowTab = Named(DrawnRoot(window), "shadowTabButton");
        ASSERT_NE(shadowTab, nullptr);
        shadowTab->setProperty("checked", true);
        LookAt(window, where + " shadow tab", faults);
        LookAtNaming(window, "presetBox", where, faults);
    } else if (qstrcmp(filter, "hueSat") == 0 || qstrcmp(filter, "colorize") == 0) {
        QQuickItem* panel = nullptr;
        for (QQuickItem* candidate : window->findChild<QQuickItem*>("filters")->childItems()) {
            if (candidate->isVisible()) {
                panel = candidate;
            }
        }
        ASSERT_NE(panel, nullptr);
        for (const char* box : {"presetBox", "groupBox", "colorBox"}) {
            if (QQuickItem* found = Named(panel, box)) {
                found->setObjectName(QString("look_") + box);
                LookAtNaming(window, found->objectName(), where, faults);
                found->setObjectName(box);
            }
        }
    }
    Evaluate(window, "Actions.bgSelector.checked = true");
    LookAt(window, where + " background selector", faults);
    Evaluate(window, "Actions.bgSelector.checked = false");
    auto* filterBox = window->findChild<QQuickItem*>("filterBox");
    ASSERT_NE(filterBox, nullptr);
    auto* popup = filterBox->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    QMetaObject::invokeMethod(popup, "open");
    LookAt(window, where + " filter list", faults);
    QMetaObject::invokeMethod(popup, "close");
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
            LookAt(window, filter, faults);
            LookAtPanelStates(window, filter, faults);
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
