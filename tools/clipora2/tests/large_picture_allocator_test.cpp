#include "clipora2/large_picture_allocator.hpp"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace {

TEST(LargePictureAllocator, LargeAndSmallPicturesHoldTheirPixelsUntilTheLastHeaderGoes)
{
    clipora2::mapLargePicturesAtOnce();
    // Below, at and above the mapping threshold, and of sizes that end inside a page.
    for (const cv::Size size : {cv::Size(3000, 2000), cv::Size(4096, 8192), cv::Size(6001, 4001), cv::Size(257, 131073)}) {
        SCOPED_TRACE(size);
        cv::Mat picture(size, CV_8UC3);
        cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(256));
        const cv::Mat copy = picture.clone();
        cv::Mat part = picture(cv::Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3));
        picture.release();
        // The view keeps the pixels once the whole picture's header is gone.
        part.setTo(cv::Scalar(1, 2, 3));
        EXPECT_EQ(cv::sum(part)[2], 3.0 * static_cast<double>(part.total()));
        cv::Mat grown;
        cv::copyMakeBorder(copy, grown, 1, 1, 1, 1, cv::BORDER_REPLICATE);
        EXPECT_EQ(cv::norm(grown(cv::Rect(1, 1, size.width, size.height)), copy, cv::NORM_INF), 0);
    }
}

TEST(LargePictureAllocator, PicturesFreedWhileTheirPagesAreMadeLeaveTheOthersWhole)
{
    clipora2::mapLargePicturesAtOnce();
    cv::Mat kept(4000, 6000, CV_8UC3, cv::Scalar(7, 8, 9));
    for (int i = 0; i < 20; ++i) {
        cv::Mat brief(4000, 6000, CV_8UC3);
        brief.row(i).setTo(cv::Scalar::all(i));
    }
    // A picture written from its far end while its pages are still being made from the near one.
    cv::Mat written(4000, 6000, CV_8UC3);
    for (int y = written.rows - 1; y >= 0; --y)
        written.row(y).setTo(cv::Scalar(1, 2, 3));
    EXPECT_EQ(cv::sum(written), cv::Scalar(1, 2, 3) * static_cast<double>(written.total()));
    EXPECT_EQ(cv::sum(kept), cv::Scalar(7, 8, 9) * static_cast<double>(kept.total()));
}

TEST(LargePictureAllocator, APictureBeyondTheAddressSpaceIsTheLibrarysMemoryError)
{
    clipora2::mapLargePicturesAtOnce();
    try {
        cv::Mat huge(1 << 20, 1 << 20, CV_8UC(16)); // 16 TB
        FAIL() << "allocated";
    } catch (const cv::Exception& e) {
        EXPECT_EQ(e.code, cv::Error::StsNoMem);
    }
}

} // namespace
