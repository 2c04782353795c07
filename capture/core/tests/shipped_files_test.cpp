#include "core/app_paths.h"
#include "core/config_folder.h"
#include "core/embedded_resources.h"
#include "core/file_utils.h"
#include "core/shipped_files.h"
#include "core/testing/bounded_run.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using bounded_run::RunWithMemoryBound;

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

// The package with the sizes of its entry Name in both headers replaced: a few hundred bytes that
// declare gigabytes. A stored entry gets its compressed size set to Compressed as well, when given.
TBytes Lying(TBytes package, const std::string& name, std::uint32_t size, std::uint32_t compressed = 0) {
    const auto put = [&package](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            package.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * i));
    };
    for (std::size_t at = 0; at + 46 <= package.size(); ++at) {
        const bool local = package[at] == 'P' && package[at + 1] == 'K' && package[at + 2] == 3 && package[at + 3] == 4;
        const bool central = package[at] == 'P' && package[at + 1] == 'K' && package[at + 2] == 1 && package[at + 3] == 2;
        const std::size_t nameAt = at + (local ? 30 : 46);
        if ((!local && !central) ||
            std::string(package.begin() + std::ptrdiff_t(nameAt), package.begin() + std::ptrdiff_t(nameAt + name.size())) != name)
            continue;
        put(at + (local ? 22 : 24), size);
        if (compressed != 0)
            put(at + (local ? 18 : 20), compressed);
    }
    return package;
}

TEST_F(ShippedFilesTest, AnEntryThatDeclaresMoreThanItsArchiveHoldsIsRefusedBeforeItIsRead) {
    const fs::path folder = home.Path() / "unpacked";
    fs::create_directories(folder);
    Write(folder / "presets.json", "kept");
    const TBytes honest = Package({{"presets.json", std::string(300, '{')}, {"data", "date=1\n"}});
    const struct {
        const char* what;
        TBytes package;
        const char* says;
    } cases[] = {
        {"deflated, 1.88 GB declared", Lying(honest, "presets.json", 1880000000u), "declares 1880000000 bytes, more than its"},
        {"stored, more than its data", Lying(Package({{"presets.json", "ab"}}), "presets.json", 1880000000u),
         "declares 1880000000 bytes, more than its"},
        {"more compressed data than the archive", Lying(honest, "presets.json", 1880000000u, 1800000000u),
         "compressed bytes, more than the archive's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.package.size(), 1000u);
        const fs::path archive = home.Path() / "export.zip";
        WriteBytes(archive, c.package);
        const std::string read = RunWithMemoryBound(
            [&] { return ReadZipFileEntry(archive.string(), "presets.json").value_or("none"); }, 200u << 20);
        EXPECT_EQ(read.rfind("exception: The entry \"presets.json\" ", 0), 0u) << read;
        EXPECT_NE(read.find(c.says), std::string::npos) << read;

        TLogCapture log;
        const std::string extracted = RunWithMemoryBound(
            [&] { return std::string(ExtractZipFile(archive.string(), folder.string()) ? "complete" : "incomplete"); },
            200u << 20);
        EXPECT_EQ(extracted, "incomplete");
        EXPECT_EQ(Read(folder / "presets.json"), "kept") << "a refused entry replaces nothing";
        EXPECT_EQ(Read(folder / "data"), "date=1\n") << "the other entries are extracted";
        EXPECT_FALSE(fs::exists(folder / "presets.json.kvpart"));
    }
}

TEST_F(ShippedFilesTest, EntriesAreReadInPiecesWhateverTheirSize) {
    std::string large;
    for (int i = 0; large.size() < 300000; ++i)
        large += std::to_string(i * 7919 % 1000003) + ",";
    const fs::path archive = home.Path() / "export.zip";
    WriteBytes(archive, Package({{"presets.json", large}, {"pages/index.html", "<p>"}}));
    EXPECT_EQ(ReadZipFileEntry(archive.string(), "presets.json"), large);
    EXPECT_EQ(ReadZipFileEntry(archive.string(), "other.json"), std::nullopt);
    const fs::path folder = home.Path() / "unpacked";
    Write(folder / "presets.json", "old");
    EXPECT_TRUE(ExtractZipFile(archive.string(), folder.string()));
    EXPECT_EQ(Read(folder / "presets.json"), large);
    EXPECT_EQ(Read(folder / "pages" / "index.html"), "<p>");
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
