// Chunk framing shared by the PNG reader and writer: the signature, big-endian numbers, CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace png_chunks {

constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

inline uint32_t ReadUInt32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint16_t ReadUInt16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

inline void AppendUInt32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// CRC-32 of the four type bytes followed by the data.
uint32_t ChunkCRC(const uint8_t* type, const uint8_t* data, size_t size);

// Appends length, type, data and CRC.
void AppendChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data);

} // namespace png_chunks
