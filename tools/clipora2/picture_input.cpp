// Reading the one to four shots of a run: path split, folder check, parallel decode and size checks.
#include "clipora2/picture_input.hpp"
#include "clipora2/console.hpp"

#include "common/general_codecs.hpp"
#include "common/jpeg_decoder.hpp"
#include "clipora2/timing.hpp"
#include "clipora2/tool_error.hpp"
#include "common/picture_checks.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <future>
#include <iostream>
#include <iterator>

namespace clipora2 {
namespace Graphics {

namespace {

std::vector<uchar> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    const std::streamoff size = file.tellg();
    if (size <= 0) {
        // No size to go by: read to the end.
        file.clear();
        file.seekg(0);
        return std::vector<uchar>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<uchar> data(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data.data()), size);
    data.resize(static_cast<std::size_t>(file.gcount()));
    return data;
}

// The codecs write their own warnings to the error stream, which carries only the tool's lines.
class QuietErrorStream {
public:
    QuietErrorStream()
    {
        std::cerr.flush();
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietErrorStream()
    {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietErrorStream(const QuietErrorStream&) = delete;
    QuietErrorStream& operator=(const QuietErrorStream&) = delete;

private:
    int saved_ = -1;
};

} // namespace

PathParts splitPath(const std::string& path)
{
    for (std::size_t p = path.size(); p-- > 1;) {
        if (path[p] == '/' || path[p] == '\\')
            return {path.substr(0, p + 1), path.substr(p + 1)};
    }
    return {};
}

void requireFolder(const std::string& folder)
{
    struct stat info {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw toolError("ERR_INVALID_DIRECTORY", folder);
}

cv::Mat loadImageTask(const std::string& path)
{
    const PathParts parts = splitPath(path);
    if (parts.fileName.empty())
        return cv::Mat();
    requireFolder(parts.folder);
    const std::vector<uchar> data = readFile(parts.folder + parts.fileName);
    // A JPEG cut short decodes into a picture padded with grey.
    if (data.empty() || toolpictures::isTruncatedJpeg(data))
        return cv::Mat();
    const std::string refusal = toolpictures::sizeRefusal(data);
    if (!refusal.empty())
        throw toolError("ERR_PICTURE_TOO_LARGE", path + ": " + refusal);
    cv::Mat picture;
    // The orientation is ignored, as the shots come off the turntable.
    if (toolpictures::decodeJpeg(data.data(), data.size(), picture) == toolpictures::JpegDecodeResult::NotHandled)
        picture = toolpictures::decodeGeneral(data, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    return picture;
}

std::vector<cv::Mat> loadImages(const std::vector<std::string>& paths)
{
    const Stopwatch clock;
    std::vector<cv::Mat> pictures;
    {
        const QuietErrorStream quiet;
        std::vector<std::future<cv::Mat>> reads;
        for (std::size_t i = 0; i < 4; ++i)
            reads.push_back(std::async(std::launch::async, loadImageTask, paths.at(i)));
        for (auto& read : reads)
            read.wait();
        // get() rethrows a reader's error after all four have finished.
        for (auto& read : reads)
            pictures.push_back(read.get());
    }

    for (std::size_t i = 0; i < 4; ++i) {
        clipora2::console() << "  " << i << ": " << paths[i] << std::endl;
        clipora2::console() << "    " << pictures[i].cols << " x " << pictures[i].rows << std::endl;
    }
    const cv::Size size = pictures[0].size();
    if (pictures[0].rows == 0 || pictures[0].cols == 0)
        throw toolError("ERR_EMPTY_IMAGE");
    if (pictures[1].rows == 0 || pictures[1].cols == 0)
        throw toolError("ERR_EMPTY_IMAGE");
    if (pictures[1].size() != size)
        throw toolError("ERR_IMG0_IMG1_HAVE_DIFFERENT_SIZE");
    if (!pictures[2].empty() && pictures[2].size() != size)
        throw toolError("ERR_IMG0_IMG2_HAVE_DIFFERENT_SIZE");
    if (!pictures[3].empty() && pictures[3].size() != size)
        throw toolError("ERR_IMG1_IMGS_HAVE_DIFFERENT_SIZE");
    clipora2::console() << "T: " << clock.text() << std::endl;
    return pictures;
}

} // namespace Graphics
} // namespace clipora2
