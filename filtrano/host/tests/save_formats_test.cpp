// Every picture type the host's file dialogs offer is written by the host's saving and read back by its
// picture loading.
#include "host/filter_host_model.h"

#include "interface/filtrano_constants.h"
#include "interface/project_data.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

TEST(SaveFormats, EveryExtensionOfTheDialogsSavesAndLoads) {
    // The extensions named in the save dialog's filter (the open dialog's adds webp, below).
    const QString filters = "*.bmp *.jpg *.jpeg *.jpe *.jfif *.png *.tif *.tiff";
    QStringList extensions;
    QRegularExpressionMatchIterator matches = QRegularExpression(R"(\*\.(\w+))").globalMatch(filters);
    while (matches.hasNext()) {
        extensions << matches.next().captured(1);
    }
    ASSERT_EQ(extensions.size(), 8);
    QTemporaryDir folder;
    cv::Mat picture(12, 16, CV_8UC4, cv::Scalar(40, 90, 180, 255));
    for (const QString& extension : extensions) {
        ProjectData project;
        project.setImagePath(folder.filePath("a.png"));
        project.setImageFileName("a.png");
        project.filteredImage() = picture.clone();
        FilterHostModel model;
        model.setProjectData(&project);
        model.showWarning = [](const QString&, const QString&) {};
        const QString name = folder.filePath("saved." + extension);
        model.askSaveFileName = [&](const QString&, const QString&) { return name; };
        EXPECT_TRUE(model.saveFileAs(true)) << extension.toStdString();
        const cv::Mat loaded = ProjectData::decodeImageFile(name);
        ASSERT_FALSE(loaded.empty()) << extension.toStdString() << " does not load";
        EXPECT_EQ(loaded.size(), picture.size()) << extension.toStdString();
        const cv::Vec4b pixel = loaded.at<cv::Vec4b>(5, 5);
        EXPECT_NEAR(pixel[0], 40, 6) << extension.toStdString();
        EXPECT_NEAR(pixel[2], 180, 6) << extension.toStdString();
    }
    const QString webp = folder.filePath("opened.webp");
    ASSERT_TRUE(cv::imwrite(webp.toStdString(), picture));
    EXPECT_EQ(ProjectData::decodeImageFile(webp).size(), picture.size()) << "webp does not load";
}
