#include "graphics/graphics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(GraphicsLibrary, VersionFitsTheBuffer) {
    char buffer[255];
    const int n = graphics::version(buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(buffer, size_t(n)), "Kavenda graphics 1.0");
    char small[4];
    EXPECT_EQ(graphics::version(small, sizeof small), 4);
    EXPECT_EQ(std::string(small, 4), "Kave");
}

TEST(GraphicsLibrary, WritesByExtensionAndRefusesWhatItCannotWrite) {
    const fs::path folder = fs::temp_directory_path() / ("kv_graphics_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    IplImage* image = cvCreateImage(cvSize(3, 2), IPL_DEPTH_8U, 4);
    cv::Mat view = cv::cvarrToMat(image);
    view.setTo(cv::Scalar(10, 20, 30, 128));
    view.at<cv::Vec4b>(1, 2) = cv::Vec4b(1, 2, 3, 0);

    const std::string png = (folder / "out.png").string();
    EXPECT_EQ(graphics::kvImWrite(png.c_str(), image), 0);
    const cv::Mat back = cv::imread(png, cv::IMREAD_UNCHANGED);
    ASSERT_EQ(back.type(), CV_8UC4);
    EXPECT_EQ(cv::norm(back, view, cv::NORM_INF), 0);

    EXPECT_EQ(graphics::kvImWrite((folder / "out.unknown").string().c_str(), image), -1);
    EXPECT_EQ(graphics::kvImWrite((folder / "missing" / "out.png").string().c_str(), image), -1);
    EXPECT_EQ(graphics::kvImWrite(png.c_str(), nullptr), -1);
    EXPECT_EQ(graphics::kvImWrite("", image), -1);
    cvReleaseImage(&image);
    fs::remove_all(folder);
}
