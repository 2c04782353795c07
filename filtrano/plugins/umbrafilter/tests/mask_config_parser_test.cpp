// The shadow numbers and the parameter file: reading, the special values, writing back and the extra text.
#include "interface/project_data.h"
#include "file_size_limit.h"
#include "message_capture.h"
#include "umbrafilter/mask_config_parser.h"
#include "umbrafilter/shadow_properties.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class ParameterFile : public ::testing::Test {
protected:
    // Writes the lines, each ended by CR LF unless another end is given.
    QString write(const QStringList& lines, const QString& end = "\r\n") const {
        const QString path = folder.filePath("shot.par");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines) {
            file.write((line + end).toUtf8());
        }
        return path;
    }
    bool load(const QStringList& lines, const QString& end = "\r\n") {
        return MaskConfigParser(&shadow, &project).loadFromFile(write(lines, end));
    }

    QTemporaryDir folder;
    ProjectData project;
    ShadowProperties shadow;
};

// The lines the capture program writes after a clipora2 run with shadow and a solid background.
const QStringList CaptureFile = {
    "-i0", "C:\\work\\shot\\a-0.jpg", "-i1", "C:\\work\\shot\\a-1.jpg", "-is", "/work/shot/a-s.jpg",
    "-o", "C:/work/out/a.png", "-m_o", "C:/work/out/a-mask.png", "-s_o", "C:/work/out/a-shmask.png",
    "-s", "1", "-tr", "0", "-ee", "1", "-p_id", "2", "-opa", "-1", "-den", "180", "-sm", "3", "-hd", "1",
    "-bg", "FF8000", "-cr", "cr90", "-rot", "1.5", "-c", "10,20,300,400,True", "-con", "5", "-sat", "1,2,3",
    "-bri", "4,5,6", "-gm", "1,2,3,4,5", "-sha", "7", "-dev", "lumo", "-ex", "-x 1 -y 2"};

} // namespace

TEST(ShadowProperties, EmitsOnlyOnChangeAndAlwaysTheCommonSignal) {
    ShadowProperties shadow;
    QSignalSpy opacity(&shadow, &ShadowProperties::opacityChanged);
    QSignalSpy common(&shadow, &ShadowProperties::shadowParamsChanged);
    shadow.setOpacity(100);
    EXPECT_EQ(common.count(), 0) << "100 is the default";
    shadow.setOpacity(99);
    shadow.setSmooth(50);
    EXPECT_EQ(opacity.count(), 1);
    EXPECT_EQ(common.count(), 2);
    EXPECT_EQ(shadow.smooth(), 50) << "values outside the panel's ranges are kept";
    EXPECT_EQ(shadow.density(), -1);
    EXPECT_EQ(shadow.feather(), 10);
    EXPECT_EQ(shadow.intensity(), 50);
}

TEST_F(ParameterFile, ReadsTheCaptureProgramsFile) {
    ASSERT_TRUE(load(CaptureFile));
    EXPECT_EQ(project.cliporaImage0File(), "a-0.jpg");
    EXPECT_EQ(project.cliporaImage1File(), "a-1.jpg");
    EXPECT_EQ(project.shadowImageFile(), "a-s.jpg");
    EXPECT_EQ(project.outPath(), "a.png");
    EXPECT_EQ(project.maskOutFile(), "a-mask.png");
    EXPECT_EQ(project.shadowMaskFile(), "a-shmask.png");
    EXPECT_EQ(project.extraEdges(), 1);
    EXPECT_EQ(project.productType(), Product::Type::Oval);
    EXPECT_EQ(project.opacity(), -1);
    EXPECT_EQ(project.density(), 180);
    EXPECT_EQ(project.smoothEdge(), 3);
    EXPECT_TRUE(project.hDetector());
    EXPECT_EQ(project.backgroundStyle(), Background::Style::Solid);
    EXPECT_EQ(project.backgroundColor(), QColor(255, 128, 0));
    EXPECT_EQ(project.extraCliporaCameraRotation(), "cr90");
    EXPECT_EQ(project.extraCliporaCrop(), "10,20,300,400,True");
    EXPECT_EQ(project.extraCliporaGama(), "1,2,3,4,5");
    EXPECT_EQ(project.extraCliporaDevice(), "lumo");
    EXPECT_EQ(project.extraCliporaParams(), "-x 1 -y 2");
    EXPECT_EQ(project.recoverEdge(), -1) << "not in the capture program's file";
    EXPECT_EQ(shadow.feather(), 10);
}

