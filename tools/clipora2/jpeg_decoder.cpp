// JPEG shots decoded by libjpeg-turbo straight into 8-bit blue-green-red rows.
#include "clipora2/jpeg_decoder.hpp"

#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>

namespace clipora2 {
namespace Graphics {

namespace {

// libjpeg reports fatal errors through longjmp back into decodeRows, which holds no object with a
// destructor; its warnings go to the error stream as the general decoder's do.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Reads the header and, when the picture is one the caller takes, its rows into picture.
JpegDecodeResult decodeRows(jpeg_decompress_struct& info, ErrorManager& errors, const unsigned char* data,
                            std::size_t size, cv::Mat& picture)
{
    if (setjmp(errors.jump))
        return JpegDecodeResult::Failed;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 1 && info.num_components != 3)
        return JpegDecodeResult::NotHandled;
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    picture.create(static_cast<int>(info.output_height), static_cast<int>(info.output_width), CV_8UC3);
    constexpr int kRowsAtOnce = 16;
    JSAMPROW rows[kRowsAtOnce];
    while (info.output_scanline < info.output_height) {
        const int first = static_cast<int>(info.output_scanline);
        const int count = std::min<int>(kRowsAtOnce, picture.rows - first);
        for (int i = 0; i < count; ++i)
            rows[i] = picture.ptr<JSAMPLE>(first + i);
        jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_decompress(&info);
    return JpegDecodeResult::Decoded;
}

} // namespace

JpegDecodeResult decodeJpeg(const unsigned char* data, std::size_t size, cv::Mat& picture)
{
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return JpegDecodeResult::NotHandled;
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = errorExit;
    jpeg_create_decompress(&info);
    const JpegDecodeResult result = decodeRows(info, errors, data, size, picture);
    jpeg_destroy_decompress(&info);
    if (result != JpegDecodeResult::Decoded)
        picture.release();
    return result;
}

} // namespace Graphics
} // namespace clipora2
