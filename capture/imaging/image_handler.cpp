#include "imaging/image_handler.h"

#include "core/tool_run.h"

#include <atomic>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

namespace {

uint64_t PixelsFromEnvironment() {
    const char* text = std::getenv(MaxDecodedPixelsVariable);
    if (text == nullptr || *text == '\0')
        return DefaultMaxDecodedPixels;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' && value > 0 ? uint64_t(value) : DefaultMaxDecodedPixels;
}

std::atomic<uint64_t>& MaxPixelsSetting() {
    static std::atomic<uint64_t> setting{PixelsFromEnvironment()};
    return setting;
}

} // namespace

uint64_t MaxDecodedPixels() {
    return MaxPixelsSetting().load();
}

void SetMaxDecodedPixels(uint64_t pixels) {
    const uint64_t value = pixels > 0 ? pixels : DefaultMaxDecodedPixels;
    MaxPixelsSetting().store(value);
    ::setenv(MaxDecodedPixelsVariable, std::to_string(value).c_str(), 1);
}

std::string DecodedSizeText(uint64_t width, uint64_t height, uint64_t maxPixels) {
    const std::string limit = maxPixels % 1000000 == 0 ? std::to_string(maxPixels / 1000000) + " megapixels"
                                                       : std::to_string(maxPixels) + " pixels";
    return "The picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the limit of " + limit + ".";
}

std::vector<uint8_t> ReadRemainingBytes(std::istream& stream) {
    std::vector<uint8_t> data;
    std::streambuf* buffer = stream.rdbuf();
    if (!buffer)
        return data;
    constexpr size_t chunk = 1 << 16;
    for (;;) {
        const size_t used = data.size();
        data.resize(used + chunk);
        const std::streamsize got = buffer->sgetn(reinterpret_cast<char*>(data.data() + used), chunk);
        data.resize(used + size_t(std::max<std::streamsize>(got, 0)));
        if (got < std::streamsize(chunk))
            break;
    }
    return data;
}

void TImageReader::ImageRead(std::istream& stream, TBGRABitmap& bitmap) {
    const std::vector<uint8_t> data = ReadRemainingBytes(stream);
    ImageRead(data.data(), data.size(), bitmap);
}

void TImageReader::ImageRead(const std::vector<uint8_t>& data, TBGRABitmap& bitmap) {
    ImageRead(data.data(), data.size(), bitmap);
}

void TImageReader::ImageRead(const uint8_t* data, size_t size, TBGRABitmap& bitmap) {
    if (!CheckContents(data, size))
        throw TImageCodecException(WrongImageFormatText);
    InternalRead(data, size, bitmap);
}

bool TImageReader::CheckContents(std::istream& stream) {
    const std::istream::pos_type start = stream.tellg();
    const std::vector<uint8_t> data = ReadRemainingBytes(stream);
    stream.clear();
    if (start != std::istream::pos_type(-1))
        stream.seekg(start);
    return CheckContents(data.data(), data.size());
}

void TImageReader::Progress(TProgressStage stage, int percent) const {
    if (OnProgress)
        OnProgress(stage, percent);
}

void TImageWriter::ImageWrite(std::ostream& stream, const TBGRABitmap& bitmap) {
    const std::vector<uint8_t> data = ImageWrite(bitmap);
    stream.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!stream)
        throw std::ios_base::failure("Stream write error");
}

std::vector<uint8_t> TImageWriter::ImageWrite(const TBGRABitmap& bitmap) {
    return InternalWrite(bitmap);
}

void TImageWriter::Progress(TProgressStage stage, int percent) const {
    if (OnProgress)
        OnProgress(stage, percent);
}
