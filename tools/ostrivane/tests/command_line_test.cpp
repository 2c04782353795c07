// Option scanner, progress lines, path splitting and the log file.
#include "ostrivane/option_scanner.hpp"
#include "ostrivane/path_split.hpp"
#include "ostrivane/progress.hpp"
#include "ostrivane/run_log.hpp"
#include "ostrivane/tool_error.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ostrivane {
namespace {

namespace fs = std::filesystem;

class LogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("ostrivane-log-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        log_.setFolder(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> messages() const {
        std::ifstream file(folder_ / "log_file.txt");
        std::vector<std::string> result;
        for (std::string line; std::getline(file, line);) {
            const auto separator = line.find(" : ");
            result.push_back(separator == std::string::npos ? "<no stamp>" : line.substr(separator + 3));
        }
        return result;
    }

    OptionState scan(const std::vector<std::string>& arguments) {
        OptionState state;
        OptionScanner scanner(log_);
        for (const std::string& argument : arguments)
            scanner.parseArgument(argument, state);
        return state;
    }

    fs::path folder_;
    RunLog log_;
};

TEST_F(LogFolder, ListsAppendAndOutputsReplace) {
    const OptionState state = scan({"prog", "reserved", "-p", "a.jpg", "-o", "r.jpg", "-p", "b.jpg", "-o1",
                                    "x.jpg", "y.jpg", "-p3", "h.jpg", "-n", "3x", "-2"});
    EXPECT_EQ(state.pictureLists[0], (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(state.pictureLists[3], (std::vector<std::string>{"h.jpg"}));
    EXPECT_EQ(state.outputNames[0], "r.jpg");
    EXPECT_EQ(state.outputNames[1], "y.jpg");
    EXPECT_EQ(state.numbers, (std::vector<int>{3, -2}));
}

TEST_F(LogFolder, ArgumentsBeforeTheFirstKeyAreLoggedUnderTheProgramPath) {
    const OptionState state = scan({"/opt/Ostrivane", "reserved", "-P", "-p", "a.jpg"});
    for (const auto& list : state.pictureLists)
        EXPECT_EQ(list.size(), &list == &state.pictureLists[0] ? 1u : 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"new", "/opt/Ostrivane", "/opt/Ostrivane", "new",
                                                    "/opt/Ostrivane", "reserved", "new", "/opt/Ostrivane",
                                                    "-P", "new", "-p", "-p", "new", "-p", "a.jpg"}));
}

TEST_F(LogFolder, NumbersWithoutLeadingDigitsOrOutOfRangeAreRefused) {
    for (const char* bad : {"x3", "", "99999999999"})
        EXPECT_THROW(scan({"prog", "-n", bad}), UsageError) << bad;
}

TEST_F(LogFolder, EachLogLineCarriesItsTimeStamp) {
    log_.writeLog("al 1");
    std::ifstream file(folder_ / "log_file.txt");
    std::string line;
    std::getline(file, line);
    // "dd-mm-YYYY HH-MM-SS : al 1"
    ASSERT_EQ(line.size(), 19u + 3u + 4u) << line;
    EXPECT_EQ(line[2], '-');
    EXPECT_EQ(line[5], '-');
    EXPECT_EQ(line[13], '-');
    EXPECT_EQ(line.substr(19), " : al 1");
}

TEST_F(LogFolder, ALinkAtTheLogsNameIsReplacedNotFollowed) {
    const fs::path victim = folder_ / "victim.txt";
    std::ofstream(victim) << "kept";
    fs::create_symlink(victim, folder_ / "log_file.txt");
    log_.writeLog("al 1");
    log_.writeLog("al 2");
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_FALSE(fs::is_symlink(folder_ / "log_file.txt"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"al 1", "al 2"}));
}

TEST(RunLogTest, AnUnwritableFolderIsSkipped) {
    RunLog log;
    log.setFolder("/proc/no-such-folder");
    EXPECT_NO_THROW(log.writeLog("x"));
}

std::vector<std::string> progressLines(int pictures, int levels) {
    std::ostringstream out;
    Progress progress(out);
    progress.printProgress(0, pictures);
    progress.printProgress(10, 1234); // the total counts only once
    for (int picture = 1; picture < pictures; ++picture)
        for (int level = 0; level < levels; ++level)
            progress.printProgress(10, 0);
    progress.printProgress(10, 0);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ProgressTest, LinesRiseToTheFinalValue) {
    const std::vector<std::string> eight = progressLines(8, 10);
    ASSERT_EQ(eight.size(), 73u);
    EXPECT_EQ(std::vector<std::string>(eight.begin(), eight.begin() + 9),
              (std::vector<std::string>{"0", "1", "2", "3", "5", "6", "7", "8", "10"}));
    EXPECT_EQ(eight[eight.size() - 3], "87");
    EXPECT_EQ(eight[eight.size() - 2], "88");
    EXPECT_EQ(eight.back(), "90");
    EXPECT_EQ(progressLines(1, 7), (std::vector<std::string>{"0", "10", "20"}));
    // Capped at 99.
    EXPECT_EQ(progressLines(2, 20).back(), "99");
}

TEST(PathSplitTest, SplitsAtTheLastSeparatorAfterTheFirstCharacter) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    for (const Case& c :
         {Case{"/pics/series/a.jpg", "/pics/series/", "a.jpg"},
          Case{"C:\\pics\\a.jpg", "C:\\pics\\", "a.jpg"}, Case{"/pics\\sub/a.jpg", "/pics\\sub/", "a.jpg"},
          Case{"sub/a.jpg", "sub/", "a.jpg"}, Case{"a.jpg", "", ""}, Case{"/a.jpg", "", ""},
          Case{"", "", ""}}) {
        const SplitPath split = splitPath(c.path);
        EXPECT_EQ(split.folder, c.folder) << c.path;
        EXPECT_EQ(split.name, c.name) << c.path;
    }
}

TEST(PathSplitTest, AFolderThatCannotBeEnteredIsReported) {
    const fs::path before = fs::current_path();
    try {
        changeDirectory("/no/such/folder\\");
        FAIL();
    } catch (const ToolError& error) {
        EXPECT_STREQ(error.what(), "ERROR: ERR_INVALID_DIRECTORY | /no/such/folder\\");
    }
    EXPECT_THROW(changeDirectory(""), ToolError);
    EXPECT_EQ(fs::current_path(), before);
}

} // namespace
} // namespace ostrivane
