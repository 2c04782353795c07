// Writing the result picture, the masks and the debug pictures, and reading the background colour text.
#pragma once

#include "common/staged_file.hpp"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace clipora2 {
namespace Graphics {

// Encodes by the name's extension and puts the file in place whole (a staged file published under the
// name), so no partial file is left under the name. Returns false when nothing could be written.
bool writePictureFile(const std::string& path, const cv::Mat& picture, const std::vector<int>& writerParameters);

// Checks the folder, writes the picture and prints "S: " + path; else "ERR_NOT_IMAGE_SAVED" + path.
void saveImage(const std::string& path, const cv::Mat& picture, const std::vector<int>& writerParameters);

// Writes the mask through saveImage unless the path is "0" or has 4 characters or fewer.
void saveMask(const std::string& path, const cv::Mat& mask, const std::vector<int>& writerParameters);

// The "-o" rule: a name ending in "jpg" gets three channels (four-channel pictures over white),
// any other name four channels.
void saveResultPicture(const std::string& path, const cv::Mat& picture, const std::vector<int>& writerParameters);

// The masks and the result picture of one run, kept in step: each mask is written whole as a staged
// file, and only once the picture is written too do they take their names, the picture last, in one
// publication (staged_file.hpp): the previous set stays whole until this one replaces it, the sets of
// two runs on one output never mix, and a kill of the run cannot leave a set half renamed. Masks of a
// run that ends before its picture go with this object.
class PendingOutputs {
public:
    PendingOutputs();
    ~PendingOutputs();
    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;

    // saveMask's rules and lines.
    void addMask(const std::string& path, const cv::Mat& mask, const std::vector<int>& writerParameters);
    // saveResultPicture's rules and lines; then the masks and the picture take their names.
    void savePicture(const std::string& path, const cv::Mat& picture, const std::vector<int>& writerParameters);
    // The same for the four-channel picture of a three-channel colour picture and its alpha, which a
    // PNG file takes without that picture being made.
    void savePicture(const std::string& path, const cv::Mat& colour, const cv::Mat& alpha,
                     const std::vector<int>& writerParameters);

private:
    struct Staged {
        toolfiles::StagedFile file;
        std::string path; // as given, for the error line
    };
    std::vector<Staged> staged_;
};

struct DebugPictures {
    cv::Mat objectMask, objectMaskHd, alphaMask, blend, contrast;
};
// The five debug pictures beside the "-o" path; failures are not reported.
void saveDebugPictures(const std::string& outputPath, const DebugPictures& pictures,
                       const std::vector<int>& writerParameters);

// "RRGGBB" to (blue, green, red, 0).
cv::Scalar hexToColor(const std::string& text);
int hexToInt(const std::string& text);

} // namespace Graphics
} // namespace clipora2
