// Writing PNG files: 8-bit RGB, RGB with one transparent colour, or RGBA; one IDAT chunk.
#include "imaging/png_chunks.h"
#include "imaging/png_codec.h"

#include <zlib.h>

#include <cmath>

using namespace png_chunks;

namespace {

bool SameColour(TBGRAPixel a, TBGRAPixel b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

int ZlibLevel(TPNGCompressionLevel level) {
    switch (level) {
    case TPNGCompressionLevel::clNone:
        return 0;
    case TPNGCompressionLevel::clFastest:
        return 1;
    case TPNGCompressionLevel::clMax:
        return 9;
    default:
        return Z_DEFAULT_COMPRESSION;
    }
}

// Pixels per metre: truncate(density / 0.0254), so 72 dots per inch is 2834.
uint32_t PixelsPerMetre(uint16_t density) {
    return uint32_t(std::trunc((density == 0 ? 72 : density) / 0.0254));
}

} // namespace

TVyxWriterPNG::TColorChoice TVyxWriterPNG::ChooseColorType(const TBGRABitmap& bitmap) const {
    TColorChoice choice;
    if (!UseAlpha)
        return choice;
    const TBGRAPixel* pixels = bitmap.Data();
    const size_t count = bitmap.NbPixels();
    bool anyTransparent = false, oneColour = true;
    for (size_t i = 0; i < count; ++i) {
        const TBGRAPixel p = pixels[i];
        if (p.alpha == 0) {
            if (!anyTransparent)
                choice.TransparentColor = p;
            else if (!SameColour(p, choice.TransparentColor))
                oneColour = false;
            anyTransparent = true;
        } else if (p.alpha != 255) {
            choice.ColorType = 6;
            return choice;
        }
    }
    if (!anyTransparent)
        return choice;
    for (size_t i = 0; oneColour && i < count; ++i)
        if (pixels[i].alpha == 255 && SameColour(pixels[i], choice.TransparentColor))
            oneColour = false;
    if (!oneColour) {
        choice.ColorType = 6;
        return choice;
    }
    choice.TransparentColor.alpha = 0;
    choice.WithTransparentColor = true;
    return choice;
}

std::vector<uint8_t> TVyxWriterPNG::InternalWrite(const TBGRABitmap& bitmap) {
    if (bitmap.Empty())
        throw TImageCodecException("An empty picture cannot be written as PNG");
    Progress(TProgressStage::psStarting, 0);
    const TColorChoice choice = ChooseColorType(bitmap);
    const bool rgba = choice.ColorType == 6;

    std::vector<uint8_t> out(Signature, Signature + 8);
    std::vector<uint8_t> header;
    AppendUInt32(header, uint32_t(bitmap.Width()));
    AppendUInt32(header, uint32_t(bitmap.Height()));
    header.insert(header.end(), {8, choice.ColorType, 0, 0, 0});
    AppendChunk(out, "IHDR", header);
    if (choice.WithTransparentColor) {
        const TBGRAPixel c = choice.TransparentColor;
        AppendChunk(out, "tRNS", {0, c.red, 0, c.green, 0, c.blue});
    }
    std::vector<uint8_t> phys;
    AppendUInt32(phys, PixelsPerMetre(XDensity));
    AppendUInt32(phys, PixelsPerMetre(YDensity));
    phys.push_back(1);
    AppendChunk(out, "pHYs", phys);

    const size_t rowBytes = size_t(bitmap.Width()) * (rgba ? 4 : 3);
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * size_t(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        raw.push_back(0);
        const TBGRAPixel* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            raw.insert(raw.end(), {row[x].red, row[x].green, row[x].blue});
            if (rgba)
                raw.push_back(row[x].alpha);
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), ZlibLevel(CompressionLevel)) !=
        Z_OK)
        throw TImageCodecException("Compression error");
    packed.resize(packedSize);
    if (packed.size() > 0x7FFFFFFFu)
        throw TImageCodecException("Picture too large for one PNG chunk");
    raw = std::vector<uint8_t>();
    AppendChunk(out, "IDAT", packed);
    AppendChunk(out, "IEND", {});
    Progress(TProgressStage::psEnding, 100);
    return out;
}
