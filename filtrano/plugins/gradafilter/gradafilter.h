// The colour levels filter: input levels with gamma and output levels, for all colour channels or one.
#pragma once

#include "gradafilter/color_levels_model.h"
#include "interface/plugin_interface.h"

#include <QObject>
#include <QQmlComponent>

class Gradafilter : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn360.plugins" FILE "gradafilter.json")
    Q_INTERFACES(PluginInterface)
public:
    struct Parameters {
        std::int32_t inBlack = 0;
        std::int32_t inWhite = 255;
        double gamma = 127.5;
        std::int32_t outBlack = 0;
        std::int32_t outWhite = 255;
        std::int32_t channel = 0;
        bool operator==(const Parameters& o) const {
            return inBlack == o.inBlack && inWhite == o.inWhite && gamma == o.gamma && outBlack == o.outBlack &&
                   outWhite == o.outWhite && channel == o.channel;
        }
    };

    Gradafilter();
    ~Gradafilter() override;

    void createPluginUi(QQmlEngine* engine, QObject* filters) override;
    QString filterName() override;
    QString pluginId() override;
    void setSettings(QJsonObject*) override {}
    QImage filteredQImage() override { return filteredQImageOf(filteredImageCell); }
    void activate() override;
    void registerQmlTypes(QQmlEngine*, QObject*) override {}

    ColorLevelsModel& model() { return model_; }

signals:
    void filterCalled() override;
    void filterApplied(bool changed, bool maskChanged) override;
    void viewChanged() override;
    void saveRequested() override;

public slots:
    void onChangesReverted() override {}
    void onChangesApplyed() override { PluginInterface::onChangesApplyed(); }
    void onSaveProject(QString, bool) override {}
    void onApplyFilter(int inBlack, int inWhite, double inGamma, int outBlack, int outWhite, int channel);
    void onReset();
    void qmlComponentStatusChanged(QQmlComponent::Status status);

private:
    ColorLevelsModel model_;
    Parameters defaults_;
    Parameters current_;
    bool applyEnabled_ = false;
};
