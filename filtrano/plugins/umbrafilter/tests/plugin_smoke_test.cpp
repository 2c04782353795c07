// The built plug-in as the host loads it: metadata, identity, hand-over, initialisation and one filter run
// through the mask library.
#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"
#include "plugin_loading.h"
#include "umbrafilter_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

TEST(UmbrafilterPlugin, LoadsInitialisesAndRecomposesThePicture) {
    LoadedPlugin loaded("umbrafilter");
    const QJsonObject meta = loaded.metaData();
    EXPECT_EQ(meta.value("IID"), "vorn360.plugins");
    EXPECT_EQ(meta.value("className"), "Umbrafilter");
    EXPECT_EQ(meta.value("MetaData").toObject().value("interfaceVersion"), "3.0");
    ASSERT_NE(loaded.plugin, nullptr) << loaded.errorString().toStdString();
    PluginInterface& plugin = *loaded.plugin;
    EXPECT_EQ(plugin.interfaceVersion, "3.0");
    EXPECT_EQ(plugin.pluginId(), "maskShadowEditor");

    qputenv("GRAPHICS_PATH", KAVENDA_PROGRAM_DIR);
    qputenv("CLIPORA_MODULE_PATH", KAVENDA_PROGRAM_DIR);
    FilterHostLibraries libraries;
    ASSERT_NE(libraries.alterMask, nullptr);
    PictureFolder pictures;
    pictures.addPicture("a.png");
    ProjectData project;
    project.openImage(pictures.path("a.png"));
    QJsonObject settings;
    plugin.libraries = &libraries;
    plugin.setSettings(&settings);
    plugin.projectData = &project;
    ASSERT_TRUE(plugin.initPlugin());
    ASSERT_TRUE(waitUntil([&] { return !loaded.root->property("isResetting").toBool(); }));

    QSignalSpy applied(loaded.root, SIGNAL(filterApplied(bool, bool)));
    plugin.activate();
    project.setBackgroundStyle(Background::Style::Solid);
    ASSERT_EQ(applied.count(), 1);
    // The kept editor mask cut the object out, and the solid background (white) shows around it.
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(0, 0), cv::Vec4b(255, 255, 255, 255));
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(2, 3), cv::Vec4b(40, 90, 180, 255));
}
