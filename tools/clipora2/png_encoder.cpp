// PNG encoding of 8-bit pictures, the rows filtered and compressed in bands side by side.
#include "clipora2/png_encoder.hpp"

#include <zlib.h>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace clipora2 {
namespace Graphics {

namespace {

// About half a megabyte of filtered rows per band: enough for the compressor, small enough to share out.
constexpr std::size_t kBandBytes = 512 * 1024;

// The samples of one row in the file's order.
void fileOrder(const uchar* source, int width, int channels, uchar* target)
{
    if (channels == 1) {
        std::memcpy(target, source, static_cast<std::size_t>(width));
        return;
    }
    int x = 0;
#if CV_SIMD128
    for (; x + 16 <= width; x += 16) {
        const int at = x * channels;
        cv::v_uint8x16 b, g, r, a;
        if (channels == 4) {
            cv::v_load_deinterleave(source + at, b, g, r, a);
            cv::v_store_interleave(target + at, r, g, b, a);
        } else {
            cv::v_load_deinterleave(source + at, b, g, r);
            cv::v_store_interleave(target + at, r, g, b);
        }
    }
#endif
    for (; x < width; ++x) {
        const uchar* s = source + x * channels;
        uchar* t = target + x * channels;
        t[0] = s[2];
        t[1] = s[1];
        t[2] = s[0];
        if (channels == 4)
            t[3] = s[3];
    }
}

// A filtered byte weighs its distance from zero taken as a signed value.
inline unsigned weight(uchar value)
{
    return static_cast<unsigned>(std::abs(static_cast<int>(static_cast<signed char>(value))));
}

// Writes the filter type byte and the row under the filter of least weight; of equal weights the
// first in the order none, sub, up, average, Paeth.
void filterRow(const uchar* row, const uchar* above, std::size_t length, std::size_t bpp, uchar* scratch, uchar* out)
{
    uchar* sub = scratch;
    uchar* up = scratch + length;
    uchar* average = scratch + 2 * length;
    uchar* paeth = scratch + 3 * length;
    uint64_t sums[5] = {0, 0, 0, 0, 0};
    std::size_t i = 0;
    for (; i < std::min(bpp, length); ++i) {
        // No left neighbour: the Paeth predictor is the byte above.
        sub[i] = row[i];
        up[i] = static_cast<uchar>(row[i] - above[i]);
        average[i] = static_cast<uchar>(row[i] - (above[i] >> 1));
        paeth[i] = up[i];
        sums[0] += weight(row[i]);
        sums[1] += weight(sub[i]);
        sums[2] += weight(up[i]);
        sums[3] += weight(average[i]);
        sums[4] += weight(paeth[i]);
    }
#if CV_SIMD128
    using namespace cv;
    const v_int8x16 zero = v_setzero_s8();
    for (; i + 16 <= length; i += 16) {
        const v_uint8x16 x = v_load(row + i);
        const v_uint8x16 a = v_load(row + i - bpp);
        const v_uint8x16 b = v_load(above + i);
        const v_uint8x16 c = v_load(above + i - bpp);
        v_uint16x8 al, ah, bl, bh, cl, ch;
        v_expand(a, al, ah);
        v_expand(b, bl, bh);
        v_expand(c, cl, ch);
        const v_uint8x16 s = v_sub_wrap(x, a);
        const v_uint8x16 u = v_sub_wrap(x, b);
        const v_uint8x16 m = v_sub_wrap(x, v_pack(v_shr<1>(al + bl), v_shr<1>(ah + bh)));
        const auto predict = [](const v_uint16x8& a16, const v_uint16x8& b16, const v_uint16x8& c16) {
            const v_int16x8 as = v_reinterpret_as_s16(a16);
            const v_int16x8 bs = v_reinterpret_as_s16(b16);
            const v_int16x8 cs = v_reinterpret_as_s16(c16);
            const v_uint16x8 pa = v_absdiff(bs, cs);
            const v_uint16x8 pb = v_absdiff(as, cs);
            const v_uint16x8 pc = v_abs((as - cs) + (bs - cs));
            return v_select((pa <= pb) & (pa <= pc), a16, v_select(pb <= pc, b16, c16));
        };
        const v_uint8x16 p = v_sub_wrap(x, v_pack(predict(al, bl, cl), predict(ah, bh, ch)));
        v_store(sub + i, s);
        v_store(up + i, u);
        v_store(average + i, m);
        v_store(paeth + i, p);
        sums[0] += v_reduce_sad(v_reinterpret_as_s8(x), zero);
        sums[1] += v_reduce_sad(v_reinterpret_as_s8(s), zero);
        sums[2] += v_reduce_sad(v_reinterpret_as_s8(u), zero);
        sums[3] += v_reduce_sad(v_reinterpret_as_s8(m), zero);
        sums[4] += v_reduce_sad(v_reinterpret_as_s8(p), zero);
    }
#endif
    for (; i < length; ++i) {
        const int x = row[i];
        const int a = row[i - bpp];
        const int b = above[i];
        const int c = above[i - bpp];
        sub[i] = static_cast<uchar>(x - a);
        up[i] = static_cast<uchar>(x - b);
        average[i] = static_cast<uchar>(x - ((a + b) >> 1));
        const int pa = std::abs(b - c);
        const int pb = std::abs(a - c);
        const int pc = std::abs(a + b - 2 * c);
        paeth[i] = static_cast<uchar>(x - (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        sums[0] += weight(row[i]);
        sums[1] += weight(sub[i]);
        sums[2] += weight(up[i]);
        sums[3] += weight(average[i]);
        sums[4] += weight(paeth[i]);
    }
    const uchar* candidates[5] = {row, sub, up, average, paeth};
    int best = 0;
    for (int f = 1; f < 5; ++f) {
        if (sums[f] < sums[best])
            best = f;
    }
    out[0] = static_cast<uchar>(best);
    std::memcpy(out + 1, candidates[best], length);
}

struct Band {
    int firstRow = 0;
    int endRow = 0;
    std::vector<uchar> deflated;
    uLong adler = 0;
    std::size_t length = 0; // filtered bytes
    bool ok = false;
};

// Filters a band's rows and compresses them as a raw deflate piece, ended by a sync flush so that the
// next band's piece can follow it, or finished for the last band. One worker reuses one compressor.
class BandCompressor {
public:
    BandCompressor(const cv::Mat& picture, int level, int strategy)
        : picture_(picture), channels_(static_cast<std::size_t>(picture.channels())),
          length_(static_cast<std::size_t>(picture.cols) * channels_), current_(length_), previous_(length_),
          scratch_(4 * length_)
    {
        ready_ = deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, strategy) == Z_OK;
    }
    ~BandCompressor()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    BandCompressor(const BandCompressor&) = delete;
    BandCompressor& operator=(const BandCompressor&) = delete;

    void compress(Band& band, bool last)
    {
        if (!ready_ || deflateReset(&stream_) != Z_OK)
            return;
        filter(band);
        band.length = filtered_.size();
        band.adler = adler32(adler32(0L, Z_NULL, 0), filtered_.data(), static_cast<uInt>(filtered_.size()));
        const std::size_t bound = deflateBound(&stream_, static_cast<uLong>(filtered_.size())) + 64;
        if (out_.size() < bound)
            out_.resize(bound);
        stream_.next_in = filtered_.data();
        stream_.avail_in = static_cast<uInt>(filtered_.size());
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            if (stream_.total_out == out_.size())
                out_.resize(2 * out_.size());
            stream_.next_out = out_.data() + stream_.total_out;
            stream_.avail_out = static_cast<uInt>(out_.size() - stream_.total_out);
            const int status = deflate(&stream_, flush);
            if (status == Z_STREAM_END || (status == Z_OK && !last && stream_.avail_out != 0))
                break;
            // An error, or no progress although there was room.
            if ((status != Z_OK && status != Z_BUF_ERROR) || (status == Z_BUF_ERROR && stream_.avail_out != 0))
                return;
        }
        band.deflated.assign(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(stream_.total_out));
        band.ok = true;
    }

private:
    void filter(const Band& band)
    {
        const int rows = band.endRow - band.firstRow;
        filtered_.resize((length_ + 1) * static_cast<std::size_t>(rows));
        if (band.firstRow > 0)
            fileOrder(picture_.ptr<uchar>(band.firstRow - 1), picture_.cols, picture_.channels(), previous_.data());
        else
            std::fill(previous_.begin(), previous_.end(), 0);
        for (int y = band.firstRow; y < band.endRow; ++y) {
            fileOrder(picture_.ptr<uchar>(y), picture_.cols, picture_.channels(), current_.data());
            filterRow(current_.data(), previous_.data(), length_, channels_, scratch_.data(),
                      filtered_.data() + (length_ + 1) * static_cast<std::size_t>(y - band.firstRow));
            current_.swap(previous_);
        }
    }

    const cv::Mat& picture_;
    const std::size_t channels_;
    const std::size_t length_;
    std::vector<uchar> current_, previous_, scratch_, filtered_, out_;
    z_stream stream_{};
    bool ready_ = false;
};

void put32(std::vector<uchar>& file, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<uchar>((value >> shift) & 0xFF));
}

// One chunk whose data is the concatenation of the pieces.
void appendChunk(std::vector<uchar>& file, const char* type,
                 std::initializer_list<std::pair<const uchar*, std::size_t>> pieces)
{
    std::size_t size = 0;
    for (const auto& piece : pieces)
        size += piece.second;
    put32(file, static_cast<uint32_t>(size));
    const std::size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    for (const auto& piece : pieces)
        file.insert(file.end(), piece.first, piece.first + piece.second);
    put32(file, static_cast<uint32_t>(
                    crc32(crc32(0L, Z_NULL, 0), file.data() + start, static_cast<uInt>(file.size() - start))));
}

} // namespace

