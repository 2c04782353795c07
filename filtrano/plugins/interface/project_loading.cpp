// Loading the picture and its companion images into the project model, and the scans of its folder.
#include "interface/filtrano_constants.h"
#include "interface/mat_helpers.h"
#include "interface/project_data.h"

#include "common/general_codecs.hpp"
#include "common/jpeg_decoder.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <opencv2/imgcodecs.hpp>

#include <vector>
#include <opencv2/imgproc.hpp>

namespace {

// Decodes the file straight from a memory mapping of it; an empty matrix when it cannot be read. JPEG
// files come in the given layout, other files as their codec gives them.
cv::Mat decodeMapped(const QString& path, toolpictures::JpegLayout layout) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) {
        return cv::Mat();
    }
    uchar* bytes = file.map(0, file.size(), QFileDevice::MapPrivateOption);
    if (bytes == nullptr) {
        return cv::Mat();
    }
    // JPEG files by libjpeg-turbo straight from the mapping; other files by the image library's codecs,
    // which are loaded only when such a file comes (they and the libraries behind them cost a start 40 MB).
    cv::Mat decoded;
    try {
        const auto size = static_cast<std::size_t>(file.size());
        if (toolpictures::decodeJpeg(bytes, size, decoded, toolpictures::JpegColour::BesideDecoding, layout) ==
            toolpictures::JpegDecodeResult::NotHandled) {
            toolpictures::decodeGeneral(std::vector<uchar>(bytes, bytes + size), cv::IMREAD_UNCHANGED, decoded);
        }
    } catch (const std::exception& error) {
        qWarning() << "cannot decode" << path << error.what();
        decoded = cv::Mat();
    }
    file.unmap(bytes);
    return decoded;
}

} // namespace

void ProjectData::openImage(const QString& path) {
    const QFileInfo info(path);
    setImagePath(path);
    setImageDirectory(info.absolutePath());
    setImageFileName(info.fileName());
    qInfo() << "image file" << path << "image directory" << info.absolutePath();
    setMaskDirectory(path + Filtrano::MaskFolderSuffix);
    findMaskConfigFile();
    // A picture without masks has its own solid background; the mask folder's parameter file tells the
    // background of a picture with masks when the mask filter reads it.
    setBackgroundStyle(maskConfigExists() ? Background::Style::Transparent : Background::Style::Solid);
    startImageLoading();
}

void ProjectData::findMaskConfigFile() {
    if (!QFileInfo(maskDirectory_).isDir()) {
        return;
    }
    QDirIterator entries(maskDirectory_, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isFile() && entry.suffix().compare(Filtrano::MaskConfigSuffix, Qt::CaseInsensitive) == 0) {
            setMaskConfigFile(entry.fileName());
            return;
        }
    }
}

bool ProjectData::maskConfigExists() const {
    return !maskDirectory_.isEmpty() && !maskConfigFile_.isEmpty() &&
           QFileInfo::exists(maskDirectory_ + "/" + maskConfigFile_);
}

cv::Mat ProjectData::decodeImageFile(const QString& path) {
    qDebug() << "Loading started:" << path;
    // A JPEG file is decoded straight into the four channels the project works on.
    cv::Mat decoded = decodeMapped(path, toolpictures::JpegLayout::Bgra);
    if (decoded.empty()) {
        return decoded;
    }
    if (decoded.depth() != CV_8U) {
        // Deeper pictures are brought to 8 bits before their channels are arranged.
        const double scale = decoded.depth() == CV_16U ? 1.0 / 257.0 : 1.0;
        decoded.convertTo(decoded, CV_MAKETYPE(CV_8U, decoded.channels()), scale);
    }
    cv::Mat bgra;
    switch (decoded.channels()) {
    case 4:
        return decoded;
    case 3:
        cv::cvtColor(decoded, bgra, cv::COLOR_BGR2BGRA);
        return bgra;
    case 1:
        cv::cvtColor(decoded, bgra, cv::COLOR_GRAY2BGRA);
        return bgra;
    default:
        qWarning() << "unsupported picture channels:" << decoded.channels() << path;
        return cv::Mat();
    }
}

cv::Mat ProjectData::decodeRawImageFile(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return cv::Mat();
    }
    return decodeMapped(path, toolpictures::JpegLayout::Bgr);
}

QFutureWatcher<cv::Mat>* ProjectData::startImageLoading() {
    imageWatcher_ = new QFutureWatcher<cv::Mat>(this);
    QFutureWatcher<cv::Mat>* watcher = imageWatcher_;
    connect(watcher, &QFutureWatcher<cv::Mat>::finished, this, [this, watcher] {
        if (watcher == imageWatcher_) {
            onImageLoaded();
        } else {
            watcher->deleteLater();
        }
    });
    watcher->setFuture(QtConcurrent::run(&ProjectData::decodeImageFile, QString(imagePath_)));
    return watcher;
}

