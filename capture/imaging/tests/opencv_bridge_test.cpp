#include "imaging/opencv_bridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A 2 x 2 picture of the given channel count whose samples are all different.
TIplImagePtr SmallPicture(int channels) {
    TIplImagePtr image = CreateIplImage(2, 2, IPL_DEPTH_8U, channels);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2 * channels; ++x)
            image->imageData[y * image->widthStep + x] = char(10 + 40 * y + 7 * x);
    return image;
}

uint8_t Sample(const IplImage& image, int x, int y, int c) {
    return uint8_t(image.imageData[y * image.widthStep + x * image.nChannels + c]);
}

} // namespace

TEST(OpenCVBridge, CopiesEachLayoutWithItsChannels) {
    for (int channels : {1, 3, 4}) {
        SCOPED_TRACE(channels);
        const TIplImagePtr image = SmallPicture(channels);
        TBGRABitmap bitmap;
        IplImageToBGRABitmap(*image, bitmap);
        ASSERT_EQ(bitmap.Width(), 2);
        ASSERT_EQ(bitmap.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const TBGRAPixel p = bitmap.GetPixel(x, y);
                if (channels == 1) {
                    const uint8_t g = Sample(*image, x, y, 0);
                    EXPECT_EQ(p, BGRA(g, g, g, 255));
                } else {
                    EXPECT_EQ(p.blue, Sample(*image, x, y, 0));
                    EXPECT_EQ(p.green, Sample(*image, x, y, 1));
                    EXPECT_EQ(p.red, Sample(*image, x, y, 2));
                    EXPECT_EQ(p.alpha, channels == 4 ? Sample(*image, x, y, 3) : 255);
                }
            }
    }
}

TEST(OpenCVBridge, RefusesOtherLayouts) {
    TIplImagePtr image = SmallPicture(3);
    std::memcpy(image->channelSeq, "RGB", 4);
    TBGRABitmap bitmap;
    try {
        IplImageToBGRABitmap(*image, bitmap);
        FAIL() << "no exception";
    } catch (const TOpenCVException& e) {
        EXPECT_STREQ(e.what(), "Unsupported OCV format: RGB");
    }
    TIplImagePtr floats = CreateIplImage(2, 2, IPL_DEPTH_32F, 4);
    EXPECT_THROW(IplImageToBGRABitmap(*floats, bitmap), TOpenCVException);
}

TEST(OpenCVBridge, SixteenBitPicturesAreScaledToEightBits) {
    const fs::path folder = fs::temp_directory_path() / ("kv_opencv_deep_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Deep grey, colour and colour with alpha, as the PNG reader of the program decodes them.
    const struct {
        cv::Mat picture;
        TBGRAPixel expected;
    } cases[] = {
        {cv::Mat(3, 4, CV_16UC1, cv::Scalar(65535)), BGRA(255, 255, 255, 255)},
        {cv::Mat(3, 4, CV_16UC3, cv::Scalar(257 * 10, 257 * 20, 257 * 30)), BGRA(30, 20, 10, 255)},
        {cv::Mat(3, 4, CV_16UC4, cv::Scalar(0, 257 * 128, 65535, 257 * 200)), BGRA(255, 128, 0, 200)},
    };
    for (const auto& c : cases) {
        const std::string png = (folder / ("deep" + std::to_string(c.picture.channels()) + ".png")).string();
        ASSERT_TRUE(cv::imwrite(png, c.picture));
        const TIplImagePtr image = LoadIplImageFile(png, cv::IMREAD_UNCHANGED);
        ASSERT_TRUE(image) << png;
        EXPECT_EQ(image->depth, IPL_DEPTH_8U);
        TBGRABitmap bitmap;
        IplImageToBGRABitmap(*image, bitmap);
        EXPECT_EQ(bitmap, TBGRABitmap(4, 3, c.expected)) << png;
        LoadBitmapThroughOpenCV(png, bitmap);
        EXPECT_EQ(bitmap, TBGRABitmap(4, 3, c.expected)) << png;

        // A deep picture made in memory is scaled by the copy as well.
        TIplImagePtr deep = CreateIplImage(4, 3, IPL_DEPTH_16U, c.picture.channels());
        cv::Mat view = cv::cvarrToMat(deep.get());
        c.picture.copyTo(view);
        IplImageToBGRABitmap(*deep, bitmap);
        EXPECT_EQ(bitmap, TBGRABitmap(4, 3, c.expected));
    }
    fs::remove_all(folder);
}

TEST(OpenCVBridge, OpenCVErrorsBecomeOurErrors) {
    const TIplImagePtr small = SmallPicture(3);
    const TIplImagePtr other = CreateIplImage(5, 5, IPL_DEPTH_8U, 4);
    try {
        ConvertIplImage(small.get(), other.get(), CV_BGR2BGRA); // sizes differ
        FAIL() << "no exception";
    } catch (const TOpenCVException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("OpenCV error: in file <<", 0), 0u) << e.what();
    }
    EXPECT_THROW(CreateIplImage(-1, 2, IPL_DEPTH_8U, 3), TOpenCVException);
    EXPECT_EQ(OpenCVErrorText(-5, "f", "", "x.cpp", 7),
              std::string("OpenCV error: in file <<x.cpp>> function <<f>> line <<7>> - ") + cvErrorStr(-5));
}

