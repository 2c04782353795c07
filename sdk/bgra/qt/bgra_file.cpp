#include "bgra/qt/bgra_file.h"

#include "bgra/qt/bgra_qimage.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <cmath>
#include <string>

namespace {

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

[[noreturn]] void Fail(const char* what, const std::filesystem::path& fileName, const QString& reason) {
    throw TBitmapFileException(std::string(what) + " \"" + fileName.string() + "\": " + reason.toStdString());
}

} // namespace

void SaveBitmapToFile(const TBGRABitmap& bitmap, const std::filesystem::path& fileName, TPoint density) {
    const QByteArray format = QFileInfo(ToQString(fileName)).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        Fail("Cannot write picture", fileName, QStringLiteral("unknown picture format"));
    QSaveFile file(ToQString(fileName));
    if (!file.open(QIODevice::WriteOnly))
        Fail("Cannot write picture", fileName, file.errorString());
    QImageWriter writer(&file, format);
    QImage image = BitmapAsQImage(bitmap);
    if (density.x > 0 && density.y > 0) {
        image.setDotsPerMeterX(int(std::nearbyint(density.x / 0.0254)));
        image.setDotsPerMeterY(int(std::nearbyint(density.y / 0.0254)));
    }
    if (!writer.write(image)) {
        file.cancelWriting();
        Fail("Cannot write picture", fileName, writer.errorString());
    }
    if (!file.commit())
        Fail("Cannot write picture", fileName, file.errorString());
}
