#include "gradafilter/gradafilter.h"

#include "interface/project_data.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

Gradafilter::Gradafilter() : QObject(nullptr) {
    qInfo() << pluginId() << " version: " << interfaceVersion;
}

Gradafilter::~Gradafilter() {
    if (panelObject != nullptr) {
        panelObject->deleteLater();
    }
    delete component;
}

QString Gradafilter::filterName() {
    return tr("Color Levels Filter", "qt.Gradafilter.Filter.Name");
}

QString Gradafilter::pluginId() {
    return Filtrano::LevelsId;
}

void Gradafilter::activate() {
    active = true;
    applyEnabled_ = true;
}

void Gradafilter::createPluginUi(QQmlEngine* engine, QObject*) {
    applyEnabled_ = false;
    model_.setImages(*originalImageCell, *filteredImageCell);
    model_.setSelection(&projectData->selectionMask(), nullptr);
    if (projectData->projectIsLoaded()) {
        model_.calculateHistogram();
    }
    // The panel counts the loaded picture's histogram when it is shown (gradafilter.qml).
    component = new QQmlComponent(engine);
    connect(component, &QQmlComponent::statusChanged, this, &Gradafilter::qmlComponentStatusChanged);
    engine->rootContext()->setContextProperty("colorLevelsBackend", &model_);
    component->loadUrl(QUrl(QStringLiteral("qrc:/gradafilter.qml")));
    panelObject = component->create();
    panelItem = qobject_cast<QQuickItem*>(panelObject);
    if (panelObject != nullptr) {
        connect(panelObject, SIGNAL(applyFilter(int, int, double, int, int, int)), this,
                SLOT(onApplyFilter(int, int, double, int, int, int)));
        connect(panelObject, SIGNAL(reset()), this, SLOT(onReset()));
    }
}

void Gradafilter::qmlComponentStatusChanged(QQmlComponent::Status status) {
    if (status != QQmlComponent::Ready) {
        qInfo() << component->errorString();
    }
}

void Gradafilter::onApplyFilter(int inBlack, int inWhite, double inGamma, int outBlack, int outWhite, int channel) {
    if (!applyEnabled_) {
        return;
    }
    current_ = {inBlack, inWhite, inGamma, outBlack, outWhite, channel};
    model_.setParameters(inBlack, inWhite, inGamma, outBlack, outWhite, channel);
    emit filterCalled();
    int feather = projectData->feather();
    model_.setSelection(&projectData->selectionMask(), &feather);
    model_.applyLevels();
    model_.setSelection(&projectData->selectionMask(), nullptr);
    model_.calculateHistogram();
    if (current_ == defaults_) {
        qInfo() << "same";
        emit filterApplied(false, false);
    } else {
        qInfo() << "different";
        emit filterApplied(true, false);
    }
}

void Gradafilter::onReset() {
    (*originalImageCell)->copyTo(**filteredImageCell);
    model_.calculateHistogram();
    current_ = defaults_;
    emit filterApplied(false, false);
}
