#include "core/app_paths.h"
#include "core/config_folder.h"
#include "core/embedded_resources.h"
#include "core/file_utils.h"
#include "core/shipped_files.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
    return ReadFileText(path.string());
}

// A zip package of the given entries.
TBytes Package(const std::map<std::string, std::string>& entries) {
    const fs::path file = fs::temp_directory_path() / ("kv-package-" + std::to_string(::getpid()) + ".zip");
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, text] : entries) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0) << name;
    }
    EXPECT_EQ(zip_close(archive), 0);
    const std::string bytes = ReadFileText(file.string());
    fs::remove(file);
    return TBytes(bytes.begin(), bytes.end());
}

void WriteBytes(const fs::path& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ShippedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = home.Path() / "app";
        fs::create_directories(app);
        SetProgramFolder(app.string());
        config = home.ConfigFolder();
        fs::create_directories(config);
    }
    void TearDown() override { SetProgramFolder(""); }

    TTempHome home;
    fs::path app;
    fs::path config;
};

TEST_F(ShippedFilesTest, FirstRunCopiesEverySeedFile) {
    Write(app / "NikonModulesList.ini", "Type0001.md3=1\n");
    Write(app / "languages" / "data", "date=2020-01-01\n");
    Write(app / "languages" / "de.po", "de");
    Write(app / "Filtrano.json", "{}");
    const auto shippedTime = fs::last_write_time(app / "Filtrano.json") - std::chrono::hours(24);
    fs::last_write_time(app / "Filtrano.json", shippedTime);

    CheckAndCopyNikonModules();
    CheckAndCopyLanguageFiles();
    CopyDefaultToolsHostConfig();
    EXPECT_EQ(Read(config / "NikonModulesList.ini"), "Type0001.md3=1\n");
    EXPECT_EQ(Read(config / "languages" / "de.po"), "de");
    EXPECT_EQ(Read(config / "Filtrano.json"), "{}");
    EXPECT_EQ(fs::last_write_time(config / "Filtrano.json"), shippedTime);

    Write(config / "Filtrano.json", "{\"mine\":1}");
    CopyDefaultToolsHostConfig();
    EXPECT_EQ(Read(config / "Filtrano.json"), "{\"mine\":1}");
}

TEST_F(ShippedFilesTest, NikonListMergesIntoTheUsersList) {
    Write(app / "NikonModulesList.ini", "X=1\nY=2\nZ=1\n");
    Write(config / "NikonModulesList.ini", "#Y=1\nZ=1\nGone=1\n; remark\n");
    CheckAndCopyNikonModules();
    EXPECT_EQ(Read(config / "NikonModulesList.ini"), "#Y=2\nZ=1\n#X=1\n");

    // Without a shipped list the user's stays as it is.
    fs::remove(app / "NikonModulesList.ini");
    Write(config / "NikonModulesList.ini", "Mine=1\n");
    TLogCapture log;
    CheckAndCopyNikonModules();
    EXPECT_EQ(Read(config / "NikonModulesList.ini"), "Mine=1\n");
    EXPECT_EQ(log.Count("Shipped Nikon modules list missing"), 1);
}

TEST_F(ShippedFilesTest, ANewerShippedLanguageSetReplacesTheUsersFolder) {
    Write(app / "languages" / "data", "date=2020-02-01\n");
    Write(app / "languages" / "de.po", "new de");
    Write(config / "languages" / "data", "date=2020-01-01\n");
    Write(config / "languages" / "de.po", "old de");
    Write(config / "languages" / "fr.po", "downloaded fr");
    CheckAndCopyLanguageFiles();
    EXPECT_EQ(Read(config / "languages" / "de.po"), "new de");
    EXPECT_FALSE(fs::exists(config / "languages" / "fr.po"));
    EXPECT_EQ(Read(config / "languages" / "data"), "date=2020-02-01\n");

    // Equal dates: only what is missing is copied.
    Write(config / "languages" / "de.po", "edited de");
    Write(config / "languages" / "fr.po", "downloaded fr");
    fs::remove(config / "languages" / "data");
    Write(config / "languages" / "data", "date=2020-02-01\n");
    Write(app / "languages" / "it.po", "it");
    CheckAndCopyLanguageFiles();
    EXPECT_EQ(Read(config / "languages" / "de.po"), "edited de");
    EXPECT_EQ(Read(config / "languages" / "fr.po"), "downloaded fr");
    EXPECT_EQ(Read(config / "languages" / "it.po"), "it");
}

TEST_F(ShippedFilesTest, HtmlPagesComeFromTheNewerPackageAndStayInTheirFolder) {
    // The program's own package, dated 2020-06-01, with an entry that tries to leave the folder.
    Resources().Add("html", "",
                    Package({{"data", "date=2020-06-01\n"},
                             {"index.html", "shipped"},
                             {"../escaped.html", "x"},
                             {"pages/more.html", "more"}}));
    TLogCapture log;
    const std::string dir = GetAppHTMLInfoDir();
    EXPECT_EQ(dir, (config / "html").string() + "/");
    EXPECT_EQ(Read(config / "html" / "index.html"), "shipped");
    EXPECT_EQ(Read(config / "html" / "pages" / "more.html"), "more");
    EXPECT_TRUE(fs::exists(config / "html" / "html"));
    EXPECT_FALSE(fs::exists(config / "html" / "html.tmp"));
    EXPECT_FALSE(fs::exists(config / "escaped.html"));
    EXPECT_EQ(log.Count("Zip item ../escaped.html error class"), 1);
    EXPECT_EQ(log.Count("Zip item index.html confirming"), 1);
    EXPECT_EQ(log.Count("Pq7LwT2mVn9KcR4s"), 0);

    // A newer downloaded package is kept and used.
    WriteBytes(config / "html" / "html",
               Package({{"data", "date=2021-01-01\n"}, {"index.html", "downloaded"}}));
    GetAppHTMLInfoDir();
    EXPECT_EQ(Read(config / "html" / "index.html"), "downloaded");

    // An older one is replaced by the shipped package.
    WriteBytes(config / "html" / "html", Package({{"data", "date=2019-01-01\n"}, {"index.html", "old"}}));
    GetAppHTMLInfoDir();
    EXPECT_EQ(Read(config / "html" / "index.html"), "shipped");
    EXPECT_EQ(Read(config / "html" / "html").size(), Resources().Find("html")->Data.size());

    // A damaged package is deleted, and the next call starts again from the shipped one.
    Write(config / "html" / "html", "not a zip");
    GetAppHTMLInfoDir();
    EXPECT_FALSE(fs::exists(config / "html" / "html"));
    EXPECT_EQ(log.Count("GetAppHTMLInfoDirException: "), 1);
    GetAppHTMLInfoDir();
    EXPECT_TRUE(fs::exists(config / "html" / "html"));
}

TEST_F(ShippedFilesTest, BackupsAreTimeStampedCopies) {
    Write(config / "MPPresets.json", "{}");
    CreateBackupFile((config / "MPPresets.json").string());
    int backups = 0;
    for (const auto& entry : fs::directory_iterator(config)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("MPPresets", 0) == 0 && name != "MPPresets.json") {
            ++backups;
            EXPECT_EQ(name.size(), std::string("MPPresets20200317-101530.json").size()) << name;
        }
    }
    EXPECT_EQ(backups, 1);

    TLogCapture log;
    CreateBackupFile((config / "missing.json").string());
    EXPECT_EQ(log.Count("Can not create backup file! (Backup from: "), 1);
}

} // namespace
