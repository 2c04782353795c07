#include "umbrafilter/umbrafilter.h"

#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"
#include "umbrafilter/mask_config_parser.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml>

#include <string>

namespace {

const QString BackupPreset = QStringLiteral("backupPreset");
// Taken once, when the library is loaded (the host installs its translation before).
const QString NewPresetName =
    QCoreApplication::translate("Umbrafilter", "+ New preset", "qt.Umbrafilter.ComboBox.newPreset");

} // namespace

Umbrafilter::Umbrafilter() : QObject(nullptr), batchProcessor_(&libraries, this) {
    qInfo() << pluginId() << " version: " << interfaceVersion;
}

Umbrafilter::~Umbrafilter() {
    if (panelObject != nullptr) {
        panelObject->deleteLater();
    }
}

void Umbrafilter::createPluginUi(QQmlEngine*, QObject*) {}

QString Umbrafilter::filterName() {
    return tr("Mask and Shadow Editor", "qt.Umbrafilter.Filter.Name");
}

QString Umbrafilter::pluginId() {
    return Filtrano::MaskShadowEditorId;
}

void Umbrafilter::setSettings(QJsonObject* settings) {
    settings_ = settings;
}

QImage Umbrafilter::filteredQImage() {
    return filteredQImageOf(filteredImageCell);
}

bool Umbrafilter::readMaskConfig() {
    isResetting_ = true;
    if (projectData == nullptr) {
        return false;
    }
    if (projectData->maskConfigFile().isEmpty()) {
        // Most pictures have no background-removal run: that is no fault, the filter is just not offered.
        qInfo() << "no mask parameter file for" << projectData->imagePath();
        return false;
    }
    MaskConfigParser parser(&shadow_, projectData);
    const QString path = projectData->maskDirectory() + QDir::separator() + projectData->maskConfigFile();
    if (!parser.loadFromFile(path)) {
        return false;
    }
    projectData->ensureCliporaImagesLoaded();
    return true;
}

bool Umbrafilter::initPlugin() {
    if (!readMaskConfig()) {
        return false;
    }
    batchProcessor_.setProject(projectData);
    batchProcessor_.setShadow(&shadow_);
    connect(projectData, &ProjectData::maskParamChanged, this, &Umbrafilter::applyMaskChagne);
    connect(&shadow_, &ShadowProperties::shadowParamsChanged, this, &Umbrafilter::applyShadowChange);
    connect(projectData, &ProjectData::backgroundStyleChanged, this, &Umbrafilter::applyBgColorChange);
    connect(projectData, &ProjectData::backgroundColorChanged, this, &Umbrafilter::applyBgColorChange);
    connect(projectData, &ProjectData::cliporaImagesLoadingEnded, this, [this] { cliporaImagesLoaded_ = true; });
    connect(projectData, &ProjectData::loadCompleted, this, [this] { projectLoaded_ = true; });
    connect(projectData, &ProjectData::cliporaImagesLoadingEnded, this, &Umbrafilter::initAfterImagesLoad);
    connect(projectData, &ProjectData::loadCompleted, this, &Umbrafilter::initAfterImagesLoad);
    rebuildPresetNames();
    initialized = true;
    return true;
}

void Umbrafilter::reload() {
    readMaskConfig();
}

void Umbrafilter::registerQmlTypes(QQmlEngine*, QObject*) {
    ProjectData::registerProductTypeEnum();
    qmlRegisterSingletonInstance("vorn360.maskShadow", 1, 0, "Shadow", &shadow_);
    qmlRegisterSingletonInstance("vorn360.maskShadow", 1, 0, "Presets", this);
    qmlRegisterSingletonInstance("vorn360.maskShadow", 1, 0, "MaskShadowBatchProcessor", &batchProcessor_);
}

void Umbrafilter::loadQmlUI(QQmlEngine* engine) {
    component = new QQmlComponent(engine, this);
    connect(component, &QQmlComponent::statusChanged, this, &Umbrafilter::qmlComponentStatusChanged);
    component->loadUrl(QUrl(QStringLiteral("qrc:/Umbrafilter.qml")));
    panelObject = component->create();
    panelItem = qobject_cast<QQuickItem*>(panelObject);
}

void Umbrafilter::qmlComponentStatusChanged(QQmlComponent::Status status) {
    if (status != QQmlComponent::Ready) {
        qInfo() << component->errorString();
    }
}

void Umbrafilter::storeBackup() {
    MaskConfigParser(&shadow_, projectData).storePreset(backup_, BackupPreset);
}

void Umbrafilter::initAfterImagesLoad() {
    if (cliporaImagesLoaded_ && projectLoaded_) {
        storeBackup();
        isResetting_ = false;
        return;
    }
    qDebug() << "images not rady yet | cliporaImages:" << cliporaImagesLoaded_ << "mianImage" << projectLoaded_;
}

