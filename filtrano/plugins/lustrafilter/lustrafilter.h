// The beautify filter: one level that the graphics library's beautify function applies inside the selection.
#pragma once

#include "interface/plugin_interface.h"

#include <QObject>

class Lustrafilter : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn360.plugins" FILE "lustrafilter.json")
    Q_INTERFACES(PluginInterface)
public:
    Lustrafilter();
    ~Lustrafilter() override;

    void createPluginUi(QQmlEngine* engine, QObject* filters) override;
    QString filterName() override;
    QString pluginId() override;
    void setSettings(QJsonObject*) override {}
    QImage filteredQImage() override { return filteredQImageOf(filteredImageCell); }
    void registerQmlTypes(QQmlEngine*, QObject*) override {}

signals:
    void filterCalled() override;
    void filterApplied(bool changed, bool maskChanged) override;
    void viewChanged() override;
    void saveRequested() override;

public slots:
    void onChangesReverted() override {}
    void onChangesApplyed() override { PluginInterface::onChangesApplyed(); }
    void onSaveProject(QString, bool) override {}
    // -1 restores the whole picture; any other level beautifies the selection from the original.
    void onLevelChanged(int theLevel);
};