TEST_F(ParameterFile, SpecialValues) {
    struct Case {
        QStringList lines;
        std::function<void(const ProjectData&, const ShadowProperties&)> check;
    };
    const std::vector<Case> cases = {
        {{"-bg", "ff8000"}, [](auto& p, auto&) { EXPECT_EQ(p.backgroundColor(), QColor(255, 128, 0)); }},
        {{"-bg", "#ff8000"}, [](auto& p, auto&) { EXPECT_EQ(p.backgroundColor(), QColor(255, 128, 0)); }},
        {{"-p_id", "x2", "-den", "7"},
         [](auto& p, auto&) {
             EXPECT_EQ(p.productType(), Product::Type::Bottle);
             EXPECT_EQ(p.density(), 7) << "the rest is applied";
         }},
        {{"-sh_den", "-1", "-sh_sm", "-4"},
         [](auto&, auto& s) {
             EXPECT_EQ(s.density(), -1);
             EXPECT_EQ(s.smooth(), -4) << "a value line starting with a dash is the value";
         }},
        {{"-re", "", "-sm", "2"}, [](auto& p, auto&) { EXPECT_EQ(p.recoverEdge(), -1); }},
        // The first tool's file: positional lines, then three pairs.
        {{"C:\\in\\a.jpg", "C:\\out\\a.png", "40", "2", "-opa", "30", "-den", "120", "-sm", "4"},
         [](auto& p, auto&) {
             EXPECT_EQ(p.opacity(), 30);
             EXPECT_EQ(p.density(), 120);
             EXPECT_EQ(p.smoothEdge(), 4);
             EXPECT_EQ(p.backgroundStyle(), Background::Style::Transparent);
             EXPECT_EQ(p.backgroundColor(), QColor("white"));
         }},
    };
    for (const Case& c : cases) {
        ProjectData fresh;
        ShadowProperties freshShadow;
        fresh.setBackgroundStyle(Background::Style::Solid);
        fresh.setBackgroundColor(Qt::black);
        fresh.setProductType(Product::Type::Bottle);
        ASSERT_TRUE(MaskConfigParser(&freshShadow, &fresh).loadFromFile(write(c.lines))) << c.lines.join(' ').toStdString();
        SCOPED_TRACE(c.lines.join(' ').toStdString());
        c.check(fresh, freshShadow);
    }
}

TEST_F(ParameterFile, LineEndsAreReadAlike) {
    ASSERT_TRUE(load({"-den", "12", "-sm", "3"}, "\n"));
    EXPECT_EQ(project.density(), 12);
    EXPECT_EQ(project.smoothEdge(), 3);
}

TEST_F(ParameterFile, RefusedFilesApplyNothing) {
    MessageCapture messages;
    EXPECT_FALSE(load({"-den", "12", "-unknown", "1"}));
    EXPECT_TRUE(messages.contains("mask parameters parsing error:"));
    EXPECT_FALSE(load({"-den", "12", "-sm"}));
    EXPECT_FALSE(load({"C:\\in\\a.jpg", "-5", "-den", "12"})) << "a dash line is an option";
    EXPECT_EQ(project.density(), 0);
    EXPECT_FALSE(MaskConfigParser(&shadow, &project).loadFromFile(folder.filePath("missing.par")));
    EXPECT_TRUE(messages.contains("warning: Could not open configuration file:"));
    EXPECT_TRUE(messages.contains("Mask config file parse error:"));
}

TEST_F(ParameterFile, WrittenFileReadsBackEveryValue) {
    ASSERT_TRUE(load(CaptureFile));
    project.setRecoverEdge(20);
    shadow.setDensity(-1);
    shadow.setIntensity(70);
    const QString copy = folder.filePath("copy.par");
    ASSERT_TRUE(MaskConfigParser(&shadow, &project).writeParFile(copy));

    ProjectData again;
    ShadowProperties againShadow;
    ASSERT_TRUE(MaskConfigParser(&againShadow, &again).loadFromFile(copy));
    MaskConfigParser original(&shadow, &project);
    MaskConfigParser reread(&againShadow, &again);
    EXPECT_EQ(reread.extraParameters(), original.extraParameters());
    EXPECT_EQ(reread.buildPreset("x"), original.buildPreset("x"));
    EXPECT_EQ(again.cliporaImage0File(), "a-0.jpg");
    EXPECT_EQ(again.maskOutFile(), "a-mask.png");
    EXPECT_EQ(again.extraCliporaParams(), "-x 1 -y 2");
    EXPECT_EQ(again.transparency(), 0);

    // Empty texts are not written, numbers always; lines end with CR LF.
    ProjectData empty;
    ASSERT_TRUE(MaskConfigParser(&againShadow, &empty).writeParFile(copy));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("-s\r\n0\r\n-tr\r\n0\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("-ex")) << "empty texts are not written";
    EXPECT_FALSE(text.contains("-bg")) << "a transparent background writes no colour";
    EXPECT_TRUE(text.contains("-re\r\n-1\r\n"));
    file.close();

    // A file that cannot be written whole (a full disk) stays as it was.
    project.setExtraCliporaParams(QString(8192, 'x'));
    bool written = true;
    {
        const FileSizeLimit limit(1024);
        written = MaskConfigParser(&shadow, &project).writeParFile(copy);
    }
    EXPECT_FALSE(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), text);
}

TEST_F(ParameterFile, ExtraParameterText) {
    project.setHDetector(true);
    project.setRecoverEdge(20);
    EXPECT_EQ(MaskConfigParser(&shadow, &project).extraParameters(),
              "-hd 1 -re 20 -sh_den -1 -sh_desat 0 -sh_fet 10 -sh_int 50 -sh_opa 100 -sh_sm 5");
    project.setBackgroundStyle(Background::Style::Solid);
    project.setBackgroundColor(QColor(255, 128, 0));
    project.setExtraCliporaCrop("1,2,3,4,False");
    project.setExtraCliporaDevice("lumo");
    project.setExtraCliporaParams("-never 1");
    EXPECT_EQ(MaskConfigParser(&shadow, &project).extraParameters(),
              "-hd 1 -re 20 -bg ff8000 -c 1,2,3,4,False -dev lumo -sh_den -1 -sh_desat 0 -sh_fet 10 -sh_int 50 "
              "-sh_opa 100 -sh_sm 5");
}
