#include "bgra/qt/bgra_file.h"

#include "bgra/qt/bgra_qimage.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <string>

namespace {

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

[[noreturn]] void Fail(const char* what, const std::filesystem::path& fileName, const QString& reason) {
    throw TBitmapFileException(std::string(what) + " \"" + fileName.string() + "\": " + reason.toStdString());
}

} // namespace

void SaveBitmapToFile(const TBGRABitmap& bitmap, const std::filesystem::path& fileName) {
    const QByteArray format = QFileInfo(ToQString(fileName)).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        Fail("Cannot write picture", fileName, QStringLiteral("unknown picture format"));
    QSaveFile file(ToQString(fileName));
    if (!file.open(QIODevice::WriteOnly))
        Fail("Cannot write picture", fileName, file.errorString());
    QImageWriter writer(&file, format);
    if (!writer.write(BitmapAsQImage(bitmap))) {
        file.cancelWriting();
        Fail("Cannot write picture", fileName, writer.errorString());
    }
    if (!file.commit())
        Fail("Cannot write picture", fileName, file.errorString());
}
