// The OpenCV bridge: OpenCV C pictures, their copy into a TBGRABitmap, and OpenCV errors as our own.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <opencv2/core/base.hpp>
#include <opencv2/core/types_c.h>
#include <opencv2/imgproc/types_c.h>

#include <memory>
#include <stdexcept>
#include <string>

// Every OpenCV failure the program sees, and a picture layout the bridge cannot copy.
class TOpenCVException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Frees an OpenCV picture with cvReleaseImage.
struct TIplImageRelease {
    void operator()(IplImage* image) const;
};
using TIplImagePtr = std::unique_ptr<IplImage, TIplImageRelease>;

// "OpenCV error: in file <<file>> function <<function>> line <<line>> - text"; the text is the message,
// or the standard text of the status when the message is empty.
std::string OpenCVErrorText(int status, const std::string& functionName, const std::string& message,
                            const std::string& fileName, int line);
[[noreturn]] void ThrowOpenCVError(const cv::Exception& error);

// Runs OpenCV calls; an OpenCV error leaves them as TOpenCVException with the text above.
template <class Call> auto CallOpenCV(Call&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const cv::Exception& error) {
        ThrowOpenCVError(error);
    }
}

// The bound C functions, guarded by CallOpenCV.
TIplImagePtr CreateIplImage(int width, int height, int depth, int channels);
void ConvertIplImage(const IplImage* source, IplImage* target, int code);
void ResizeIplImage(const IplImage* source, IplImage* target, int interpolation = CV_INTER_LINEAR);

// Loads a picture file with cv::imread's flags (cvLoadImage's values); null when it is missing, of no
// format whose header tells its size, or OpenCV cannot read it. A picture over the decoded-size limit
// and JPEG data cut short raise TImageCodecException before anything is decoded (picture_decoding.h).
// 16-bit samples (deep PNGs) come back scaled to 8 bits.
TIplImagePtr LoadIplImageFile(const std::string& fileName, int flags);
// Loads a picture file into the bitmap; a file OpenCV cannot read raises TOpenCVException with the
// bridge's error text.
void LoadBitmapThroughOpenCV(const std::string& fileName, TBGRABitmap& bitmap, int flags = -1);

// Copies the picture into the bitmap by its channel-order text: "BGRA" as it is, "BGR" and "GRAY"
// through a 4-channel conversion (full alpha); 16-bit samples are scaled to 8 bits first. Other layouts,
// and samples other than 8 or 16 bits, raise TOpenCVException "Unsupported OCV format: " followed by the
// layout. The picture's origin flag and
// region of interest are not consulted.
void IplImageToBGRABitmap(const IplImage& image, TBGRABitmap& bitmap);
