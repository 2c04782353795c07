// JPEG shots decoded by libjpeg-turbo straight into 8-bit blue-green-red (or blue-green-red-alpha) rows.
#include "common/jpeg_decoder.hpp"

#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace toolpictures {

namespace {

// libjpeg reports fatal errors through longjmp back into the small functions below that call it, which
// hold no object with a destructor; its warnings ("Corrupt JPEG data") are dropped, as the error stream
// carries only the tool's error line.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void dropMessage(j_common_ptr) {}

bool readHeader(jpeg_decompress_struct& info, ErrorManager& errors, const unsigned char* data, std::size_t size)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    return true;
}

bool startDecompress(jpeg_decompress_struct& info, ErrorManager& errors)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_start_decompress(&info);
    return true;
}

bool finishDecompress(jpeg_decompress_struct& info, ErrorManager& errors)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_finish_decompress(&info);
    return true;
}

// Every row into picture, which start() has sized.
bool readAllRows(jpeg_decompress_struct& info, ErrorManager& errors, cv::Mat& picture)
{
    if (setjmp(errors.jump))
        return false;
    constexpr int kRowsAtOnce = 16;
    JSAMPROW rows[kRowsAtOnce];
    while (info.output_scanline < info.output_height) {
        const int first = static_cast<int>(info.output_scanline);
        const int count = std::min<int>(kRowsAtOnce, picture.rows - first);
        for (int i = 0; i < count; ++i)
            rows[i] = picture.ptr<JSAMPLE>(first + i);
        jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    return true;
}

bool readRawRows(jpeg_decompress_struct& info, ErrorManager& errors, JSAMPARRAY planes[3], JDIMENSION rows)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_read_raw_data(&info, planes, rows);
    return true;
}

// Whether the file is colour with both chroma planes at half width and half height, which
// ChromaRows decodes.
bool isHalfChroma(const jpeg_decompress_struct& info)
{
    const jpeg_component_info* c = info.comp_info;
    return info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr && c[0].h_samp_factor == 2 &&
           c[0].v_samp_factor == 2 && c[1].h_samp_factor == 1 && c[1].v_samp_factor == 1 &&
           c[2].h_samp_factor == 1 && c[2].v_samp_factor == 1 && info.image_width >= 64 && info.image_height >= 64;
}

// The library's colour conversion from its decoded planes, done on threads beside the decoding: the
// planes of half-size chroma are widened by the library's "fancy" triangle filter (each output sample
// 3/4 of the nearer and 1/4 of the farther input sample, in both directions, edges repeated) and turned
// into blue, green and red by its fixed-point tables, so the rows are those of its own output.
class ChromaRows {
public:
    ChromaRows(const jpeg_decompress_struct& info, cv::Mat& picture)
        : picture_(picture), width_(static_cast<int>(info.output_width)),
          height_(static_cast<int>(info.output_height)), channels_(picture.channels()), chromaWidth_(static_cast<int>(info.comp_info[1].downsampled_width)),
          chromaHeight_(static_cast<int>(info.comp_info[1].downsampled_height)),
          lumaStride_(info.comp_info[0].width_in_blocks * DCTSIZE),
          chromaStride_(info.comp_info[1].width_in_blocks * DCTSIZE), bands_(static_cast<int>(info.total_iMCU_rows)),
          luma_(static_cast<std::size_t>(kRing) * kLumaRows * lumaStride_),
          blue_(static_cast<std::size_t>(bands_) * kChromaRows * chromaStride_),
          red_(blue_.size()), done_(static_cast<std::size_t>(bands_), 0)
    {
        constexpr int32_t half = 1 << 15;
        const auto fix = [](double value) { return static_cast<int32_t>(value * 65536.0 + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const int32_t x = i - 128;
            redFromCr_[i] = (fix(1.40200) * x + half) >> 16;
            blueFromCb_[i] = (fix(1.77200) * x + half) >> 16;
            greenFromCr_[i] = -fix(0.71414) * x;
            greenFromCb_[i] = -fix(0.34414) * x + half;
        }
        // Each worker's rows are allocated before it starts, so that nothing can leave its thread.
        const int workers = std::clamp(bands_ / 4, 1, kWorkers);
        scratch_.resize(static_cast<std::size_t>(workers));
        for (Scratch& own : scratch_) {
            own.blueRow.resize(static_cast<std::size_t>(2 * chromaWidth_));
            own.redRow.resize(own.blueRow.size());
            own.sums.resize(static_cast<std::size_t>(chromaWidth_));
        }
        try {
            for (Scratch& own : scratch_)
                workers_.emplace_back([this, &own] { convertAll(own); });
        } catch (...) {
            stop();
            throw;
        }
    }
    ~ChromaRows() { stop(); }
    ChromaRows(const ChromaRows&) = delete;
    ChromaRows& operator=(const ChromaRows&) = delete;

    // Decodes every band of rows into the planes, handing each to the worker as it comes.
    bool decode(jpeg_decompress_struct& info, ErrorManager& errors)
    {
        std::array<JSAMPROW, kLumaRows> lumaRows;
        std::array<JSAMPROW, kChromaRows> blueRows, redRows;
        JSAMPARRAY planes[3] = {lumaRows.data(), blueRows.data(), redRows.data()};
        for (int band = 0; band < bands_; ++band) {
            {
                // The ring slot is free once the band that used it before is converted.
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return converted_ > band - kRing; });
            }
            uchar* luma = luma_.data() + static_cast<std::size_t>(band % kRing) * kLumaRows * lumaStride_;
            for (int r = 0; r < kLumaRows; ++r)
                lumaRows[r] = luma + static_cast<std::size_t>(r) * lumaStride_;
            for (int r = 0; r < kChromaRows; ++r) {
                const std::size_t at = (static_cast<std::size_t>(band) * kChromaRows + r) * chromaStride_;
                blueRows[r] = blue_.data() + at;
                redRows[r] = red_.data() + at;
            }
            if (!readRawRows(info, errors, planes, kLumaRows))
                return false;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                read_ = band + 1;
            }
            changed_.notify_all();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return converted_ == bands_; });
        return true;
    }