bool isPngEncodable(const cv::Mat& picture)
{
    const int channels = picture.channels();
    return !picture.empty() && picture.dims == 2 && picture.depth() == CV_8U &&
           (channels == 1 || channels == 3 || channels == 4);
}

std::vector<uchar> encodePng(const cv::Mat& picture, int compressionLevel, int strategy)
{
    CV_Assert(isPngEncodable(picture));
    const int level = std::clamp(compressionLevel, 0, 9);
    strategy = std::clamp(strategy, 0, static_cast<int>(Z_FIXED));
    const std::size_t rowBytes = static_cast<std::size_t>(picture.cols) * picture.channels() + 1;
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
    std::vector<Band> bands(static_cast<std::size_t>((picture.rows + bandRows - 1) / bandRows));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i].firstRow = static_cast<int>(i) * bandRows;
        bands[i].endRow = std::min(picture.rows, bands[i].firstRow + bandRows);
    }

    std::atomic<bool> outOfMemory{false};
    cv::parallel_for_(cv::Range(0, static_cast<int>(bands.size())), [&](const cv::Range& range) {
        try {
            BandCompressor compressor(picture, level, strategy);
            for (int i = range.start; i < range.end; ++i)
                compressor.compress(bands[static_cast<std::size_t>(i)], i + 1 == static_cast<int>(bands.size()));
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    });
    if (outOfMemory)
        throw std::bad_alloc();
    std::size_t total = 64;
    for (const Band& band : bands) {
        if (!band.ok)
            return {};
        total += band.deflated.size() + 12;
    }

    std::vector<uchar> file;
    file.reserve(total);
    const uchar signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.insert(file.end(), signature, signature + sizeof signature);
    static const uchar colourTypes[] = {0, 0, 0, 2, 6}; // by channel count: grey, RGB, RGB with alpha
    std::vector<uchar> header;
    put32(header, static_cast<uint32_t>(picture.cols));
    put32(header, static_cast<uint32_t>(picture.rows));
    header.insert(header.end(), {8, colourTypes[picture.channels()], 0, 0, 0});
    appendChunk(file, "IHDR", {{header.data(), header.size()}});

    // The zlib stream: its header, the bands' pieces, the checksum of all filtered bytes.
    const int levelFlags = level < 2 || strategy >= Z_HUFFMAN_ONLY ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned method = 0x78;
    unsigned flags = static_cast<unsigned>(levelFlags) << 6;
    flags += 31 - (method * 256 + flags) % 31;
    const uchar zlibHeader[] = {static_cast<uchar>(method), static_cast<uchar>(flags)};
    uLong adler = adler32(0L, Z_NULL, 0);
    for (const Band& band : bands)
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    const uchar checksum[] = {static_cast<uchar>(adler >> 24), static_cast<uchar>(adler >> 16),
                              static_cast<uchar>(adler >> 8), static_cast<uchar>(adler)};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == bands.size();
        appendChunk(file, "IDAT",
                    {{zlibHeader, first ? sizeof zlibHeader : 0},
                     {bands[i].deflated.data(), bands[i].deflated.size()},
                     {checksum, last ? sizeof checksum : 0}});
    }
    appendChunk(file, "IEND", {});
    return file;
}

} // namespace Graphics
} // namespace clipora2
