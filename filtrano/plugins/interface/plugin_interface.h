// The interface of every filter plug-in's root object, with the default operations each plug-in carries.
#pragma once

#include "interface/filtrano_constants.h"

#include <QDebug>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QtPlugin>

#include <opencv2/core.hpp>

class FilterHostLibraries;
class ProjectData;
class QObject;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;

class PluginInterface {
public:
    PluginInterface() : interfaceVersion(Filtrano::interfaceVersion()) {}
    virtual ~PluginInterface() = default;

    // The panel of the plug-in, created in the host's engine; filters is the main window's panel stack.
    virtual void createPluginUi(QQmlEngine* engine, QObject* filters) = 0;
    // The translated display name: the key of the host's filter table.
    virtual QString filterName() = 0;
    // A stable identifier ("maskShadowEditor", "colorize", "hueSat", "levels", "beautify").
    virtual QString pluginId() = 0;
    // The panel width the plug-in wants.
    virtual int filterWidth() { return 380; }
    // The host's settings object (the whole settings file); the plug-in changes its own sections in place.
    virtual void setSettings(QJsonObject* settings) = 0;
    virtual QImage filteredQImage() = 0;
    virtual void activate() { active = true; }
    virtual void deactivate() { active = false; }
    virtual void registerQmlTypes(QQmlEngine* engine, QObject* filters) = 0;
    virtual bool initPlugin() {
        qDebug() << "FIX ME! implement initPlugin for plugin (id):" << pluginId();
        initialized = true;
        return true;
    }
    virtual void loadQmlUI(QQmlEngine* engine) {
        Q_UNUSED(engine)
        qDebug() << Q_FUNC_INFO << "FIX ME" << pluginId();
    }
    virtual void reload() { qDebug() << "Default Reload for plugin (id):" << pluginId(); }

    // Slots of the root class (declared there under "public slots").
    virtual void onChangesReverted() = 0;
    virtual void onChangesApplyed() { qDebug() << Q_FUNC_INFO; }
    virtual void onSaveProject(QString fileName, bool copy) = 0;

    // Signals of the root class (declared there under "signals").
    virtual void filterCalled() = 0;
    virtual void filterApplied(bool changed, bool maskChanged) = 0;
    virtual void viewChanged() = 0;
    virtual void saveRequested() = 0;

    bool initialized = false;
    cv::Mat** originalImageCell = nullptr;
    cv::Mat** filteredImageCell = nullptr;
    cv::Mat** originalMaskCell = nullptr;
    cv::Mat** filteredMaskCell = nullptr;
    cv::Mat* currentFilteredImage = nullptr;
    cv::Mat* currentFilteredMask = nullptr;
    cv::Mat* currentFilteredEditorMask = nullptr;
    FilterHostLibraries* libraries = nullptr;
    ProjectData* projectData = nullptr;
    QString interfaceVersion;
    bool active = false;
    QQmlComponent* component = nullptr;
    QQuickItem* panelItem = nullptr;
    QObject* panelObject = nullptr;
};

#define PluginInterface_iid "vorn360.plugins"
Q_DECLARE_INTERFACE(PluginInterface, PluginInterface_iid)

// A QImage over the matrix a cell points at (RGB32, no copy); a null image without one.
inline QImage filteredQImageOf(cv::Mat** cell) {
    if (cell == nullptr || *cell == nullptr || (*cell)->empty()) {
        return QImage();
    }
    const cv::Mat& matrix = **cell;
    return QImage(matrix.data, matrix.cols, matrix.rows, static_cast<int>(matrix.step), QImage::Format_RGB32);
}
