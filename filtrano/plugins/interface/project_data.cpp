#include "interface/project_data.h"

#include "interface/filtrano_constants.h"
#include "interface/mat_helpers.h"

#include <QDebug>
#include <QMutexLocker>
#include <QStringList>
#include <QtQml>

#include <opencv2/imgproc.hpp>

#include <algorithm>

ProjectData::ProjectData(QObject* parent) : QObject(parent) {
    companions_ = {{&maskOutFile_, &originalMask_},        {&cliporaImage0File_, &cliporaImage0_},
                   {&cliporaImage1File_, &cliporaImage1_}, {&cliporaImage2File_, &cliporaImage2_},
                   {&shadowMaskFile_, &originalShadowMask_}, {&shadowImageFile_, &shadowImage_}};
    nameFilters_ = QStringList{"*.bmp", "*.jpg", "*.jpeg", "*.jpe", "*.jfif", "*.png", "*.tif", "*.tiff"};

    for (auto signal : {&ProjectData::productTypeChanged, &ProjectData::hDetectorChanged,
                        &ProjectData::opacityChanged, &ProjectData::densityChanged,
                        &ProjectData::recoverEdgeChanged, &ProjectData::smoothEdgeChanged,
                        &ProjectData::isShadowEnabledChanged}) {
        connect(this, signal, this, &ProjectData::maskParamChanged);
    }
    connect(this, &ProjectData::shadowImageChanged, this, &ProjectData::isShadowAvailableChanged);
    connect(this, &ProjectData::originalShadowMaskChanged, this, &ProjectData::isShadowAvailableChanged);
    connect(this, &ProjectData::isShadowAvailableChanged, this, &ProjectData::isShadowEnabledChanged);
}

ProjectData::~ProjectData() {
    // Picture loads still running on the thread pool finish before the project goes, so none outlives
    // the program's libraries at exit.
    for (QFutureWatcher<cv::Mat>* watcher : findChildren<QFutureWatcher<cv::Mat>*>()) {
        watcher->disconnect(this);
        watcher->waitForFinished();
    }
}

void ProjectData::setMaskDirectory(const QString& value) {
    setValue(maskDirectory_, value, &ProjectData::maskDirectoryChanged);
}

void ProjectData::setImageDirectory(const QString& value) {
    setValue(imageDirectory_, value, &ProjectData::imageDirectoryChanged);
}

void ProjectData::setImagePath(const QString& value) {
    setValue(imagePath_, value, &ProjectData::imagePathChanged);
}

void ProjectData::setImageFileName(const QString& value) {
    setValue(imageFileName_, value, &ProjectData::imageFileNameChanged);
}

void ProjectData::setMaskConfigFile(const QString& value) {
    setValue(maskConfigFile_, value, &ProjectData::maskConfigFileChanged);
}

void ProjectData::setMaskOutFile(const QString& value) {
    setValue(maskOutFile_, value, &ProjectData::maskOutFileChanged);
}

void ProjectData::setTemporaryDirectory(const QString& value) {
    setValue(temporaryDirectory_, value, &ProjectData::temporaryDirectoryChanged);
}

void ProjectData::setCliporaImage0File(const QString& value) {
    setValue(cliporaImage0File_, value, &ProjectData::cliporaImage0FileChanged);
}

void ProjectData::setCliporaImage1File(const QString& value) {
    setValue(cliporaImage1File_, value, &ProjectData::cliporaImage1FileChanged);
}

void ProjectData::setCliporaImage2File(const QString& value) {
    setValue(cliporaImage2File_, value, &ProjectData::cliporaImage2FileChanged);
}

void ProjectData::setCliporaParamsFile(const QString& value) {
    setValue(cliporaParamsFile_, value, &ProjectData::cliporaParamsFileChanged);
}

void ProjectData::setShadowMaskFile(const QString& value) {
    setValue(shadowMaskFile_, value, &ProjectData::shadowMaskFileChanged);
}

void ProjectData::setShadowImageFile(const QString& value) {
    setValue(shadowImageFile_, value, &ProjectData::shadowImageFileChanged);
}

void ProjectData::setOutPath(const QString& value) {
    setValue(outPath_, value, &ProjectData::outPathChanged);
}

void ProjectData::setExtraCliporaCameraRotation(const QString& value) {
    setValue(extraCliporaCameraRotation_, value, &ProjectData::extraCliporaCameraRotationChanged);
}

void ProjectData::setExtraCliporaRotation(const QString& value) {
    setValue(extraCliporaRotation_, value, &ProjectData::extraCliporaRotationChanged);
}

void ProjectData::setExtraCliporaSharpen(const QString& value) {
    setValue(extraCliporaSharpen_, value, &ProjectData::extraCliporaSharpenChanged);
}

void ProjectData::setExtraCliporaContrast(const QString& value) {
    setValue(extraCliporaContrast_, value, &ProjectData::extraCliporaContrastChanged);
}

