// Loading the picture and the companion images into the project, and the scans of the picture's folder.
#include "interface/project_data.h"

#include "tool_mask_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <vector>

namespace {

// Runs the event loop until the signal comes (or ten seconds pass).
template <typename Signal> bool waitFor(ProjectData& project, Signal signal) {
    QEventLoop loop;
    bool arrived = false;
    QObject::connect(&project, signal, &loop, [&] {
        arrived = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return arrived;
}

bool load(ProjectData& project, const QString& path) {
    project.setImagePath(path);
    project.startImageLoading();
    return waitFor(project, &ProjectData::loadCompleted);
}

bool same(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

class ProjectLoading : public ::testing::Test {
protected:
    QString file(const QString& name) const { return folder.filePath(name); }
    void write(const QString& name, const cv::Mat& picture) const {
        ASSERT_TRUE(cv::imwrite(file(name).toStdString(), picture));
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(ProjectLoading, PicturesBecomeBgraWithTheirDerivedCopies) {
    write("grey.png", cv::Mat(4, 6, CV_8UC1, cv::Scalar(90)));
    cv::Mat withAlpha(4, 6, CV_8UC4, cv::Scalar(10, 20, 30, 40));
    write("alpha.png", withAlpha);
    write("photo.jpg", cv::Mat(4, 6, CV_8UC3, cv::Scalar(0, 0, 200)));
    write("deep.png", cv::Mat(4, 6, CV_16UC3, cv::Scalar(65535, 0, 0)));

    ProjectData project;
    ASSERT_TRUE(load(project, file("grey.png")));
    EXPECT_EQ(project.originalImage().type(), CV_8UC4);
    EXPECT_EQ(project.originalImage().at<cv::Vec4b>(1, 1), cv::Vec4b(90, 90, 90, 255));

    ASSERT_TRUE(load(project, file("alpha.png")));
    EXPECT_EQ(project.originalImage().at<cv::Vec4b>(0, 0), cv::Vec4b(10, 20, 30, 40));

    ASSERT_TRUE(load(project, file("photo.jpg")));
    EXPECT_EQ(project.originalImage().at<cv::Vec4b>(2, 2)[3], 255);
    EXPECT_TRUE(same(project.filteredImage(), project.originalImage()));
    // The working picture holds the loaded pixels once, until something is to write it.
    EXPECT_EQ(project.filteredImage().data, project.originalImage().data);
    project.ownFilteredImage();
    EXPECT_NE(project.filteredImage().data, project.originalImage().data);
    EXPECT_TRUE(same(project.filteredImage(), project.originalImage()));
    EXPECT_TRUE(same(project.filteredImageBGR(), project.originalImageBGR()));
    EXPECT_TRUE(same(project.filteredImageHSV(), project.originalImageHSV()));
    EXPECT_EQ(project.imageSize(), QPoint(6, 4));

    ASSERT_TRUE(load(project, file("deep.png")));
    EXPECT_EQ(project.originalImage().type(), CV_8UC4);
    EXPECT_EQ(project.originalImage().at<cv::Vec4b>(0, 0), cv::Vec4b(255, 0, 0, 255));
}

TEST_F(ProjectLoading, ReloadTakesTheSavedFileAndKeepsTheSelection) {
    write("a.png", cv::Mat(5, 5, CV_8UC3, cv::Scalar(0, 255, 0)));
    ProjectData project;
    ASSERT_TRUE(load(project, file("a.png")));
    ASSERT_EQ(project.selectionMask().type(), CV_8UC1);
    EXPECT_EQ(cv::countNonZero(project.selectionMask() == 255), 25);
    project.selectionMask().setTo(0);

    write("a.png", cv::Mat(5, 5, CV_8UC3, cv::Scalar(255, 0, 0)));
    ASSERT_TRUE(load(project, file("a.png")));
    EXPECT_EQ(project.filteredImageBGR().at<cv::Vec3b>(0, 0), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(project.filteredImageHSV().at<cv::Vec3b>(0, 0)[0], 120) << "blue";
    EXPECT_EQ(cv::countNonZero(project.selectionMask()), 0) << "the selection stays";

    write("b.png", cv::Mat(7, 3, CV_8UC3, cv::Scalar(1, 2, 3)));
    ASSERT_TRUE(load(project, file("b.png")));
    EXPECT_EQ(project.selectionMask().size(), cv::Size(3, 7)) << "a selection of another size cannot stay";
}

TEST_F(ProjectLoading, UnreadablePictureLoadsEmpty) {
    QFile garbage(file("broken.jpg"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    garbage.close();
    ProjectData project;
    ASSERT_TRUE(load(project, file("broken.jpg")));
    EXPECT_TRUE(project.originalImage().empty());
    EXPECT_TRUE(project.filteredImageHSV().empty());
    EXPECT_EQ(project.imageSize(), QPoint(0, 0));
    ASSERT_TRUE(load(project, file("missing.jpg")));
    EXPECT_TRUE(project.originalImage().empty());
}

TEST_F(ProjectLoading, OpeningFindsTheParameterFileWhateverItsCase) {
    write("shoe.jpg", cv::Mat(3, 3, CV_8UC3, cv::Scalar::all(0)));
    ASSERT_TRUE(QDir(folder.path()).mkdir("shoe.jpg.mask"));
    for (const char* name : {"notes.txt", "shoe.PAR"}) {
        QFile entry(file(QString("shoe.jpg.mask/") + name));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    }
    ProjectData project;
    project.openImage(file("shoe.jpg"));
    EXPECT_EQ(project.imageFileName(), "shoe.jpg");
    EXPECT_EQ(project.imageDirectory(), folder.path());
    EXPECT_EQ(project.maskDirectory(), file("shoe.jpg") + ".mask");
    EXPECT_EQ(project.maskConfigFile(), "shoe.PAR");
    EXPECT_TRUE(project.maskConfigExists());
    ASSERT_TRUE(waitFor(project, &ProjectData::loadCompleted));
}

TEST_F(ProjectLoading, CompanionImagesMakeTheWorkingMasks) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("p.png.mask"));
    write("p.png.mask/shot0.png", cv::Mat(2, 2, CV_8UC3, cv::Scalar(1, 1, 1)));
    // Object mask: the left column opaque; shadow mask: the bottom row at 100. Files of one, three and four
    // channels (a four-channel mask keeps its mask in its alpha).
    const auto maskFile = [](const cv::Mat& mask, int channels) {
        cv::Mat file;
        if (channels == 1) {
            file = mask;
        } else if (channels == 3) {
            cv::merge(std::vector<cv::Mat>(3, mask), file);
        } else {
            cv::merge(std::vector<cv::Mat>{cv::Mat(mask.size(), CV_8UC1, cv::Scalar(255)), mask, mask, mask}, file);
        }
        return file;
    };
    const cv::Mat objectMask = (cv::Mat_<uchar>(2, 2) << 255, 0, 255, 0);
    const cv::Mat shadowMask = (cv::Mat_<uchar>(2, 2) << 0, 0, 100, 100);

    const auto loadCompanions = [&](ProjectData& project, bool shadow) {
        project.setMaskDirectory(file("p.png.mask"));
        project.setMaskOutFile("mask.png");
        project.setShadowMaskFile("shadow_mask.png");
        project.setCliporaImage0File("shot0.png");
        project.setCliporaImage1File("missing.png");
        project.setIsShadowEnabled(shadow);
        project.ensureCliporaImagesLoaded();
        return waitFor(project, &ProjectData::cliporaImagesLoadingEnded);
    };

    for (int channels : {1, 3, 4}) {
        SCOPED_TRACE(channels);
        write("p.png.mask/mask.png", maskFile(objectMask, channels));
        write("p.png.mask/shadow_mask.png", maskFile(shadowMask, channels));

        ProjectData plain;
        plain.cliporaImage1() = cv::Mat(1, 1, CV_8UC1, cv::Scalar(3));
        ASSERT_TRUE(loadCompanions(plain, false));
        EXPECT_TRUE(same(plain.filteredMask(), objectMask)) << "the object mask as one channel";
        EXPECT_TRUE(same(plain.filteredEditorMask(), objectMask));
        EXPECT_TRUE(same(plain.filteredShadowMask(), plain.originalShadowMask()));
        EXPECT_FALSE(plain.cliporaImage0().empty());
        EXPECT_TRUE(plain.cliporaImage1().empty()) << "a missing companion replaces the earlier content";
        EXPECT_TRUE(plain.shadowImage().empty()) << "an empty name yields an empty matrix";
        EXPECT_TRUE(plain.isProductMaskReady());

        ProjectData shadowed;
        ASSERT_TRUE(loadCompanions(shadowed, true));
        const cv::Mat joined = (cv::Mat_<uchar>(2, 2) << 255, 0, 255, 100);
        EXPECT_TRUE(same(shadowed.filteredMask(), joined))
            << "the object over the shadow, not the shadow alone: " << shadowed.filteredMask();
        EXPECT_TRUE(same(shadowed.filteredEditorMask(), joined));
    }

    ProjectData once;
    ASSERT_TRUE(loadCompanions(once, false));
    int messages = 0;
    QObject::connect(&once, &ProjectData::statusBarMessage, [&] { ++messages; });
    once.ensureCliporaImagesLoaded();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, 0) << "an object loads its companions once";
}

TEST_F(ProjectLoading, TheToolsMasksWithAShadowKeepTheProduct) {
    const ToolMaskFolder tool = writeToolMaskFolder(folder.path());
    ASSERT_EQ(tool.objectMask.channels(), 1) << "the tool writes one-channel masks";
    ProjectData project;
    project.openImage(tool.picturePath);
    ASSERT_TRUE(waitFor(project, &ProjectData::loadCompleted));
    // The mask filter takes these names from the parameter file.
    project.setMaskOutFile("out-mask.png");
    project.setShadowMaskFile("out-shmask.png");
    project.setShadowImageFile("shadow.png");
    project.setCliporaImage0File("front.png");
    project.setIsShadowEnabled(true);
    project.ensureCliporaImagesLoaded();
    ASSERT_TRUE(waitFor(project, &ProjectData::cliporaImagesLoadingEnded));
    ASSERT_TRUE(project.isShadowEnabled());
    for (cv::Mat* mask : {&project.filteredMask(), &project.filteredEditorMask()}) {
        ASSERT_EQ(mask->type(), CV_8UC1);
        EXPECT_EQ(mask->at<uchar>(tool.objectCentre), 255) << "the product stays in the mask";
        EXPECT_GT(mask->at<uchar>(tool.shadowPoint), 128) << "and the shadow joins it";
        EXPECT_EQ(mask->at<uchar>(5, 5), 0);
    }
}

TEST_F(ProjectLoading, FolderScansTellMasksAndTransparency) {
    for (const char* name : {"a.jpg", "b.png", "c.PNG", "d.bmp"}) {
        write(name, cv::Mat(2, 2, CV_8UC3, cv::Scalar::all(0)));
    }
    QFile other(file("notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(folder.path()).mkdir("b.png.mask"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("c.PNG.mask"));
    ProjectData project;
    project.setImageDirectory(folder.path());
    project.setImageFileName("a.jpg");
    const auto asSet = [](const QStringList& names) { return QSet<QString>(names.begin(), names.end()); };
    EXPECT_EQ(asSet(project.getAllFilesInProjectDir()), QSet<QString>({"b.png", "c.PNG", "d.bmp"}));
    EXPECT_EQ(asSet(project.getFilesWithMaskInProjectDir()), QSet<QString>({"b.png", "c.PNG"}));
    EXPECT_EQ(project.getFilesWithMaskAndTransparency(), QStringList({"b.png"}));
    EXPECT_EQ(project.getFilesWithMaskAndNoTransparency(), QStringList({"c.PNG"}));
}
