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
#include <mutex>
#include <new>

namespace clipora2 {
namespace Graphics {

namespace {

// About half a megabyte of filtered rows per band: enough for the compressor, small enough to share out.
constexpr std::size_t kBandBytes = 512 * 1024;

// zlib's default memory level: its smaller tables compress faster than the largest ones.
constexpr int kMemoryLevel = 8;

// The samples of a three-channel row and of its alpha row in the file's order.
void fileOrderWithAlpha(const uchar* source, const uchar* alpha, int width, uchar* target)
{
    int x = 0;
#if CV_SIMD128
    for (; x + 16 <= width; x += 16) {
        cv::v_uint8x16 b, g, r;
        cv::v_load_deinterleave(source + 3 * x, b, g, r);
        cv::v_store_interleave(target + 4 * x, r, g, b, cv::v_load(alpha + x));
    }
#endif
    for (; x < width; ++x) {
        const uchar* s = source + 3 * x;
        uchar* t = target + 4 * x;
        t[0] = s[2];
        t[1] = s[1];
        t[2] = s[0];
        t[3] = alpha[x];
    }
}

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

void put32(uchar* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uchar>((value >> (24 - 8 * i)) & 0xFF);
}

// A whole chunk: length, type, the data pieces one after the other, checksum.
std::vector<uchar> chunk(const char* type, std::initializer_list<std::pair<const uchar*, std::size_t>> pieces)
{
    std::size_t size = 0;
    for (const auto& piece : pieces)
        size += piece.second;
    std::vector<uchar> bytes(size + 12);
    put32(bytes.data(), static_cast<uint32_t>(size));
    std::memcpy(bytes.data() + 4, type, 4);
    uchar* at = bytes.data() + 8;
    for (const auto& piece : pieces) {
        if (piece.second > 0)
            std::memcpy(at, piece.first, piece.second);
        at += piece.second;
    }
    put32(at, static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data() + 4, static_cast<uInt>(size + 4))));
    return bytes;
}

struct Band {
    int firstRow = 0;
    int endRow = 0;
    std::vector<uchar> chunk; // the IDAT chunk of the band's compressed piece
    uLong adler = 0;
    std::size_t length = 0; // filtered bytes
    bool ok = false;
};

// Filters a band's rows and compresses them as a raw deflate piece, ended by a sync flush so that the
// next band's piece can follow it, or finished for the last band. One worker reuses one compressor.
class BandCompressor {
public:
    BandCompressor(const cv::Mat& picture, const cv::Mat& alpha, int level, int strategy)
        : picture_(picture), alpha_(alpha),
          channels_(static_cast<std::size_t>(picture.channels() + (alpha.empty() ? 0 : 1))),
          length_(static_cast<std::size_t>(picture.cols) * channels_), current_(length_), previous_(length_),
          scratch_(4 * length_)
    {
        ready_ = deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, strategy) == Z_OK;
    }
    ~BandCompressor()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    BandCompressor(const BandCompressor&) = delete;
    BandCompressor& operator=(const BandCompressor&) = delete;

    // prefix: bytes that go before the band's piece in its chunk.
    void compress(Band& band, bool last, const std::vector<uchar>& prefix)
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
        band.chunk = chunk("IDAT", {{prefix.data(), prefix.size()}, {out_.data(), stream_.total_out}});
        band.ok = true;
    }

private:
    void filter(const Band& band)
    {
        const int rows = band.endRow - band.firstRow;
        filtered_.resize((length_ + 1) * static_cast<std::size_t>(rows));
        if (band.firstRow > 0)
            rowInFileOrder(band.firstRow - 1, previous_.data());
        else
            std::fill(previous_.begin(), previous_.end(), 0);
        for (int y = band.firstRow; y < band.endRow; ++y) {
            rowInFileOrder(y, current_.data());
            filterRow(current_.data(), previous_.data(), length_, channels_, scratch_.data(),
                      filtered_.data() + (length_ + 1) * static_cast<std::size_t>(y - band.firstRow));
            current_.swap(previous_);
        }
    }

    void rowInFileOrder(int y, uchar* target) const
    {
        if (alpha_.empty())
            fileOrder(picture_.ptr<uchar>(y), picture_.cols, picture_.channels(), target);
        else
            fileOrderWithAlpha(picture_.ptr<uchar>(y), alpha_.ptr<uchar>(y), picture_.cols, target);
    }

    const cv::Mat& picture_;
    const cv::Mat& alpha_;
    const std::size_t channels_;
    const std::size_t length_;
    std::vector<uchar> current_, previous_, scratch_, filtered_, out_;
    z_stream stream_{};
    bool ready_ = false;
};

} // namespace

