// The removal run: crop the shots to the inner rectangle, build and finish the mask, restore the
// frame, and write shot 1 over white with the mask as alpha.
#include "clipora/background_removal.hpp"

#include "clipora/composition.hpp"
#include "clipora/mask_finishing.hpp"
#include "clipora/object_mask.hpp"

#include "common/general_codecs.hpp"
#include "common/picture_file.hpp"
#include "common/whole_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace clipora {

namespace {

// Encodes by the extension and lets the file appear only once it is complete, written by this run
// alone, so runs on one output never write into each other's file.
bool writePicture(const std::string& path, const cv::Mat& picture) {
    namespace fs = std::filesystem;
    const std::string extension = fs::path(path).extension().string();
    std::vector<uchar> bytes;
    try {
        if (extension.empty() || !toolpictures::encodeGeneral(extension, picture, {}, bytes))
            return false;
    } catch (const cv::Exception&) {
        return false; // no encoder for the extension
    }
    return toolfiles::writeWholeFile(path, bytes);
}

} // namespace

cv::Mat readShot(const std::string& path) {
    // Turned upright by its Exif orientation, as the image library reads a colour picture.
    toolpictures::PictureFile file = toolpictures::readPictureFile(path, toolpictures::Orientation::Apply);
    const std::string problem = toolpictures::problemText(file.problem);
    switch (file.problem) {
    case toolpictures::PictureProblem::None:
        return std::move(file.picture);
    case toolpictures::PictureProblem::CannotOpen:
        throw ShotRefused{"ERROR: ERR_NO_SUCH_FILE | " + path};
    case toolpictures::PictureProblem::NotRegularFile:
        throw ShotRefused{"ERROR: ERR_NO_SUCH_FILE | " + path + ": " + problem};
    case toolpictures::PictureProblem::TooLarge:
        throw ShotRefused{"ERROR: ERR_PICTURE_TOO_LARGE | " + path + ": " + file.detail};
    case toolpictures::PictureProblem::Truncated:
        throw ShotRefused{"ERROR: ERR_PICTURE_TRUNCATED | " + path};
    default:
        // What the image library's first operation on the empty picture would report.
        throw ShotRefused{"ERROR: ERR_OPEN_CV | " + path + ": " + problem};
    }
}

cv::Rect innerRectangle(cv::Size shot, double marginPercent) {
    const double percent = marginPercent < 0 ? 0.0 : std::min(marginPercent, 50.0);
    const int mx = std::abs(static_cast<int>(shot.width * percent / 100));
    const int my = std::abs(static_cast<int>(shot.height * percent / 100));
    return cv::Rect(mx, my, shot.width - 2 * mx, shot.height - 2 * my);
}

cv::Mat cutOut(const cv::Mat& shot1, const cv::Mat& s2, const cv::Mat& s3, const cv::Mat& s4,
               double marginPercent, double softness, std::ostream& progress) {
    const cv::Rect inner = innerRectangle(shot1.size(), marginPercent);
    if (inner.empty()) {
        std::ostringstream line;
        line << "ERROR: ERR_DOUBLE_ARGV_OUT_OF_RANGE | margin " << marginPercent << ": nothing of the "
             << shot1.cols << " x " << shot1.rows << " shot is left inside the margins";
        throw ShotRefused{line.str()};
    }
    const ObjectMask object = buildObjectMask(s2(inner), s3(inner), s4(inner), progress);
    const cv::Mat finished = finishMask(object, std::max(0.0, softness), progress);
    cv::Mat mask;
    cv::copyMakeBorder(finished, mask, inner.y, shot1.rows - inner.y - inner.height, inner.x,
                       shot1.cols - inner.x - inner.width, cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat channels[4];
    cv::split(composeOverWhite(shot1, mask), channels);
    channels[3] = mask;
    cv::Mat result;
    cv::merge(channels, 4, result);
    return result;
}

void removeBackground(const std::string& shot1, const std::string& shot2, const std::string& shot3,
                      const std::string& shot4, const std::string& output, double marginPercent,
                      double softness, std::ostream& progress) {
    const cv::Mat first = readShot(shot1);
    const cv::Mat s2 = readShot(shot2);
    const cv::Mat s3 = readShot(shot3);
    const cv::Mat s4 = readShot(shot4);
    // The mask shots must show what shot 1 shows; other sizes give no usable mask.
    for (const auto& [path, shot] : {std::pair{&shot2, &s2}, std::pair{&shot3, &s3}, std::pair{&shot4, &s4}}) {
        if (shot->size() != first.size())
            throw ShotRefused{"ERROR: ERR_SHOT_SIZE_DIFFERS | " + *path + ": " + std::to_string(shot->cols) + " x " +
                              std::to_string(shot->rows) + ", shot 1 is " + std::to_string(first.cols) + " x " +
                              std::to_string(first.rows)};
    }
    const cv::Mat result = cutOut(first, s2, s3, s4, marginPercent, softness, progress);
    if (!writePicture(output, result))
        throw OutputNotWritten{output};
}

} // namespace clipora
