#include "imaging/jpeg_codec.h"

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// libjpeg reports errors through longjmp back into the function that called it; those functions
// hold no object with a destructor, and the C++ side throws only after they have returned.

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // The data ran out before the picture was complete; the codec filled the rest in grey.
    bool endedEarly;
};

void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Warnings are dropped but for the one that says the data ended early.
void EmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && err->pub.msg_code == JWRN_JPEG_EOF)
        err->endedEarly = true;
}
void OutputMessage(j_common_ptr) {}

void InstallErrorManager(ErrorManager& err) {
    err.endedEarly = false;
    jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.pub.output_message = OutputMessage;
}

class Decoder {
public:
    Decoder() {
        InstallErrorManager(err_);
        cinfo_.err = &err_.pub;
        jpeg_create_decompress(&cinfo_);
    }
    ~Decoder() { jpeg_destroy_decompress(&cinfo_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    jpeg_decompress_struct& Info() { return cinfo_; }

    bool ReadHeader(const uint8_t* data, size_t size) {
        if (setjmp(err_.jump))
            return false;
        jpeg_mem_src(&cinfo_, data, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo_, TRUE);
        return true;
    }

    bool PrepareOutput(J_COLOR_SPACE colorSpace, unsigned scaleDenom, J_DCT_METHOD dct, bool smoothing) {
        if (setjmp(err_.jump))
            return false;
        cinfo_.out_color_space = colorSpace;
        cinfo_.scale_num = 1;
        cinfo_.scale_denom = scaleDenom;
        cinfo_.dct_method = dct;
        cinfo_.do_block_smoothing = smoothing ? TRUE : FALSE;
        jpeg_calc_output_dimensions(&cinfo_);
        return true;
    }

    // Decodes every row into `rows` (one pointer per output row).
    bool Decode(JSAMPROW* rows) {
        if (setjmp(err_.jump))
            return false;
        jpeg_start_decompress(&cinfo_);
        while (cinfo_.output_scanline < cinfo_.output_height)
            jpeg_read_scanlines(&cinfo_, rows + cinfo_.output_scanline,
                                cinfo_.output_height - cinfo_.output_scanline);
        jpeg_finish_decompress(&cinfo_);
        return true;
    }

    bool EndedEarly() const { return err_.endedEarly; }

private:
    ErrorManager err_;
    jpeg_decompress_struct cinfo_{};
};

class Encoder {
public:
    Encoder() {
        InstallErrorManager(err_);
        cinfo_.err = &err_.pub;
        jpeg_create_compress(&cinfo_);
    }
    ~Encoder() {
        jpeg_destroy_compress(&cinfo_);
        std::free(buffer_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Encode(const TBGRABitmap& bitmap, int quality, uint16_t xDensity, uint16_t yDensity) {
        if (setjmp(err_.jump))
            return false;
        jpeg_mem_dest(&cinfo_, &buffer_, &size_);
        cinfo_.image_width = JDIMENSION(bitmap.Width());
        cinfo_.image_height = JDIMENSION(bitmap.Height());
        cinfo_.input_components = 4;
        cinfo_.in_color_space = JCS_EXT_BGRA;
        jpeg_set_defaults(&cinfo_);
        jpeg_set_quality(&cinfo_, quality, TRUE);
        cinfo_.write_JFIF_header = TRUE;
        cinfo_.density_unit = 1;
        cinfo_.X_density = xDensity;
        cinfo_.Y_density = yDensity;
        jpeg_start_compress(&cinfo_, TRUE);
        while (cinfo_.next_scanline < cinfo_.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(
                reinterpret_cast<const JSAMPLE*>(bitmap.ScanLine(int(cinfo_.next_scanline))));
            jpeg_write_scanlines(&cinfo_, &row, 1);
        }
        jpeg_finish_compress(&cinfo_);
        return true;
    }

    std::vector<uint8_t> Result() const { return std::vector<uint8_t>(buffer_, buffer_ + size_); }

private:
    ErrorManager err_;
    jpeg_compress_struct cinfo_{};
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

[[noreturn]] void Fail(const char* text = JPEGErrorText) {
    throw TImageCodecException(text);
}

uint8_t Scaled(int a, int b) {
    return uint8_t(std::nearbyint(a * b / 255.0));
}

// CMYK ink amounts as colour: each channel is what its ink and the black leave of the light. Files with
// an Adobe marker store the amounts inverted (255 is no ink), as the print programs write them.
TBGRAPixel CMYKColour(int c, int m, int y, int k, bool inverted) {
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return BGRA(Scaled(c, k), Scaled(m, k), Scaled(y, k));
}

uint16_t DensityOr72(uint16_t density) {
    return density == 0 ? 72 : density;
}

} // namespace

bool TVyxReaderJPEG::CheckContents(const uint8_t*, size_t) {
    return true;
}

void TVyxReaderJPEG::InternalRead(const uint8_t* data, size_t size, TBGRABitmap& bitmap) {
    Width = 0;
    DataEndedEarly = false;
    Height = 0;
    if (size == 0)
        return;
    Progress(TProgressStage::psStarting, 0);
    Decoder decoder;
    if (!decoder.ReadHeader(data, size))
        Fail();
    jpeg_decompress_struct& info = decoder.Info();
    Width = int(info.image_width);
    Height = int(info.image_height);
    // The whole picture counts: progressive data is held at full size whatever the scale.
    if (uint64_t(info.image_width) * info.image_height > MaxPixels)
        throw TImageCodecException(DecodedSizeText(info.image_width, info.image_height, MaxPixels));
    if (info.saw_JFIF_marker) {
        XDensity = info.X_density;
        YDensity = info.Y_density;
        DensityUnit = info.density_unit;
    } else {
        XDensity = 72;
        YDensity = 72;
        DensityUnit = 1;
    }
    GrayScale = info.jpeg_color_space == JCS_GRAYSCALE;
    ProgressiveEncoding = jpeg_has_multiple_scans(&info);

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const J_COLOR_SPACE out = GrayScale ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    const J_DCT_METHOD dct = Performance == TJPEGPerformance::jpBestSpeed ? JDCT_IFAST : JDCT_ISLOW;
    if (!decoder.PrepareOutput(out, unsigned(Scale), dct, Smoothing))
        Fail();
    const int outWidth = int(info.output_width), outHeight = int(info.output_height);

    // The decoder writes every row, also when the data ends early.
    TBGRABitmap result = TBGRABitmap::ForOverwrite(outWidth, outHeight);
    const int components = info.output_components;
    // Gray and CMYK rows are decoded aside and converted; BGRA rows land in the bitmap directly.
    std::vector<JSAMPLE> samples;
    std::vector<JSAMPROW> rows(static_cast<size_t>(outHeight));
    if (out == JCS_EXT_BGRA) {
        for (int y = 0; y < outHeight; ++y)
            rows[size_t(y)] = reinterpret_cast<JSAMPLE*>(result.ScanLine(y));
    } else {
        samples.resize(size_t(outWidth) * size_t(outHeight) * size_t(components));
        for (int y = 0; y < outHeight; ++y)
            rows[size_t(y)] = samples.data() + size_t(y) * size_t(outWidth) * size_t(components);
    }
    if (!decoder.Decode(rows.data()))
        Fail();
    DataEndedEarly = decoder.EndedEarly();
    if (DataEndedEarly && !AcceptDataEndingEarly)
        Fail(JPEGDataEndsEarlyText);

    if (out == JCS_GRAYSCALE) {
        for (int y = 0; y < outHeight; ++y) {
            TBGRAPixel* dest = result.ScanLine(y);
            for (int x = 0; x < outWidth; ++x) {
                const uint8_t g = rows[size_t(y)][x];
                dest[x] = BGRA(g, g, g);
            }
        }
    } else if (out == JCS_CMYK) {
        const bool inverted = info.saw_Adobe_marker;
        for (int y = 0; y < outHeight; ++y) {
            TBGRAPixel* dest = result.ScanLine(y);
            const JSAMPLE* s = rows[size_t(y)];
            for (int x = 0; x < outWidth; ++x, s += 4)
                dest[x] = CMYKColour(s[0], s[1], s[2], s[3], inverted);
        }
    }
    bitmap = std::move(result);
    Progress(TProgressStage::psEnding, 100);
}

std::vector<uint8_t> TVyxWriterJPEG::InternalWrite(const TBGRABitmap& bitmap) {
    Progress(TProgressStage::psStarting, 0);
    Encoder encoder;
    if (!encoder.Encode(bitmap, std::min<int>(CompressionQuality, 100), DensityOr72(XDensity),
                        DensityOr72(YDensity)))
        Fail();
    std::vector<uint8_t> result = encoder.Result();
    Progress(TProgressStage::psEnding, 100);
    return result;
}
