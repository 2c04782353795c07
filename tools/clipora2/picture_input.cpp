// Reading the one to four shots of a run: path split, folder check, parallel decode and size checks.
#include "clipora2/picture_input.hpp"

#include "clipora2/console.hpp"
#include "clipora2/timing.hpp"
#include "clipora2/tool_error.hpp"
#include "common/picture_file.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <future>
#include <iostream>

namespace clipora2 {
namespace Graphics {

PathParts splitPath(const std::string& path)
{
    for (std::size_t p = path.size(); p-- > 1;) {
        if (path[p] == '/' || path[p] == '\\')
            return {path.substr(0, p + 1), path.substr(p + 1)};
    }
    return {};
}

std::string nativePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void requireFolder(const std::string& folder)
{
    struct stat info {};
    if (folder.empty() || ::stat(nativePath(folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw toolError("ERR_INVALID_DIRECTORY", folder);
}

cv::Mat loadImageTask(const std::string& path, const std::string& key, toolpictures::JpegColour colour)
{
    const PathParts parts = splitPath(path);
    if (parts.fileName.empty())
        return cv::Mat();
    requireFolder(parts.folder);
    // The orientation is ignored, as the shots come off the turntable.
    toolpictures::PictureFile file =
        toolpictures::readPictureFile(nativePath(parts.folder) + parts.fileName, toolpictures::Orientation::Ignore,
                                    colour);
    const std::string named = key.empty() ? path : key + " " + path;
    switch (file.problem) {
    case toolpictures::PictureProblem::None:
        return std::move(file.picture);
    case toolpictures::PictureProblem::TooLarge:
        throw toolError("ERR_PICTURE_TOO_LARGE", named + ": " + file.detail);
    case toolpictures::PictureProblem::Truncated:
        throw toolError("ERR_PICTURE_TRUNCATED", named);
    default:
        throw toolError("ERR_EMPTY_IMAGE", named + ": " + toolpictures::problemText(file.problem));
    }
}

std::vector<cv::Mat> loadImages(const std::vector<std::string>& paths)
{
    static const char* const keys[] = {"-i0", "-i1", "-i2", "-is"};
    const Stopwatch clock;
    std::vector<cv::Mat> pictures;
    std::vector<std::future<cv::Mat>> reads;
    // Shots decoded side by side keep the cores busy themselves: their colour is made as they decode.
    const bool sideBySide = std::count_if(paths.begin(), paths.begin() + 4, [](const std::string& path) {
                                return !splitPath(path).fileName.empty();
                            }) > 1;
    const toolpictures::JpegColour colour =
        sideBySide ? toolpictures::JpegColour::ByLibrary : toolpictures::JpegColour::BesideDecoding;
    for (std::size_t i = 0; i < 4; ++i)
        reads.push_back(std::async(std::launch::async, loadImageTask, paths.at(i), std::string(keys[i]), colour));
    for (auto& read : reads)
        read.wait();
    // get() rethrows a reader's error after all four have finished.
    for (auto& read : reads)
        pictures.push_back(read.get());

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
