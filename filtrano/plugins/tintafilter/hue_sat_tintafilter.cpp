#include "tintafilter/hue_sat_tintafilter.h"

#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

HueSatTintafilter::HueSatTintafilter() : QObject(nullptr) {
    qInfo() << pluginId() << " version: " << interfaceVersion;
}

HueSatTintafilter::~HueSatTintafilter() {
    if (panelObject != nullptr) {
        panelObject->deleteLater();
    }
    delete component;
}

QString HueSatTintafilter::filterName() {
#ifdef CHROMAFILTER
    return tr("Hue&Sat Filter", "qt.HueSatTintafilter.Filter.Name");
#else
    return tr("Colorize Filter", "qt.HueSatTintafilter.Filter.Name");
#endif
}

QString HueSatTintafilter::pluginId() {
#ifdef CHROMAFILTER
    return Filtrano::HueSatId;
#else
    return Filtrano::ColorizeId;
#endif
}

void HueSatTintafilter::setSettings(QJsonObject* settings) {
#ifdef CHROMAFILTER
    presets_.setSectionName(QStringLiteral("hueSatPresets"));
#else
    colors_.setSettings(settings);
    presets_.setSectionName(QStringLiteral("colorizePresets"));
#endif
    presets_.setSettings(settings);
}

void HueSatTintafilter::createPluginUi(QQmlEngine* engine, QObject*) {
    component = new QQmlComponent(engine);
    QQmlContext* context = engine->rootContext();
    context->setContextProperty("hueSatColorize", this);
#ifdef CHROMAFILTER
    context->setContextProperty("hueSatModel", &presets_);
    component->loadUrl(QUrl(QStringLiteral("qrc:/Chromafilter.qml")));
#else
    context->setContextProperty("colorizeBackEnd", &colors_);
    context->setContextProperty("colorizeModel", &presets_);
    component->loadUrl(QUrl(QStringLiteral("qrc:/Tintafilter.qml")));
#endif
    panelObject = component->create(context);
    panelItem = qobject_cast<QQuickItem*>(panelObject);
    if (panelObject == nullptr) {
        qInfo() << component->errorString();
        return;
    }
    connect(panelObject, SIGNAL(colorParametersChanged(int, int, int, int, int, double, double, double, bool)), this,
            SLOT(onColorParametersChanged(int, int, int, int, int, double, double, double, bool)));
    connect(panelObject, SIGNAL(resetPressed()), this, SLOT(onResetPressed()));
}

void HueSatTintafilter::onColorParametersChanged(int color, int low_range, int high_range, int low_overlap,
                                                 int high_overlap, double hue, double saturation, double lightness,
                                                 bool colorize) {
    emit filterCalled();
    const int index = color == -1 ? 6 : qBound(0, color, 5);
    cv::Mat& working = **filteredImageCell;
    cv::Mat mask = projectData->selectionMask().clone();
    HueSatAdjustment adjustment{low_range, high_range, low_overlap, high_overlap, hue, saturation, lightness};
    std::uint8_t colorizeFlag = colorize ? 1 : 0;
    std::int32_t feather = projectData->feather();
    if (libraries == nullptr || libraries->hue_sat == nullptr) {
        qWarning() << "the graphics library's hue and saturation filter is not available";
        emit filterApplied(false, false);
        return;
    }
    cv::Mat& result = rangeResults_[index];
    libraries->hue_sat(&working, &result, &mask, &adjustment, &colorizeFlag, &feather);
    rangeMasks_[index] = mask;
    if (result.size() == working.size() && result.type() == working.type()) {
        if (mask.empty()) {
            result.copyTo(working);
        } else if (mask.size() == working.size() && mask.type() == CV_8UC1) {
            result.copyTo(working, mask);
        }
    } else {
        qWarning() << "the hue and saturation filter gave no picture";
    }
    emit filterApplied(true, false);
}

void HueSatTintafilter::onResetPressed() {
    emit filterCalled();
    (*originalImageCell)->copyTo(**filteredImageCell);
    emit filterApplied(false, false);
}
