#include "umbrafilter/batch_processor.h"

#include "interface/filter_host_libraries.h"
#include "interface/filtrano_constants.h"
#include "interface/mat_helpers.h"
#include "interface/picture_file.h"
#include "interface/project_data.h"
#include "umbrafilter/mask_config_parser.h"
#include "umbrafilter/shadow_properties.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <string>

namespace {

const QString SourcePreset = QStringLiteral("sourcePreset");

} // namespace

BatchProcessor::BatchProcessor(FilterHostLibraries* const* bridge, QObject* parent)
    : QObject(parent), bridge_(bridge) {}

void BatchProcessor::processDir() {
    emit processingStarted();
    qDebug() << Q_FUNC_INFO;
    if (running_) {
        qInfo() << "a folder run is already running";
        return;
    }
    if (project_ == nullptr) {
        errorStgring_ = tr("ProjectData not provided", "qt.BatchProcessor.error.noProjectData");
        emit processingError();
        return;
    }
    if (shadow_ == nullptr) {
        errorStgring_ = tr("ShadowProperties not provided", "qt.BatchProcessor.error.noShadowData");
        emit processingError();
        return;
    }
    files_ = project_->getFilesWithMaskInProjectDir();
    emit itemsCountChanged();
    currentItem_ = 0;
    emit currentItemChanged();
    stopRequested_ = false;
    source_ = QJsonObject();
    MaskConfigParser(shadow_, project_).storePreset(source_, SourcePreset);
    if (files_.isEmpty()) {
        emit processingFinished();
        return;
    }
    running_ = true;
    startNext();
}

void BatchProcessor::startNext() {
    currentName_ = files_.at(currentItem_);
    emit currentNameChanged();
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, &BatchProcessor::onItemFinished);
    connect(watcher, &QFutureWatcher<void>::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(QtConcurrent::run(&BatchProcessor::processPicture, project_->imageDirectory(), currentName_,
                                         source_, *bridge_, project_));
}

void BatchProcessor::onItemFinished() {
    ++currentItem_;
    emit currentItemChanged();
    if (currentItem_ >= files_.size() || stopRequested_) {
        running_ = false;
        emit processingFinished();
        return;
    }
    startNext();
}

void BatchProcessor::cancel() {
    currentName_ = tr("<Stopping process>", "qt.Umbrafilter.progressDialog.onCancle");
    emit currentNameChanged();
    stopRequested_ = true;
}

void BatchProcessor::processPicture(const QString& folder, const QString& fileName, const QJsonObject& source,
                                    FilterHostLibraries* libraries, ProjectData* host) {
    ProjectData project;
    ShadowProperties shadow;
    const QString picturePath = folder + QDir::separator() + fileName;
    const QString maskFolder = picturePath + Filtrano::MaskFolderSuffix;
    if (!QFileInfo(maskFolder).isDir()) {
        qInfo() << "no mask dir for:" << fileName;
        return;
    }
    const QStringList parameterFiles = QDir(maskFolder).entryList(
        QStringList{QStringLiteral("*.") + Filtrano::MaskConfigSuffix}, QDir::Files, QDir::Unsorted);
    if (parameterFiles.isEmpty()) {
        qInfo() << "Mask dir" << maskFolder << "doesn't contain " << Filtrano::MaskConfigSuffix << "file";
        return;
    }
    QObject::connect(&project, &ProjectData::loadCompleted, &project,
                     [&project, host] { host->setCurrentInBatch(project.originalImage()); }, Qt::DirectConnection);
    project.setImagePath(picturePath);
    project.setImageDirectory(folder);
    project.setImageFileName(fileName);
    project.setMaskDirectory(maskFolder);
    project.setMaskConfigFile(parameterFiles.first());
    project.startImageLoading()->waitForFinished();

    MaskConfigParser parser(&shadow, &project);
    const QString parameterPath = QDir(maskFolder).absoluteFilePath(project.maskConfigFile());
    if (!parser.loadFromFile(parameterPath)) {
        qInfo() << "Error parsing config file:" << project.maskConfigFile();
        return;
    }
    project.loadCliporaImagesAndWait();
    // Delivers the finished loads to the project on this thread: its matrices are filled here.
    QCoreApplication::processEvents();

    parser.applyPreset(source, SourcePreset);
    const std::wstring extra = parser.extraParameters().toStdWString();
    std::int32_t density = project.density();
    std::int32_t opacity = project.opacity();
    std::int32_t smooth = project.smoothEdge();
    std::int32_t product = static_cast<std::int32_t>(project.productType());
    AlterMaskFlags flags{1, static_cast<std::uint8_t>(project.isShadowEnabled() ? 1 : 0)};
    qDebug() << "is Shadow Enabled:" << project.isShadowEnabled() << project.filteredShadowMask().empty();
    cv::Mat shadowMask = project.isShadowEnabled() ? project.filteredShadowMask() : cv::Mat();

    if (libraries == nullptr || libraries->alterMask == nullptr) {
        qWarning() << "the mask library is not available, picture skipped:" << fileName;
        return;
    }
    // The mask library writes the picture's alpha in place.
    project.ownFilteredImage();
    const std::int32_t result =
        libraries->alterMask(&project.cliporaImage0(), &project.cliporaImage1(), &project.cliporaImage2(),
                             &project.shadowImage(), &project.filteredImage(), &project.filteredMask(),
                             &project.filteredEditorMask(), &shadowMask, &product, &density, &opacity, &smooth,
                             extra.c_str(), &flags);
    if (result != 0) {
        // Nothing was recomputed: the picture and its files stay as they are.
        qWarning() << "the mask library failed with code" << result << "on" << fileName;
        return;
    }
    parser.writeParFile(parameterPath);
    Filtrano::writePicture(project.filteredImage(), picturePath, host->jpegQuality());
    if (Filtrano::isNotEmpty(project.filteredEditorMask()) && !project.maskOutFile().isEmpty()) {
        Filtrano::writePicture(project.filteredEditorMask(),
                               maskFolder + QDir::separator() + project.maskOutFile());
    }
    if (Filtrano::isNotEmpty(project.filteredShadowMask()) && !project.shadowMaskFile().isEmpty()) {
        Filtrano::writePicture(project.filteredShadowMask(),
                               maskFolder + QDir::separator() + project.shadowMaskFile());
    }
}
