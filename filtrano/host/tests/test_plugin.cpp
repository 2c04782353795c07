// A small filter plug-in for the plug-in manager's tests: its ID, width and version come from the build.
#include "interface/plugin_interface.h"

#include <QObject>
#include <QQuickItem>

class TestPlugin : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PluginInterface_iid)
    Q_INTERFACES(PluginInterface)

public:
    TestPlugin() {
#ifdef TEST_PLUGIN_VERSION
        interfaceVersion = TEST_PLUGIN_VERSION;
#endif
    }
    void createPluginUi(QQmlEngine*, QObject*) override {
        panel_ = std::make_unique<QQuickItem>();
        panel_->setObjectName(QStringLiteral("panel of " TEST_PLUGIN_ID));
        panelItem = panel_.get();
        panelObject = panel_.get();
    }
    QString filterName() override { return QStringLiteral("Test " TEST_PLUGIN_ID); }
    QString pluginId() override { return QStringLiteral(TEST_PLUGIN_ID); }
    int filterWidth() override { return TEST_PLUGIN_WIDTH; }
    void setSettings(QJsonObject* settings) override { settings->insert(pluginId(), true); }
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

private:
    std::unique_ptr<QQuickItem> panel_;
};

#include "test_plugin.moc"