private:
    static constexpr int kLumaRows = 2 * DCTSIZE;
    static constexpr int kChromaRows = DCTSIZE;
    static constexpr int kRing = 16;
    // The colour conversion takes about twice as long as the decoding it follows.
    static constexpr int kWorkers = 3;

    struct Scratch {
        std::vector<uchar> blueRow, redRow; // widened chroma rows
        std::vector<short> sums;
    };

    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
        workers_.clear();
    }

    // The workers take the bands in turn; a band is converted once it and the one below are read.
    // Allocates nothing, so that nothing can leave the thread.
    void convertAll(Scratch& own)
    {
        std::vector<uchar>& blueRow = own.blueRow;
        std::vector<uchar>& redRow = own.redRow;
        std::vector<short>& sums = own.sums;
        for (;;) {
            int band = 0;
            {
                // The band's last rows take the first chroma row of the band below.
                std::unique_lock<std::mutex> lock(mutex_);
                if (next_ >= bands_)
                    return;
                band = next_++;
                changed_.wait(lock, [&] { return stopped_ || read_ >= std::min(band + 2, bands_); });
                if (stopped_)
                    return;
            }
            const int end = std::min(height_, (band + 1) * kLumaRows);
            for (int y = band * kLumaRows; y < end; ++y) {
                const int nearer = y / 2;
                const int farther = y % 2 == 0 ? std::max(nearer - 1, 0) : std::min(nearer + 1, chromaHeight_ - 1);
                widen(blue_.data(), nearer, farther, sums, blueRow.data());
                widen(red_.data(), nearer, farther, sums, redRow.data());
                const uchar* luma =
                    luma_.data() + (static_cast<std::size_t>(band % kRing) * kLumaRows + (y % kLumaRows)) * lumaStride_;
                uchar* out = picture_.ptr<uchar>(y);
                const int n = channels_;
                int x = 0;
#if CV_SIMD128
                for (; x + 16 <= width_; x += 16)
                    convert16(luma + x, blueRow.data() + x, redRow.data() + x, out + n * x, n);
#endif
                for (; x < width_; ++x) {
                    const int l = luma[x];
                    const int cb = blueRow[static_cast<std::size_t>(x)];
                    const int cr = redRow[static_cast<std::size_t>(x)];
                    uchar* pixel = out + n * x;
                    pixel[0] = clamp(l + blueFromCb_[cb]);
                    pixel[1] = clamp(l + ((greenFromCb_[cb] + greenFromCr_[cr]) >> 16));
                    pixel[2] = clamp(l + redFromCr_[cr]);
                    if (n == 4)
                        pixel[3] = 255;
                }
            }
            {
                // The bands converted so far without a gap free their ring slots.
                const std::lock_guard<std::mutex> lock(mutex_);
                done_[static_cast<std::size_t>(band)] = 1;
                while (converted_ < bands_ && done_[static_cast<std::size_t>(converted_)])
                    ++converted_;
            }
            changed_.notify_all();
        }
    }

