// The hue and saturation filters: changes per hue range through the graphics library's hue_sat. Built
// twice from this source: the colorize filter (with its colour palette) and, with CHROMAFILTER defined, the
// hue and saturation filter.
#pragma once

#include "interface/plugin_interface.h"
#include "tintafilter/hue_sat_tintafilter_model.h"
#ifndef CHROMAFILTER
#include "tintafilter/tintafilter_model.h"
#endif

#include <QObject>

#include <array>

class HueSatTintafilter : public QObject, public PluginInterface {
    Q_OBJECT
#ifdef CHROMAFILTER
    Q_PLUGIN_METADATA(IID "vorn360.plugins" FILE "../chromafilter/chromafilter.json")
#else
    Q_PLUGIN_METADATA(IID "vorn360.plugins" FILE "tintafilter.json")
#endif
    Q_INTERFACES(PluginInterface)
public:
    HueSatTintafilter();
    ~HueSatTintafilter() override;

    void createPluginUi(QQmlEngine* engine, QObject* filters) override;
    QString filterName() override;
    QString pluginId() override;
    void setSettings(QJsonObject* settings) override;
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
    // Apply: color is the pie button 0..5, or -1 for all hues.
    void onColorParametersChanged(int color, int low_range, int high_range, int low_overlap, int high_overlap,
                                  double hue, double saturation, double lightness, bool colorize);
    void onResetPressed();

private:
    HueSatTintafilterModel presets_;
#ifndef CHROMAFILTER
    TintafilterModel colors_;
#endif
    // Index 0..5 for the pie's buttons, 6 for all hues.
    std::array<cv::Mat, 7> rangeResults_;
    std::array<cv::Mat, 7> rangeMasks_;
};
