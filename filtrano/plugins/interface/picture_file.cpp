#include "interface/picture_file.h"

#include "common/general_codecs.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <opencv2/imgcodecs.hpp>

#include <vector>

namespace {

// A QImage copy of an 8-bit matrix: BGRA as ARGB32, BGR as RGB, one channel as grey.
QImage imageOf(const cv::Mat& matrix) {
    const int step = static_cast<int>(matrix.step);
    switch (matrix.type()) {
    case CV_8UC4:
        return QImage(matrix.data, matrix.cols, matrix.rows, step, QImage::Format_ARGB32).copy();
    case CV_8UC3:
        return QImage(matrix.data, matrix.cols, matrix.rows, step, QImage::Format_RGB888).rgbSwapped();
    case CV_8UC1:
        return QImage(matrix.data, matrix.cols, matrix.rows, step, QImage::Format_Grayscale8).copy();
    default:
        return QImage();
    }
}

// Qt's name of the format of a lower-case suffix.
QByteArray qtFormatOf(const QString& suffix) {
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpe") || suffix == QLatin1String("jfif")) {
        return "jpeg";
    }
    if (suffix == QLatin1String("tif")) {
        return "tiff";
    }
    return suffix.toLatin1();
}

// The encoded file through OpenCV, for formats Qt has no writer for here (TIFF without its plug-in).
bool encodeWithOpenCv(const cv::Mat& picture, const QString& suffix, int jpegQuality, QByteArray& bytes) {
    const std::string extension = suffix == QLatin1String("jfif") ? ".jpg" : "." + suffix.toStdString();
    std::vector<uchar> encoded;
    try {
        if (!toolpictures::encodeGeneral(extension, picture, {cv::IMWRITE_JPEG_QUALITY, jpegQuality}, encoded)) {
            return false;
        }
    } catch (const std::exception& error) {
        qWarning() << "cannot encode" << suffix << error.what();
        return false;
    }
    bytes = QByteArray(reinterpret_cast<const char*>(encoded.data()), static_cast<int>(encoded.size()));
    return true;
}

} // namespace

bool Filtrano::writePicture(const cv::Mat& picture, const QString& path, int jpegQuality) {
    const QImage image = imageOf(picture);
    if (image.isNull()) {
        qWarning() << "cannot write" << path << ": no 8-bit picture of 1, 3 or 4 channels";
        return false;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QByteArray format = qtFormatOf(suffix);
    QSaveFile file(path);
    // A writable picture in a folder that is not writable is still written, in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "cannot write" << path << file.errorString();
        return false;
    }
    // The picture is encoded in memory and written in one go: a writer that seeks back in the file (TIFF)
    // would not see a failed write of its earlier pieces.
    QByteArray bytes;
    if (QImageWriter::supportedImageFormats().contains(format)) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (format == "jpeg") {
            writer.setQuality(jpegQuality);
        }
        if (!writer.write(image)) {
            qWarning() << "cannot write" << path << writer.errorString();
            file.cancelWriting();
            return false;
        }
    } else if (!encodeWithOpenCv(picture, suffix, jpegQuality, bytes)) {
        qWarning() << "cannot write" << path << "as" << suffix;
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        qWarning() << "cannot write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    // The last piece reaches the disk only on flush, whose failure commit would not see.
    if (!file.flush()) {
        qWarning() << "cannot write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}
