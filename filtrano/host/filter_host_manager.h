// The plug-in manager: owns the host's shared objects, publishes them to QML, loads the main window and
// the settings file, finds, checks and sets up the filter plug-ins and writes the settings back at the end.
#pragma once

#include "host/filter_host_model.h"
#include "host/filter_host_settings.h"
#include "host/filter_image_provider.h"

#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTranslator>

#include <opencv2/core.hpp>

#include <array>
#include <memory>

class PluginInterface;
class QApplication;
class QQmlApplicationEngine;
class QQmlContext;

namespace FilterHost {

// The one lock of the batch picture in the process: the host's project uses it, and through the project
// every plug-in's batch run and the host's image provider.
extern QMutex batchMutex;

} // namespace FilterHost

class FilterHostManager : public QObject {
    Q_OBJECT

public:
    FilterHostManager(QApplication* application, QQmlApplicationEngine* engine);
    // Waits for the work on the global thread pool, then writes the settings file.
    ~FilterHostManager() override;

    void loadTranslation(const QString& languageCode);
    void registerProjectData();
    // A missing picture is fatal ("ERR_IMAGE_DOESNT_EXIST").
    void setImage(const QString& imagePath);
    // False when the window did not load.
    bool setWindow();
    void setJsonPath(const QString& settingsPath);
    void loadPlugins(const QString& programFolder, const QString& pluginsFolder);
    void initPlugins();
    void registerPluginsComponents();
    void loadPluginsUi();
    void addPluginsToMainWindow();
    void switchToDefaultPlugin(const QString& pluginId);
    void saveSettingsFile();

    ProjectData& projectData() { return projectData_; }
    FilterHostModel& hostModel() { return hostModel_; }
    FilterHostSettings& hostSettings() { return hostSettings_; }
    FilterImageInfo& imageInfo() { return imageInfo_; }
    FilterHostLibraries& libraries() { return libraries_; }
    QJsonObject& settings() { return settings_; }
    QObject* rootWindow() const { return rootWindow_; }

public slots:
    void updateImagePointers();

private:
    QObject* filtersItem() const;

    QApplication* application_;
    QQmlApplicationEngine* engine_;
    std::unique_ptr<FilterImageProvider> imageProvider_;
    FilterHostModel hostModel_;
    FilterHostSettings hostSettings_;
    FilterImageInfo imageInfo_;
    FilterHostLibraries libraries_;
    QObject* rootWindow_ = nullptr;
    QQmlContext* rootContext_ = nullptr;
    std::array<cv::Mat*, 5> cells_{};
    ProjectData projectData_;
    QString settingsPath_;
    QJsonObject settings_;
    QTranslator translator_;
    // The root object of each accepted plug-in.
    QHash<PluginInterface*, QObject*> pluginObjects_;
};
