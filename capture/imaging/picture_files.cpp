#include "imaging/picture_files.h"

#include "bgra/qt/bgra_file.h"
#include "core/logger.h"
#include "imaging/file_replace.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_colors.h"
#include "imaging/picture_decoding.h"
#include "imaging/picture_transparency.h"
#include "imaging/png_codec.h"

#include <QImageWriter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>

namespace {

std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return c <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last =
        std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
    return std::string(first, last);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string ExtensionOf(const std::filesystem::path& fileName) {
    return Lower(Trimmed(fileName.extension().string()));
}

uint16_t Density(int value) {
    return uint16_t(std::clamp(value, 0, 65535));
}

// Dots per inch from a picture file's density numbers and their unit; 0 (unknown) when they give only
// the aspect ratio.
TPoint DotsPerInch(int x, int y, bool perCentimetre, bool aspectOnly) {
    if (aspectOnly)
        return TPoint{0, 0};
    if (perCentimetre)
        return TPoint{int(std::nearbyint(x * 2.54)), int(std::nearbyint(y * 2.54))};
    return TPoint{x, y};
}

std::vector<uint8_t> EncodePNG(const TBGRABitmap& picture, const std::string& compression, int xRes,
                               int yRes) {
    TVyxWriterPNG writer;
    writer.CompressionLevel = TPNGCompressionLevel(PNGCompressionLevelFromText(compression));
    writer.UseAlpha = true;
    writer.XDensity = Density(xRes);
    writer.YDensity = Density(yRes);
    return writer.ImageWrite(picture);
}

std::vector<uint8_t> EncodeJPEG(const TBGRABitmap& picture, int quality, int xRes, int yRes) {
    TVyxWriterJPEG writer;
    writer.CompressionQuality = uint8_t(std::clamp(quality, 0, 100));
    writer.XDensity = Density(xRes);
    writer.YDensity = Density(yRes);
    return writer.ImageWrite(picture);
}

} // namespace

int PNGCompressionLevelFromText(const std::string& text) {
    const std::string t = Lower(Trimmed(text));
    if (t == "none")
        return 0;
    if (t == "fastest")
        return 1;
    if (t == "max")
        return 3;
    return 2;
}

void LoadPictureWithResolution(const std::filesystem::path& fileName, TBGRABitmap& picture,
                               TPoint& resolution) {
    resolution = TPoint{0, 0};
    const std::string extension = Lower(fileName.extension().string());
    const std::vector<uint8_t> data = ReadCheckedPictureFile(fileName);
    if (data.empty())
        throw TBitmapFileException("Cannot read picture \"" + fileName.string() + "\": the file is empty");
    // The content decides where it is known, so a picture under the wrong extension still opens.
    static const uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool png = data.size() >= sizeof pngSignature &&
                     std::equal(std::begin(pngSignature), std::end(pngSignature), data.begin());
    const bool jpeg = data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    try {
        if (png || (!jpeg && extension == ".png")) {
            TVyxReaderPNG reader;
            reader.ImageRead(data, picture);
            resolution = DotsPerInch(reader.XDensity, reader.YDensity, false, reader.DensityUnit == 0);
        } else if (jpeg || extension == ".jpg" || extension == ".jpeg") {
            TVyxReaderJPEG reader;
            reader.ImageRead(data, picture);
            resolution = DotsPerInch(reader.XDensity, reader.YDensity, reader.DensityUnit == 2,
                                     reader.DensityUnit == 0);
        } else {
            picture = DecodePictureData(data);
        }
    } catch (const TImageCodecException& error) {
        throw TImageCodecException("Cannot read picture \"" + fileName.string() + "\": " + error.what());
    }
}

void SaveImageToFile(TBGRABitmap& picture, const std::filesystem::path& fileName, int jpegQuality,
                     const std::string& pngCompression, int horizontalResolution, int verticalResolution) {
    Log(nullptr, "Save image to file - " + fileName.string());
    const std::filesystem::path folder = fileName.parent_path();
    if (folder.empty())
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                "Unable to create directory \"\"");
    std::filesystem::create_directories(folder);
    const int xRes = std::max(horizontalResolution, 0), yRes = std::max(verticalResolution, 0);
    const std::string extension = ExtensionOf(fileName);
    if (extension == ".png") {
        WriteFileReplacing(fileName, EncodePNG(picture, pngCompression, xRes, yRes));
    } else if (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe" || extension == ".jfif") {
        if (HasTransparency(picture))
            ChangeTransparentPictureBackgroundToColorBackground(picture, BGRAWhite);
        WriteFileReplacing(fileName, EncodeJPEG(picture, jpegQuality, xRes, yRes));
    } else {
        // The other formats carry the density too; a picture without one gets 72.
        SaveBitmapToFile(picture, fileName, TPoint{xRes == 0 ? 72 : xRes, yRes == 0 ? 72 : yRes});
    }
}

bool CanSaveImageFile(const std::filesystem::path& fileName) {
    const std::string extension = ExtensionOf(fileName);
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".jpe" ||
        extension == ".jfif")
        return true;
    return extension.size() > 1 &&
           QImageWriter::supportedImageFormats().contains(QByteArray::fromStdString(extension.substr(1)));
}

std::vector<uint8_t> SaveImageToBytes(TBGRABitmap& picture, int format, int jpegQuality,
                                      const std::string& pngCompression, int horizontalResolution,
                                      int verticalResolution) {
    if (format == int(TImageStreamFormat::isfJPEG))
        return EncodeJPEG(picture, jpegQuality, horizontalResolution, verticalResolution);
    if (format == int(TImageStreamFormat::isfPNG)) {
        FillTransparentPixels(picture, GetTransparentColor());
        return EncodePNG(picture, pngCompression, horizontalResolution, verticalResolution);
    }
    return {};
}

void SaveImageToStream(TBGRABitmap& picture, int format, std::ostream& stream, int jpegQuality,
                       const std::string& pngCompression, int horizontalResolution, int verticalResolution) {
    stream.seekp(0);
    if (format != int(TImageStreamFormat::isfJPEG) && format != int(TImageStreamFormat::isfPNG))
        return;
    const std::vector<uint8_t> data = SaveImageToBytes(picture, format, jpegQuality, pngCompression,
                                                       horizontalResolution, verticalResolution);
    stream.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!stream)
        throw std::ios_base::failure("Stream write error");
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw TBitmapFileException("Unable to open file \"" + fileName.string() + "\"");
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw TBitmapFileException("Unable to read file \"" + fileName.string() + "\"");
    return data;
}

TSize GetImageFileSize(const std::filesystem::path& fileName) {
    const TPictureHeader header = ReadPictureHeader(fileName);
    if (!header.Known)
        throw TBitmapFileException("Cannot read picture \"" + fileName.string() + "\": no picture of a known format");
    if (header.Size.cx <= 0 || header.Size.cy <= 0)
        throw TBitmapFileException("Cannot read picture \"" + fileName.string() + "\": " + PictureSizeUnknownText);
    return header.Size;
}
