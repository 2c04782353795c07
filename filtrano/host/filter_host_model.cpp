#include "host/filter_host_model.h"

#include "interface/filtrano_constants.h"
#include "interface/plugin_interface.h"
#include "interface/project_data.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QUndoStack>
#include <QUndoView>

namespace {
// The filter list shows the plug-ins of these IDs, in this order.
const QStringList FilterOrder = {Filtrano::MaskShadowEditorId, Filtrano::LevelsId, Filtrano::HueSatId,
                                 Filtrano::ColorizeId, Filtrano::BeautifyId};
} // namespace

FilterHostModel::FilterHostModel(QObject* parent)
    : QObject(parent), version_(Filtrano::interfaceVersion()), undoStack_(new QUndoStack(this)),
      historyWindow_(std::make_unique<QUndoView>(undoStack_)) {
    qInfo() << "Filtrano (model) version:" << version_;
    historyWindow_->setWindowTitle(tr("Undo History", "qt.filterhostmodel.undoHistory.window.title"));
    historyWindow_->setAttribute(Qt::WA_QuitOnClose, false);
    connect(undoStack_, &QUndoStack::canUndoChanged, this, &FilterHostModel::canUndoChanged);
    connect(undoStack_, &QUndoStack::canRedoChanged, this, &FilterHostModel::canRedoChanged);
}

FilterHostModel::~FilterHostModel() = default;

bool FilterHostModel::addFilterPlugin(PluginInterface* thePluginPointer) {
    const QString key = thePluginPointer->filterName();
    plugins_[key] = thePluginPointer;
    if (thePluginPointer->filterWidth() > filterWidth_) {
        filterWidth_ = thePluginPointer->filterWidth();
        emit filterWidthChanged();
    }
    emit filterListChanged();
    return true;
}

void FilterHostModel::removeFilterPlugin(QString theIndex) {
    if (plugins_.remove(theIndex) > 0) {
        emit filterListChanged();
    }
    rebuildFilterList();
}

void FilterHostModel::rebuildFilterList() {
    filterList_.clear();
    for (const QString& id : FilterOrder) {
        if (PluginInterface* plugin = pluginById(id)) {
            filterList_.append(plugin->filterName());
        }
    }
    emit filterListChanged();
}

PluginInterface* FilterHostModel::pluginById(const QString& id) const {
    for (PluginInterface* plugin : plugins_) {
        if (plugin != nullptr && plugin->pluginId() == id) {
            return plugin;
        }
    }
    return nullptr;
}

PluginInterface* FilterHostModel::pluginAt(int index) const {
    if (index < 0 || index >= filterList_.size()) {
        return nullptr;
    }
    return plugins_.value(filterList_.at(index), nullptr);
}

int FilterHostModel::indexOfPlugin(const QString& id) const {
    PluginInterface* plugin = pluginById(id);
    return plugin == nullptr ? -1 : filterList_.indexOf(plugin->filterName());
}

bool FilterHostModel::hasPlugin(const QString& name) const {
    return plugins_.value(name, nullptr) != nullptr;
}

void FilterHostModel::setCurrentIndex(int index) {
    if (index < 0 || index == currentIndex_ || index >= filterList_.size()) {
        return;
    }
    onViewChanged();
    if (PluginInterface* current = pluginAt(currentIndex_)) {
        current->deactivate();
    }
    if (PluginInterface* next = pluginAt(index)) {
        next->activate();
        currentIndex_ = index;
    }
    emit currentIndexChanged();
}

void FilterHostModel::setEdited(bool value) {
    if (edited_ != value) {
        edited_ = value;
        emit editedChanged();
    }
}

void FilterHostModel::setDirty(bool value) {
    if (dirty_ != value) {
        dirty_ = value;
        emit dirtyChanged();
    }
}

void FilterHostModel::onFilterCalled() {
    // The plug-in writes the working picture next.
    if (project_ != nullptr) {
        project_->ownFilteredImage();
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
}

void FilterHostModel::onFilterApplied(bool changed, bool maskChanged) {
    Q_UNUSED(maskChanged)
    QGuiApplication::restoreOverrideCursor();
    if (changed) {
        setEdited(true);
    }
    callWindow("updateImage");
}

void FilterHostModel::onViewChanged() {
    callWindow("updateImage");
    callWindow("updateOriginalImage");
}

void FilterHostModel::onSaveRequested() {
    if (edited_) {
        saveFile();
    }
}

void FilterHostModel::callWindow(const char* method) {
    if (window_ != nullptr) {
        QMetaObject::invokeMethod(window_, method, Qt::AutoConnection);
    }
}

void FilterHostModel::updateOriginal() {
    if (project_ == nullptr) {
        return;
    }
    project_->originalImage() = project_->filteredImage().clone();
    project_->originalMask() = project_->filteredMask().clone();
    project_->originalShadowMask() = project_->filteredShadowMask().clone();
    callWindow("updateOriginalImage");
    emit changesApplyed();
}

void FilterHostModel::restoreFilteredToOriginal() {
    if (project_ == nullptr) {
        return;
    }
    project_->shareOriginalAsFiltered();
    callWindow("updateImage");
    emit editedChanged();
    emit changesReverted();
}

void FilterHostModel::restoreFileOriginalImage() {
    if (project_ != nullptr) {
        project_->shareOriginalAsFiltered();
    }
    callWindow("updateImage");
    callWindow("updateOriginalImage");
    setEdited(false);
    emit editedChanged();
    emit changesReverted();
}

void FilterHostModel::reloadImage() {
    if (project_ == nullptr) {
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    for (PluginInterface* plugin : plugins_) {
        if (plugin != nullptr) {
            plugin->deactivate();
        }
    }
    project_->startImageLoading();
    for (PluginInterface* plugin : plugins_) {
        if (plugin != nullptr) {
            plugin->reload();
        }
    }
    if (PluginInterface* current = pluginAt(currentIndex_)) {
        current->activate();
    }
    restoreFileOriginalImage();
    QGuiApplication::restoreOverrideCursor();
}

void FilterHostModel::setProjectData(ProjectData* project) {
    if (project == project_) {
        return;
    }
    project_ = project;
    engine_.followProjectData(project);
    connect(project, &ProjectData::backgroundColorChanged, this, &FilterHostModel::backgroundColorChanged);
    connect(project, &ProjectData::backgroundStyleChanged, this, &FilterHostModel::transparencyChanged);
    connect(project, &ProjectData::isShadowEnabledChanged, this, &FilterHostModel::isShadowEnabledChanged);
    connect(project, &ProjectData::featherChanged, this, &FilterHostModel::featherChanged);
}

bool FilterHostModel::canUndo() const {
    return undoStack_->canUndo();
}

bool FilterHostModel::canRedo() const {
    return undoStack_->canRedo();
}

void FilterHostModel::undoSlot() {
    qDebug() << "undo action called";
    undoStack_->undo();
}

void FilterHostModel::redoSlot() {
    qDebug() << "redo action called";
    undoStack_->redo();
}

void FilterHostModel::showHistoryWindow() {
    historyWindow_->setVisible(!historyWindow_->isVisible());
}

void FilterHostModel::hideHistoryWindow() {
    historyWindow_->hide();
}
