// The host model: the registry and filter list, switching filters, applying and reverting, the undo stack,
// the pixel ratio, the background recomposition and saving.
#include "host/filter_host_model.h"

#include "fake_plugin.h"
#include "message_capture.h"

#include "interface/project_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUndoView>

#include <opencv2/imgcodecs.hpp>

namespace {

class HostModel : public ::testing::Test {
protected:
    HostModel() {
        model.setProjectData(&project);
        project.originalImage() = cv::Mat(10, 10, CV_8UC4, cv::Scalar(0, 0, 255, 255));
        project.filteredImage() = project.originalImage().clone();
        project.filteredImageHSV() = cv::Mat(10, 10, CV_8UC3, cv::Scalar(0, 255, 255));
        project.selectionMask() = cv::Mat(10, 10, CV_8UC1, cv::Scalar(255));
        model.setSelectionMask(&project.selectionMask());
        model.setWorkImages(&project.filteredImage());
    }
    void addPlugins() {
        for (FakePlugin* plugin : {&levels, &mask, &hueSat}) {
            model.addFilterPlugin(plugin);
        }
        model.rebuildFilterList();
    }

    ProjectData project;
    FilterHostModel model;
    FakePlugin levels{"Levels", "levels", 300};
    FakePlugin mask{"Mask", "maskShadowEditor", 420};
    FakePlugin hueSat{"Hue", "hueSat"};
};

} // namespace

TEST_F(HostModel, FilterListFollowsTheFixedOrderAndLaterNamesReplace) {
    FakePlugin stranger("Other", "somethingElse", 900);
    model.addFilterPlugin(&stranger);
    addPlugins();
    EXPECT_EQ(model.filterList(), QStringList({"Mask", "Levels", "Hue"}));
    EXPECT_EQ(model.filterWidth(), 900) << "every registered plug-in widens the column";
    EXPECT_EQ(model.indexOfPlugin("hueSat"), 2);
    EXPECT_EQ(model.indexOfPlugin("somethingElse"), -1) << "registered but not listed";
    FakePlugin sameName("Levels", "levels");
    model.addFilterPlugin(&sameName);
    model.rebuildFilterList();
    EXPECT_EQ(model.pluginAt(1), &sameName);
    model.removeFilterPlugin("Mask");
    EXPECT_EQ(model.filterList(), QStringList({"Levels", "Hue"}));
    EXPECT_FALSE(model.hasPlugin("Mask"));
}

TEST_F(HostModel, SwitchingFiltersDeactivatesTheOldOneAndRefusesIndicesPastTheList) {
    addPlugins();
    int changes = 0;
    QObject::connect(&model, &FilterHostModel::currentIndexChanged, [&] { ++changes; });
    model.setCurrentIndex(1);
    EXPECT_EQ(model.currentIndex(), 1);
    EXPECT_TRUE(levels.active);
    model.setCurrentIndex(0);
    EXPECT_FALSE(levels.active);
    EXPECT_TRUE(mask.active);
    model.setCurrentIndex(3);
    model.setCurrentIndex(-1);
    model.setCurrentIndex(0);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(mask.deactivations, 0);
}

TEST_F(HostModel, AppliedAndRevertedStates) {
    int edits = 0;
    QObject::connect(&model, &FilterHostModel::editedChanged, [&] { ++edits; });
    model.onFilterApplied(false, true);
    EXPECT_FALSE(model.edited());
    project.filteredImage().setTo(cv::Scalar(1, 2, 3, 4));
    model.onFilterApplied(true, false);
    EXPECT_TRUE(model.edited());
    model.restoreFilteredToOriginal();
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 255, 255));
    EXPECT_TRUE(model.edited()) << "reverting keeps the edited flag";
    edits = 0;
    model.restoreFileOriginalImage();
    EXPECT_FALSE(model.edited());
    EXPECT_EQ(edits, 2);

    project.filteredImage().setTo(cv::Scalar(9, 9, 9, 9));
    int applied = 0;
    QObject::connect(&model, &FilterHostModel::changesApplyed, [&] { ++applied; });
    model.updateOriginal();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(project.originalImage().at<cv::Vec4b>(5, 5), cv::Vec4b(9, 9, 9, 9));
    project.filteredImage().setTo(0);
    EXPECT_EQ(project.originalImage().at<cv::Vec4b>(5, 5), cv::Vec4b(9, 9, 9, 9)) << "a deep copy";
}

