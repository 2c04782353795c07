#include "imaging/picture_decoding.h"

#include "bgra/qt/bgra_file.h"
#include "bgra/qt/bgra_qimage.h"
#include "imaging/jpeg_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <string>

namespace {

QByteArray View(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
}

// The header of whatever the device holds, judged by its content (not by a file name).
TPictureHeader HeaderOf(QIODevice& device, const char* format = nullptr) {
    QImageReader reader(&device, format ? QByteArray(format) : QByteArray());
    reader.setDecideFormatFromContent(format == nullptr);
    TPictureHeader header;
    if (!reader.canRead())
        return header;
    header.Known = true;
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0 && size.height() > 0)
        header.Size = TSize{size.width(), size.height()};
    return header;
}

// The checks on bytes in memory: the declared size, and JPEG data that ends early.
TPictureHeader CheckData(const uint8_t* data, size_t size, const char* format, uint64_t maxPixels) {
    QByteArray bytes = View(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const TPictureHeader header = HeaderOf(buffer, format);
    CheckDeclaredSize(header, maxPixels);
    if (JPEGDataEndsEarly(data, size))
        throw TImageCodecException(JPEGDataEndsEarlyText);
    return header;
}

[[noreturn]] void RefuseFile(const std::filesystem::path& fileName, const std::exception& why) {
    throw TImageCodecException("Cannot read picture \"" + fileName.string() + "\": " + why.what());
}

bool IsStandaloneMarker(uint8_t marker) {
    return marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
}

} // namespace

TPictureHeader ReadPictureHeader(const std::filesystem::path& fileName) {
    QFile file(QString::fromStdString(fileName.string()));
    if (!file.open(QIODevice::ReadOnly))
        return TPictureHeader();
    return HeaderOf(file);
}

TPictureHeader ReadPictureHeader(const uint8_t* data, size_t size) {
    QByteArray bytes = View(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return HeaderOf(buffer);
}

void CheckDeclaredSize(const TPictureHeader& header, uint64_t maxPixels) {
    if (!header.Known)
        return;
    if (header.Size.cx <= 0 || header.Size.cy <= 0)
        throw TImageCodecException(PictureSizeUnknownText);
    const uint64_t width = uint64_t(header.Size.cx), height = uint64_t(header.Size.cy);
    if (width * height > maxPixels)
        throw TImageCodecException(DecodedSizeText(width, height, maxPixels));
}

bool JPEGDataEndsEarly(const uint8_t* data, size_t size) {
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    size_t at = 2;
    for (;;) {
        while (at < size && data[at] != 0xFF) // bytes between segments, which decoders pass over
            ++at;
        while (at < size && data[at] == 0xFF) // fill bytes
            ++at;
        if (at >= size)
            return true;
        const uint8_t marker = data[at++];
        if (marker == 0xD9)
            return false;
        if (IsStandaloneMarker(marker))
            continue;
        if (at + 2 > size)
            return true;
        const size_t length = size_t(data[at]) << 8 | data[at + 1];
        if (length < 2)
            return false; // no segment: the decoder says what is wrong
        at += length;
        if (at > size)
            return true;
        if (marker != 0xDA)
            continue;
        // The scan's coded data runs to the next marker that is no stuffed zero and no restart.
        for (;;) {
            while (at < size && data[at] != 0xFF)
                ++at;
            if (at + 1 >= size)
                return true;
            const uint8_t next = data[at + 1];
            if (next == 0xFF)
                ++at;
            else if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else
                break;
        }
    }
}

std::vector<uint8_t> ReadCheckedPictureFile(const std::filesystem::path& fileName, uint64_t maxPixels,
                                            TPictureHeader* header) {
    QFile file(QString::fromStdString(fileName.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw TBitmapFileException("Unable to open file \"" + fileName.string() + "\"");
    try {
        CheckDeclaredSize(HeaderOf(file), maxPixels);
    } catch (const TImageCodecException& error) {
        RefuseFile(fileName, error);
    }
    std::vector<uint8_t> data;
    if (!file.seek(0))
        throw TBitmapFileException("Unable to read file \"" + fileName.string() + "\"");
    if (file.isSequential() || file.size() <= 0) {
        const QByteArray all = file.readAll();
        data.assign(all.begin(), all.end());
    } else {
        data.resize(size_t(file.size()));
        const qint64 got = file.read(reinterpret_cast<char*>(data.data()), qint64(data.size()));
        if (got < 0)
            throw TBitmapFileException("Unable to read file \"" + fileName.string() + "\"");
        data.resize(size_t(got));
    }
    if (file.error() != QFileDevice::NoError)
        throw TBitmapFileException("Unable to read file \"" + fileName.string() + "\"");
    try {
        const TPictureHeader read = CheckData(data.data(), data.size(), nullptr, maxPixels);
        if (header)
            *header = read;
    } catch (const TImageCodecException& error) {
        RefuseFile(fileName, error);
    }
    return data;
}

TBGRABitmap DecodePictureData(const uint8_t* data, size_t size, const char* format, uint64_t maxPixels) {
    CheckData(data, size, format, maxPixels);
    QByteArray bytes = View(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    reader.setDecideFormatFromContent(format == nullptr);
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image))
        throw TImageCodecException(reader.errorString().toStdString());
    return BitmapFromQImage(image);
}

TBGRABitmap DecodePictureData(const std::vector<uint8_t>& data, const char* format, uint64_t maxPixels) {
    return DecodePictureData(data.data(), data.size(), format, maxPixels);
}
