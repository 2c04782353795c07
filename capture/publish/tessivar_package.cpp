#include "publish/tessivar_package.h"

#include "bgra/qt/bgra_qimage.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_decoding.h"
#include "imaging/png_codec.h"
#include "publish/tessivar_exceptions.h"

#include <zip.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

enum class TPhotoCodec { pcPNG, pcJPEG, pcBMP };

std::string UpperExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

TBGRABitmap Decode(TPhotoCodec codec, const TBytes& data) {
    TBGRABitmap bitmap;
    switch (codec) {
    case TPhotoCodec::pcPNG: {
        TVyxReaderPNG reader;
        reader.ImageRead(data, bitmap);
        break;
    }
    case TPhotoCodec::pcJPEG: {
        TVyxReaderJPEG reader;
        reader.Smoothing = false;
        reader.Performance = TJPEGPerformance::jpBestSpeed;
        reader.ImageRead(data, bitmap);
        break;
    }
    case TPhotoCodec::pcBMP:
        bitmap = DecodePictureData(data, "BMP");
        break;
    }
    return bitmap;
}

bool HasTransparency(const TBGRABitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TBGRAPixel* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (row[x].alpha != 255) {
                return true;
            }
        }
    }
    return false;
}

TBytes Encode(TPhotoCodec codec, const TBGRABitmap& bitmap, bool alpha) {
    switch (codec) {
    case TPhotoCodec::pcPNG: {
        TVyxWriterPNG writer;
        writer.UseAlpha = alpha;
        return writer.ImageWrite(bitmap);
    }
    case TPhotoCodec::pcJPEG: {
        TVyxWriterJPEG writer;
        writer.CompressionQuality = 90;
        return writer.ImageWrite(bitmap);
    }
    case TPhotoCodec::pcBMP:
        break;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BitmapToQImage(bitmap).save(&buffer, "BMP");
    return TBytes(bytes.begin(), bytes.end());
}

// Fits the working picture to Limit with the plain stretch (also when its size stays).
void StretchToLimit(TBGRABitmap& bitmap, std::int32_t limit) {
    std::int32_t width = bitmap.Width();
    std::int32_t height = bitmap.Height();
    FitToLimit(width, height, limit);
    bitmap = bitmap.Resample(width, height, TResampleMode::rmSimpleStretch);
}

struct TZipState {
    const TZipProgressHandler* Progress = nullptr;
    std::int32_t Entries = 0;
    std::exception_ptr Error;
};

void ZipProgress(zip_t*, double fraction, void* user) {
    auto* state = static_cast<TZipState*>(user);
    if (state->Error || !*state->Progress || state->Entries == 0) {
        return;
    }
    const double scaled = std::clamp(fraction, 0.0, 1.0) * state->Entries;
    const auto index = std::min(static_cast<std::int32_t>(scaled), state->Entries - 1);
    try {
        (*state->Progress)(index, (scaled - index) * 100.0);
    } catch (...) {
        state->Error = std::current_exception();
    }
}

int ZipCancel(zip_t*, void* user) {
    return static_cast<TZipState*>(user)->Error ? 1 : 0;
}

std::string CSVField(const std::string& field) {
    const bool quote = std::any_of(field.begin(), field.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ';';
    });
    if (!quote) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

} // namespace

void FitToLimit(std::int32_t& width, std::int32_t& height, std::int32_t limit) {
    if (width <= limit && height <= limit) {
        return;
    }
    if (height < width) {
        height = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(limit) / width * height));
        width = limit;
    } else {
        width = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(limit) / height * width));
        height = limit;
    }
}

std::unique_ptr<TTessivarPhoto> PreparePhoto(const std::string& path) {
    auto photo = std::make_unique<TTessivarPhoto>();
    photo->FileName = std::filesystem::path(path).filename().string();
    const std::string extension = UpperExtension(path);
    TPhotoCodec codec;
    if (extension == ".PNG") {
        codec = TPhotoCodec::pcPNG;
    } else if (extension == ".JPG") {
        codec = TPhotoCodec::pcJPEG;
    } else if (extension == ".BMP") {
        codec = TPhotoCodec::pcBMP;
    } else {
        throw TTessivarClientException(tecUnsupportedPhoto, path);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw TTessivarClientException(tecPhotoMissing, path);
    }
    photo->Large.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    TBGRABitmap bitmap = Decode(codec, photo->Large);
    const bool alpha = codec == TPhotoCodec::pcPNG && HasTransparency(bitmap);
    StretchToLimit(bitmap, 900);
    photo->Medium = Encode(codec, bitmap, alpha);
    StretchToLimit(bitmap, 500);
    photo->Small = Encode(codec, bitmap, alpha);
    return photo;
}

void WriteStoredZip(const std::string& fileName, const std::vector<TZipEntrySource>& entries,
                    const TZipProgressHandler& progress) {
    int errorCode = 0;
    zip_t* archive = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(fileName + ": " + text);
    }
    const auto fail = [archive]() {
        const std::string text = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error(text);
    };
    for (const TZipEntrySource& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.Data->data(), entry.Data->size(), 0);
        if (!source) {
            fail();
        }
        const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            fail();
        }
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
            fail();
        }
    }
    TZipState state{&progress, static_cast<std::int32_t>(entries.size()), nullptr};
    zip_register_progress_callback_with_state(archive, 0.001, &ZipProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(archive, &ZipCancel, nullptr, &state);
    if (zip_close(archive) != 0) {
        if (state.Error) {
            zip_discard(archive);
            std::rethrow_exception(state.Error);
        }
        fail();
    }
    if (state.Error) {
        std::error_code ignored;
        std::filesystem::remove(fileName, ignored);
        std::rethrow_exception(state.Error);
    }
}

std::string PackageCSVLine(const std::string& zipMD5, const TTessivarPackageSource& source) {
    const std::vector<std::string> fields = {zipMD5,
                                             source.AccountKey,
                                             std::to_string(source.HorizontalSteps),
                                             std::to_string(source.VerticalSteps),
                                             source.Name,
                                             source.Description};
    std::string line = CSVField(fields.front());
    for (std::size_t i = 1; i < fields.size(); ++i) {
        line += ";" + CSVField(fields[i]);
    }
    return line + "\r\n";
}

std::uint32_t DosFileDate(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2099) {
        return 0;
    }
    return static_cast<std::uint32_t>(year - 1980) << 25 | static_cast<std::uint32_t>(local.tm_mon + 1) << 21 |
           static_cast<std::uint32_t>(local.tm_mday) << 16 | static_cast<std::uint32_t>(local.tm_hour) << 11 |
           static_cast<std::uint32_t>(local.tm_min) << 5 | static_cast<std::uint32_t>(local.tm_sec / 2);
}
