#include "imaging/image_handler.h"

#include <istream>
#include <ostream>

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
