// The bridge loads the outside libraries from their folders; the calls the host and the plug-ins make.
#include "interface/filter_host_libraries.h"
#include "interface/filtrano_constants.h"

#include "message_capture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

namespace {

// Sets the two folder variables for the lifetime of the object.
struct LibraryFolders {
    LibraryFolders(const QByteArray& graphics, const QByteArray& clipora2) {
        qputenv("GRAPHICS_PATH", graphics);
        qputenv("CLIPORA_MODULE_PATH", clipora2);
    }
    ~LibraryFolders() {
        qunsetenv("GRAPHICS_PATH");
        qunsetenv("CLIPORA_MODULE_PATH");
    }
};

} // namespace

TEST(FilterHostLibraries, LoadsBothLibrariesFromTheirFolders) {
    const LibraryFolders folders(KAVENDA_PROGRAM_DIR, KAVENDA_PROGRAM_DIR);
    MessageCapture messages;
    const FilterHostLibraries libraries;
    EXPECT_NE(libraries.beauty_filter, nullptr);
    EXPECT_NE(libraries.hue_sat, nullptr);
    EXPECT_NE(libraries.im_write, nullptr);
    EXPECT_NE(libraries.alterMask, nullptr);
    EXPECT_TRUE(messages.contains("info: loaded graphics library"));
    EXPECT_TRUE(messages.contains("info: loaded clipora2 library"));
    EXPECT_FALSE(messages.contains("critical"));
}

TEST(FilterHostLibraries, EmptyFolderMeansTheProgramFolderAndAMissingLibraryIsOnlyLogged) {
    QTemporaryDir empty;
    const LibraryFolders folders("", empty.path().toUtf8());
    MessageCapture messages;
    const FilterHostLibraries libraries(KAVENDA_PROGRAM_DIR);
    EXPECT_NE(libraries.hue_sat, nullptr) << "the graphics library from the program folder";
    EXPECT_EQ(libraries.alterMask, nullptr);
    EXPECT_TRUE(messages.contains(QString("critical: \"%1\" not found!").arg(empty.path() + "/libclipora2.so")));
    EXPECT_TRUE(messages.contains("critical: error loading clipora2 library!"));
    EXPECT_FALSE(libraries.imWrite(QFileInfo(empty.filePath("x.png")), cv::Mat())) << "nothing to write";
}

TEST(FilterHostLibraries, CallsThroughTheBridge) {
    const LibraryFolders folders(KAVENDA_PROGRAM_DIR, KAVENDA_PROGRAM_DIR);
    const FilterHostLibraries libraries;
    ASSERT_NE(libraries.im_write, nullptr);
    QTemporaryDir folder;

    // The writer keeps transparency only where the format does.
    const cv::Mat picture(4, 4, CV_8UC4, cv::Scalar(0, 0, 255, 0));
    EXPECT_TRUE(libraries.imWrite(QFileInfo(folder.filePath("copy.png")), picture));
    EXPECT_TRUE(libraries.imWrite(QFileInfo(folder.filePath("copy ü.jpg")), picture));
    EXPECT_EQ(cv::imread(folder.filePath("copy.png").toStdString(), cv::IMREAD_UNCHANGED).at<cv::Vec4b>(0, 0)[3], 0);
    const cv::Mat jpeg = cv::imread(folder.filePath("copy ü.jpg").toStdString());
    ASSERT_FALSE(jpeg.empty());
    EXPECT_GT(jpeg.at<cv::Vec3b>(0, 0)[0], 240) << "transparent parts over white";
    for (const QString& extension : Filtrano::SupportedExtensions) {
        const QString name = folder.filePath("every" + extension.toUpper());
        EXPECT_TRUE(libraries.imWrite(QFileInfo(name), picture)) << extension.toStdString();
        EXPECT_FALSE(cv::imread(name.toStdString()).empty()) << extension.toStdString();
    }

    // Beautify changes the selected part only, and nothing at level 0.
    cv::Mat noisy(20, 20, CV_8UC4);
    cv::randu(noisy, cv::Scalar::all(0), cv::Scalar::all(255));
    noisy.forEach<cv::Vec4b>([](cv::Vec4b& pixel, const int*) { pixel[3] = 255; });
    const cv::Mat before = noisy.clone();
    cv::Mat mask(20, 20, CV_8UC1, cv::Scalar(0));
    mask(cv::Rect(0, 0, 10, 20)).setTo(255);
    std::int32_t level = 0;
    std::int32_t feather = 0;
    libraries.beauty_filter(&noisy, &noisy, &level, &mask, &feather);
    EXPECT_EQ(cv::norm(noisy, before, cv::NORM_INF), 0);
    level = 80;
    libraries.beauty_filter(&noisy, &noisy, &level, &mask, &feather);
    EXPECT_GT(cv::norm(noisy.colRange(0, 10), before.colRange(0, 10), cv::NORM_INF), 0);
    EXPECT_EQ(cv::norm(noisy.colRange(10, 20), before.colRange(10, 20), cv::NORM_INF), 0);

    // Hue and saturation: a result of the picture's kind and an 8-bit mask of its size.
    HueSatAdjustment change{0, 360, 0, 0, 120.0, 0.0, 0.0};
    cv::Mat result;
    cv::Mat taken = mask.clone();
    std::uint8_t colorize = 0;
    const cv::Mat red(20, 20, CV_8UC4, cv::Scalar(0, 0, 255, 255));
    cv::Mat source = red.clone();
    libraries.hue_sat(&source, &result, &taken, &change, &colorize, &feather);
    ASSERT_EQ(result.size(), red.size());
    ASSERT_EQ(result.type(), CV_8UC4);
    ASSERT_EQ(taken.type(), CV_8UC1);
    EXPECT_EQ(result.at<cv::Vec4b>(5, 5), cv::Vec4b(0, 255, 0, 255)) << "red turned by 120 degrees is green";
    EXPECT_EQ(taken.at<uchar>(5, 15), 0);

    // The mask library recomposes the working picture from a kept editor mask.
    ASSERT_NE(libraries.alterMask, nullptr);
    cv::Mat work = red.clone();
    cv::Mat workMask;
    cv::Mat editorMask = mask.clone();
    cv::Mat none;
    std::int32_t product = 0, density = -1, opacity = -1, smooth = 2;
    AlterMaskFlags flags{0, 0};
    EXPECT_EQ(libraries.alterMask(&none, &none, &none, &none, &work, &workMask, &editorMask, &none, &product, &density,
                                  &opacity, &smooth, L"", &flags),
              0);
    EXPECT_EQ(work.at<cv::Vec4b>(0, 0)[3], 255);
    EXPECT_EQ(work.at<cv::Vec4b>(0, 15)[3], 0);
    EXPECT_EQ(cv::norm(workMask, mask, cv::NORM_INF), 0);
}