TEST_F(HostModel, SelectionsGoThroughTheUndoStack) {
    model.setProperty("type", SelectionTools::Rectangle);
    model.setPoint(QPoint(2, 2));
    model.setPoint(QPoint(4, 4));
    int updates = 0;
    QObject::connect(&model, &FilterHostModel::selectionUpdated, [&] { ++updates; });
    model.addSelection();
    EXPECT_EQ(cv::countNonZero(project.selectionMask()), 9);
    EXPECT_TRUE(model.canUndo());
    model.storeSelection();
    model.invertSelections();
    EXPECT_EQ(cv::countNonZero(project.selectionMask()), 91);
    model.restoreSelection();
    EXPECT_EQ(cv::countNonZero(project.selectionMask()), 9);
    model.undoSlot();
    EXPECT_EQ(cv::countNonZero(project.selectionMask()), 91) << "undo of the restore brings the inverse back";
    model.undoSlot();
    model.undoSlot();
    EXPECT_EQ(cv::countNonZero(project.selectionMask()), 100);
    model.clearSelections();
    EXPECT_EQ(model.undoStack()->count(), 1) << "a new command drops what could be redone";
    EXPECT_EQ(updates, 7);

    model.setSensivity(30);
    EXPECT_EQ(model.sensivity(), 30);
    MessageCapture messages;
    model.setMagicPoint(QPoint(50, 50));
    EXPECT_TRUE(messages.contains("Magicwand points outside picture"));

    model.showHistoryWindow();
    EXPECT_TRUE(model.historyWindow()->isVisible());
    model.showHistoryWindow();
    EXPECT_FALSE(model.historyWindow()->isVisible());
}

TEST_F(HostModel, PickedHueRangeAndPixelRatio) {
    int picks = 0;
    QObject::connect(&model, &FilterHostModel::colorPickerRangeChanged, [&] { ++picks; });
    model.setColorPickerPoint(QPoint(5, 5));
    EXPECT_EQ(model.colorPickerRange(), QList<int>({-2, 2}));
    model.setColorPickerPoint(QPoint(500, 500));
    EXPECT_EQ(picks, 1) << "nothing counted keeps the range";

    struct Case {
        int height;
        double ratio;
    };
    for (const Case& c : {Case{900, 1.0}, Case{1080, 1.0}, Case{1200, 1200 / 1080.0}, Case{1440, 1440 / 1080.0},
                          Case{1441, 1.4}}) {
        EXPECT_DOUBLE_EQ(FilterHostModel::pixelRatioForHeight(c.height), c.ratio) << c.height;
    }
    int ratioChanges = 0;
    QObject::connect(&model, &FilterHostModel::pixelRatioChanged, [&] { ++ratioChanges; });
    model.setPixelRatio(1.005);
    model.setPixelRatio(1.4);
    EXPECT_EQ(ratioChanges, 1);
}

TEST_F(HostModel, BackgroundChangesGoAroundTheCurrentPluginAndRecompose) {
    addPlugins();
    model.setCurrentIndex(0);
    model.setTransparency(5);
    EXPECT_EQ(project.backgroundStyle(), Background::Style::Solid);
    EXPECT_EQ(model.transparency(), 0);
    EXPECT_EQ(mask.deactivations, 1);
    EXPECT_TRUE(mask.active);
    model.setIsShadowEnabled(project.isShadowEnabled());
    EXPECT_EQ(mask.deactivations, 1) << "an unchanged shadow switch only logs";

    cv::Mat editorMask(10, 10, CV_8UC1, cv::Scalar(0));
    editorMask(cv::Rect(0, 0, 5, 10)).setTo(255);
    project.setFilteredEditorMask(editorMask);
    model.setTransparency(1);
    model.changeBackground();
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 255, 255));
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(0, 9), cv::Vec4b(0, 0, 255, 0)) << "colours kept, mask as alpha";

    model.setTransparency(0);
    model.setBackgroundColor(Qt::white);
    model.changeBackground();
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 255, 255));
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(0, 9), cv::Vec4b(255, 255, 255, 255)) << "over white, opaque";
}

