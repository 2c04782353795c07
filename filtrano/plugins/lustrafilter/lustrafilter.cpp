#include "lustrafilter/lustrafilter.h"

#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

Lustrafilter::Lustrafilter() : QObject(nullptr) {
    qInfo() << pluginId() << " version: " << interfaceVersion;
}

Lustrafilter::~Lustrafilter() {
    if (panelObject != nullptr) {
        panelObject->deleteLater();
    }
    delete component;
}

QString Lustrafilter::filterName() {
    return tr("Beautify Filter", "qt.Lustrafilter.Filter.Name");
}

QString Lustrafilter::pluginId() {
    return Filtrano::BeautifyId;
}

void Lustrafilter::createPluginUi(QQmlEngine* engine, QObject*) {
    component = new QQmlComponent(engine);
    component->loadUrl(QUrl(QStringLiteral("qrc:/lustrafilter.qml")));
    panelObject = component->create();
    panelItem = qobject_cast<QQuickItem*>(panelObject);
    if (panelObject != nullptr) {
        connect(panelObject, SIGNAL(levelChanged(int)), this, SLOT(onLevelChanged(int)));
    } else {
        qInfo() << component->errorString();
    }
}

void Lustrafilter::onLevelChanged(int theLevel) {
    emit filterCalled();
    cv::Mat& original = **originalImageCell;
    cv::Mat& filtered = **filteredImageCell;
    if (theLevel == -1) {
        original.copyTo(filtered);
    } else {
        cv::Mat& mask = projectData->selectionMask();
        original.copyTo(filtered, mask);
        if (libraries != nullptr && libraries->beauty_filter != nullptr) {
            std::int32_t level = theLevel;
            std::int32_t feather = projectData->feather();
            libraries->beauty_filter(&filtered, &filtered, &level, &mask, &feather);
        } else {
            qWarning() << "the graphics library's beautify filter is not available";
        }
    }
    emit filterApplied(theLevel != 0, false);
}
