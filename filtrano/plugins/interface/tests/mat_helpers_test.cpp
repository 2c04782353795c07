// The mask-as-alpha and blend helpers.
#include "interface/mat_helpers.h"

#include "message_capture.h"

#include <gtest/gtest.h>

TEST(SetMaskAsAlpha, ReplacesOrAddsTheFourthChannel) {
    const cv::Mat mask(2, 2, CV_8UC1, cv::Scalar(77));
    cv::Mat output;
    Filtrano::setMaskAsAlpha(cv::Mat(2, 2, CV_8UC3, cv::Scalar(1, 2, 3)), mask, output);
    EXPECT_EQ(output.at<cv::Vec4b>(1, 1), cv::Vec4b(1, 2, 3, 77));
    Filtrano::setMaskAsAlpha(cv::Mat(2, 2, CV_8UC4, cv::Scalar(4, 5, 6, 7)), mask, output);
    EXPECT_EQ(output.at<cv::Vec4b>(0, 1), cv::Vec4b(4, 5, 6, 77));
    Filtrano::setMaskAsAlpha(cv::Mat(2, 2, CV_8UC3, cv::Scalar(1, 2, 3)),
                             cv::Mat(2, 2, CV_8UC4, cv::Scalar(0, 0, 0, 99)), output);
    EXPECT_EQ(output.at<cv::Vec4b>(0, 0), cv::Vec4b(1, 2, 3, 99)) << "a mask file's alpha is its mask";

    MessageCapture messages;
    cv::Mat untouched(1, 1, CV_8UC1, cv::Scalar(5));
    Filtrano::setMaskAsAlpha(cv::Mat(2, 2, CV_8UC2, cv::Scalar(1, 2)), mask, untouched);
    EXPECT_TRUE(messages.contains("critical: unsupported image type: channels: 2"));
    EXPECT_EQ(untouched.at<uchar>(0, 0), 5);
}

TEST(BlendOverBackground, DrawsTheForegroundByItsAlphaOverTheCommonArea) {
    cv::Mat foreground(2, 3, CV_8UC4, cv::Scalar(200, 100, 0, 255));
    foreground.at<cv::Vec4b>(0, 1) = cv::Vec4b(200, 100, 0, 0);
    foreground.at<cv::Vec4b>(0, 2) = cv::Vec4b(255, 255, 255, 128);
    const cv::Mat background(3, 2, CV_8UC3, cv::Scalar(10, 20, 30));
    cv::Mat output;
    Filtrano::blendOverBackground(foreground, background, output);
    ASSERT_EQ(output.size(), background.size());
    ASSERT_EQ(output.type(), CV_8UC3);
    EXPECT_EQ(output.at<cv::Vec3b>(0, 0), cv::Vec3b(200, 100, 0));
    EXPECT_EQ(output.at<cv::Vec3b>(0, 1), cv::Vec3b(10, 20, 30)) << "alpha 0 keeps the background";
    EXPECT_EQ(output.at<cv::Vec3b>(2, 0), cv::Vec3b(10, 20, 30)) << "outside the foreground";
    cv::Mat half;
    Filtrano::blendOverBackground(foreground.colRange(2, 3), background(cv::Rect(0, 0, 1, 1)), half);
    // (1 - 128/255) * 10 + 128/255 * 255 = 132.98..., cut to an integer.
    EXPECT_EQ(half.at<cv::Vec3b>(0, 0)[0], 132);
}
