#include "host/filter_host_manager.h"

#include "host/selection_tools.h"

#include "interface/filtrano_constants.h"
#include "interface/jpeg_quality.h"
#include "interface/plugin_interface.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QJsonValue>
#include <QPluginLoader>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>
#include <QtQml>

#include <algorithm>

QMutex FilterHost::batchMutex;

FilterHostManager::FilterHostManager(QApplication* application, QQmlApplicationEngine* engine)
    : QObject(application), application_(application), engine_(engine) {
    projectData_.setBatchMutex(&FilterHost::batchMutex);
    cells_ = {&projectData_.originalImage(), &projectData_.filteredImage(), &projectData_.originalMask(),
              &projectData_.filteredMask(), &projectData_.filteredEditorMask()};
    imageProvider_ = std::make_unique<FilterImageProvider>(&projectData_);
    connect(&projectData_, &ProjectData::loadCompleted, this, &FilterHostManager::updateImagePointers);
    hostModel_.setProjectData(&projectData_);
}

FilterHostManager::~FilterHostManager() {
    // A folder run may still be working on its last picture with the project and the libraries: it ends
    // (and its files are written) before they go.
    QThreadPool::globalInstance()->waitForDone();
    saveSettingsFile();
}

void FilterHostManager::loadTranslation(const QString& languageCode) {
    const QByteArray value = qgetenv(Filtrano::TranslationPathVariable);
    QString folder = QString::fromLocal8Bit(value);
    if (!QFileInfo::exists(folder)) {
        folder = QString::fromUtf8(value);
    }
    if (folder.isEmpty()) {
        folder = Filtrano::TranslationPathDefault;
    }
    const QDir directory(folder);
    qInfo() << "check translation dir :" << directory.absolutePath() << " exists:" << QFileInfo::exists(folder);
    const QString fileName = Filtrano::HostTranslationPrefix + languageCode;
    if (translator_.load(fileName, directory.absolutePath())) {
        application_->installTranslator(&translator_);
    } else {
        qWarning() << "Error loading translation! (" << fileName << ")";
    }
}

void FilterHostManager::registerProjectData() {
    SelectionTools::registerSelectionTools();
    ProjectData::registerBackgroundStyleEnum();
    ProjectData::registerViewModeEnum();
    qmlRegisterSingletonInstance("vorn360.Filtrano", 1, 0, "ProjectData", &projectData_);
    rootContext_ = engine_->rootContext();
    rootContext_->setContextProperty("filterImageInfo", &imageInfo_);
    rootContext_->setContextProperty("filterHostModel", &hostModel_);
    rootContext_->setContextProperty("filterHostSettings", &hostSettings_);
    engine_->addImageProvider("imageprovider", imageProvider_.release());
}

void FilterHostManager::setImage(const QString& imagePath) {
    if (imagePath.isEmpty() || !QFileInfo(imagePath).isFile()) {
        qFatal("ERR_IMAGE_DOESNT_EXIST");
    }
    projectData_.openImage(imagePath);
}

bool FilterHostManager::setWindow() {
    engine_->load(QUrl(QStringLiteral("qrc:/FilterHost.qml")));
    const QList<QObject*> roots = engine_->rootObjects();
    rootWindow_ = !roots.isEmpty() ? qobject_cast<QQuickWindow*>(roots.first()) : nullptr;
    hostModel_.setRootWindow(rootWindow_);
    hostModel_.setBridge(&libraries_);
    application_->setWindowIcon(QIcon(":/img/mainicon"));
    return rootWindow_ != nullptr;
}

void FilterHostManager::setJsonPath(const QString& settingsPath) {
    settingsPath_ = settingsPath;
    settings_ = hostSettings_.readFile(settingsPath);
    // The capture program's settings file lies beside this one.
    projectData_.setJpegQuality(Filtrano::jpegQualityIn(QFileInfo(settingsPath).absolutePath()));
}

void FilterHostManager::saveSettingsFile() {
    if (settingsPath_.isEmpty()) {
        return;
    }
    if (!hostSettings_.writeFile(settingsPath_, settings_)) {
        qWarning() << "Error writing settings file:" << settingsPath_;
    }
}

void FilterHostManager::loadPlugins(const QString& programFolder, const QString& pluginsFolder) {
    QDir directory(programFolder);
    if (!directory.cd(pluginsFolder)) {
        qInfo() << "no plugins folder:" << pluginsFolder;
    }
    const QStringList files = directory.entryList(QDir::Files, QDir::Unsorted);
    for (const QString& file : files) {
        const QString path = directory.absoluteFilePath(file);
        auto* loader = new QPluginLoader(path, this);
        // The metadata is read without running the library's code.
        const QJsonObject metaData = loader->metaData();
        if (metaData.isEmpty()) {
            delete loader;
            continue;
        }
        if (metaData.value("IID").toString() != PluginInterface_iid) {
            qDebug() << "not our plugin:" << file;
            delete loader;
            continue;
        }
        QObject* root = loader->instance();
        if (root == nullptr) {
            qWarning() << "cannot load plugin:" << file << loader->errorString();
            delete loader;
            continue;
        }
        PluginInterface* plugin = qobject_cast<PluginInterface*>(root);
        if (plugin == nullptr) {
            qDebug() << "not our plugin:" << file;
            loader->unload();
            delete loader;
            continue;
        }
        if (plugin->interfaceVersion != Filtrano::interfaceVersion()) {
            qDebug() << "plugin version mismatch, ignoring plugin:" << plugin->filterName();
            loader->unload();
            delete loader;
            continue;
        }
        if (PluginInterface* replaced = hostModel_.plugins().value(plugin->filterName(), nullptr)) {
            pluginObjects_.remove(replaced);
        }
        pluginObjects_.insert(plugin, root);
        hostModel_.addFilterPlugin(plugin);
        qInfo() << "Loaded" << plugin->filterName();
    }
    hostModel_.rebuildFilterList();
}

