// An in-process filter plug-in for the model's tests: records its activations.
#pragma once

#include "interface/plugin_interface.h"

#include <QObject>

class FakePlugin : public QObject, public PluginInterface {
    Q_OBJECT
    Q_INTERFACES(PluginInterface)

public:
    FakePlugin(QString name, QString id, int width = 380) : name_(std::move(name)), id_(std::move(id)), width_(width) {}
    void createPluginUi(QQmlEngine*, QObject*) override {}
    QString filterName() override { return name_; }
    QString pluginId() override { return id_; }
    int filterWidth() override { return width_; }
    void setSettings(QJsonObject*) override {}
    QImage filteredQImage() override { return QImage(); }
    void registerQmlTypes(QQmlEngine*, QObject*) override {}
    void activate() override {
        PluginInterface::activate();
        ++activations;
    }
    void deactivate() override {
        PluginInterface::deactivate();
        ++deactivations;
    }
    void reload() override { ++reloads; }

    int activations = 0;
    int deactivations = 0;
    int reloads = 0;

public slots:
    void onChangesReverted() override {}
    void onSaveProject(QString, bool) override {}

signals:
    void filterCalled() override;
    void filterApplied(bool changed, bool maskChanged) override;
    void viewChanged() override;
    void saveRequested() override;

private:
    QString name_;
    QString id_;
    int width_;
};
