// Both built hue and saturation plug-ins: metadata, identity, their panels, and Apply and Reset on a picture.
#include "host_model_stub.h"
#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"
#include "plugin_loading.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml>

namespace {

struct Case {
    const char* library;
    const char* id;
    const char* name;
    const char* panel;
};

} // namespace

TEST(HueSatPlugins, ApplyTurnsTheSelectionAndResetRestoresIt) {
    qputenv("GRAPHICS_PATH", KAVENDA_PROGRAM_DIR);
    FilterHostLibraries libraries;
    ASSERT_NE(libraries.hue_sat, nullptr);
    HostModelStub host;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("filterHostModel", &host);
    // tintafilter first: chromafilter's boxes borrow its name check.
    for (const Case& c : {Case{"tintafilter", "colorize", "Colorize Filter", "tintafilterPanel"},
                          Case{"chromafilter", "hueSat", "Hue&Sat Filter", "chromafilterPanel"}}) {
        SCOPED_TRACE(c.library);
        LoadedPlugin loaded(c.library);
        EXPECT_EQ(loaded.metaData().value("IID"), "vorn360.plugins");
        EXPECT_EQ(loaded.metaData().value("className"), "HueSatTintafilter");
        ASSERT_NE(loaded.plugin, nullptr) << loaded.errorString().toStdString();
        PluginInterface& plugin = *loaded.plugin;
        EXPECT_EQ(plugin.pluginId(), c.id);
        EXPECT_EQ(plugin.filterName(), c.name);

        ProjectData project;
        cv::Mat original(6, 6, CV_8UC4, cv::Scalar(0, 0, 255, 255));
        cv::Mat filtered = original.clone();
        cv::Mat* originalCell = &original;
        cv::Mat* filteredCell = &filtered;
        cv::Mat selection(6, 6, CV_8UC1, cv::Scalar(0));
        selection.colRange(0, 3).setTo(255);
        project.setSelectionMask(selection);
        QJsonObject settings;
        plugin.libraries = &libraries;
        plugin.setSettings(&settings);
        plugin.originalImageCell = &originalCell;
        plugin.filteredImageCell = &filteredCell;
        plugin.projectData = &project;
        ASSERT_TRUE(plugin.initPlugin());
        plugin.createPluginUi(&engine, nullptr);
        ASSERT_NE(plugin.panelObject, nullptr);
        EXPECT_EQ(plugin.panelObject->objectName(), c.panel);

        QSignalSpy applied(loaded.root, SIGNAL(filterApplied(bool, bool)));
        QMetaObject::invokeMethod(loaded.root, "onColorParametersChanged", Q_ARG(int, -1), Q_ARG(int, 0),
                                  Q_ARG(int, 360), Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(double, 120.0),
                                  Q_ARG(double, 0.0), Q_ARG(double, 0.0), Q_ARG(bool, false));
        ASSERT_EQ(applied.count(), 1);
        EXPECT_EQ(applied.at(0), (QList<QVariant>{true, false}));
        EXPECT_EQ(filtered.at<cv::Vec4b>(2, 1), cv::Vec4b(0, 255, 0, 255)) << "red turned to green";
        EXPECT_EQ(filtered.at<cv::Vec4b>(2, 4), cv::Vec4b(0, 0, 255, 255)) << "outside the selection";
        EXPECT_EQ(project.selectionMask().at<uchar>(2, 4), 0) << "the project's selection is not changed";

        QObject* base = c.id == QString("colorize") ? plugin.panelObject->findChild<QObject*>("colorizeBase")
                                                    : plugin.panelObject;
        ASSERT_NE(base, nullptr);
        QMetaObject::invokeMethod(base, "reset");
        ASSERT_EQ(applied.count(), 2);
        EXPECT_EQ(applied.at(1), (QList<QVariant>{false, false}));
        EXPECT_EQ(cv::norm(filtered, original, cv::NORM_INF), 0);

        // The panel's Apply with no pie button sends all hues.
        QSignalSpy sent(plugin.panelObject, SIGNAL(colorParametersChanged(int, int, int, int, int, double, double, double, bool)));
        QMetaObject::invokeMethod(base, "apply");
        ASSERT_EQ(sent.count(), 1);
        EXPECT_EQ(sent.at(0).at(0).toInt(), -1);
        EXPECT_EQ(sent.at(0).at(2).toInt(), 360);
        EXPECT_EQ(sent.at(0).at(8).toBool(), c.id == QString("colorize")) << "colorize only from the colorize panel";
        EXPECT_TRUE(host.dirty);
        delete plugin.panelObject;
        plugin.panelObject = nullptr;
        plugin.panelItem = nullptr;
    }
}
