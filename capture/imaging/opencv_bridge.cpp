#include "imaging/opencv_bridge.h"

#include "bgra/qt/bgra_file.h"
#include "imaging/picture_decoding.h"

#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc/imgproc_c.h>

#include <cstdio>
#include <cstring>

void TIplImageRelease::operator()(IplImage* image) const {
    cvReleaseImage(&image);
}

std::string OpenCVErrorText(int status, const std::string& functionName, const std::string& message,
                            const std::string& fileName, int line) {
    const std::string text = message.empty() ? std::string(cvErrorStr(status)) : message;
    return "OpenCV error: in file <<" + fileName + ">> function <<" + functionName + ">> line <<" +
           std::to_string(line) + ">> - " + text;
}

void ThrowOpenCVError(const cv::Exception& error) {
    throw TOpenCVException(OpenCVErrorText(error.code, error.func, error.err, error.file, error.line));
}

TIplImagePtr CreateIplImage(int width, int height, int depth, int channels) {
    return CallOpenCV([&] { return TIplImagePtr(cvCreateImage(cvSize(width, height), depth, channels)); });
}

void ConvertIplImage(const IplImage* source, IplImage* target, int code) {
    CallOpenCV([&] { cvCvtColor(source, target, code); });
}

void ResizeIplImage(const IplImage* source, IplImage* target, int interpolation) {
    CallOpenCV([&] { cvResize(source, target, interpolation); });
}

namespace {

// 16-bit samples scaled to 8 bits (v / 257, halves to even); 8-bit pictures are shared, not copied.
cv::Mat EightBitSamples(const cv::Mat& picture) {
    if (picture.depth() != CV_16U)
        return picture;
    cv::Mat scaled;
    picture.convertTo(scaled, CV_8U, 1.0 / 257.0);
    return scaled;
}

} // namespace

TIplImagePtr LoadIplImageFile(const std::string& fileName, int flags) {
    std::vector<uint8_t> data;
    TPictureHeader header;
    try {
        data = ReadCheckedPictureFile(fileName, MaxDecodedPixels(), &header);
    } catch (const TBitmapFileException&) {
        return TIplImagePtr(); // missing or unreadable
    }
    if (!header.Known)
        return TIplImagePtr(); // no format whose size its header tells
    return CallOpenCV([&] {
        const cv::Mat picture = EightBitSamples(cv::imdecode(data, flags));
        if (picture.empty())
            return TIplImagePtr();
        TIplImagePtr image(cvCreateImage(cvSize(picture.cols, picture.rows), int(picture.elemSize1() * 8),
                                         picture.channels()));
        cv::Mat view = cv::cvarrToMat(image.get());
        picture.copyTo(view);
        return image;
    });
}

void LoadBitmapThroughOpenCV(const std::string& fileName, TBGRABitmap& bitmap, int flags) {
    const TIplImagePtr image = LoadIplImageFile(fileName, flags);
    if (!image)
        throw TOpenCVException(OpenCVErrorText(cv::Error::StsError, __func__,
                                               "cannot read the picture file \"" + fileName + "\"",
                                               "opencv_bridge.cpp", __LINE__));
    IplImageToBGRABitmap(*image, bitmap);
}

void IplImageToBGRABitmap(const IplImage& image, TBGRABitmap& bitmap) {
    const std::string layout(image.channelSeq, strnlen(image.channelSeq, sizeof image.channelSeq));
    int code = -1;
    if (layout == "BGR")
        code = CV_BGR2BGRA;
    else if (layout == "GRAY")
        code = CV_GRAY2BGRA;
    else if (layout != "BGRA")
        throw TOpenCVException("Unsupported OCV format: " + layout);
    TIplImagePtr eightBit;
    const IplImage* source = &image;
    if (image.depth == IPL_DEPTH_16U) {
        eightBit = CreateIplImage(image.width, image.height, IPL_DEPTH_8U, image.nChannels);
        CallOpenCV([&] {
            cv::Mat view = cv::cvarrToMat(eightBit.get());
            EightBitSamples(cv::cvarrToMat(&image)).copyTo(view);
        });
        source = eightBit.get();
    } else if (image.depth != IPL_DEPTH_8U) {
        throw TOpenCVException("Unsupported OCV format: " + layout + " (" + std::to_string(image.depth) +
                               "-bit samples)");
    }

    TIplImagePtr converted;
    if (code >= 0) {
        converted = CreateIplImage(image.width, image.height, IPL_DEPTH_8U, 4);
        ConvertIplImage(source, converted.get(), code);
        source = converted.get();
    }
    bitmap.SetSize(source->width, source->height);
    const size_t rowBytes = size_t(source->width) * 4;
    for (int y = 0; y < source->height; ++y)
        std::memcpy(bitmap.ScanLine(y), source->imageData + size_t(y) * size_t(source->widthStep), rowBytes);
}
