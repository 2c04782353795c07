#include "core/config_folder.h"
#include "core/logger.h"
#include "core/system_info.h"
#include "core/testing/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

TEST(ConfigFolder, IsCreatedUnderHomeOnFirstUse) {
    TTempHome home;
    ASSERT_FALSE(fs::exists(home.ConfigFolder()));
    const std::string folder = GetAppConfigDirectory();
    EXPECT_EQ(folder, home.Path().string() + "/.config/Kavenda/");
    EXPECT_TRUE(fs::is_directory(home.ConfigFolder()));
    EXPECT_EQ(GetAppConfigDirectory(), folder);
}

TEST(ConfigFolder, ForceDirectoryPathKeepsBlanksAndReportsBlockedLevels) {
    TTempHome home;
    const fs::path deep = home.Path() / "with blanks" / " lead" / "trail ";
    EXPECT_TRUE(ForceDirectoryPath(deep.string()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(ForceDirectoryPath(deep.string() + "/")) << "existing levels count as created";

    std::ofstream(home.Path() / "file").put('x');
    EXPECT_FALSE(ForceDirectoryPath((home.Path() / "file" / "below").string()));
    EXPECT_TRUE(fs::is_regular_file(home.Path() / "file"));
}

TEST(ConfigFolder, SplitDelimitedIsStrict) {
    const struct {
        std::string text;
        std::vector<std::string> parts;
    } cases[] = {
        {"", {}},
        {"a b,c", {"a b", "c"}},
        {",x,", {"", "x", ""}},
        {" , ", {" ", " "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitDelimited(',', c.text), c.parts) << '"' << c.text << '"';
    }
}

TEST(SystemInfo, OsVersionLinesComeFromUnameAndOsRelease) {
    EXPECT_EQ(GetOSVersionString().rfind("Linux.", 0), 0u) << GetOSVersionString();

    TTempHome home;
    const fs::path release = home.Path() / "os-release";
    std::ofstream(release) << "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n";
    EXPECT_EQ(GetRegistryOSVersion(release.string()), "Debian GNU/Linux 12 (bookworm)");
}

TEST(SystemInfo, UnreadableOsReleaseGivesEmptyTextAndLogsTheError) {
    TTempHome home;
    InitLogger();
    EXPECT_EQ(GetRegistryOSVersion((home.Path() / "missing").string()), "");
    const std::string fileName = Logger()->FileName();
    FinalizeLogger();
    const std::string log = ReadFile(fileName);
    const std::string expected = "  GetRegistryOSVersion error: \"cannot open " + (home.Path() / "missing").string() + "\"";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}
