// Writing pictures: whole or not at all; the JPEG quality of the capture program's settings.
#include "interface/picture_file.h"

#include "file_size_limit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

// A picture that cannot be written whole (a full disk) leaves the old file as it was.
TEST(PictureFile, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir folder;
    for (const QString name : {"p.png", "p.tif"}) {
        const QString path = folder.filePath(name);
        const cv::Mat small(4, 4, CV_8UC4, cv::Scalar(1, 2, 3, 255));
        ASSERT_TRUE(Filtrano::writePicture(small, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray old = file.readAll();
        file.close();

        // Larger than the limit, smaller than the file's write buffer: the failure comes at the last flush.
        cv::Mat noisy(40, 40, CV_8UC4);
        cv::randu(noisy, cv::Scalar::all(0), cv::Scalar::all(255));
        bool written = true;
        {
            const FileSizeLimit limit(4096);
            written = Filtrano::writePicture(noisy, path);
        }
        EXPECT_FALSE(written) << name.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old) << name.toStdString();
    }
}

TEST(JpegQuality, TheCaptureProgramsSettingWithItsDefault) {
    QTemporaryDir folder;
    EXPECT_EQ(Filtrano::jpegQualityIn(folder.path()), 95) << "no settings file";
    const struct {
        const char* xml;
        int quality;
    } cases[] = {
        {R"(<CONFIG><Settings><JPGCompressionQuality Value="80"/></Settings></CONFIG>)", 80},
        {R"(<config><settings><Other Value="3"/><jpgcompressionquality Value="60"/></settings></config>)", 60},
        {R"(<CONFIG><Settings><JPGCompressionQuality Value="abc"/></Settings></CONFIG>)", 95},
        {R"(<CONFIG><Settings><JPGCompressionQuality Value="150"/></Settings></CONFIG>)", 100},
        {R"(<CONFIG><Other><JPGCompressionQuality Value="70"/></Other><Settings/></CONFIG>)", 95},
    };
    for (const auto& c : cases) {
        QFile file(folder.filePath("Kavenda.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.xml);
        file.close();
        EXPECT_EQ(Filtrano::jpegQualityIn(folder.path()), c.quality) << c.xml;
    }
}