TEST(HostSaving, CopyNamesAndExtensions) {
    QTemporaryDir folder;
    const QString dir = folder.path();
    EXPECT_EQ(FilterHostModel::copyName(QFileInfo(dir + "/shoe.jpg")), dir + "/shoe_copy(0000).jpg");
    QFile(dir + "/shoe_copy(0003).jpg").open(QIODevice::WriteOnly);
    QFile(dir + "/shoe_copy(0004).jpg").open(QIODevice::WriteOnly);
    EXPECT_EQ(FilterHostModel::copyName(QFileInfo(dir + "/shoe_copy(0003).jpg")), dir + "/shoe_copy(0005).jpg");
    EXPECT_EQ(FilterHostModel::copyName(QFileInfo(dir + "/my_copy_photo.jpg")), dir + "/my_copy(0000).jpg");
    EXPECT_TRUE(FilterHostModel::hasSupportedExtension("a/b.JPEG"));
    EXPECT_FALSE(FilterHostModel::hasSupportedExtension("a/new"));
    EXPECT_FALSE(FilterHostModel::hasSupportedExtension("a/b.webp"));
}

TEST_F(HostModel, SaveAsWritesTheNewFileCopiesTheMaskFolderAndFollowsIt) {
    QTemporaryDir folder;
    const QString picture = folder.filePath("a.PNG");
    ASSERT_TRUE(cv::imwrite(picture.toStdString(), project.originalImage()));
    ASSERT_TRUE(QDir(folder.path()).mkdir("a.PNG.mask"));
    QFile(folder.filePath("a.PNG.mask/mask.png")).open(QIODevice::WriteOnly);
    project.setImagePath(picture);
    project.setImageFileName("a.PNG");
    project.setBackgroundStyle(Background::Style::Transparent);
    QStringList warnings;
    model.showWarning = [&](const QString&, const QString& text) { warnings.append(text); };
    QString proposed;
    model.askSaveFileName = [&](const QString& name, const QString&) {
        proposed = name;
        return folder.filePath("new");
    };
    model.setEdited(true);
    QStringList saved;
    QObject::connect(&model, &FilterHostModel::saveProject,
                     [&](const QString& name, bool copy) { saved.append(name + (copy ? " copy" : "")); });
    EXPECT_TRUE(model.saveFileAs(false));
    EXPECT_EQ(proposed, folder.filePath("a_copy(0000).PNG"));
    EXPECT_TRUE(QFile::exists(folder.filePath("new.PNG"))) << "the picture's own suffix is added";
    EXPECT_TRUE(QFile::exists(folder.filePath("new.PNG.mask/mask.png")));
    EXPECT_EQ(warnings.size(), 1) << "PNG in capitals is not a transparent format";
    EXPECT_FALSE(model.edited());
    EXPECT_EQ(project.imagePath(), folder.filePath("new.PNG"));
    EXPECT_EQ(project.maskDirectory(), folder.filePath("new.PNG") + ".mask");

    model.setEdited(true);
    model.askSaveFileName = [&](const QString&, const QString&) { return folder.filePath("other.png"); };
    MessageCapture messages;
    model.saveCopyWithBackground();
    EXPECT_TRUE(model.edited()) << "a copy on a background keeps the originals";
    EXPECT_EQ(project.imagePath(), folder.filePath("new.PNG"));
    EXPECT_EQ(saved, QStringList({folder.filePath("new.PNG"), folder.filePath("other.png") + " copy"}));
    model.askSaveFileName = [](const QString&, const QString&) { return QString(); };
    EXPECT_FALSE(model.saveFileAs(true)) << "cancelled";
    EXPECT_FALSE(messages.contains("Mask editor directory doesnt exist!"));
    FilterHostModel::copyMaskDirectory(folder.filePath("none.jpg"), folder.filePath("x.jpg"));
    EXPECT_TRUE(messages.contains("warning: Mask editor directory doesnt exist!"));
}

