// Reading a picture file for a console tool.
#include "common/picture_file.hpp"

#include "common/general_codecs.hpp"
#include "common/jpeg_decoder.hpp"

#include <opencv2/imgcodecs.hpp>

#include <new>
#include <system_error>

namespace toolpictures {

PictureFile readPictureFile(const std::string& path, Orientation orientation, JpegColour colour)
{
    PictureFile file;
    PictureBytes read = readPictureBytes(path);
    file.problem = read.problem;
    file.detail = read.detail;
    if (read.problem != PictureProblem::None)
        return file;
    const std::vector<unsigned char>& data = read.bytes;
    // Upright JPEG files by libjpeg-turbo; turned ones, and every other file, by the image library.
    const bool upright =
        orientation == Orientation::Ignore || jpegOrientation(data.data(), data.size()) == 1;
    JpegDecodeResult jpeg = JpegDecodeResult::NotHandled;
    if (upright) {
        try {
            jpeg = decodeJpeg(data.data(), data.size(), file.picture, colour);
        } catch (const cv::Exception&) {
            throw std::bad_alloc(); // the picture's rows
        } catch (const std::system_error&) {
            throw std::bad_alloc(); // the colour conversion's thread
        }
    }
    if (jpeg == JpegDecodeResult::Failed) {
        file.problem = PictureProblem::Undecodable;
        return file;
    }
    if (jpeg == JpegDecodeResult::NotHandled) {
        const int flags = cv::IMREAD_COLOR | (orientation == Orientation::Ignore ? cv::IMREAD_IGNORE_ORIENTATION : 0);
        switch (decodeGeneral(data, flags, file.picture)) {
        case GeneralDecodeResult::Decoded:
            break;
        case GeneralDecodeResult::TooLarge:
            file.problem = PictureProblem::TooLarge;
            file.detail = limitRefusal();
            break;
        case GeneralDecodeResult::OutOfMemory:
            throw std::bad_alloc();
        case GeneralDecodeResult::Undecodable:
            file.problem = PictureProblem::Undecodable;
            break;
        }
    }
    if (file.problem == PictureProblem::None && file.picture.empty())
        file.problem = PictureProblem::Undecodable;
    if (file.problem != PictureProblem::None)
        file.picture.release();
    return file;
}

} // namespace toolpictures
