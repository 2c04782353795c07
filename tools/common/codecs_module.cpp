// The codecs module: the image library's codecs behind two plain entry points, loaded by the tools on
// demand.
#include "common/codecs_module.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <exception>
#include <mutex>
#include <new>
#include <string>

namespace {

// The codecs and the libraries behind them write their own warnings and errors ("libpng error",
// "Corrupt JPEG data", the library's messages with its source paths) to the error stream, which
// carries only the tool's error line: while any thread decodes or encodes, it goes nowhere.
class QuietErrorStream {
public:
    QuietErrorStream()
    {
        const std::lock_guard<std::mutex> lock(mutex());
        if (users()++ > 0)
            return;
        std::fflush(stderr);
        saved() = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved() >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietErrorStream()
    {
        const std::lock_guard<std::mutex> lock(mutex());
        if (--users() > 0)
            return;
        std::fflush(stderr);
        if (saved() >= 0) {
            ::dup2(saved(), STDERR_FILENO);
            ::close(saved());
            saved() = -1;
        }
    }
    QuietErrorStream(const QuietErrorStream&) = delete;
    QuietErrorStream& operator=(const QuietErrorStream&) = delete;

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static int& users()
    {
        static int count = 0;
        return count;
    }
    static int& saved()
    {
        static int fd = -1;
        return fd;
    }
};

bool isOutOfMemory(const cv::Exception& e)
{
    return e.code == cv::Error::StsNoMem || std::string(e.what()).find("u != 0") != std::string::npos;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int toolCodecsDecode(const unsigned char* data, std::size_t size, int flags,
                                                            cv::Mat* picture)
{
    const QuietErrorStream quiet;
    try {
        const cv::Mat bytes(1, static_cast<int>(size), CV_8UC1, const_cast<unsigned char*>(data));
        *picture = cv::imdecode(bytes, flags);
    } catch (const cv::Exception& e) {
        picture->release();
        if (isOutOfMemory(e))
            return ToolCodecsOutOfMemory;
        // The library checks the size its decoder read from the header against its limits
        // (OPENCV_IO_MAX_IMAGE_PIXELS and the width and height limits) before it allocates.
        return std::string(e.what()).find("CV_IO_MAX_IMAGE_") != std::string::npos ? ToolCodecsTooLarge
                                                                                    : ToolCodecsUndecodable;
    } catch (const std::bad_alloc&) {
        picture->release();
        return ToolCodecsOutOfMemory;
    } catch (const std::exception&) {
        picture->release();
        return ToolCodecsUndecodable;
    }
    return picture->empty() ? ToolCodecsUndecodable : ToolCodecsDecoded;
}

__attribute__((visibility("default"))) bool toolCodecsEncode(const char* extension, const cv::Mat* picture,
                                                             const int* parameters, std::size_t parameterCount,
                                                             std::vector<uchar>* encoded)
{
    const QuietErrorStream quiet;
    return cv::imencode(extension, *picture, *encoded, std::vector<int>(parameters, parameters + parameterCount));
}
}
