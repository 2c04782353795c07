// Fuzzes the PNG reader. The first byte chooses whether the chunk CRCs of the rest are repaired
// first, so mutations reach past the CRC check.
#include "imaging/png_chunks.h"
#include "imaging/png_codec.h"

#include <cstring>
#include <vector>

namespace {

void RepairCRCs(std::vector<uint8_t>& file) {
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const uint32_t length = png_chunks::ReadUInt32(&file[pos]);
        if (length > file.size() - pos - 12)
            return;
        const uint32_t crc = png_chunks::ChunkCRC(&file[pos + 4], &file[pos + 8], length);
        const uint8_t bytes[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
        std::memcpy(&file[pos + 8 + length], bytes, 4);
        pos += 12 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    std::vector<uint8_t> file(data + 1, data + size);
    if (data[0] & 1)
        RepairCRCs(file);
    TVyxReaderPNG reader;
    reader.MaxPixels = 1 << 22;
    TBGRABitmap bitmap;
    try {
        reader.ImageRead(file, bitmap);
    } catch (const TImageCodecException&) {
    }
    return 0;
}
