// Writing the result picture, the masks and the debug pictures, and reading the background colour text.
#include "clipora2/picture_output.hpp"
#include "clipora2/console.hpp"

#include "common/general_codecs.hpp"
#include "common/staged_file.hpp"
#include "common/text_case.hpp"
#include "clipora2/mask_merge.hpp"
#include "clipora2/picture_input.hpp"
#include "clipora2/png_encoder.hpp"
#include "clipora2/tool_error.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <iostream>

namespace clipora2 {
namespace Graphics {

namespace {

// The PNG compression level and strategy of the writer parameters; false when they name no level or
// ask for a two-level picture, which are left to the OpenCV encoder.
bool pngSettings(const std::vector<int>& writerParameters, int& level, int& strategy)
{
    bool levelGiven = false;
    strategy = 0;
    for (std::size_t i = 0; i + 1 < writerParameters.size(); i += 2) {
        const int value = writerParameters[i + 1];
        if (writerParameters[i] == cv::IMWRITE_PNG_COMPRESSION) {
            level = value;
            levelGiven = true;
        } else if (writerParameters[i] == cv::IMWRITE_PNG_STRATEGY) {
            strategy = value;
        } else if (writerParameters[i] == cv::IMWRITE_PNG_BILEVEL && value != 0) {
            return false;
        }
    }
    return levelGiven;
}

// Encodes the picture into a staged file for Path (a native path); not open when nothing was written.
// PNG files of 8-bit pictures are compressed on all cores and written while they are; every other file
// goes to the OpenCV encoder. An alpha beside a three-channel picture is its fourth channel.
toolfiles::StagedFile stagePicture(const std::string& path, const cv::Mat& picture,
                                   const std::vector<int>& writerParameters, const cv::Mat& alpha = cv::Mat())
{
    const std::size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    int level = 0;
    int strategy = 0;
    toolfiles::StagedFile file;
    if (toolfiles::lowerCase(extension) == ".png" && isPngEncodable(picture) &&
        pngSettings(writerParameters, level, strategy)) {
        if (!file.create(path))
            return toolfiles::StagedFile();
        const bool written = encodePng(picture, level, strategy, alpha, [&](const uchar* bytes, std::size_t size) {
            return file.write(bytes, size);
        });
        return written ? std::move(file) : toolfiles::StagedFile();
    }
    if (!alpha.empty()) {
        cv::Mat withAlpha;
        const cv::Mat parts[] = {picture, alpha};
        cv::merge(parts, 2, withAlpha);
        return stagePicture(path, withAlpha, writerParameters);
    }
    std::vector<uchar> encoded;
    if (!toolpictures::encodeGeneral(extension, picture, writerParameters, encoded) || !file.create(path) ||
        !file.write(encoded.data(), encoded.size()))
        return toolfiles::StagedFile();
    return file;
}

// The folder checked, the file's native path.
std::string outputFile(const std::string& path)
{
    const PathParts parts = splitPath(path);
    requireFolder(parts.folder);
    return nativePath(parts.folder) + parts.fileName;
}

// Prints the "-o" line; whether the name ends in "jpg".
bool announceResult(const std::string& path)
{
    clipora2::console() << "Powrot do domu -o: " << path << std::endl;
    // substr throws the standard position error for a name shorter than three characters.
    return path.substr(path.size() - 3) == "jpg";
}

// The "-o" rule: a name ending in "jpg" gets three channels, any other four.
cv::Mat channelsForName(bool jpg, const cv::Mat& picture)
{
    cv::Mat written = picture;
    if (!jpg) {
        if (picture.channels() == 3)
            cv::cvtColor(picture, written, cv::COLOR_BGR2BGRA);
    } else if (picture.channels() != 3) {
        fillBackground(picture, cv::Scalar(255, 255, 255), written);
    }
    return written;
}

cv::Mat resultForName(const std::string& path, const cv::Mat& picture)
{
    return channelsForName(announceResult(path), picture);
}

bool isMaskPath(const std::string& path)
{
    return path != "0" && path.size() > 4;
}

} // namespace

bool writePictureFile(const std::string& path, const cv::Mat& picture, const std::vector<int>& writerParameters)
{
    toolfiles::StagedFile file = stagePicture(path, picture, writerParameters);
    return file.isOpen() && toolfiles::publish({&file}, false) < 0;
}

void saveImage(const std::string& path, const cv::Mat& picture, const std::vector<int>& writerParameters)
{
    if (!writePictureFile(outputFile(path), picture, writerParameters))
        throw toolError("ERR_NOT_IMAGE_SAVED", path);
    clipora2::console() << "S: " << path << std::endl;
}

void saveMask(const std::string& path, const cv::Mat& mask, const std::vector<int>& writerParameters)
{
    if (!isMaskPath(path))
        return;
    clipora2::console() << "Powrot maski: " << path << std::endl;
    saveImage(path, mask, writerParameters);
}

void saveResultPicture(const std::string& path, const cv::Mat& picture, const std::vector<int>& writerParameters)
{
    saveImage(path, resultForName(path, picture), writerParameters);
}

PendingOutputs::PendingOutputs() = default;
PendingOutputs::~PendingOutputs() = default;

void PendingOutputs::addMask(const std::string& path, const cv::Mat& mask, const std::vector<int>& writerParameters)
{
    if (!isMaskPath(path))
        return;
    clipora2::console() << "Powrot maski: " << path << std::endl;
    toolfiles::StagedFile file = stagePicture(outputFile(path), mask, writerParameters);
    if (!file.isOpen())
        throw toolError("ERR_NOT_IMAGE_SAVED", path);
    staged_.push_back({std::move(file), path});
    clipora2::console() << "S: " << path << std::endl;
}

void PendingOutputs::savePicture(const std::string& path, const cv::Mat& picture,
                                 const std::vector<int>& writerParameters)
{
    savePicture(path, picture, cv::Mat(), writerParameters);
}

void PendingOutputs::savePicture(const std::string& path, const cv::Mat& colour, const cv::Mat& alpha,
                                 const std::vector<int>& writerParameters)
{
    const bool jpg = announceResult(path);
    cv::Mat written = colour, writtenAlpha;
    if (!alpha.empty() && !jpg) {
        // The four channels the name asks for: the colour's three and the alpha, joined by the encoder.
        writtenAlpha = alpha;
    } else if (!alpha.empty()) {
        const cv::Mat parts[] = {colour, alpha};
        cv::merge(parts, 2, written);
        written = channelsForName(jpg, written);
    } else {
        written = channelsForName(jpg, colour);
    }
    toolfiles::StagedFile file = stagePicture(outputFile(path), written, writerParameters, writtenAlpha);
    if (!file.isOpen())
        throw toolError("ERR_NOT_IMAGE_SAVED", path);
    staged_.push_back({std::move(file), path});
    // The masks first, the picture last, in a publication of their own that another run's waits for
    // and that a kill of this run cannot leave half done.
    std::vector<toolfiles::StagedFile*> files;
    for (Staged& staged : staged_)
        files.push_back(&staged.file);
    const int failed = toolfiles::publish(files, true);
    const std::string failedPath = failed >= 0 ? staged_[static_cast<std::size_t>(failed)].path : std::string();
    staged_.clear();
    if (failed >= 0)
        throw toolError("ERR_NOT_IMAGE_SAVED", failedPath);
    clipora2::console() << "S: " << path << std::endl;
}

void saveDebugPictures(const std::string& outputPath, const DebugPictures& pictures,
                       const std::vector<int>& writerParameters)
{
    clipora2::console() << "Powrot w trybie pluskwy" << std::endl;
    const std::string path = nativePath(outputPath);
    const std::string base = path.size() >= 4 ? path.substr(0, path.size() - 4) : path;
    const std::pair<const char*, const cv::Mat*> files[] = {
        {"-object-mask.png", &pictures.objectMask}, {"-object-mask-hd.png", &pictures.objectMaskHd},
        {"-alpha-mask.png", &pictures.alphaMask},   {"-blend.png", &pictures.blend},
        {"-contrast.png", &pictures.contrast},
    };
    for (const auto& [suffix, picture] : files) {
        try {
            (void)writePictureFile(base + suffix, *picture, writerParameters);
        } catch (const cv::Exception&) {
            // An empty or unencodable debug picture is skipped.
        }
    }
}

int hexToInt(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 16));
}

cv::Scalar hexToColor(const std::string& text)
{
    const int red = hexToInt(text.substr(0, 2));
    const int green = hexToInt(text.substr(2, 2));
    const int blue = hexToInt(text.substr(4, 2));
    return cv::Scalar(blue, green, red, 0);
}

} // namespace Graphics
} // namespace clipora2