#if CV_SIMD128
    // The tables' sums for 16 pixels, in 32-bit lanes: red y + ((91881 cr + 2^15) >> 16), blue
    // y + ((116130 cb + 2^15) >> 16), green y + ((-22554 cb - 46802 cr + 2^15) >> 16), cb and cr taken
    // from 128; with four channels an alpha of 255 follows each pixel.
    static void convert16(const uchar* luma, const uchar* cb, const uchar* cr, uchar* out, int channels)
    {
        using namespace cv;
        const v_int32x4 half = v_setall_s32(1 << 15);
        const v_int32x4 redCr = v_setall_s32(91881), blueCb = v_setall_s32(116130);
        const v_int32x4 greenCb = v_setall_s32(-22554), greenCr = v_setall_s32(-46802);
        const v_int16x8 centre = v_setall_s16(128);
        v_uint16x8 l16[2], b16[2], r16[2];
        v_expand(v_load(luma), l16[0], l16[1]);
        v_expand(v_load(cb), b16[0], b16[1]);
        v_expand(v_load(cr), r16[0], r16[1]);
        v_int16x8 blue[2], green[2], red[2];
        for (int h = 0; h < 2; ++h) {
            v_int32x4 l[2], b[2], r[2];
            v_expand(v_reinterpret_as_s16(l16[h]), l[0], l[1]);
            v_expand(v_reinterpret_as_s16(b16[h]) - centre, b[0], b[1]);
            v_expand(v_reinterpret_as_s16(r16[h]) - centre, r[0], r[1]);
            v_int32x4 bo[2], go[2], ro[2];
            for (int q = 0; q < 2; ++q) {
                ro[q] = l[q] + v_shr<16>(r[q] * redCr + half);
                bo[q] = l[q] + v_shr<16>(b[q] * blueCb + half);
                go[q] = l[q] + v_shr<16>(b[q] * greenCb + r[q] * greenCr + half);
            }
            blue[h] = v_pack(bo[0], bo[1]);
            green[h] = v_pack(go[0], go[1]);
            red[h] = v_pack(ro[0], ro[1]);
        }
        if (channels == 4)
            v_store_interleave(out, v_pack_u(blue[0], blue[1]), v_pack_u(green[0], green[1]), v_pack_u(red[0], red[1]),
                               v_setall_u8(255));
        else
            v_store_interleave(out, v_pack_u(blue[0], blue[1]), v_pack_u(green[0], green[1]), v_pack_u(red[0], red[1]));
    }
#endif

    // One chroma row widened to full width from its nearer and farther input rows.
    void widen(const uchar* plane, int nearer, int farther, std::vector<short>& sums, uchar* out) const
    {
        const uchar* a = plane + static_cast<std::size_t>(nearer) * chromaStride_;
        const uchar* b = plane + static_cast<std::size_t>(farther) * chromaStride_;
        const int n = chromaWidth_;
        for (int j = 0; j < n; ++j)
            sums[static_cast<std::size_t>(j)] = static_cast<short>(a[j] * 3 + b[j]);
        out[0] = static_cast<uchar>((sums[0] * 4 + 8) >> 4);
        out[1] = static_cast<uchar>((sums[0] * 3 + sums[1] + 7) >> 4);
        int j = 1;
#if CV_SIMD128
        {
            using namespace cv;
            const v_int16x8 eight = v_setall_s16(8), seven = v_setall_s16(7), three = v_setall_s16(3);
            for (; j + 8 <= n - 1; j += 8) {
                const v_int16x8 before = v_load(sums.data() + j - 1);
                const v_int16x8 here = v_load(sums.data() + j);
                const v_int16x8 after = v_load(sums.data() + j + 1);
                const v_int16x8 even = v_shr<4>(here * three + before + eight);
                const v_int16x8 odd = v_shr<4>(here * three + after + seven);
                v_int16x8 first, second;
                v_zip(even, odd, first, second);
                v_store(out + 2 * j, v_pack_u(first, second));
            }
        }
#endif
        for (; j < n - 1; ++j) {
            out[2 * j] = static_cast<uchar>((sums[j] * 3 + sums[j - 1] + 8) >> 4);
            out[2 * j + 1] = static_cast<uchar>((sums[j] * 3 + sums[j + 1] + 7) >> 4);
        }
        out[2 * n - 2] = static_cast<uchar>((sums[n - 1] * 3 + sums[n - 2] + 8) >> 4);
        out[2 * n - 1] = static_cast<uchar>((sums[n - 1] * 4 + 7) >> 4);
    }

    static uchar clamp(int value) { return static_cast<uchar>(std::clamp(value, 0, 255)); }

    cv::Mat& picture_;
    const int width_, height_, channels_, chromaWidth_, chromaHeight_;
    const std::size_t lumaStride_, chromaStride_;
    const int bands_;
    std::vector<uchar> luma_, blue_, red_;
    std::vector<char> done_; // bands converted
    std::vector<Scratch> scratch_;
    int32_t redFromCr_[256], blueFromCb_[256], greenFromCr_[256], greenFromCb_[256];

    std::mutex mutex_;
    std::condition_variable changed_;
    int read_ = 0;      // bands in the planes
    int next_ = 0;      // the next band a worker takes
    int converted_ = 0; // bands in the picture, counted up to the first not yet converted
    bool stopped_ = false;
    std::vector<std::thread> workers_;
};