TEST(OpenCVBridge, LoadsFilesAndAnswersNullForUnreadableOnes) {
    const fs::path folder = fs::temp_directory_path() / ("kv_opencv_bridge_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const cv::Mat bgra(3, 4, CV_8UC4, cv::Scalar(1, 2, 3, 100));
    const std::string png = (folder / "a.png").string();
    ASSERT_TRUE(cv::imwrite(png, bgra));

    const TIplImagePtr unchanged = LoadIplImageFile(png, cv::IMREAD_UNCHANGED);
    ASSERT_TRUE(unchanged);
    TBGRABitmap bitmap;
    IplImageToBGRABitmap(*unchanged, bitmap);
    EXPECT_EQ(bitmap, TBGRABitmap(4, 3, BGRA(3, 2, 1, 100)));

    const TIplImagePtr colour = LoadIplImageFile(png, cv::IMREAD_COLOR);
    ASSERT_TRUE(colour);
    IplImageToBGRABitmap(*colour, bitmap);
    EXPECT_EQ(bitmap, TBGRABitmap(4, 3, BGRA(3, 2, 1, 255)));

    const TIplImagePtr grey = LoadIplImageFile(png, cv::IMREAD_GRAYSCALE);
    ASSERT_TRUE(grey);
    ASSERT_EQ(grey->nChannels, 1);
    IplImageToBGRABitmap(*grey, bitmap);
    const uint8_t g = Sample(*grey, 0, 0, 0);
    EXPECT_EQ(bitmap, TBGRABitmap(4, 3, BGRA(g, g, g, 255)));

    std::FILE* broken = std::fopen((folder / "broken.png").c_str(), "wb");
    std::fputs("not a picture", broken);
    std::fclose(broken);
    EXPECT_FALSE(LoadIplImageFile((folder / "broken.png").string(), cv::IMREAD_COLOR));
    EXPECT_FALSE(LoadIplImageFile((folder / "missing.png").string(), cv::IMREAD_COLOR));

    LoadBitmapThroughOpenCV(png, bitmap);
    EXPECT_EQ(bitmap, TBGRABitmap(4, 3, BGRA(3, 2, 1, 100)));
    try {
        LoadBitmapThroughOpenCV((folder / "broken.png").string(), bitmap);
        FAIL() << "no exception";
    } catch (const TOpenCVException& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("OpenCV error: in file <<", 0), 0u) << text;
        EXPECT_NE(text.find("broken.png"), std::string::npos) << text;
    }
    EXPECT_EQ(bitmap, TBGRABitmap(4, 3, BGRA(3, 2, 1, 100))); // left as it was
    fs::remove_all(folder);
}