void ProjectData::setExtraCliporaSaturation(const QString& value) {
    setValue(extraCliporaSaturation_, value, &ProjectData::extraCliporaSaturationChanged);
}

void ProjectData::setExtraCliporaBrightness(const QString& value) {
    setValue(extraCliporaBrightness_, value, &ProjectData::extraCliporaBrightnessChanged);
}

void ProjectData::setExtraCliporaGama(const QString& value) {
    setValue(extraCliporaGama_, value, &ProjectData::extraCliporaGamaChanged);
}

void ProjectData::setExtraCliporaParams(const QString& value) {
    setValue(extraCliporaParams_, value, &ProjectData::extraCliporaParamsChanged);
}

void ProjectData::setExtraCliporaDevice(const QString& value) {
    setValue(extraCliporaDevice_, value, &ProjectData::extraCliporaDeviceChanged);
}

void ProjectData::setHDetector(bool value) {
    setValue(hDetector_, value, &ProjectData::hDetectorChanged);
}

void ProjectData::setProductType(Product::Type value) {
    setValue(productType_, static_cast<int>(value), &ProjectData::productTypeChanged);
}

void ProjectData::setOpacity(int value) {
    setValue(opacity_, value, &ProjectData::opacityChanged);
}

void ProjectData::setDensity(int value) {
    setValue(density_, value, &ProjectData::densityChanged);
}

void ProjectData::setRecoverEdge(int value) {
    setValue(recoverEdge_, value, &ProjectData::recoverEdgeChanged);
}

void ProjectData::setSmoothEdge(int value) {
    setValue(smoothEdge_, value, &ProjectData::smoothEdgeChanged);
}

void ProjectData::setFeather(int value) {
    setValue(feather_, value, &ProjectData::featherChanged);
}

void ProjectData::setExtraEdges(int value) {
    setValue(extraEdges_, value, &ProjectData::extraEdgesChanged);
}

void ProjectData::setTransparency(int value) {
    setValue(transparency_, value, &ProjectData::transparencyChanged);
}

void ProjectData::setFilteredImage(const cv::Mat& value) {
    filteredImage_ = value.clone();
    emit filteredImageChanged();
}

void ProjectData::ownFilteredImage() {
    if (filteredImage_.u != nullptr && filteredImage_.u == originalImage_.u) {
        filteredImage_ = originalImage_.clone();
    }
}

void ProjectData::shareOriginalAsFiltered() {
    filteredImage_ = originalImage_;
}

void ProjectData::setOriginalImageBGR(const cv::Mat& value) {
    originalImageBGR_ = value.clone();
    emit originalImageBGRChanged();
}

void ProjectData::setFilteredImageBGR(const cv::Mat& value) {
    filteredBGRPending_ = false;
    filteredImageBGR_ = value.clone();
    emit filteredImageBGRChanged();
}

void ProjectData::setOriginalImageHSV(const cv::Mat& value) {
    originalImageHSV_ = value.clone();
    emit originalImageHSVChanged();
}

void ProjectData::setFilteredImageHSV(const cv::Mat& value) {
    filteredHSVPending_ = false;
    filteredImageHSV_ = value.clone();
    emit filteredImageHSVChanged();
}

void ProjectData::setFilteredMask(const cv::Mat& value) {
    filteredMask_ = value.clone();
    emit filteredMaskChanged();
}

void ProjectData::setFilteredEditorMask(const cv::Mat& value) {
    filteredEditorMask_ = value.clone();
    emit filteredEditorMaskChanged();
}

void ProjectData::setShadowImage(const cv::Mat& value) {
    shadowImage_ = value;
    emit shadowImageChanged();
}

void ProjectData::setFilteredShadowMask(const cv::Mat& value) {
    filteredShadowMask_ = value;
    emit filteredShadowMaskChanged();
}

cv::Mat& ProjectData::selectionMask() {
    if (selectionPending_) {
        selectionPending_ = false;
        selectionMask_ = cv::Mat(originalImage_.rows, originalImage_.cols, CV_8UC1, cv::Scalar(255));
    }
    return selectionMask_;
}

void ProjectData::setSelectionMask(const cv::Mat& value) {
    selectionPending_ = false;
    selectionMask_ = value.clone();
    emit selectionMaskChanged();
}
void ProjectData::setExtraCliporaCrop(const QString& value) {
    if (extraCliporaCrop_ == value) {
        return;
    }
    extraCliporaCrop_ = value;
    setCrop(Crop::fromText(value));
    emit extraCliporaCropChanged();
}

void ProjectData::setBackgroundColor(const QColor& value) {
    setValue(backgroundColor_, value, &ProjectData::backgroundColorChanged);
}

void ProjectData::setBackgroundStyle(Background::Style value) {
    setValue(backgroundStyle_, static_cast<int>(value), &ProjectData::backgroundStyleChanged);
}

bool ProjectData::isShadowEnabled() const {
    return isShadowAvailable() && shadowFlag_;
}

void ProjectData::setIsShadowEnabled(bool value) {
    setValue(shadowFlag_, value, &ProjectData::isShadowEnabledChanged);
}

