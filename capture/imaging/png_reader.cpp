// Reading PNG files: chunks, inflate, the five filters, Adam7 and the sample conversions.
#include "imaging/png_chunks.h"
#include "imaging/png_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace png_chunks;

namespace {

constexpr const char* NotPNGText = "This is not PNG-data";
constexpr const char* TruncatedText = "Chunk length exceeds stream length";

constexpr const char* ChunkNames[] = {"IHDR", "cHRM", "gAMA", "sBIT", "PLTE", "bKGD", "hIST",
                                      "tRNS", "oFFs", "pHYs", "IDAT", "tIME", "sCAL", "tEXt",
                                      "zTXt", "IEND", "sRGB", "iCCP", "iTXt", "sPLT"};

[[noreturn]] void Fail(const std::string& text) {
    throw TImageCodecException(text);
}

struct Chunk {
    TPNGChunkType type = TPNGChunkType::ctUnknown;
    char name[4] = {};
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

// Walks the chunks of the data after the signature; every length is checked against what is left.
class ChunkStream {
public:
    ChunkStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    Chunk Next() {
        if (size_ - pos_ < 8)
            Fail(TruncatedText);
        Chunk c;
        c.length = ReadUInt32(data_ + pos_);
        std::memcpy(c.name, data_ + pos_ + 4, 4);
        c.type = PNGChunkTypeOf(c.name);
        const uint8_t* type = data_ + pos_ + 4;
        pos_ += 8;
        if (c.length > 0x7FFFFFFFu)
            Fail("Invalid chunklength");
        if (size_ - pos_ < c.length)
            Fail(TruncatedText);
        c.data = data_ + pos_;
        pos_ += c.length;
        if (size_ - pos_ < 4)
            Fail(TruncatedText);
        if (ReadUInt32(data_ + pos_) != ChunkCRC(type, c.data, c.length))
            Fail("CRC check failed");
        pos_ += 4;
        return c;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

int ChannelsOf(uint8_t colorType) {
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

bool ValidDepth(uint8_t colorType, uint8_t depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Signature and IHDR; throws the reader's texts.
TPNGHeader ReadHeader(const uint8_t* data, size_t size, ChunkStream& chunks) {
    if (size < 8 || std::memcmp(data, Signature, 8) != 0)
        Fail(NotPNGText);
    const Chunk c = chunks.Next();
    if (c.type != TPNGChunkType::ctIHDR || c.length != 13)
        Fail(NotPNGText);
    TPNGHeader h;
    h.Width = ReadUInt32(c.data);
    h.Height = ReadUInt32(c.data + 4);
    h.BitDepth = c.data[8];
    h.ColorType = c.data[9];
    h.CompressionMethod = c.data[10];
    h.FilterMethod = c.data[11];
    h.InterlaceMethod = c.data[12];
    return h;
}

bool SoundHeader(const TPNGHeader& h) {
    return h.Width > 0 && h.Height > 0 && h.Width <= 0x7FFFFFFFu && h.Height <= 0x7FFFFFFFu &&
           h.CompressionMethod == 0 && h.FilterMethod == 0 &&
           h.InterlaceMethod <= 1 && ValidDepth(h.ColorType, h.BitDepth);
}

struct Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Pass WholePicture[] = {{0, 0, 1, 1}};
constexpr Pass Adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

uint32_t PassSize(uint32_t size, uint32_t start, uint32_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

struct Layout {
    uint64_t bitsPerPixel;
    size_t bytesPerPixel; // for the filters: at least 1
    size_t RowBytes(uint32_t width) const { return size_t((uint64_t(width) * bitsPerPixel + 7) / 8); }
};

class Inflater {
public:
    Inflater() {
        if (inflateInit(&stream_) != Z_OK)
            Fail("Decompression error");
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates until `expected` bytes came out; the output grows only as data really inflates.
    std::vector<uint8_t> Run(const std::vector<uint8_t>& input, size_t expected) {
        std::vector<uint8_t> out;
        stream_.next_in = const_cast<Bytef*>(input.data());
        size_t inLeft = input.size();
        while (out.size() < expected) {
            const size_t used = out.size();
            const size_t grow = std::min<size_t>(expected - used, size_t(1) << 20);
            out.resize(used + grow);
            stream_.next_out = out.data() + used;
            stream_.avail_out = uInt(grow);
            const uInt inChunk = uInt(std::min<size_t>(inLeft, 1u << 30));
            stream_.avail_in = inChunk;
            const int ret = inflate(&stream_, Z_NO_FLUSH);
            inLeft -= inChunk - stream_.avail_in;
            out.resize(used + (grow - stream_.avail_out));
            if (ret == Z_STREAM_END)
                break;
            if (ret != Z_OK && !(ret == Z_BUF_ERROR && inLeft > 0))
                Fail(std::string("Decompression error: ") + (stream_.msg ? stream_.msg : "data ended early"));
        }
        if (out.size() < expected)
            Fail("Decompression error: data ended early");
        return out;
    }

private:
    z_stream stream_{};
};

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Undoes the row filters of one pass in place; `rows` rows of 1 + rowBytes bytes.
void Unfilter(uint8_t* data, uint32_t rows, size_t rowBytes, size_t bpp) {
    const uint8_t* prev = nullptr;
    for (uint32_t y = 0; y < rows; ++y) {
        uint8_t* row = data + size_t(y) * (rowBytes + 1);
        const uint8_t filter = row[0];
        uint8_t* cur = row + 1;
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int b = prev ? prev[i] : 0;
            const int c = prev && i >= bpp ? prev[i - bpp] : 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                cur[i] = uint8_t(cur[i] + a);
                break;
            case 2:
                cur[i] = uint8_t(cur[i] + b);
                break;
            case 3:
                cur[i] = uint8_t(cur[i] + ((a + b) >> 1));
                break;
            case 4:
                cur[i] = uint8_t(cur[i] + Paeth(a, b, c));
                break;
            default:
                Fail("Invalid filter type in PNG data");
            }
        }
        prev = cur;
    }
}

uint32_t Sample(const uint8_t* row, size_t index, uint8_t depth) {
    switch (depth) {
    case 16:
        return ReadUInt16(row + 2 * index);
    case 8:
        return row[index];
    default: {
        const size_t bit = index * depth;
        return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    }
    }
}

// A sample as an 8-bit level: the upper byte of its 16-bit colour value.
uint8_t ToLevel(uint32_t sample, uint8_t depth) {
    switch (depth) {
    case 1:
        return uint8_t(sample * 255);
    case 2:
        return uint8_t(sample * 0x55);
    case 4:
        return uint8_t(sample * 0x11);
    case 8:
        return uint8_t(sample);
    default:
        return uint8_t(sample >> 8);
    }
}

struct Transparency {
    bool keySet = false;
    uint32_t key[3] = {};
};

} // namespace

TPNGChunkType PNGChunkTypeOf(const char name[4]) {
    for (size_t i = 0; i < sizeof(ChunkNames) / sizeof(ChunkNames[0]); ++i)
        if (std::memcmp(name, ChunkNames[i], 4) == 0)
            return TPNGChunkType(i);
    return TPNGChunkType::ctUnknown;
}

bool TVyxReaderPNG::CheckContents(const uint8_t* data, size_t size) {
    try {
        if (size < 8)
            return false;
        ChunkStream chunks(data + 8, size - 8);
        return SoundHeader(ReadHeader(data, size, chunks));
    } catch (const TImageCodecException&) {
        return false;
    }
}

void TVyxReaderPNG::InternalRead(const uint8_t* data, size_t size, TBGRABitmap& bitmap) {
    Progress(TProgressStage::psStarting, 0);
    if (size < 8)
        Fail(NotPNGText);
    ChunkStream chunks(data + 8, size - 8);
    Header = ReadHeader(data, size, chunks);
    if (!SoundHeader(Header))
        Fail(WrongImageFormatText);
    if (uint64_t(Header.Width) * Header.Height > MaxPixels)
        Fail(DecodedSizeText(Header.Width, Header.Height, MaxPixels));
    XDensity = 0;
    YDensity = 0;
    DensityUnit = -1;
    const TPNGHeader& h = Header;

    std::vector<TBGRAPixel> palette;
    Transparency trns;
    std::vector<uint8_t> compressed;
    for (bool done = false; !done;) {
        const Chunk c = chunks.Next();
        switch (c.type) {
        case TPNGChunkType::ctIHDR:
            Fail("Second IHDR chunk found");
        case TPNGChunkType::ctPLTE:
            if (h.ColorType != 3)
                break;
            if (c.length % 3 != 0)
                Fail("Impossible length for PLTE-chunk");
            palette.clear();
            for (uint32_t i = 0; i + 2 < c.length; i += 3)
                palette.push_back(BGRA(c.data[i], c.data[i + 1], c.data[i + 2]));
            break;
        case TPNGChunkType::cttRNS:
            if (h.ColorType == 3) {
                if (c.length > palette.size())
                    Fail("To much alpha values for palette");
                for (uint32_t i = 0; i < c.length; ++i)
                    palette[i].alpha = c.data[i];
            } else if (h.ColorType == 0 && c.length >= 2) {
                trns.keySet = true;
                trns.key[0] = ReadUInt16(c.data);
            } else if (h.ColorType == 2 && c.length >= 6) {
                trns.keySet = true;
                for (int i = 0; i < 3; ++i)
                    trns.key[i] = ReadUInt16(c.data + 2 * i);
            }
            break;
        case TPNGChunkType::ctpHYs: {
            if (c.length != 9)
                Fail("Incorrect length for pHYs-chunk");
            const uint32_t x = ReadUInt32(c.data), y = ReadUInt32(c.data + 4);
            DensityUnit = c.data[8];
            if (c.data[8] == 1) {
                XDensity = int32_t(std::nearbyint(x * 0.0254));
                YDensity = int32_t(std::nearbyint(y * 0.0254));
            } else {
                XDensity = int32_t(x);
                YDensity = int32_t(y);
            }
            break;
        }
        case TPNGChunkType::ctIDAT:
            compressed.insert(compressed.end(), c.data, c.data + c.length);
            break;
        case TPNGChunkType::ctIEND:
            done = true;
            break;
        default:
            if (c.type == TPNGChunkType::ctUnknown && c.name[0] >= 'A' && c.name[0] <= 'Z')
                Fail("Critical chunk " + std::string(c.name, 4) + " not recognized");
            break;
        }
    }

    const int channels = ChannelsOf(h.ColorType);
    const Layout layout{uint64_t(channels) * h.BitDepth,
                        std::max<size_t>(1, size_t(channels) * h.BitDepth / 8)};
    const Pass* passes = h.InterlaceMethod == 1 ? Adam7 : WholePicture;
    const int passCount = h.InterlaceMethod == 1 ? 7 : 1;
    size_t expected = 0;
    for (int p = 0; p < passCount; ++p) {
        const uint32_t pw = PassSize(h.Width, passes[p].x0, passes[p].dx);
        const uint32_t ph = PassSize(h.Height, passes[p].y0, passes[p].dy);
        if (pw > 0 && ph > 0)
            expected += size_t(ph) * (layout.RowBytes(pw) + 1);
    }
    std::vector<uint8_t> raw = Inflater().Run(compressed, expected);
    compressed = std::vector<uint8_t>();

    TBGRABitmap result(int(h.Width), int(h.Height));
    size_t offset = 0;
    for (int p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        const uint32_t pw = PassSize(h.Width, pass.x0, pass.dx);
        const uint32_t ph = PassSize(h.Height, pass.y0, pass.dy);
        if (pw == 0 || ph == 0)
            continue;
        const size_t rowBytes = layout.RowBytes(pw);
        Unfilter(raw.data() + offset, ph, rowBytes, layout.bytesPerPixel);
        for (uint32_t j = 0; j < ph; ++j) {
            const uint8_t* row = raw.data() + offset + size_t(j) * (rowBytes + 1) + 1;
            TBGRAPixel* dest = result.ScanLine(int(pass.y0 + j * pass.dy));
            for (uint32_t i = 0; i < pw; ++i) {
                const size_t s = size_t(i) * size_t(channels);
                TBGRAPixel px;
                switch (h.ColorType) {
                case 0: {
                    const uint32_t g = Sample(row, s, h.BitDepth);
                    const uint8_t v = ToLevel(g, h.BitDepth);
                    px = BGRA(v, v, v, trns.keySet && g == trns.key[0] ? 0 : 255);
                    break;
                }
                case 2: {
                    const uint32_t r = Sample(row, s, h.BitDepth), g = Sample(row, s + 1, h.BitDepth),
                                   b = Sample(row, s + 2, h.BitDepth);
                    const bool key = trns.keySet && r == trns.key[0] && g == trns.key[1] && b == trns.key[2];
                    px = BGRA(ToLevel(r, h.BitDepth), ToLevel(g, h.BitDepth), ToLevel(b, h.BitDepth),
                              key ? 0 : 255);
                    break;
                }
                case 3: {
                    // An index past the palette shows opaque black.
                    const uint32_t index = Sample(row, s, h.BitDepth);
                    px = index < palette.size() ? palette[index] : BGRABlack;
                    break;
                }
                case 4: {
                    const uint8_t v = ToLevel(Sample(row, s, h.BitDepth), h.BitDepth);
                    px = BGRA(v, v, v, ToLevel(Sample(row, s + 1, h.BitDepth), h.BitDepth));
                    break;
                }
                default:
                    px = BGRA(ToLevel(Sample(row, s, h.BitDepth), h.BitDepth),
                              ToLevel(Sample(row, s + 1, h.BitDepth), h.BitDepth),
                              ToLevel(Sample(row, s + 2, h.BitDepth), h.BitDepth),
                              ToLevel(Sample(row, s + 3, h.BitDepth), h.BitDepth));
                    break;
                }
                dest[pass.x0 + i * pass.dx] = px;
            }
        }
        offset += size_t(ph) * (rowBytes + 1);
    }
    bitmap = std::move(result);
    Progress(TProgressStage::psEnding, 100);
}