void Umbrafilter::applyMaskAndShadowChange() {
    if (!active) {
        return;
    }
    qDebug() << "apply mask and shadow";
    filterApply(ChangeClipora, ChangeShadow);
    emit filterApplied(true, true);
}

void Umbrafilter::applyMaskChagne() {
    if (!active) {
        return;
    }
    filterApply(ChangeClipora, KeepShadow);
    emit filterApplied(false, true);
}

void Umbrafilter::applyShadowChange() {
    if (!active) {
        return;
    }
    qDebug() << "apply mask and shadow";
    filterApply(KeepClipora, ChangeShadow);
    emit filterApplied(true, false);
}

void Umbrafilter::applyBgColorChange() {
    qDebug() << Q_FUNC_INFO << "isActive:" << active;
    if (!active) {
        return;
    }
    filterApply(KeepClipora, KeepShadow);
    emit filterApplied(true, false);
}

void Umbrafilter::filterApply(Umbrafilter::CliporaMask changeClipora, Umbrafilter::ShadowMask) {
    if (isResetting_ || projectData == nullptr) {
        return;
    }
    if (libraries == nullptr || libraries->alterMask == nullptr) {
        qWarning() << "the mask library is not available: the mask is not recomputed";
        return;
    }
    ProjectData& project = *projectData;
    AlterMaskFlags flags{static_cast<std::uint8_t>(changeClipora == ChangeClipora ? 1 : 0),
                         static_cast<std::uint8_t>(project.isShadowEnabled() ? 1 : 0)};
    const std::wstring extra = MaskConfigParser(&shadow_, projectData).extraParameters().toStdWString();
    std::int32_t density = project.density();
    std::int32_t opacity = project.opacity();
    std::int32_t smooth = project.smoothEdge();
    std::int32_t product = static_cast<std::int32_t>(project.productType());
    emit filterCalled();
    cv::Mat shadowMask = project.isShadowEnabled() ? project.filteredShadowMask() : cv::Mat();
    const std::int32_t result =
        libraries->alterMask(&project.cliporaImage0(), &project.cliporaImage1(), &project.cliporaImage2(),
                             &project.shadowImage(), &project.filteredImage(), &project.filteredMask(),
                             &project.filteredEditorMask(), &shadowMask, &product, &density, &opacity, &smooth,
                             extra.c_str(), &flags);
    if (result != 0) {
        qWarning() << "the mask library failed with code" << result;
    }
}

void Umbrafilter::onChangesApplyed() {
    if (active) {
        storeBackup();
    }
}

void Umbrafilter::onChangesReverted() {
    isResetting_ = true;
    MaskConfigParser(&shadow_, projectData).applyPreset(backup_, BackupPreset);
    isResetting_ = false;
    emit changesReverted();
}

void Umbrafilter::onSaveProject(QString fileName, bool) {
    const QString path = fileName + Filtrano::MaskFolderSuffix + QDir::separator() + projectData->maskConfigFile();
    MaskConfigParser(&shadow_, projectData).writeParFile(path);
}

void Umbrafilter::rebuildPresetNames() {
    if (settings_ == nullptr) {
        return;
    }
    presetNames_.clear();
    presetNames_.insert(NewPresetName, false);
    const QMap<QString, bool> flags = MaskConfigParser::presetWriteFlags(*settings_);
    for (auto it = flags.begin(); it != flags.end(); ++it) {
        presetNames_.insert(it.key(), it.value());
    }
    emit presetNamesChanged();
}

int Umbrafilter::getPresetIndex(const QString& name) const {
    return presetNames().indexOf(name);
}

bool Umbrafilter::isWritable(const QString& name) const {
    return presetNames_.value(name, false);
}

void Umbrafilter::loadPreset(const QString& name) {
    qDebug() << Q_FUNC_INFO;
    if (name.isEmpty() || settings_ == nullptr) {
        return;
    }
    isResetting_ = true;
    MaskConfigParser(&shadow_, projectData).applyPreset(*settings_, name);
    isResetting_ = false;
    applyMaskAndShadowChange();
    saveCurrent();
}

void Umbrafilter::savePreset(const QString& name) {
    qDebug() << Q_FUNC_INFO << name;
    if (settings_ == nullptr) {
        return;
    }
    MaskConfigParser(&shadow_, projectData).storePreset(*settings_, name);
    presetNames_.insert(name, true);
    emit presetNamesChanged();
}

void Umbrafilter::deletePreset(const QString& name) {
    qDebug() << Q_FUNC_INFO << name;
    if (settings_ != nullptr && MaskConfigParser::deletePresetFromSettings(*settings_, name)) {
        rebuildPresetNames();
    }
}

void Umbrafilter::saveCurrent() {
    if (settings_ != nullptr) {
        MaskConfigParser(&shadow_, projectData).saveCurrent(*settings_);
    }
}
