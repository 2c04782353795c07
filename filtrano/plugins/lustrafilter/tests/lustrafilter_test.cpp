// The built beautify plug-in: metadata, identity, the panel's level and the filter runs on a picture.
#include "host_model_stub.h"
#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"
#include "plugin_loading.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

TEST(LustrafilterPlugin, BeautifiesTheSelectionFromTheOriginal) {
    LoadedPlugin loaded("lustrafilter");
    EXPECT_EQ(loaded.metaData().value("IID"), "vorn360.plugins");
    EXPECT_EQ(loaded.metaData().value("MetaData").toObject().value("interfaceVersion"), "3.0");
    ASSERT_NE(loaded.plugin, nullptr) << loaded.errorString().toStdString();
    PluginInterface& plugin = *loaded.plugin;
    EXPECT_EQ(plugin.pluginId(), "beautify");
    EXPECT_EQ(plugin.filterName(), "Beautify Filter");

    qputenv("GRAPHICS_PATH", KAVENDA_PROGRAM_DIR);
    FilterHostLibraries libraries;
    ProjectData project;
    cv::Mat original(20, 20, CV_8UC4);
    cv::randu(original, cv::Scalar::all(0), cv::Scalar::all(255));
    cv::Mat filtered(20, 20, CV_8UC4, cv::Scalar(1, 2, 3, 255));
    cv::Mat* originalCell = &original;
    cv::Mat* filteredCell = &filtered;
    cv::Mat selection(20, 20, CV_8UC1, cv::Scalar(0));
    selection.colRange(0, 10).setTo(255);
    project.setSelectionMask(selection);
    plugin.libraries = &libraries;
    plugin.originalImageCell = &originalCell;
    plugin.filteredImageCell = &filteredCell;
    plugin.projectData = &project;
    EXPECT_TRUE(plugin.initPlugin());

    QQmlEngine engine;
    HostModelStub host;
    engine.rootContext()->setContextProperty("filterHostModel", &host);
    plugin.createPluginUi(&engine, nullptr);
    ASSERT_NE(plugin.panelItem, nullptr);
    QSignalSpy applied(loaded.root, SIGNAL(filterApplied(bool, bool)));
    QObject* slider = plugin.panelObject->findChild<QObject*>("levelSlider");
    ASSERT_NE(slider, nullptr);
    slider->setProperty("value", 40);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied.at(0), (QList<QVariant>{true, false}));
    EXPECT_TRUE(host.dirty);
    EXPECT_GT(cv::norm(filtered.colRange(0, 10), original.colRange(0, 10), cv::NORM_INF), 0) << "beautified";
    EXPECT_EQ(filtered.at<cv::Vec4b>(5, 15), cv::Vec4b(1, 2, 3, 255)) << "outside the selection";

    // Level 0 restores the selected part; the revert moves the slider to 0.
    slider->setProperty("value", 0);
    EXPECT_EQ(applied.at(1), (QList<QVariant>{false, false}));
    EXPECT_EQ(cv::norm(filtered.colRange(0, 10), original.colRange(0, 10), cv::NORM_INF), 0);
    slider->setProperty("value", 30);
    emit host.changesReverted();
    EXPECT_EQ(slider->property("value").toInt(), 0);
    EXPECT_EQ(applied.count(), 4);

    QMetaObject::invokeMethod(loaded.root, "onLevelChanged", Q_ARG(int, -1));
    EXPECT_EQ(cv::norm(filtered, original, cv::NORM_INF), 0) << "-1 restores the whole picture";
}