bool ProjectData::isShadowAvailable() const {
    return Filtrano::isNotEmpty(shadowImage_) && Filtrano::isNotEmpty(filteredShadowMask_);
}

void ProjectData::setViewMode(View::Mode value) {
    setValue(viewMode_, static_cast<int>(value), &ProjectData::viewModeChanged);
}

void ProjectData::setProjectIsLoaded(bool value) {
    setValue(projectIsLoaded_, value, &ProjectData::projectIsLoadedChanged);
}

void ProjectData::setCrop(const Crop& value) {
    if (crop_ == value) {
        return;
    }
    crop_ = value;
    emit cropChanged();
}

bool ProjectData::isProductMaskReady() const {
    return Filtrano::isNotEmpty(filteredEditorMask_);
}

QPoint ProjectData::imageSize() const {
    return Filtrano::isNotEmpty(originalImage_) ? QPoint(originalImage_.cols, originalImage_.rows) : QPoint(0, 0);
}

cv::Mat& ProjectData::originalImageBGR() {
    if (originalImageBGR_.empty() && Filtrano::isNotEmpty(originalImage_)) {
        cv::cvtColor(originalImage_, originalImageBGR_, cv::COLOR_BGRA2BGR);
    }
    return originalImageBGR_;
}

cv::Mat& ProjectData::originalImageHSV() {
    if (originalImageHSV_.empty()) {
        const cv::Mat& bgr = originalImageBGR();
        if (Filtrano::isNotEmpty(bgr)) {
            cv::cvtColor(bgr, originalImageHSV_, cv::COLOR_BGR2HSV);
        }
    }
    return originalImageHSV_;
}

cv::Mat& ProjectData::filteredImageBGR() {
    if (filteredBGRPending_) {
        filteredBGRPending_ = false;
        filteredImageBGR_.release();
        if (Filtrano::isNotEmpty(filteredImage_)) {
            cv::cvtColor(filteredImage_, filteredImageBGR_, cv::COLOR_BGRA2BGR);
        }
    }
    return filteredImageBGR_;
}

cv::Mat& ProjectData::filteredImageHSV() {
    if (filteredHSVPending_) {
        filteredHSVPending_ = false;
        filteredImageHSV_.release();
        if (Filtrano::isNotEmpty(filteredImage_)) {
            cv::Mat bgr = filteredBGRPending_ ? cv::Mat() : filteredImageBGR_;
            if (bgr.empty()) {
                cv::cvtColor(filteredImage_, bgr, cv::COLOR_BGRA2BGR);
            }
            cv::cvtColor(bgr, filteredImageHSV_, cv::COLOR_BGR2HSV);
        }
    }
    return filteredImageHSV_;
}

cv::Mat ProjectData::currentInBatch() const {
    QMutexLocker lock(batchMutex_);
    return currentInBatch_;
}

void ProjectData::setCurrentInBatch(const cv::Mat& picture) {
    QMutexLocker lock(batchMutex_);
    currentInBatch_ = picture.clone();
    emit currentInBatchChanged();
}

void ProjectData::registerBackgroundStyleEnum() {
    qmlRegisterUncreatableMetaObject(Background::staticMetaObject, "vorn360.BackgroundStyle", 1, 0,
                                     "BackgroundStyle", "Error: BackgroundStyle is enum, cannot be created.");
}

void ProjectData::registerViewModeEnum() {
    qmlRegisterUncreatableMetaObject(View::staticMetaObject, "vorn360.ViewMode", 1, 0, "ViewMode",
                                     "Error: ViewMode is enum, cannot be created.");
}

void ProjectData::registerProductTypeEnum() {
    qmlRegisterUncreatableMetaObject(Product::staticMetaObject, "vorn360.Enums", 1, 0, "ProductType",
                                     "Error: ProductType enum cannot be created");
}

Crop Crop::fromText(const QString& text) {
    Crop crop;
    crop.text = text;
    if (text.isEmpty()) {
        return crop;
    }
    const QStringList parts = text.split(',', Qt::KeepEmptyParts, Qt::CaseSensitive);
    // A text without its four corner numbers names no rectangle.
    if (parts.size() < 4) {
        return crop;
    }
    if (parts.size() >= 5) {
        crop.whiteBorder = parts[4].trimmed().compare("true", Qt::CaseInsensitive) == 0;
    }
    const int x1 = parts[0].toInt();
    const int y1 = parts[1].toInt();
    const int x2 = parts[2].toInt();
    const int y2 = parts[3].toInt();
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    crop.rect = QRect(left, top, std::max(x1, x2) - left, std::max(y1, y2) - top);
    crop.valid = true;
    qDebug() << "Crop Rect: " << crop.rect << "; white border:" << crop.whiteBorder;
    return crop;
}

cv::Rect Crop::toCvRect() const {
    return valid ? cv::Rect(rect.x(), rect.y(), rect.width(), rect.height()) : cv::Rect(0, 0, 0, 0);
}
