// The mask and shadow filter: reading the picture's parameter file, when the mask library runs and with
// what, presets, reverting and saving the parameter file.
#include "interface/filter_host_libraries.h"
#include "interface/project_data.h"
#include "message_capture.h"
#include "umbrafilter/mask_config_parser.h"
#include "umbrafilter/umbrafilter.h"
#include "umbrafilter_fixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>

namespace {

class UmbrafilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        alterMaskCalls().clear();
        qputenv("GRAPHICS_PATH", "/nonexistent");
        qputenv("CLIPORA_MODULE_PATH", "/nonexistent");
        libraries = std::make_unique<FilterHostLibraries>();
        libraries->alterMask = &recordingAlterMask;
        qunsetenv("GRAPHICS_PATH");
        qunsetenv("CLIPORA_MODULE_PATH");
    }

    // Opens the picture and hands everything to the filter as the host does; true when it initialised.
    bool start(const QStringList& extraLines = {}) {
        pictures.addPicture("a.jpg", true, extraLines);
        project.openImage(pictures.path("a.jpg"));
        filter.libraries = libraries.get();
        filter.setSettings(&settings);
        filter.projectData = &project;
        if (!filter.initPlugin()) {
            return false;
        }
        return waitUntil([this] { return !filter.isResetting(); });
    }

    PictureFolder pictures;
    ProjectData project;
    QJsonObject settings;
    std::unique_ptr<FilterHostLibraries> libraries;
    Umbrafilter filter;
};

} // namespace

TEST_F(UmbrafilterTest, IdentityAndNoFilterWithoutParameterFile) {
    EXPECT_EQ(filter.pluginId(), "maskShadowEditor");
    EXPECT_EQ(filter.filterName(), "Mask and Shadow Editor");
    EXPECT_EQ(filter.filterWidth(), 380);
    pictures.addPicture("bare.jpg", false);
    project.openImage(pictures.path("bare.jpg"));
    filter.projectData = &project;
    MessageCapture messages;
    EXPECT_FALSE(filter.initPlugin());
    EXPECT_FALSE(filter.initialized);
    EXPECT_TRUE(messages.contains("info: no mask parameter file for"));
    EXPECT_FALSE(messages.contains("warning"));
}

TEST_F(UmbrafilterTest, RunsOnlyWhenActiveAndLoaded) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(filter.initialized);
    EXPECT_EQ(project.density(), 100);
    EXPECT_FALSE(project.filteredEditorMask().empty());
    EXPECT_TRUE(alterMaskCalls().empty()) << "reading the file runs nothing";

    MessageCapture messages;
    project.setBackgroundColor(Qt::red);
    EXPECT_TRUE(alterMaskCalls().empty()) << "not the selected filter";
    EXPECT_TRUE(messages.contains("isActive: false"));

    filter.activate();
    QSignalSpy called(&filter, &Umbrafilter::filterCalled);
    QSignalSpy applied(&filter, &Umbrafilter::filterApplied);
    project.setBackgroundColor(Qt::blue);
    ASSERT_EQ(alterMaskCalls().size(), 1u);
    EXPECT_EQ(alterMaskCalls().back().flags.recomputeMask, 0) << "a colour keeps the mask";
    EXPECT_TRUE(alterMaskCalls().back().shadowMaskEmpty);
    EXPECT_EQ(alterMaskCalls().back().flags.shadowEnabled, 0);
    EXPECT_EQ(project.filteredImage().at<cv::Vec4b>(0, 0)[3], 77) << "the library wrote into the project";
    EXPECT_EQ(called.count(), 1);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied.at(0), (QList<QVariant>{true, false}));

    project.setDensity(150);
    ASSERT_EQ(alterMaskCalls().size(), 2u);
    EXPECT_EQ(alterMaskCalls().back().flags.recomputeMask, 1) << "a mask value recomputes the mask";
    EXPECT_EQ(alterMaskCalls().back().density, 150);
    EXPECT_EQ(alterMaskCalls().back().extra, L"-hd 0 -re -1 -sh_den -1 -sh_desat 0 -sh_fet 10 "
                                              L"-sh_int 50 -sh_opa 100 -sh_sm 5");
    EXPECT_EQ(applied.at(1), (QList<QVariant>{false, true}));

    filter.shadow().setIntensity(60);
    ASSERT_EQ(alterMaskCalls().size(), 3u);
    EXPECT_EQ(alterMaskCalls().back().flags.recomputeMask, 0);
    EXPECT_EQ(applied.at(2), (QList<QVariant>{true, false}));

    libraries->alterMask = nullptr;
    project.setDensity(160);
    EXPECT_EQ(applied.count(), 4) << "the host's wait cursor is still cleared";
    EXPECT_EQ(alterMaskCalls().size(), 3u);
}

TEST_F(UmbrafilterTest, LoadingAPresetRunsOnceAndRevertRestoresTheLastApply) {
    ASSERT_TRUE(start());
    filter.activate();
    filter.savePreset("bright");
    EXPECT_EQ(filter.presetNames(), (QStringList{"+ New preset", "bright"}));
    EXPECT_TRUE(filter.isWritable("bright"));
    EXPECT_FALSE(filter.isWritable("+ New preset"));
    EXPECT_EQ(filter.getPresetIndex("bright"), 1);

    QJsonArray presets = settings["maskEditSettings"].toObject()["presets"].toArray();
    QJsonObject record = presets[0].toObject();
    record["opacity"] = 30;
    record["density"] = 200;
    record["smooth"] = 9;
    record["transparency"] = 0;
    presets[0] = record;
    settings["maskEditSettings"] = QJsonObject{{"presets", presets}};

    alterMaskCalls().clear();
    QSignalSpy applied(&filter, &Umbrafilter::filterApplied);
    filter.loadPreset("bright");
    ASSERT_EQ(alterMaskCalls().size(), 1u) << "the preset's changes run no filter of their own";
    EXPECT_EQ(alterMaskCalls().back().flags.recomputeMask, 1);
    EXPECT_EQ(alterMaskCalls().back().density, 200);
    EXPECT_EQ(applied.last(), (QList<QVariant>{true, true}));
    EXPECT_EQ(settings["maskEditSettings"].toObject()["current"].toObject()["density"], 200);

    // Two applied states: the revert goes back to the last one.
    filter.onChangesApplyed();
    project.setDensity(50);
    filter.onChangesApplyed();
    project.setDensity(60);
    project.setOpacity(70);
    alterMaskCalls().clear();
    QSignalSpy reverted(&filter, &Umbrafilter::changesReverted);
    filter.onChangesReverted();
    EXPECT_EQ(project.density(), 50);
    EXPECT_EQ(project.opacity(), 30);
    EXPECT_TRUE(alterMaskCalls().empty());
    EXPECT_EQ(reverted.count(), 1);

    filter.deletePreset("bright");
    EXPECT_EQ(filter.presetNames(), QStringList{"+ New preset"});
}

TEST_F(UmbrafilterTest, SavingWritesTheParameterFileIntoTheNewMaskFolder) {
    ASSERT_TRUE(start());
    project.setRecoverEdge(33);
    QDir().mkpath(pictures.path("b.jpg.mask"));
    filter.onSaveProject(pictures.path("b.jpg"), true);
    ProjectData copy;
    ShadowProperties shadow;
    ASSERT_TRUE(MaskConfigParser(&shadow, &copy).loadFromFile(pictures.path("b.jpg.mask/a.par")));
    EXPECT_EQ(copy.recoverEdge(), 33);
    EXPECT_EQ(copy.maskOutFile(), "a-mask.png");
}