TEST_F(HostModel, SaveOverwritesThePictureAndItsMasks) {
    QTemporaryDir folder;
    project.setImagePath(folder.filePath("p.png"));
    project.setImageFileName("p.png");
    project.setMaskDirectory(folder.path());
    project.setMaskOutFile("mask.png");
    project.setBackgroundStyle(Background::Style::Solid);
    project.filteredImage().setTo(cv::Scalar(1, 2, 3, 255));
    project.filteredShadowMask() = cv::Mat(10, 10, CV_8UC1, cv::Scalar(255));
    QStringList warnings;
    model.showWarning = [&](const QString&, const QString& text) { warnings.append(text); };
    model.setEdited(true);
    model.saveFile();
    EXPECT_FALSE(model.edited());
    EXPECT_TRUE(warnings.isEmpty()) << "a shadow mask without a file name is not written";
    const cv::Mat written = cv::imread(folder.filePath("p.png").toStdString(), cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.at<cv::Vec4b>(0, 0), cv::Vec4b(1, 2, 3, 255));
    EXPECT_FALSE(QFile::exists(folder.filePath("mask.png"))) << "an empty editor mask is not written";
    EXPECT_EQ(project.originalImage().at<cv::Vec4b>(0, 0), cv::Vec4b(1, 2, 3, 255));
}

// Every extension the host opens is also written back by "Save", "Save as..." and "Create copy...".
TEST_F(HostModel, SavingWritesEveryPictureFormatTheHostOpens) {
    QTemporaryDir folder;
    project.setBackgroundStyle(Background::Style::Solid);
    project.filteredImage().setTo(cv::Scalar(40, 80, 120, 255));
    for (const QString extension : {".bmp", ".jpg", ".jpeg", ".jpe", ".jfif", ".png", ".tif", ".tiff"}) {
        const QString name = folder.filePath("p" + extension);
        project.setImagePath(name);
        project.setImageFileName("p" + extension);
        model.setEdited(true);
        model.saveFile();
        const cv::Mat saved = cv::imread(name.toStdString(), cv::IMREAD_COLOR);
        EXPECT_FALSE(saved.empty()) << extension.toStdString();
        if (!saved.empty()) {
            EXPECT_NEAR(saved.at<cv::Vec3b>(5, 5)[2], 120, 4) << extension.toStdString();
        }

        const QString copy = folder.filePath("c" + extension);
        model.askSaveFileName = [&](const QString&, const QString&) { return copy; };
        EXPECT_TRUE(model.saveFileAs(true)) << extension.toStdString();
        EXPECT_FALSE(cv::imread(copy.toStdString(), cv::IMREAD_COLOR).empty()) << extension.toStdString();
    }
}

// A picture that cannot be written is not reported as saved: the edit stays and the user is told.
TEST_F(HostModel, AFailedWriteKeepsTheEdit) {
    QTemporaryDir folder;
    project.setBackgroundStyle(Background::Style::Solid);
    project.setImagePath(folder.filePath("gone/p.png"));
    project.setImageFileName("p.png");
    project.filteredImage().setTo(cv::Scalar(1, 2, 3, 255));
    QStringList warnings;
    model.showWarning = [&](const QString&, const QString& text) { warnings.append(text); };
    QStringList saved;
    QObject::connect(&model, &FilterHostModel::saveProject, [&](const QString& name, bool) { saved.append(name); });
    model.setEdited(true);
    model.saveFile();
    EXPECT_TRUE(model.edited());
    EXPECT_EQ(project.originalImage().at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 255, 255)) << "the original stays";
    EXPECT_EQ(warnings.size(), 1);

    model.askSaveFileName = [&](const QString&, const QString&) { return folder.filePath("gone/q.png"); };
    EXPECT_FALSE(model.saveFileAs(false));
    EXPECT_TRUE(model.edited());
    EXPECT_EQ(project.imagePath(), folder.filePath("gone/p.png")) << "the project does not follow a missing file";
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_TRUE(saved.isEmpty());
}
