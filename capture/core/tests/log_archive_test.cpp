#include "core/app_paths.h"
#include "core/date_time_format.h"
#include "core/exception_report.h"
#include "core/log_archive.h"
#include "core/testing/log_capture.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// The entries of a zip file by name.
std::map<std::string, std::string> ZipEntries(const std::string& fileName) {
    std::map<std::string, std::string> entries;
    int code = 0;
    zip_t* archive = zip_open(fileName.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string data(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        entries[stat.name] = data;
    }
    zip_discard(archive);
    return entries;
}

class LogArchive : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(temp_);
        ::setenv("TMPDIR", temp_.c_str(), 1);
        fs::create_directories(logs_);
        // The version lines of the test's own logger went into a log of this run.
        if (!Logger()->FileName().empty()) {
            fs::remove(Logger()->FileName());
        }
    }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    void WriteLog(const std::string& name, const std::string& text) { std::ofstream(logs_ / name) << text; }
    static TClock At(std::chrono::system_clock::time_point time) {
        return [time] { return time; };
    }
    std::string Today() const { return FormatDateTime("yyyymmdd", now_); }
    std::string Archive(const std::string& dates) const {
        return GetDesktopDir() + "Kavenda.log_" + dates + ".zip";
    }
    bool TempIsEmpty() const { return fs::is_empty(temp_); }

    TTempHome home_;
    TLogCapture log_;
    TDialogsRecorder dialogs_;
    fs::path temp_ = home_.Path() / "tmp";
    fs::path logs_ = home_.ConfigFolder() / "log";
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
};

} // namespace

TEST_F(LogArchive, TodaysLogsGoIntoAnArchiveNamedByTodayAndTheUserIsTold) {
    WriteLog("20200317-101530 Kavenda.log", "first run");
    WriteLog("20200317-111530 Kavenda.log", "second run");
    WriteLog("notes.txt", "not a log");
    PackLogsToZipFile("Kavenda", 0, At(now_));

    const std::map<std::string, std::string> expected = {{"20200317-101530 Kavenda.log", "first run"},
                                                         {"20200317-111530 Kavenda.log", "second run"}};
    EXPECT_EQ(ZipEntries(Archive(Today())), expected);
    ASSERT_EQ(dialogs_->Boxes.size(), 1u);
    EXPECT_EQ(dialogs_->Boxes[0].Text, "Logs from " + Today() +
                                           " day(s) are saved succesfully on desktop in \"Kavenda.log " +
                                           Today() + ".zip\" file.");
    EXPECT_EQ(log_.Count("Found log file: 20200317-101530 Kavenda.log"), 1);
    EXPECT_EQ(log_.Count("Zipping 2 files"), 1);
    EXPECT_EQ(log_.Count("Logs saved to: " + Archive(Today())), 1);
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(LogArchive, LogsOlderThanTheDaysAreLeftOutAndTheNameSpansTheDays) {
    WriteLog("a.log", "a");
    PackLogsToZipFile("Kavenda", 3, At(now_ + 24h * 5));
    EXPECT_EQ(log_.Count("Found log file"), 0);
    EXPECT_TRUE(!fs::exists(GetDesktopDir()) || fs::is_empty(GetDesktopDir()));
    EXPECT_TRUE(dialogs_->Boxes.empty());

    PackLogsToZipFile("Kavenda", 3, At(now_ + 24h * 3 + 1h));
    const std::string dates =
        FormatDateTime("yyyymmdd", now_ + 1h) + " - " + FormatDateTime("yyyymmdd", now_ + 24h * 3 + 1h);
    EXPECT_EQ(ZipEntries(Archive(dates)).count("a.log"), 1u);
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(LogArchive, ASecondArchiveOfTheDayReplacesTheFirst) {
    WriteLog("a.log", "old");
    PackLogsToZipFile("Kavenda", 0, At(now_));
    WriteLog("a.log", "new");
    WriteLog("b.log", "b");
    PackLogsToZipFile("Kavenda", 0, At(now_));
    const std::map<std::string, std::string> expected = {{"a.log", "new"}, {"b.log", "b"}};
    EXPECT_EQ(ZipEntries(Archive(Today())), expected);
}

TEST_F(LogArchive, WithoutLogFilesNothingIsWrittenOrShown) {
    WriteLog("notes.txt", "x");
    PackLogsToZipFile("Kavenda", 7, At(now_));
    EXPECT_FALSE(fs::exists(Archive(Today())));
    EXPECT_TRUE(dialogs_->Boxes.empty());
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(LogArchive, ALogThatCannotBeCopiedEndsTheArchiveAndTheWorkFolderGoes) {
    WriteLog("a.log", "a");
    ASSERT_EQ(::mkfifo((logs_ / "b.log").c_str(), 0600), 0);
    EXPECT_THROW(PackLogsToZipFile("Kavenda", 0, At(now_)), std::runtime_error);
    EXPECT_FALSE(fs::exists(Archive(Today())));
    EXPECT_TRUE(dialogs_->Boxes.empty());
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(LogArchive, AWorkFolderThatCannotBeMadeIsReportedWithItsPath) {
    WriteLog("a.log", "a");
    ::setenv("TMPDIR", (home_.Path() / "missing").c_str(), 1);
    try {
        PackLogsToZipFile("Kavenda", 0, At(now_));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what())
                      .rfind("Cannot create temp dir: " + (home_.Path() / "missing" / "kv").string(), 0),
                  0u)
            << error.what();
    }
}

TEST(ExceptionReport, GivesTheClassTheMessageAndTheCallingFrames) {
    const std::runtime_error error("disk full");
    const std::string report = GetExceptionReport(&error);
    const std::string head = "Program exception! \r\nStacktrace:\r\n\r\nException class: runtime_error\r\n"
                             "Message: disk full\r\n  $";
    EXPECT_EQ(report.rfind(head, 0), 0u) << report;
    EXPECT_NE(report.find("\r\n  $"), std::string::npos) << "one line a frame";
    EXPECT_NE(report.find(" in "), std::string::npos) << "the frames name their module: " << report;

    const std::string bare = GetExceptionReport(static_cast<const std::exception*>(nullptr));
    EXPECT_EQ(bare.rfind("Program exception! \r\nStacktrace:\r\n\r\n  $", 0), 0u);
}
