#include "captured_log.h"
#include "imaging/outside_libraries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <filesystem>

namespace fs = std::filesystem;

TEST(OutsideLibraries, GraphicsVersion) {
    EXPECT_EQ(GraphicsLibraryVersion(), "Kavenda graphics 1.0");
}

TEST(OutsideLibraries, SavesAndLoadsByFullPathWithoutChangingTheCurrentFolder) {
    const fs::path folder = fs::temp_directory_path() / ("kv_outside_" + std::to_string(::getpid())) / "sub";
    fs::create_directories(folder);
    const fs::path before = fs::current_path();
    const TIplImagePtr image = CreateIplImage(5, 4, IPL_DEPTH_8U, 3);
    cv::cvarrToMat(image.get()).setTo(cv::Scalar(9, 99, 199));

    const std::string file = (folder / "shot.png").string();
    SaveIplImage(file, *image);
    EXPECT_EQ(fs::current_path(), before);
    const TIplImagePtr back = LoadIplImage(file, cv::IMREAD_UNCHANGED);
    ASSERT_TRUE(back);
    EXPECT_EQ(cv::norm(cv::cvarrToMat(back.get()), cv::cvarrToMat(image.get()), cv::NORM_INF), 0);
    EXPECT_FALSE(LoadIplImage((folder / "none.png").string(), cv::IMREAD_UNCHANGED));
    EXPECT_THROW(SaveIplImage((folder / "missing" / "shot.png").string(), *image), TOutsideLibraryException);
    fs::remove_all(folder.parent_path());
}

TEST(OutsideLibraries, AlterMaskFillsTheOutputsOrReportsFailure) {
    // A dark object on a bright background, the same in the front-lit and the backlit shot.
    cv::Mat front(40, 60, CV_8UC3, cv::Scalar(235, 235, 235));
    cv::ellipse(front, cv::Point(30, 20), cv::Size(14, 10), 0, 0, 360, cv::Scalar(40, 90, 180), cv::FILLED);
    cv::Mat back(40, 60, CV_8UC3, cv::Scalar(250, 250, 250));
    cv::ellipse(back, cv::Point(30, 20), cv::Size(14, 10), 0, 0, 360, cv::Scalar(10, 10, 10), cv::FILLED);
    IplImage first = cvIplImage(front), second = cvIplImage(back);
    cv::Mat mask(40, 60, CV_8UC1, cv::Scalar(7));
    cv::Mat picture(40, 60, CV_8UC3, cv::Scalar::all(7));
    IplImage maskImage = cvIplImage(mask), pictureImage = cvIplImage(picture);
    TAlterMaskPictures pictures{&first, &second, nullptr, 60, 40, &maskImage, &pictureImage};

    TCapturedLog log;
    ASSERT_TRUE(CallAlterMask(brpTransparent, 200, 40, 3, "-x 1", pictures));
    EXPECT_TRUE(
        log.Has("Calling cliporaAlterMask (tk:, pr:1, de:200, op:40, sm:3, ex:-x 1, im0p:, im1p:, im2p:, "
                "Im0:ptr, Im1:ptr, Im2:ptr, w:60, h:40, mo:ptr, io:ptr, mop:, iop:)"));
    EXPECT_GT(mask.at<uint8_t>(20, 30), 200); // object
    EXPECT_LT(mask.at<uint8_t>(1, 1), 50);    // background
    EXPECT_NE(picture.at<cv::Vec3b>(20, 30), cv::Vec3b(7, 7, 7));

    EXPECT_FALSE(CallAlterMask(TBackgroundRemovalProduct(9), 200, 40, 3, "", pictures));
    EXPECT_TRUE(log.Has("cliporaAlterMask failed with code 1"));
}
