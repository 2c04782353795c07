// The image provider's ids and conversions, and the shared zoom state.
#include "host/filter_image_provider.h"

#include "message_capture.h"

#include "interface/project_data.h"

#include <gtest/gtest.h>

TEST(ImageProvider, ServesTheMatricesByIdAndViewMode) {
    ProjectData project;
    project.filteredImage() = cv::Mat(2, 3, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    project.filteredMask() = cv::Mat(2, 3, CV_8UC1, cv::Scalar(99));
    project.filteredImageHSV() = cv::Mat(2, 3, CV_8UC3, cv::Scalar(1, 2, 3));
    project.selectionMask() = cv::Mat(2, 3, CV_16UC1, cv::Scalar(5));
    FilterImageProvider provider(&project);
    QSize size;

    QImage filtered = provider.requestImage("filtered", &size, QSize());
    EXPECT_EQ(filtered.format(), QImage::Format_ARGB32);
    EXPECT_EQ(filtered.pixel(0, 0), qRgba(30, 20, 10, 255));
    EXPECT_EQ(size, QSize(3, 2));
    EXPECT_EQ(filtered.constBits(), project.filteredImage().data) << "one picture, shared";
    project.filteredImage() = cv::Mat(2, 3, CV_8UC4, cv::Scalar::all(0));
    EXPECT_EQ(filtered.pixel(0, 0), qRgba(30, 20, 10, 255)) << "the served image keeps its pixels";
    project.setViewMode(View::Mode::Mask);
    filtered = provider.requestImage("filtered", &size, QSize());
    EXPECT_EQ(filtered.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(filtered.pixel(1, 1)), 99);
    // HSV is shown as if it were blue, green and red.
    EXPECT_EQ(provider.requestImage("filteredImageHSV", &size, QSize()).pixel(0, 0), qRgb(3, 2, 1));

    MessageCapture messages;
    EXPECT_TRUE(provider.requestImage("selectionMask", &size, QSize()).isNull());
    EXPECT_TRUE(messages.contains("warning: cv::Mat image type not handled: 2"));
    EXPECT_TRUE(provider.requestImage("nothing", &size, QSize()).isNull());
    EXPECT_TRUE(messages.contains("debug: unknown Image id: \"nothing\""));
    EXPECT_TRUE(provider.requestImage("cliporaImage0", &size, QSize()).isNull()) << "an empty matrix";

    project.setCurrentInBatch(cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 0, 255)));
    EXPECT_EQ(provider.requestImage("currentInBatch", &size, QSize()).pixel(3, 3), qRgb(255, 0, 0));
}

// The views ask for the size they show: a smaller picture of the same proportions, never a larger one.
TEST(ImageProvider, ServesTheSizeAskedFor) {
    const struct {
        QSize requested;
        QSize served;
    } cases[] = {
        {QSize(), QSize(400, 300)},         {QSize(100, 100), QSize(100, 75)}, {QSize(1000, 1000), QSize(400, 300)},
        {QSize(0, 30), QSize(40, 30)},       {QSize(200, 0), QSize(200, 150)},  {QSize(1, 1), QSize(1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterHost::servedSize(QSize(400, 300), c.requested), c.served)
            << c.requested.width() << "x" << c.requested.height();
    }
    ProjectData project;
    cv::Mat picture(300, 400, CV_8UC4, cv::Scalar(0, 0, 255, 255));
    picture.colRange(200, 400).setTo(cv::Scalar(255, 0, 0, 255));
    project.filteredImage() = picture;
    FilterImageProvider provider(&project);
    QSize size;
    const QImage smaller = provider.requestImage("filtered", &size, QSize(100, 100));
    EXPECT_EQ(size, QSize(400, 300)) << "the picture's own size";
    ASSERT_EQ(smaller.size(), QSize(100, 75));
    EXPECT_EQ(smaller.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(smaller.pixel(90, 60), qRgb(0, 0, 255));
}

// The views ask again and again while they lay out: a smaller copy is made once for a revision of the
// pixels, serves every name that shows them, and is made anew for the next revision.
TEST(ImageProvider, KeepsSmallerCopiesForOneRevisionOfThePixels) {
    ProjectData project;
    cv::Mat picture(300, 400, CV_8UC4, cv::Scalar(0, 0, 255, 255));
    project.originalImage() = picture;
    project.filteredImage() = picture;
    FilterImageProvider provider(&project);
    QSize size;
    const QSize small(100, 100);
    const QImage first = provider.requestImage("filtered/1", &size, small);
    EXPECT_EQ(provider.requestImage("filtered/1", &size, small).constBits(), first.constBits()) << "made once";
    EXPECT_EQ(provider.requestImage("original/2", &size, small).constBits(), first.constBits()) << "same pixels";
    EXPECT_NE(provider.requestImage("filtered/1", &size, QSize(50, 50)).constBits(), first.constBits());

    picture.setTo(cv::Scalar(255, 0, 0, 255)); // an edit in place, told by a new revision
    EXPECT_EQ(provider.requestImage("filtered/3", &size, small).pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(provider.requestImage("original/4", &size, small).pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(provider.requestImage("filtered", &size, small).pixel(10, 10), qRgb(0, 0, 255)) << "no revision";
}

TEST(ImageInfo, ZoomStepsUpTo200) {
    FilterImageInfo info;
    int valueSignals = 0;
    QObject::connect(&info, &FilterImageInfo::sliderValueChanged, [&] { ++valueSignals; });
    info.setSliderValue(5);
    info.calculateMaxSliderValue(0.2);
    EXPECT_EQ(info.maxSliderValue(), 31);
    EXPECT_EQ(info.sliderValue(), 0);
    info.calculateMaxSliderValue(250);
    EXPECT_EQ(info.maxSliderValue(), 0);
    info.calculateMaxSliderValue(0);
    EXPECT_EQ(info.maxSliderValue(), 0);
    EXPECT_EQ(valueSignals, 4);
    int scaleSignals = 0;
    QObject::connect(&info, &FilterImageInfo::scaleChanged, [&] { ++scaleSignals; });
    info.setScale(1.5);
    info.setScale(1.5);
    EXPECT_EQ(scaleSignals, 1);
    info.setImageSize(40, 30);
    EXPECT_EQ(info.getImageSize(), QPoint(40, 30));
}
