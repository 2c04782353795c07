// The project model's properties: start values, change signals and their relays, matrices and the crop.
#include "interface/project_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

namespace {

// Records the names of the signals it is connected to, in the order they come.
struct SignalLog {
    QStringList names;
    template <typename Signal> void watch(ProjectData& project, Signal signal, const QString& name) {
        QObject::connect(&project, signal, [this, name] { names.append(name); });
    }
};

} // namespace

TEST(ProjectData, FreshObjectHasNoPictureAndDefinedStartValues) {
    ProjectData project;
    EXPECT_FALSE(project.isProductMaskReady());
    EXPECT_FALSE(project.isShadowAvailable());
    EXPECT_FALSE(project.isShadowEnabled());
    EXPECT_EQ(project.imageSize(), QPoint(0, 0));
    EXPECT_EQ(project.recoverEdge(), -1);
    EXPECT_EQ(project.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(project.viewMode(), View::Mode::Normal);
    EXPECT_EQ(project.backgroundStyle(), Background::Style::Transparent);
    EXPECT_FALSE(project.crop().isValid());
    EXPECT_TRUE(project.originalImageBGR().empty());
}

TEST(ProjectData, PlainSettersEmitOnlyOnChangeAndMaskParametersRelay) {
    ProjectData project;
    SignalLog log;
    log.watch(project, &ProjectData::opacityChanged, "opacity");
    log.watch(project, &ProjectData::maskParamChanged, "maskParam");
    log.watch(project, &ProjectData::imagePathChanged, "imagePath");
    project.setOpacity(project.opacity());
    project.setImagePath(QString());
    EXPECT_TRUE(log.names.isEmpty());
    project.setOpacity(40);
    project.setImagePath("/p/a.jpg");
    project.setImagePath("/p/a.jpg");
    // The relay is connected first, so it runs before later receivers of the same signal.
    EXPECT_EQ(log.names, QStringList({"maskParam", "opacity", "imagePath"}));
}

TEST(ProjectData, MatrixSettersCopyOrShareAndAlwaysEmit) {
    ProjectData project;
    int filteredSignals = 0;
    QObject::connect(&project, &ProjectData::filteredImageChanged, [&] { ++filteredSignals; });
    cv::Mat picture(4, 5, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    project.setFilteredImage(picture);
    project.setFilteredImage(picture);
    EXPECT_EQ(filteredSignals, 2);
    picture.setTo(cv::Scalar(9, 9, 9, 9));
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(0, 0), cv::Vec4b(1, 2, 3, 4)) << "a deep copy";

    SignalLog log;
    log.watch(project, &ProjectData::shadowImageChanged, "shadowImage");
    log.watch(project, &ProjectData::isShadowAvailableChanged, "isShadowAvailable");
    log.watch(project, &ProjectData::isShadowEnabledChanged, "isShadowEnabled");
    log.watch(project, &ProjectData::maskParamChanged, "maskParam");
    const cv::Mat shadow(4, 5, CV_8UC3, cv::Scalar(7, 7, 7));
    project.setShadowImage(shadow);
    EXPECT_EQ(project.shadowImage().data, shadow.data) << "the shadow shot is shared";
    EXPECT_EQ(log.names, QStringList({"maskParam", "isShadowEnabled", "isShadowAvailable", "shadowImage"}))
        << "each once, the relays first";
    EXPECT_FALSE(project.isShadowAvailable()) << "no shadow mask yet";

    project.setFilteredShadowMask(cv::Mat(4, 5, CV_8UC1, cv::Scalar(255)));
    EXPECT_TRUE(project.isShadowAvailable());
    EXPECT_TRUE(project.isShadowEnabled());
    project.setIsShadowEnabled(false);
    EXPECT_FALSE(project.isShadowEnabled());
}

TEST(ProjectData, DerivedPicturesAreMadeOnceFromTheOriginal) {
    ProjectData project;
    project.originalImage() = cv::Mat(2, 3, CV_8UC4, cv::Scalar(0, 0, 255, 255));
    const uchar* first = project.originalImageBGR().data;
    EXPECT_EQ(project.originalImageBGR().data, first);
    EXPECT_EQ(project.originalImageBGR().channels(), 3);
    const cv::Vec3b hsv = project.originalImageHSV().at<cv::Vec3b>(0, 0);
    EXPECT_EQ(hsv, cv::Vec3b(0, 255, 255)) << "pure red";
    EXPECT_EQ(project.imageSize(), QPoint(3, 2));
}

TEST(ProjectData, CropTextBecomesTheRectangleBeforeTheTextSignal) {
    ProjectData project;
    SignalLog log;
    log.watch(project, &ProjectData::cropChanged, "crop");
    log.watch(project, &ProjectData::extraCliporaCropChanged, "extraCliporaCrop");
    project.setExtraCliporaCrop("5,5,1,1");
    EXPECT_TRUE(project.crop().isValid());
    EXPECT_EQ(project.crop().rect, QRect(1, 1, 4, 4));
    EXPECT_EQ(log.names, QStringList({"crop", "extraCliporaCrop"}));
    project.setExtraCliporaCrop("5,5,1,1");
    Crop sameText = Crop::fromText("5,5,1,1");
    sameText.rect = QRect(0, 0, 1, 1);
    project.setCrop(sameText);
    EXPECT_EQ(log.names.size(), 2) << "equal texts are equal crops";
    EXPECT_EQ(project.crop().rect, QRect(1, 1, 4, 4));
}

TEST(Crop, FromText) {
    struct Case {
        const char* text;
        bool valid;
        QRect rect;
        bool whiteBorder;
    };
    const Case cases[] = {
        {"", false, QRect(), false},
        {"10,20,110,220", true, QRect(10, 20, 100, 200), false},
        {"110,220,10,20", true, QRect(10, 20, 100, 200), false},
        {"1,2,3,4,TRUE", true, QRect(1, 2, 2, 2), true},
        {"1,2,3,4,no", true, QRect(1, 2, 2, 2), false},
        {"a,2,3,4", true, QRect(0, 2, 3, 2), false},
        {"1,2,3", false, QRect(), false},
    };
    for (const Case& c : cases) {
        const Crop crop = Crop::fromText(c.text);
        EXPECT_EQ(crop.isValid(), c.valid) << c.text;
        EXPECT_EQ(crop.rect, c.rect) << c.text;
        EXPECT_EQ(crop.whiteBorder, c.whiteBorder) << c.text;
    }
    EXPECT_EQ(Crop::fromText("").toCvRect(), cv::Rect(0, 0, 0, 0));
    EXPECT_EQ(Crop::fromText("10,20,110,220").toCvRect(), cv::Rect(10, 20, 100, 200));
}

TEST(ProjectData, BatchPictureIsCopiedUnderTheMutexFromAnotherThread) {
    ProjectData project;
    int changes = 0;
    QObject::connect(&project, &ProjectData::currentInBatchChanged, &project, [&] { ++changes; },
                     Qt::QueuedConnection);
    cv::Mat picture(3, 3, CV_8UC4, cv::Scalar(5, 6, 7, 8));
    QThread* writer = QThread::create([&] { project.setCurrentInBatch(picture); });
    writer->start();
    writer->wait();
    delete writer;
    picture.setTo(cv::Scalar(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(project.currentInBatch().at<cv::Vec4b>(2, 2), cv::Vec4b(5, 6, 7, 8));
}
