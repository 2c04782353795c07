// The plug-in interface's defaults, its identifier and the version text.
#include "interface/plugin_interface.h"

#include "message_capture.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

// A plug-in that implements only what it must.
class BarePlugin : public QObject, public PluginInterface {
    Q_OBJECT
    Q_INTERFACES(PluginInterface)

public:
    void createPluginUi(QQmlEngine*, QObject*) override {}
    QString filterName() override { return "Bare"; }
    QString pluginId() override { return "bare"; }
    void setSettings(QJsonObject*) override {}
    QImage filteredQImage() override { return filteredQImageOf(filteredImageCell); }
    void registerQmlTypes(QQmlEngine*, QObject*) override {}

public slots:
    void onChangesReverted() override {}
    void onSaveProject(QString, bool) override {}

signals:
    void filterCalled() override;
    void filterApplied(bool changed, bool maskChanged) override;
    void viewChanged() override;
    void saveRequested() override;
};

} // namespace

TEST(PluginInterface, DefaultsOfABarePlugin) {
    BarePlugin plugin;
    EXPECT_EQ(plugin.interfaceVersion, "3.0");
    EXPECT_EQ(plugin.filterWidth(), 380);
    EXPECT_FALSE(plugin.initialized);
    EXPECT_EQ(plugin.libraries, nullptr);
    EXPECT_EQ(qobject_cast<PluginInterface*>(&plugin), static_cast<PluginInterface*>(&plugin));
    EXPECT_NE(plugin.qt_metacast("vorn360.plugins"), nullptr);

    MessageCapture messages;
    EXPECT_TRUE(plugin.initPlugin());
    EXPECT_TRUE(plugin.initialized);
    EXPECT_EQ(messages.count("FIX ME! implement initPlugin for plugin (id): \"bare\""), 1);
    plugin.activate();
    EXPECT_TRUE(plugin.active);
    plugin.deactivate();
    EXPECT_FALSE(plugin.active);
    EXPECT_TRUE(plugin.filteredQImage().isNull());

    cv::Mat picture(2, 3, CV_8UC4, cv::Scalar(1, 2, 3, 255));
    cv::Mat* cell = &picture;
    plugin.filteredImageCell = &cell;
    const QImage view = plugin.filteredQImage();
    EXPECT_EQ(view.size(), QSize(3, 2));
    EXPECT_EQ(view.constBits(), picture.data) << "no copy";
}

TEST(PluginInterface, VersionTextFromItsParts) {
    struct Case {
        const char* stage;
        const char* buildText;
        int buildNumber;
        const char* suffix;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", 0, "", "3.0"},
        {"b", "", 0, "", "3.0b"},
        {"", "build", 7, "", "3.0 build 7"},
        {"", "build", 0, "", "3.0 build"},
        {"", "", 7, "", "3.0.7"},
        {"", "", 0, "rc", "3.0 - rc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Filtrano::assembleInterfaceVersion(3, 0, c.stage, c.buildText, c.buildNumber, c.suffix),
                  QString(c.expected));
    }
}

#include "plugin_interface_test.moc"
