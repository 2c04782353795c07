// The capture program's start as main runs it, in a fresh home and over a copy of the program folder's
// seed files: the first start seeds the configuration folder, a damaged seed never stops it.
#include "core/check_new_version.h"
#include "core/config_folder.h"
#include "core/file_utils.h"
#include "core/init_list.h"
#include "core/system_info.h"
#include "core/testing/backup_files.h"
#include "core/testing/zip_package.h"
#include "mainwindow/capture_program_start.h"
#include "mainwindow/form1.h"
#include "mainwindow/kavenda_application.h"
#include "mainwindow/tests/program_fixture.h"
#include "net/testing/fake_http_server.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QByteArray>
#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const fs::path BuiltProgramDir = KAVENDA_PROGRAM_DIR;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// JSON files by their values (the presets are written on one line), others by their bytes.
std::string Content(const fs::path& path) {
    return path.extension() == ".json" ? nlohmann::json::parse(FileText(path)).dump() : FileText(path);
}

class ProgramStart : public ::testing::Test {
protected:
    ProgramStart() {
        CopyProgramFolderFiles(BuiltProgramDir, programDir);
        SetProgramFolder(programDir.string());
        answers->PicturesPath = (home.Path() / "Pictures").string();
        answers->Vendor = cvCanon;
    }
    ~ProgramStart() override {
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        SetProgramFolder({});
    }

    // Runs the start list and shows the main window; false when the start list stopped.
    bool Start(TInitList& program) {
        AddCaptureProgramStart(program, dialogs);
        if (!program.Run()) {
            return false;
        }
        form = std::make_unique<TForm1>(nullptr, answers);
        form->show();
        QCoreApplication::processEvents();
        return true;
    }
    void Stop(TInitList& program) {
        form.reset();
        program.Finalize();
    }

    std::string LogText() const {
        std::string text;
        for (const auto& entry : fs::directory_iterator(home.ConfigFolder() / "log")) {
            text += FileText(entry.path());
        }
        return text;
    }
    TTempHome home;
    fs::path programDir = home.Path() / "program";
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
    std::shared_ptr<TStartUpAnswers> answers = std::make_shared<TStartUpAnswers>();
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(ProgramStart, TheFirstStartLeavesAWorkingCopyOfEverySeed) {
    TInitList program;
    ASSERT_TRUE(Start(program));
    const fs::path config = home.ConfigFolder();
    for (const char* seed : {"Presets", "MPPresets.json", "Filtrano.json", "NikonModulesList.ini"}) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(fs::exists(config / seed));
    }
    for (const auto& entry : fs::directory_iterator(programDir / "languages")) {
        EXPECT_TRUE(fs::exists(config / "languages" / entry.path().filename())) << entry.path();
    }
    EXPECT_EQ(FileText(config / "Filtrano.json"), FileText(programDir / "Filtrano.json"));
    EXPECT_EQ(FileText(config / "Presets"), FileText(programDir / "Presets"));
    EXPECT_TRUE(dialogs->Boxes.empty()) << dialogs->Boxes[0].Text;
    Stop(program);

    const std::string log = LogText();
    EXPECT_NE(log.find("Parsing Config file from: " + (programDir / "config.json").string()),
              std::string::npos);
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("No shipped"), std::string::npos) << log;
    EXPECT_EQ(log.find("no shipped"), std::string::npos) << log;
}

TEST_F(ProgramStart, ADamagedWorkingCopyIsSetAsideWithAMessageAndTheSeedTakesOver) {
    const fs::path config = home.ConfigFolder();
    struct TCase {
        fs::path File;
        const char* Expected; // a text of the message
    };
    const TCase cases[] = {
        {config / "Filtrano.json", "is damaged"},
        {config / "Presets", "is damaged"},
        {config / "MPPresets.json", "Presets file is broken. File will be overwritten"},
    };
    for (const TCase& c : cases) {
        for (const std::string damaged : {std::string("{\"presets\": [ \x01"), std::string()}) {
            SCOPED_TRACE(c.File.string() + " <" + damaged + ">");
            {
                // A first start seeds the configuration folder.
                TInitList first;
                ASSERT_TRUE(Start(first));
                Stop(first);
            }
            const std::string good = FileText(c.File);
            std::ofstream(c.File, std::ios::binary | std::ios::trunc) << damaged;
            dialogs->Boxes.clear();

            TInitList program;
            ASSERT_TRUE(Start(program));
            EXPECT_TRUE(form->isVisible());
            ASSERT_EQ(dialogs->Boxes.size(), 1u);
            EXPECT_NE(dialogs->Boxes[0].Text.find(c.Expected), std::string::npos) << dialogs->Boxes[0].Text;
            const std::vector<fs::path> aside = BackupsOf(c.File);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(FileText(aside[0]), damaged);
            EXPECT_EQ(Content(c.File), Content(programDir / c.File.filename())) << "the seed took over";
            Stop(program);
            fs::remove(aside[0]);
            std::ofstream(c.File, std::ios::binary | std::ios::trunc) << good;
        }
    }
}

