// The mask and shadow filter: corrects the background-removal mask, the background and the shadow of a
// captured picture through the mask library, keeps presets and runs the settings over the whole folder.
#pragma once

#include "interface/plugin_interface.h"
#include "umbrafilter/batch_processor.h"
#include "umbrafilter/shadow_properties.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QQmlComponent>
#include <QStringList>

class Umbrafilter : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn360.plugins" FILE "umbrafilter.json")
    Q_INTERFACES(PluginInterface)
    Q_PROPERTY(QStringList presetNames READ presetNames NOTIFY presetNamesChanged)
    Q_PROPERTY(bool isResetting READ isResetting)
    Q_PROPERTY(QString filterName READ filterName CONSTANT)
public:
    // For the first argument of filterApply only "change" (0) matters; the second has no effect.
    enum CliporaMask { ChangeClipora = 0, KeepClipora = 1 };
    Q_ENUM(CliporaMask)
    enum ShadowMask { ChangeShadow = 0, KeepShadow = 1 };
    Q_ENUM(ShadowMask)

    Umbrafilter();
    ~Umbrafilter() override;

    void createPluginUi(QQmlEngine* engine, QObject* filters) override;
    QString filterName() override;
    QString pluginId() override;
    void setSettings(QJsonObject* settings) override;
    QImage filteredQImage() override;
    void registerQmlTypes(QQmlEngine* engine, QObject* filters) override;
    bool initPlugin() override;
    void loadQmlUI(QQmlEngine* engine) override;
    void reload() override;

    QStringList presetNames() const { return presetNames_.keys(); }
    bool isResetting() const { return isResetting_; }

    Q_INVOKABLE void loadPreset(const QString& name);
    Q_INVOKABLE void savePreset(const QString& name);
    Q_INVOKABLE void deletePreset(const QString& name);
    Q_INVOKABLE bool isWritable(const QString& name) const;
    Q_INVOKABLE void saveCurrent();
    Q_INVOKABLE int getPresetIndex(const QString& name) const;

    ShadowProperties& shadow() { return shadow_; }
    BatchProcessor& batchProcessor() { return batchProcessor_; }

signals:
    void filterCalled() override;
    void filterApplied(bool changed, bool maskChanged) override;
    void viewChanged() override;
    void saveRequested() override;
    void presetNamesChanged();
    void changesReverted();

public slots:
    void onChangesReverted() override;
    void onChangesApplyed() override;
    void onSaveProject(QString fileName, bool copy) override;
    void filterApply(Umbrafilter::CliporaMask changeClipora, Umbrafilter::ShadowMask chagneShadow);
    void applyMaskAndShadowChange();
    void applyShadowChange();
    void applyMaskChagne();
    void applyBgColorChange();

private slots:
    void qmlComponentStatusChanged(QQmlComponent::Status status);
    void initAfterImagesLoad();

private:
    // Reads the picture's parameter file into the project; starts the companion loads.
    bool readMaskConfig();
    void rebuildPresetNames();
    void storeBackup();

    bool isResetting_ = false;
    bool cliporaImagesLoaded_ = false;
    bool projectLoaded_ = false;
    ShadowProperties shadow_;
    QJsonObject* settings_ = nullptr;
    QJsonObject backup_;
    QMap<QString, bool> presetNames_;
    BatchProcessor batchProcessor_;
};