bool isPngEncodable(const cv::Mat& picture)
{
    const int channels = picture.channels();
    return !picture.empty() && picture.dims == 2 && picture.depth() == CV_8U &&
           (channels == 1 || channels == 3 || channels == 4);
}

std::vector<std::vector<uchar>> encodePng(const cv::Mat& picture, int compressionLevel, int strategy,
                                          const cv::Mat& alpha)
{
    std::vector<std::vector<uchar>> file;
    const bool encoded = encodePng(picture, compressionLevel, strategy, alpha, [&](const uchar* bytes, std::size_t size) {
        file.emplace_back(bytes, bytes + size);
        return true;
    });
    return encoded ? file : std::vector<std::vector<uchar>>();
}

bool encodePng(const cv::Mat& picture, int compressionLevel, int strategy, const cv::Mat& alpha, const PngSink& sink)
{
    CV_Assert(isPngEncodable(picture));
    CV_Assert(alpha.empty() || (picture.channels() == 3 && alpha.type() == CV_8UC1 && alpha.size() == picture.size()));
    const int channels = picture.channels() + (alpha.empty() ? 0 : 1);
    const int level = std::clamp(compressionLevel, 0, 9);
    strategy = std::clamp(strategy, 0, static_cast<int>(Z_FIXED));
    const std::size_t rowBytes = static_cast<std::size_t>(picture.cols) * channels + 1;
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
    std::vector<Band> bands(static_cast<std::size_t>((picture.rows + bandRows - 1) / bandRows));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i].firstRow = static_cast<int>(i) * bandRows;
        bands[i].endRow = std::min(picture.rows, bands[i].firstRow + bandRows);
    }

    // The zlib stream: its header before the first band's piece, the bands' pieces, and at the end in a
    // chunk of its own the checksum of all filtered bytes.
    const int levelFlags = level < 2 || strategy >= Z_HUFFMAN_ONLY ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned method = 0x78;
    unsigned flags = static_cast<unsigned>(levelFlags) << 6;
    flags += 31 - (method * 256 + flags) % 31;
    const std::vector<uchar> zlibHeader = {static_cast<uchar>(method), static_cast<uchar>(flags)};

    std::vector<uchar> start = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uchar header[13];
    put32(header, static_cast<uint32_t>(picture.cols));
    put32(header + 4, static_cast<uint32_t>(picture.rows));
    static const uchar colourTypes[] = {0, 0, 0, 2, 6}; // by channel count: grey, RGB, RGB with alpha
    const uchar format[] = {8, colourTypes[channels], 0, 0, 0};
    std::memcpy(header + 8, format, sizeof format);
    const std::vector<uchar> headerChunk = chunk("IHDR", {{header, sizeof header}});
    start.insert(start.end(), headerChunk.begin(), headerChunk.end());
    if (!sink(start.data(), start.size()))
        return false;

    // Bands handed on in order: the worker that finishes the band waited for hands on it and every
    // finished one after it, and frees their pieces.
    std::mutex handing;
    std::size_t next = 0;
    std::atomic<bool> failed{false};
    std::vector<char> finished(bands.size(), 0);
    const auto handOn = [&](std::size_t done) {
        const std::lock_guard<std::mutex> lock(handing);
        finished[done] = 1;
        for (; next < bands.size() && finished[next] && !failed; ++next) {
            Band& band = bands[next];
            if (!band.ok || !sink(band.chunk.data(), band.chunk.size()))
                failed = true;
            std::vector<uchar>().swap(band.chunk);
        }
    };
    std::atomic<bool> outOfMemory{false};
    cv::parallel_for_(cv::Range(0, static_cast<int>(bands.size())), [&](const cv::Range& range) {
        try {
            BandCompressor compressor(picture, alpha, level, strategy);
            for (int i = range.start; i < range.end && !failed; ++i) {
                compressor.compress(bands[static_cast<std::size_t>(i)], i + 1 == static_cast<int>(bands.size()),
                                    i == 0 ? zlibHeader : std::vector<uchar>());
                handOn(static_cast<std::size_t>(i));
            }
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            failed = true;
        }
    });
    if (outOfMemory)
        throw std::bad_alloc();
    if (failed || next != bands.size())
        return false;

    uLong adler = adler32(0L, Z_NULL, 0);
    for (const Band& band : bands)
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    uchar checksum[4];
    put32(checksum, static_cast<uint32_t>(adler));
    std::vector<uchar> end = chunk("IDAT", {{checksum, sizeof checksum}});
    const std::vector<uchar> last = chunk("IEND", {});
    end.insert(end.end(), last.begin(), last.end());
    return sink(end.data(), end.size());
}

} // namespace Graphics
} // namespace clipora2