TEST_F(ProgramStart, ADamagedShippedSeedIsToldOnceStaysWhereItIsAndTheDefaultsServe) {
    const fs::path config = home.ConfigFolder();
    for (const char* seed : {"config.json", "Filtrano.json", "Presets", "MPPresets.json"}) {
        for (const std::string damaged : {std::string("{\"presets\": [ \x01"), std::string()}) {
            SCOPED_TRACE(std::string(seed) + " <" + damaged + ">");
            const fs::path shipped = programDir / seed;
            const std::string good = FileText(shipped);
            std::ofstream(shipped, std::ios::binary | std::ios::trunc) << damaged;
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(start);
                dialogs->Boxes.clear();
                TInitList program;
                ASSERT_TRUE(Start(program));
                EXPECT_TRUE(form->isVisible());
                if (start == 1) {
                    ASSERT_EQ(dialogs->Boxes.size(), 1u);
                    EXPECT_NE(dialogs->Boxes[0].Text.find("\"" + shipped.string() + "\" of the installation is damaged"),
                              std::string::npos)
                        << dialogs->Boxes[0].Text;
                } else {
                    EXPECT_TRUE(dialogs->Boxes.empty()) << "told once: " << dialogs->Boxes[0].Text;
                }
                Stop(program);
                EXPECT_EQ(FileText(shipped), damaged) << "left where it lies";
                EXPECT_TRUE(BackupsOf(shipped).empty());
                if (fs::exists(config / seed)) {
                    EXPECT_NE(FileText(config / seed), damaged) << "never copied";
                    EXPECT_TRUE(BackupsOf(config / seed).empty());
                }
            }
            std::ofstream(shipped, std::ios::binary | std::ios::trunc) << good;
            fs::remove_all(config);
        }
    }
}

namespace {

// The first-run answers, with the update check of the menu command made against a test server.
class TServerUpdateCheck : public TStartUpAnswers {
public:
    explicit TServerUpdateCheck(std::string address) : address_(std::move(address)) {}
    void RunUpdateCheck(TUIModel& model) override { TCheckNewVersionThread::RunCheck(&model, address_); }

private:
    std::string address_;
};

} // namespace

TEST_F(ProgramStart, TheUpdateCheckOfAFreshProgramFolderReportsAndInstallsTheNewerPackages) {
    TFakeHTTPServer server;
    const std::string parameters =
        std::string(CheckNewVersionVersionText) + ";" + GetOSVersionString() + ";0";
    const std::string versionRequest =
        "/VornApp_version.php?i=" + QByteArray::fromStdString(parameters).toBase64().toStdString();
    server.SetReply(versionRequest,
                    {200, R"({"app":"5.2  [64bit]","html":"2099-01-01","lang":"2099-01-01"})"});
    const std::string pages = ZipPackage({{"data", "date=2099-01-01\n"}, {"index.html", "<p>new</p>"}});
    server.SetReply("/2099-01-01_html.zip", {200, pages});
    const std::string polish = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    server.SetReply("/repository/languages/5.1%20%20%5B64bit%5D_2099-01-01_lang.zip",
                    {200, ZipPackage({{"Kavenda.pl.po", polish}, {"data", "date=2099-01-01\n"}})});
    answers = std::make_shared<TServerUpdateCheck>(server.BaseAddress());
    answers->PicturesPath = (home.Path() / "Pictures").string();
    answers->Vendor = cvCanon;
    dialogs->Answers = {IDCANCEL}; // the new version's box: not now

    TInitList program;
    ASSERT_TRUE(Start(program));
    QAction* check = form->findChild<QAction*>("actCheckAppVersion");
    ASSERT_TRUE(check);
    check->trigger();

    const TNewVersionStatus status = UIModel()->NewVersionStatus;
    EXPECT_TRUE(status.NewVersionAvailable);
    EXPECT_TRUE(status.HtmlPackageUpdated);
    EXPECT_TRUE(status.LangPackageUpdated);
    const fs::path config = home.ConfigFolder();
    EXPECT_EQ(FileText(config / "html" / "html"), pages);
    EXPECT_EQ(FileText(config / "languages" / "Kavenda.pl.po"), polish);
    EXPECT_EQ(FileText(config / "languages" / "data"), "date=2099-01-01\n");
    std::string shown;
    for (const auto& box : dialogs->Boxes) {
        shown += box.Text + "\n";
    }
    EXPECT_NE(shown.find("version is available"), std::string::npos) << shown;
    EXPECT_NE(shown.find("New Application Information is available."), std::string::npos) << shown;
    EXPECT_NE(shown.find("anguage"), std::string::npos) << shown;
    Stop(program);
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TKavendaApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
