#include "host/filter_image_provider.h"

#include "interface/project_data.h"

#include <QDebug>
#include <QHash>

#include <functional>

QImage FilterHost::matToQImage(const cv::Mat& matrix) {
    const int step = static_cast<int>(matrix.step);
    switch (matrix.type()) {
    case CV_8UC1:
        return QImage(matrix.data, matrix.cols, matrix.rows, step, QImage::Format_Grayscale8);
    case CV_8UC3:
        return QImage(matrix.data, matrix.cols, matrix.rows, step, QImage::Format_RGB888).rgbSwapped();
    case CV_8UC4:
        return QImage(matrix.data, matrix.cols, matrix.rows, step, QImage::Format_ARGB32);
    default:
        qWarning() << "cv::Mat image type not handled:" << matrix.type();
        return QImage();
    }
}

FilterImageProvider::FilterImageProvider(ProjectData* project)
    : QQuickImageProvider(QQuickImageProvider::Image), project_(project) {}

QImage FilterImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    Q_UNUSED(size)
    Q_UNUSED(requestedSize)
    // The views keep the picture past this call while the matrices may get new buffers: hand out copies.
    QImage image = served(id).copy();
    if (image.isNull() && (id == "filtered" || id == "original")) {
        // Asked before the picture has loaded (the filter list changes while it loads): nothing to show yet.
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image;
}

QImage FilterImageProvider::served(const QString& id) {
    ProjectData& p = *project_;
    const auto byViewMode = [&p](cv::Mat& picture, cv::Mat& mask) {
        switch (p.viewMode()) {
        case View::Mode::Normal:
            return FilterHost::matToQImage(picture);
        case View::Mode::Mask:
            return FilterHost::matToQImage(mask);
        }
        return QImage();
    };
    if (id == "filtered") {
        return byViewMode(p.filteredImage(), p.filteredMask());
    }
    if (id == "original") {
        return byViewMode(p.originalImage(), p.originalMask());
    }
    if (id == "currentInBatch") {
        // The copy is made while this header still holds the pixels the batch run may replace.
        return FilterHost::matToQImage(p.currentInBatch()).copy();
    }
    static const QHash<QString, cv::Mat& (ProjectData::*)()> matrices = {
        {"originalImage", &ProjectData::originalImage},
        {"filteredImage", &ProjectData::filteredImage},
        {"originalImageBGR", &ProjectData::originalImageBGR},
        {"filteredImageBGR", &ProjectData::filteredImageBGR},
        {"originalImageHSV", &ProjectData::originalImageHSV},
        {"filteredImageHSV", &ProjectData::filteredImageHSV},
        {"originalMask", &ProjectData::originalMask},
        {"filteredMask", &ProjectData::filteredMask},
        {"filteredEditorMask", &ProjectData::filteredEditorMask},
        {"cliporaImage0", &ProjectData::cliporaImage0},
        {"cliporaImage1", &ProjectData::cliporaImage1},
        {"cliporaImage2", &ProjectData::cliporaImage2},
        {"shadowImage", &ProjectData::shadowImage},
        {"originalShadowMask", &ProjectData::originalShadowMask},
        {"filteredShadowMask", &ProjectData::filteredShadowMask},
        {"selectionMask", &ProjectData::selectionMask},
    };
    const auto found = matrices.constFind(id);
    if (found == matrices.constEnd()) {
        qDebug() << "unknown Image id:" << id;
        return QImage();
    }
    return FilterHost::matToQImage((p.*found.value())());
}

FilterImageInfo::FilterImageInfo(QObject* parent) : QObject(parent) {}

void FilterImageInfo::setScale(double value) {
    if (value == scale_) {
        return;
    }
    scale_ = value;
    emit scaleChanged();
}

void FilterImageInfo::setSliderValue(int value) {
    sliderValue_ = value;
    emit sliderValueChanged();
}

void FilterImageInfo::calculateMaxSliderValue(double theScale) {
    int count = 0;
    while (theScale < 200 && theScale > 0) {
        ++count;
        theScale *= 1.25;
    }
    maxSliderValue_ = count;
    sliderValue_ = 0;
    emit sliderValueChanged();
    emit maxSliderValueChanged();
}

void FilterImageInfo::setImageSize(int width, int height) {
    width_ = width;
    height_ = height;
}
