#include "imaging/png_chunks.h"

#include <zlib.h>

namespace png_chunks {

uint32_t ChunkCRC(const uint8_t* type, const uint8_t* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, type, 4);
    // zlib takes at most 4 GiB a call; chunk data is below 2 GiB.
    if (size > 0)
        crc = crc32(crc, data, uInt(size));
    return uint32_t(crc);
}

void AppendChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    AppendUInt32(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    AppendUInt32(out, ChunkCRC(out.data() + typeAt, data.data(), data.size()));
}

} // namespace png_chunks
