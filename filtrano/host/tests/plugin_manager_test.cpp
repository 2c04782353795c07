// The plug-in manager: finding and checking plug-ins, handing them the shared data, choosing the first one.
#include "host/filter_host_manager.h"

#include "message_capture.h"

#include "interface/plugin_interface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace {

// A manager with a window that is only the panel stack.
struct ManagerFixture {
    ManagerFixture() {
        stack.setObjectName("filters");
        stack.setParent(&window);
    }
    QQmlApplicationEngine* engine = new QQmlApplicationEngine;
    FilterHostManager manager{qApp != nullptr ? static_cast<QApplication*>(qApp) : nullptr, engine};
    QObject window;
    QQuickItem stack;
};

} // namespace

TEST(PluginManager, AcceptsOurPluginsOfTheRightVersionAndPlacesTheirPanels) {
    QTemporaryDir folder;
    for (const char* name : {"libfiltrano_test_plugin_a.so", "libfiltrano_test_plugin_b.so",
                             "libfiltrano_test_plugin_old.so"}) {
        ASSERT_TRUE(QFile::copy(QString(FILTRANO_TEST_PLUGIN_DIR) + "/" + name, folder.filePath(name)));
    }
    QFile notAPlugin(folder.filePath("readme.txt"));
    ASSERT_TRUE(notAPlugin.open(QIODevice::WriteOnly));
    notAPlugin.write("text");
    notAPlugin.close();

    MessageCapture messages;
    auto fixture = std::make_unique<ManagerFixture>();
    FilterHostManager& manager = fixture->manager;
    manager.loadPlugins(folder.path(), ".");
    FilterHostModel& model = manager.hostModel();
    EXPECT_EQ(model.filterList(), QStringList({"Test maskShadowEditor", "Test levels"}));
    EXPECT_TRUE(messages.contains("debug: plugin version mismatch, ignoring plugin: \"Test hueSat\""));
    EXPECT_TRUE(messages.contains("info: Loaded \"Test levels\""));
    EXPECT_EQ(model.filterWidth(), 420);

    manager.initPlugins();
    PluginInterface* levels = model.pluginById("levels");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->projectData, &manager.projectData());
    EXPECT_EQ(*levels->filteredImageCell, &manager.projectData().filteredImage());
    EXPECT_EQ(levels->libraries, &manager.libraries());
    EXPECT_TRUE(manager.settings().value("levels").toBool()) << "the plug-in changed the settings object in place";

    // Without a window there is no panel stack: the panels stay unplaced.
    manager.addPluginsToMainWindow();
    EXPECT_TRUE(messages.contains("no panel stack in the main window"));

    manager.switchToDefaultPlugin("beautify");
    EXPECT_EQ(model.currentIndex(), 1) << "no plug-in has that ID: the second filter, as the window's box chooses";
    manager.switchToDefaultPlugin(QString());
    EXPECT_EQ(model.currentIndex(), 1) << "the stored filter, 1 by default";
    EXPECT_TRUE(levels->active);
    manager.switchToDefaultPlugin("maskShadowEditor");
    EXPECT_EQ(model.currentIndex(), 0);
    EXPECT_FALSE(levels->active);
    // The capture program's mask editing names the mask filter "maskEditor".
    manager.switchToDefaultPlugin(QString());
    manager.switchToDefaultPlugin("maskEditor");
    EXPECT_EQ(model.currentIndex(), 0);
}

TEST(PluginManager, AMaskParameterFileChoosesTheMaskFilterFirst) {
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(QString(FILTRANO_TEST_PLUGIN_DIR) + "/libfiltrano_test_plugin_a.so",
                            folder.filePath("a.so")));
    ASSERT_TRUE(QFile::copy(QString(FILTRANO_TEST_PLUGIN_DIR) + "/libfiltrano_test_plugin_b.so",
                            folder.filePath("b.so")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("p.jpg.mask"));
    QFile(folder.filePath("p.jpg.mask/p.PAR")).open(QIODevice::WriteOnly);
    auto fixture = std::make_unique<ManagerFixture>();
    FilterHostManager& manager = fixture->manager;
    manager.projectData().setMaskDirectory(folder.filePath("p.jpg.mask"));
    manager.projectData().findMaskConfigFile();
    manager.loadPlugins(folder.path(), "no such folder");
    manager.initPlugins();
    manager.switchToDefaultPlugin(QString());
    EXPECT_EQ(manager.hostModel().currentIndex(), 0);
}

// The folder run's task uses the project and the libraries on the pool: the manager outlives it.
TEST(PluginManager, WaitsForThePoolBeforeItGoes) {
    std::atomic<bool> finished{false};
    auto fixture = std::make_unique<ManagerFixture>();
    ProjectData* project = &fixture->manager.projectData();
    QThreadPool::globalInstance()->start(QRunnable::create([project, &finished] {
        QThread::msleep(100);
        project->setCurrentInBatch(cv::Mat(2, 2, CV_8UC4, cv::Scalar::all(1)));
        finished = true;
    }));
    fixture.reset();
    EXPECT_TRUE(finished);
    QThreadPool::globalInstance()->waitForDone();
}
