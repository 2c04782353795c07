#include "core/logger.h"
#include "core/testing/full_folder.h"
#include "core/testing/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

class TForm1 {
public:
    virtual ~TForm1() = default;
};

// 2024-03-05 07:08:09 local time.
system_clock::time_point FixedTime() {
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local));
}

TClock FixedClock() {
    return [] { return FixedTime(); };
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

TEST(Logger, FirstLineNamesTheFileByStampAndProgramAndLinesAreJoinedByCrLf) {
    TTempHome home;
    TLogger logger(FixedClock());
    EXPECT_EQ(logger.FileName(), "");
    ASSERT_FALSE(fs::exists(home.ConfigFolder() / "log"));

    const TForm1 form;
    logger.Log(nullptr, "first");
    logger.Log(&form, "second");

    const fs::path expected = home.ConfigFolder() / "log" / ("20240305-070809" + LogApplicationName() + ".log");
    EXPECT_EQ(logger.FileName(), expected.string());
    const std::string time = FormatLogTime(FixedTime());
    EXPECT_EQ(ReadFile(expected), time + "  first\r\n" + time + "  [TForm1]  second");
}

TEST(Logger, AnExistingFileIsContinuedByAnotherLoggerOfTheSameSecond) {
    TTempHome home;
    TLogger first(FixedClock());
    first.Log(nullptr, "a");
    TLogger second(FixedClock());
    second.Log(nullptr, "b");
    ASSERT_EQ(first.FileName(), second.FileName());
    const std::string time = FormatLogTime(FixedTime());
    EXPECT_EQ(ReadFile(first.FileName()), time + "  a\r\n" + time + "  b");
}

TEST(Logger, MemoAndStringTargets) {
    TTempHome home;
    TLogger logger(FixedClock());
    logger.SetLogTarget(TLogger::TargetMemo);
    logger.Log(nullptr, "to nowhere");
    EXPECT_EQ(logger.FileName(), "");
    EXPECT_FALSE(fs::exists(home.ConfigFolder() / "log"));

    std::vector<std::string> memo;
    logger.SetLogMemo([&memo](const std::string& line) { memo.push_back(line); });
    logger.Log(nullptr, "to memo");
    ASSERT_EQ(memo.size(), 1u);
    EXPECT_EQ(memo[0], FormatLogTime(FixedTime()) + "  to memo");

    std::vector<std::string> list;
    logger.SetLogTarget(TLogger::TargetStrings);
    logger.Log(nullptr, "unset list");
    logger.SetLogStrings(&list);
    logger.Log(nullptr, "to list");
    EXPECT_EQ(list.size(), 1u);
    logger.SetLogTarget(7);
    logger.Log(nullptr, "unknown target");
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(memo.size(), 1u);
    EXPECT_FALSE(fs::exists(home.ConfigFolder() / "log"));
}

TEST(Logger, WriteErrorsRaiseAndLeaveTheLockFree) {
    TTempHome home;
    fs::create_directories(home.ConfigFolder());
    std::ofstream(home.ConfigFolder() / "log").put('x'); // a file where the folder belongs
    TLogger logger(FixedClock());
    EXPECT_THROW(logger.Log(nullptr, "lost"), std::system_error);

    std::thread other([] { EXPECT_TRUE(LogCriticalSection().try_lock()); LogCriticalSection().unlock(); });
    other.join();
}

TEST(Logger, GlobalLoggerWritesTheVersionLinesAndIsQuietAfterFinalisation) {
    TTempHome home;
    InitLogger(FixedClock());
    ASSERT_NE(Logger(), nullptr);
    Log(nullptr, "after start");
    const std::string fileName = Logger()->FileName();
    FinalizeLogger();
    EXPECT_EQ(Logger(), nullptr);
    Log(nullptr, "after finalisation");

    std::istringstream lines(ReadFile(fileName));
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) {
        got.push_back(line);
    }
    const std::string prefix = FormatLogTime(FixedTime()) + "  [TLogger]  ";
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], prefix + "VORN Program version: Kavenda v. 5.1  [64bit]\r");
    EXPECT_EQ(got[1].rfind(prefix + "OS Version: Linux.", 0), 0u) << got[1];
    EXPECT_EQ(got[2].rfind(prefix + "OS Version (reg): ", 0), 0u) << got[2];
    EXPECT_EQ(got[3], FormatLogTime(FixedTime()) + "  after start");
}

TEST(Logger, AFullLogFolderNeverStopsTheWorkAndIsReportedOnce) {
    TTempHome home;
    const TFullFolder full(home.ConfigFolder() / "log");
    std::vector<std::string> reports;
    SetLogFailureListener([&](const std::string& text) { reports.push_back(text); });
    EXPECT_NO_THROW(InitLogger(FixedClock()));
    EXPECT_NO_THROW(Log(nullptr, "x"));
    EXPECT_NO_THROW(LogNoThrow(nullptr, "y"));
    EXPECT_EQ(LostLogLineCount(), 5) << "three start lines and two more";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], LogFailureText());
    EXPECT_NE(reports[0].find("The log file cannot be written ("), std::string::npos) << reports[0];
    if (full.Mounted()) {
        EXPECT_NE(reports[0].find(std::error_code(ENOSPC, std::generic_category()).message()), std::string::npos)
            << reports[0];
    }
    SetLogFailureListener(nullptr);
    FinalizeLogger();
}

TEST(Logger, AFailureBeforeTheListenerIsHandedOverWhenItIsSet) {
    TTempHome home;
    const TFullFolder full(home.ConfigFolder() / "log");
    InitLogger(FixedClock());
    Log(nullptr, "lost");
    std::vector<std::string> reports;
    SetLogFailureListener([&](const std::string& text) { reports.push_back(text); });
    Log(nullptr, "lost too");
    EXPECT_EQ(reports.size(), 1u);
    SetLogFailureListener(nullptr);
    FinalizeLogger();

    // A new run starts counting afresh.
    TTempHome writable;
    InitLogger(FixedClock());
    EXPECT_EQ(LostLogLineCount(), 0);
    EXPECT_EQ(LogFailureText(), "");
    FinalizeLogger();
}

TEST(Logger, LinesFromTwoThreadsNeverInterleave) {
    TTempHome home;
    TLogger logger;
    const std::string longText(2000, 'x');
    auto writer = [&](char tag) {
        for (int i = 0; i < 200; ++i) {
            logger.Log(nullptr, std::string(1, tag) + longText + tag);
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();

    std::istringstream lines(ReadFile(logger.FileName()));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t start = line.find("  ") + 2;
        const char tag = line[start];
        ASSERT_TRUE(tag == 'a' || tag == 'b');
        EXPECT_EQ(line.substr(start), std::string(1, tag) + longText + tag);
    }
    EXPECT_EQ(count, 400);
}
