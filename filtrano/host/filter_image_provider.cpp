#include "host/filter_image_provider.h"

#include "interface/mat_helpers.h"
#include "interface/project_data.h"

#include <QDebug>
#include <QHash>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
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

QImage FilterHost::sharedQImage(const cv::Mat& matrix) {
    const auto release = [](void* held) { delete static_cast<cv::Mat*>(held); };
    const int step = static_cast<int>(matrix.step);
    if (!Filtrano::isNotEmpty(matrix) && (matrix.type() == CV_8UC1 || matrix.type() == CV_8UC4)) {
        return QImage();
    }
    switch (matrix.type()) {
    case CV_8UC1:
        return QImage(matrix.data, matrix.cols, matrix.rows, step, QImage::Format_Grayscale8, release,
                      new cv::Mat(matrix));
    case CV_8UC4:
        return QImage(matrix.data, matrix.cols, matrix.rows, step, QImage::Format_ARGB32, release,
                      new cv::Mat(matrix));
    default:
        return matToQImage(matrix);
    }
}

QSize FilterHost::servedSize(const QSize& picture, const QSize& requested) {
    if (picture.isEmpty()) {
        return picture;
    }
    double factor = 1.0;
    if (requested.width() > 0 && requested.height() > 0) {
        factor = std::min(double(requested.width()) / picture.width(), double(requested.height()) / picture.height());
    } else if (requested.width() > 0) {
        factor = double(requested.width()) / picture.width();
    } else if (requested.height() > 0) {
        factor = double(requested.height()) / picture.height();
    }
    if (factor >= 1.0) {
        return picture;
    }
    return QSize(std::max(1, int(std::ceil(picture.width() * factor))),
                 std::max(1, int(std::ceil(picture.height() * factor))));
}

cv::Mat FilterHost::reduced(const cv::Mat& picture, const QSize& size) {
    // Averaging by a whole factor that divides both sides is the image library's quick case; a large
    // reduction takes the largest such factor first, at most two thirds of the whole, and the rest after.
    const double factor = std::min(double(picture.cols) / size.width(), double(picture.rows) / size.height());
    cv::Mat from = picture;
    for (int whole = int(factor / 1.5); whole >= 2; --whole) {
        if (picture.cols % whole == 0 && picture.rows % whole == 0) {
            cv::resize(picture, from, cv::Size(picture.cols / whole, picture.rows / whole), 0, 0, cv::INTER_AREA);
            break;
        }
    }
    cv::Mat smaller;
    cv::resize(from, smaller, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_AREA);
    return smaller;
}

FilterImageProvider::FilterImageProvider(ProjectData* project)
    : QQuickImageProvider(QQuickImageProvider::Image), project_(project) {}

QImage FilterImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const int slash = id.indexOf('/');
    const QString name = slash < 0 ? id : id.left(slash);
    const QString revision = slash < 0 ? QString() : id.mid(slash + 1);
    const cv::Mat matrix = matrixOf(name);
    const QSize picture(matrix.cols, matrix.rows);
    if (size != nullptr) {
        *size = picture;
    }
    // The views ask for the size they show the picture at: a smaller picture is made for them; at full
    // size they share the project's pixels, which the image holds for as long as it lives.
    const QSize served = FilterHost::servedSize(picture, requestedSize);
    QImage image = served != picture && Filtrano::isNotEmpty(matrix) ? smallerCopy(name, revision, matrix, served)
                                                                     : FilterHost::sharedQImage(matrix);
    if (image.isNull() && (name == "filtered" || name == "original")) {
        // Asked before the picture has loaded (the filter list changes while it loads): nothing to show yet.
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image;
}

QImage FilterImageProvider::smallerCopy(const QString& name, const QString& revision, const cv::Mat& matrix,
                                        const QSize& served) {
    const auto sameSource = [&matrix](const cv::Mat& source) {
        return source.data == matrix.data && source.size == matrix.size && source.type() == matrix.type() &&
               source.step[0] == matrix.step[0];
    };
    if (!revision.isEmpty()) {
        const QMutexLocker lock(&copiesMutex_);
        // Copies of the name's earlier revisions show pixels that have changed since.
        copies_.erase(std::remove_if(copies_.begin(), copies_.end(),
                                     [&](const SmallerCopy& copy) {
                                         return copy.name == name && (copy.revision != revision || !sameSource(copy.source));
                                     }),
                      copies_.end());
        // Another name's copy serves too while both names share the pixels (the working picture shares
        // the loaded one's until the first edit).
        for (const SmallerCopy& copy : copies_) {
            if (copy.image.size() == served && sameSource(copy.source)) {
                return copy.image;
            }
        }
    }
    const QImage image = FilterHost::sharedQImage(FilterHost::reduced(matrix, served));
    if (!revision.isEmpty() && !image.isNull()) {
        const QMutexLocker lock(&copiesMutex_);
        // A view lays out at a few sizes; the copies of more than a few are not asked for again.
        constexpr std::size_t kCopiesPerName = 3;
        const auto ofName = std::count_if(copies_.begin(), copies_.end(),
                                          [&](const SmallerCopy& copy) { return copy.name == name; });
        if (static_cast<std::size_t>(ofName) >= kCopiesPerName) {
            copies_.erase(std::find_if(copies_.begin(), copies_.end(),
                                       [&](const SmallerCopy& copy) { return copy.name == name; }));
        }
        copies_.push_back({name, revision, matrix, image});
    }
    return image;
}

cv::Mat FilterImageProvider::matrixOf(const QString& id) {
    ProjectData& p = *project_;
    const auto byViewMode = [&p](cv::Mat& picture, cv::Mat& mask) {
        switch (p.viewMode()) {
        case View::Mode::Normal:
            return picture;
        case View::Mode::Mask:
            return mask;
        }
        return cv::Mat();
    };
    if (id == "filtered") {
        return byViewMode(p.filteredImage(), p.filteredMask());
    }
    if (id == "original") {
        return byViewMode(p.originalImage(), p.originalMask());
    }
    if (id == "currentInBatch") {
        // A deep copy: the batch run replaces this picture from its own thread.
        return p.currentInBatch().clone();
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
        return cv::Mat();
    }
    return (p.*found.value())();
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