QObject* FilterHostManager::filtersItem() const {
    return rootWindow_ != nullptr ? rootWindow_->findChild<QObject*>("filters") : nullptr;
}

void FilterHostManager::initPlugins() {
    QObject* filters = filtersItem();
    QStringList removed;
    const QMap<QString, PluginInterface*> plugins = hostModel_.plugins();
    for (auto it = plugins.constBegin(); it != plugins.constEnd(); ++it) {
        PluginInterface* plugin = it.value();
        QObject* root = pluginObjects_.value(plugin, nullptr);
        if (plugin == nullptr || root == nullptr) {
            removed.append(it.key());
            continue;
        }
        connect(root, SIGNAL(filterCalled()), &hostModel_, SLOT(onFilterCalled()));
        connect(root, SIGNAL(filterApplied(bool, bool)), &hostModel_, SLOT(onFilterApplied(bool, bool)));
        connect(root, SIGNAL(viewChanged()), &hostModel_, SLOT(onViewChanged()));
        connect(root, SIGNAL(saveRequested()), &hostModel_, SLOT(onSaveRequested()));
        connect(&hostModel_, SIGNAL(saveProject(QString, bool)), root, SLOT(onSaveProject(QString, bool)));
        connect(&hostModel_, SIGNAL(changesReverted()), root, SLOT(onChangesReverted()));
        connect(&hostModel_, SIGNAL(changesApplyed()), root, SLOT(onChangesApplyed()));

        plugin->libraries = &libraries_;
        plugin->setSettings(&settings_);
        plugin->originalImageCell = &cells_[0];
        plugin->filteredImageCell = &cells_[1];
        plugin->originalMaskCell = &cells_[2];
        plugin->filteredMaskCell = &cells_[3];
        plugin->currentFilteredImage = &projectData_.filteredImage();
        plugin->currentFilteredMask = &projectData_.filteredMask();
        plugin->currentFilteredEditorMask = &projectData_.filteredEditorMask();
        plugin->projectData = &projectData_;

        if (plugin->initPlugin()) {
            plugin->createPluginUi(engine_, filters);
        } else {
            // A dropped plug-in takes no part in the run: no saves, applies or reverts reach it.
            disconnect(root, nullptr, &hostModel_, nullptr);
            disconnect(&hostModel_, nullptr, root, nullptr);
            removed.append(it.key());
        }
    }
    for (const QString& name : removed) {
        hostModel_.removeFilterPlugin(name);
    }
}

void FilterHostManager::registerPluginsComponents() {
    QObject* filters = filtersItem();
    for (const QString& name : hostModel_.filterList()) {
        if (PluginInterface* plugin = hostModel_.plugins().value(name, nullptr)) {
            plugin->registerQmlTypes(engine_, filters);
        }
    }
}

void FilterHostManager::loadPluginsUi() {
    for (PluginInterface* plugin : hostModel_.plugins()) {
        if (plugin != nullptr) {
            plugin->loadQmlUI(engine_);
        }
    }
}

void FilterHostManager::addPluginsToMainWindow() {
    auto* filters = qobject_cast<QQuickItem*>(filtersItem());
    if (filters == nullptr) {
        qWarning() << "no panel stack in the main window";
        return;
    }
    for (const QString& name : hostModel_.filterList()) {
        PluginInterface* plugin = hostModel_.plugins().value(name, nullptr);
        if (plugin == nullptr) {
            continue;
        }
        if (plugin->panelItem == nullptr) {
            // The filter box and the panel stack must stay in step: a plug-in without a panel leaves both.
            qWarning() << "plugin without a panel, ignoring plugin:" << name;
            hostModel_.removeFilterPlugin(name);
            continue;
        }
        plugin->panelItem->setParentItem(filters);
    }
}

void FilterHostManager::switchToDefaultPlugin(const QString& pluginId) {
    // The capture program's mask editing asks for the mask editor by its earlier ID.
    const QString id = pluginId == Filtrano::MaskEditorId ? Filtrano::MaskShadowEditorId : pluginId;
    int index = hostModel_.indexOfPlugin(id);
    if (pluginId.isEmpty()) {
        index = projectData_.maskConfigExists() ? hostModel_.indexOfPlugin(Filtrano::MaskShadowEditorId)
                                                : hostSettings_.currentFilter();
    }
    // A stored index beyond the list or a plug-in that is not loaded: the second filter, as the filter box
    // chooses for an index outside its list.
    const int count = static_cast<int>(hostModel_.filterList().size());
    if (index < 0 || index >= count) {
        index = std::min(1, count - 1);
    }
    hostModel_.setCurrentIndex(index);
    // The filter may be current already (the window's filter box chose it): it is made active either way.
    if (PluginInterface* plugin = hostModel_.pluginAt(index)) {
        plugin->activate();
    }
}

void FilterHostManager::updateImagePointers() {
    imageInfo_.setImageSize(projectData_.originalImage().cols, projectData_.originalImage().rows);
    hostModel_.setSelectionMask(projectData_.selectionMaskAddress());
    hostModel_.setWorkImages(&projectData_.filteredImage());
}
