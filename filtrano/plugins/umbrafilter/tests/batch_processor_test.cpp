// The folder run: every other picture with a mask folder gets the settings, one at a time, with cancel.
#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"
#include "message_capture.h"
#include "umbrafilter/batch_processor.h"
#include "umbrafilter/mask_config_parser.h"
#include "umbrafilter/shadow_properties.h"
#include "umbrafilter_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

class FolderRun : public ::testing::Test {
protected:
    void SetUp() override {
        alterMaskCalls().clear();
        qputenv("GRAPHICS_PATH", "/nonexistent");
        qputenv("CLIPORA_MODULE_PATH", "/nonexistent");
        libraries = std::make_unique<FilterHostLibraries>();
        libraries->alterMask = &recordingAlterMask;
        bridge = libraries.get();
        qunsetenv("GRAPHICS_PATH");
        qunsetenv("CLIPORA_MODULE_PATH");
        pictures.addPicture("a.jpg");
        host.setImageDirectory(QFileInfo(pictures.path("a.jpg")).absolutePath());
        host.setImageFileName("a.jpg");
        processor.setProject(&host);
        processor.setShadow(&shadow);
    }
    bool run() {
        QSignalSpy finished(&processor, &BatchProcessor::processingFinished);
        processor.processDir();
        return waitUntil([&] { return finished.count() == 1; });
    }

    PictureFolder pictures;
    ProjectData host;
    ShadowProperties shadow;
    std::unique_ptr<FilterHostLibraries> libraries;
    FilterHostLibraries* bridge = nullptr;
    BatchProcessor processor{&bridge};
};

} // namespace

TEST_F(FolderRun, AppliesTheSettingsToEveryOtherPictureWithAMaskFolder) {
    pictures.addPicture("b.png", true, {"-re", "4"});
    pictures.addPicture("c.png");
    pictures.addPicture("plain.jpg", false);
    host.setDensity(150);
    host.setRecoverEdge(12);
    shadow.setIntensity(66);
    QSignalSpy started(&processor, &BatchProcessor::processingStarted);
    ASSERT_TRUE(run());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(processor.itemsCount(), 2);
    EXPECT_EQ(processor.currentItem(), 2);
    ASSERT_EQ(alterMaskCalls().size(), 2u);
    EXPECT_EQ(alterMaskCalls()[0].flags.recomputeMask, 1);
    EXPECT_EQ(alterMaskCalls()[0].density, 150);

    for (const QString name : {"b", "c"}) {
        const cv::Mat saved = cv::imread(pictures.path(name + ".png").toStdString(), cv::IMREAD_UNCHANGED);
        ASSERT_EQ(saved.type(), CV_8UC4) << name.toStdString();
        EXPECT_EQ(saved.at<cv::Vec4b>(3, 3), cv::Vec4b(40, 90, 180, 77));
        const cv::Mat mask =
            cv::imread(pictures.path(name + ".png.mask/" + name + "-mask.png").toStdString(), cv::IMREAD_UNCHANGED);
        ASSERT_FALSE(mask.empty());
        EXPECT_EQ(mask.at<uchar>(0, 0), 77);
        ProjectData written;
        ShadowProperties writtenShadow;
        ASSERT_TRUE(MaskConfigParser(&writtenShadow, &written)
                        .loadFromFile(pictures.path(name + ".png.mask/" + name + ".par")));
        EXPECT_EQ(written.density(), 150);
        EXPECT_EQ(written.recoverEdge(), 12);
        EXPECT_EQ(writtenShadow.intensity(), 66);
        EXPECT_EQ(written.cliporaImage0File(), name + "-0.jpg") << "the picture's own values stay";
    }
    EXPECT_FALSE(host.currentInBatch().empty()) << "the preview shows the pictures";
    const QDir folder(QFileInfo(pictures.path("a.jpg")).absolutePath());
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 4) << "no temporary files are left";
}

TEST_F(FolderRun, CancelFinishesThePictureInProgressAndStops) {
    for (const QString name : {"b.png", "c.png", "d.png", "e.png"}) {
        pictures.addPicture(name);
    }
    QSignalSpy finished(&processor, &BatchProcessor::processingFinished);
    processor.processDir();
    processor.cancel();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(processor.currentItem(), 1);
    EXPECT_EQ(processor.currentName(), "<Stopping process>");
    EXPECT_EQ(alterMaskCalls().size(), 1u);
}

TEST_F(FolderRun, EndsAtOnceOrReportsMissingParts) {
    ASSERT_TRUE(run()) << "the current picture is the only one with a mask folder";
    EXPECT_EQ(processor.itemsCount(), 0);

    // A broken parameter file and a missing library skip the picture; the run goes on.
    pictures.addPicture("b.png", true, {"-bogus", "1"});
    pictures.addPicture("c.png");
    bridge = nullptr;
    MessageCapture messages;
    ASSERT_TRUE(run());
    EXPECT_EQ(processor.currentItem(), 2);
    EXPECT_TRUE(messages.contains("Error parsing config file:"));
    EXPECT_TRUE(alterMaskCalls().empty());

    BatchProcessor lonely(&bridge);
    QSignalSpy error(&lonely, &BatchProcessor::processingError);
    lonely.processDir();
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(lonely.errorStgring(), "ProjectData not provided");
}