JpegDecodeResult decodeRows(jpeg_decompress_struct& info, ErrorManager& errors, const unsigned char* data,
                            std::size_t size, cv::Mat& picture, JpegColour colour, JpegLayout layout)
{
    if (!readHeader(info, errors, data, size))
        return JpegDecodeResult::Failed;
    if (info.num_components != 1 && info.num_components != 3)
        return JpegDecodeResult::NotHandled;
    const bool split = colour == JpegColour::BesideDecoding && isHalfChroma(info);
    if (split)
        info.raw_data_out = TRUE;
    else
        info.out_color_space = layout == JpegLayout::Bgra ? JCS_EXT_BGRA : JCS_EXT_BGR;
    if (!startDecompress(info, errors))
        return JpegDecodeResult::Failed;
    picture.create(static_cast<int>(info.output_height), static_cast<int>(info.output_width),
                   layout == JpegLayout::Bgra ? CV_8UC4 : CV_8UC3);
    bool decoded = false;
    if (split) {
        ChromaRows rows(info, picture);
        decoded = rows.decode(info, errors);
    } else {
        decoded = readAllRows(info, errors, picture);
    }
    return decoded && finishDecompress(info, errors) ? JpegDecodeResult::Decoded : JpegDecodeResult::Failed;
}

} // namespace

int jpegOrientation(const unsigned char* data, std::size_t size)
{
    // The markers before the first scan; an APP1 block that starts "Exif\0\0" holds a TIFF header
    // and the first directory, whose tag 0x0112 is the orientation.
    std::size_t at = 2;
    while (at + 4 <= size && data[0] == 0xFF && data[1] == 0xD8 && data[at] == 0xFF) {
        const unsigned marker = data[at + 1];
        if (marker == 0xDA || marker == 0xD9)
            break;
        const std::size_t length = (static_cast<std::size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            break;
        const unsigned char* block = data + at + 4;
        const std::size_t blockSize = length - 2;
        if (marker == 0xE1 && blockSize >= 14 && std::memcmp(block, "Exif\0\0", 6) == 0) {
            const unsigned char* tiff = block + 6;
            const std::size_t tiffSize = blockSize - 6;
            const bool little = tiff[0] == 'I' && tiff[1] == 'I';
            if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
                return 1;
            const auto read16 = [&](std::size_t offset) -> unsigned {
                return little ? tiff[offset] | (tiff[offset + 1] << 8) : (tiff[offset] << 8) | tiff[offset + 1];
            };
            const auto read32 = [&](std::size_t offset) -> std::size_t {
                return little ? read16(offset) | (static_cast<std::size_t>(read16(offset + 2)) << 16)
                              : (static_cast<std::size_t>(read16(offset)) << 16) | read16(offset + 2);
            };
            const std::size_t directory = read32(4);
            if (directory + 2 > tiffSize)
                return 1;
            const unsigned entries = read16(directory);
            for (unsigned k = 0; k < entries; ++k) {
                const std::size_t entry = directory + 2 + 12 * static_cast<std::size_t>(k);
                if (entry + 12 > tiffSize)
                    break;
                if (read16(entry) == 0x0112 && read16(entry + 2) == 3) {
                    const unsigned value = read16(entry + 8);
                    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
                }
            }
            return 1;
        }
        at += 2 + length;
    }
    return 1;
}

JpegDecodeResult decodeJpeg(const unsigned char* data, std::size_t size, cv::Mat& picture, JpegColour colour,
                            JpegLayout layout)
{
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return JpegDecodeResult::NotHandled;
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = errorExit;
    errors.pub.output_message = dropMessage;
    jpeg_create_decompress(&info);
    JpegDecodeResult result = JpegDecodeResult::Failed;
    try {
        result = decodeRows(info, errors, data, size, picture, colour, layout);
    } catch (...) {
        // The picture or the decoder's rows could not be allocated, or its thread not started.
        jpeg_destroy_decompress(&info);
        picture.release();
        throw;
    }
    jpeg_destroy_decompress(&info);
    if (result != JpegDecodeResult::Decoded)
        picture.release();
    return result;
}

} // namespace toolpictures