void ProjectData::onImageLoaded() {
    // The decoded picture is this project's alone: it is taken, not copied. The working picture shares its
    // pixels until the first edit; the colour-space forms are made when first read.
    originalImage_ = imageWatcher_->result();
    originalImageBGR_.release();
    originalImageHSV_.release();
    shareOriginalAsFiltered();
    filteredImageBGR_.release();
    filteredImageHSV_.release();
    filteredBGRPending_ = true;
    filteredHSVPending_ = true;
    if (selectionPending_ || selectionMask_.empty() ||
        (Filtrano::isNotEmpty(originalImage_) && selectionMask_.size() != originalImage_.size())) {
        // A kept selection of another size cannot cover this picture: the whole picture, made when first read.
        selectionMask_.release();
        selectionPending_ = true;
    }
    imageWatcher_->deleteLater();
    imageWatcher_ = nullptr;
    emit loadCompleted();
    emit imageSizeChanged();
}

void ProjectData::loadCliporaImages(QList<QFuture<cv::Mat>>* futures) {
    for (const auto& [name, target] : companions_) {
        auto* watcher = new QFutureWatcher<cv::Mat>(this);
        connect(watcher, &QFutureWatcher<cv::Mat>::finished, this, &ProjectData::onCliporaImageLoaded);
        companionWatchers_.insert(watcher, target);
        const QFuture<cv::Mat> future =
            QtConcurrent::run(&ProjectData::decodeRawImageFile, maskDirectory_ + "/" + *name);
        watcher->setFuture(future);
        if (futures != nullptr) {
            QCoreApplication::processEvents();
            futures->append(future);
        }
    }
}

void ProjectData::loadCliporaImagesAndWait() {
    QList<QFuture<cv::Mat>> futures;
    loadCliporaImages(&futures);
    for (QFuture<cv::Mat>& future : futures) {
        future.waitForFinished();
    }
}

void ProjectData::ensureCliporaImagesLoaded() {
    if (finishedCompanions_ == 0 && companionWatchers_.isEmpty()) {
        loadCliporaImages();
    }
}

void ProjectData::onCliporaImageLoaded() {
    ++finishedCompanions_;
    if (finishedCompanions_ != static_cast<int>(companions_.size())) {
        return;
    }
    for (auto it = companionWatchers_.begin(); it != companionWatchers_.end(); ++it) {
        if (it.key()->isFinished()) {
            *it.value() = it.key()->result().clone();
        }
    }
    if (Filtrano::isNotEmpty(cliporaImage0_)) {
        emit cliporaImage0Changed();
    }
    if (Filtrano::isNotEmpty(cliporaImage1_)) {
        emit cliporaImage1Changed();
    }
    if (Filtrano::isNotEmpty(cliporaImage2_)) {
        emit cliporaImage2Changed();
    }
    if (Filtrano::isNotEmpty(shadowImage_)) {
        emit shadowImageChanged();
    }
    if (Filtrano::isNotEmpty(originalShadowMask_)) {
        filteredShadowMask_ = originalShadowMask_.clone();
        emit originalShadowMaskChanged();
        emit isShadowAvailableChanged();
    }
    if (Filtrano::isNotEmpty(originalMask_)) {
        emit originalMaskChanged();
        // The working masks are one channel whatever the files hold: the tool writes one channel, a mask
        // with alpha gives its alpha.
        if (Filtrano::isNotEmpty(originalShadowMask_) && shadowFlag_) {
            filteredMask_ = Filtrano::maskOverShadow(originalMask_, originalShadowMask_);
        } else {
            filteredMask_ = Filtrano::singleChannelMask(originalMask_).clone();
        }
        emit filteredMaskChanged();
        filteredEditorMask_ = filteredMask_.clone();
        emit filteredEditorMaskChanged();
    }
    emit cliporaImagesLoadingEnded();
    emit statusBarMessage(QStringLiteral("Finished loading clipora Images"));
}

QStringList ProjectData::getAllFilesInProjectDir() const {
    QDir folder(imageDirectory_);
    folder.setNameFilters(nameFilters_);
    folder.setFilter(QDir::Files);
    folder.setSorting(QDir::Unsorted);
    QStringList names = folder.entryList();
    names.removeOne(imageFileName_);
    return names;
}

QStringList ProjectData::getFilesWithMaskInProjectDir() const {
    QStringList names;
    for (const QString& name : getAllFilesInProjectDir()) {
        if (QFileInfo(imageDirectory_ + QDir::separator() + name + Filtrano::MaskFolderSuffix).isDir()) {
            names.append(name);
        }
    }
    return names;
}

QStringList ProjectData::getFilesWithMaskAndTransparency() const {
    QStringList names;
    for (const QString& name : getFilesWithMaskInProjectDir()) {
        if (Filtrano::TransparentFormats.contains(QFileInfo(name).suffix(), Qt::CaseSensitive)) {
            names.append(name);
        }
    }
    return names;
}

QStringList ProjectData::getFilesWithMaskAndNoTransparency() const {
    QStringList names;
    for (const QString& name : getFilesWithMaskInProjectDir()) {
        if (!Filtrano::TransparentFormats.contains(QFileInfo(name).suffix(), Qt::CaseSensitive)) {
            names.append(name);
        }
    }
    return names;
}
