#include "core/check_new_version.h"
#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/embedded_resources.h"
#include "core/file_utils.h"
#include "core/system_info.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "core/testing/zip_package.h"
#include "net/testing/fake_http_server.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string VersionRequest() {
    const std::string parameters = "5.1  [64bit];" + GetOSVersionString() + ";0";
    return "/VornApp_version.php?i=" + QByteArray::fromStdString(parameters).toBase64().toStdString();
}

std::string Reply(const std::string& app, const std::string& html, const std::string& lang,
                  const std::string& extra = std::string()) {
    return "{\"app\":\"" + app + "\",\"html\":\"" + html + "\",\"lang\":\"" + lang + "\"" + extra + "}";
}

constexpr const char* LangPackagePath = "/repository/languages/5.1%20%20%5B64bit%5D_2021-01-01_lang.zip";

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder((home_.Path() / "app").string());
        static const bool shippedPages = [] {
            Resources().Add("html", "", TBytes(Shipped().begin(), Shipped().end()));
            return true;
        }();
        (void)shippedPages;
        Write(languages_ / "data", "date=2020-06-01\n");
    }
    void TearDown() override { SetProgramFolder(""); }

    static const std::string& Shipped() {
        static const std::string package =
            ZipPackage({{"data", "date=2020-06-01\n"}, {"index.html", "shipped"}});
        return package;
    }
    TNewVersionStatus Run() {
        TCheckNewVersion checker;
        TNewVersionStatus status;
        status.NewVersionAvailable = status.HtmlPackageUpdated = status.LangPackageUpdated = true;
        checker.Check(status, server_.BaseAddress());
        return status;
    }
    static bool Flags(const TNewVersionStatus& s, bool app, bool html, bool lang) {
        return s.NewVersionAvailable == app && s.HtmlPackageUpdated == html && s.LangPackageUpdated == lang;
    }

    TTempHome home_;
    TLogCapture log_;
    TFakeHTTPServer server_;
    fs::path languages_ = home_.ConfigFolder() / "languages";
    fs::path html_ = home_.ConfigFolder() / "html";
};

} // namespace

TEST_F(UpdateCheck, TheProgramsOwnVersionAndEqualDatesSetNothingAndDownloadNothing) {
    server_.SetReply(VersionRequest(), {200, Reply("5.1  [64bit]", "2020-06-01", "2020-06-01")});
    EXPECT_TRUE(Flags(Run(), false, false, false));
    EXPECT_EQ(server_.Requests(), std::vector<std::string>{VersionRequest()});
}

TEST_F(UpdateCheck, NewerPackagesAreFetchedFromTheDefaultFoldersStoredAndUnpacked) {
    const std::string pages = ZipPackage({{"data", "date=2021-01-01\n"}, {"index.html", "downloaded"}});
    server_.SetReply(VersionRequest(), {200, Reply("5.2  [64bit]", "2021-01-01", "2021-01-01")});
    server_.SetReply("/2021-01-01_html.zip", {200, pages});
    server_.SetReply(LangPackagePath,
                     {200, ZipPackage({{"Kavenda.pl.po", "pl"}, {"data", "date=2021-01-01\n"}})});

    EXPECT_TRUE(Flags(Run(), true, true, true));
    EXPECT_EQ(ReadFileText((html_ / "html").string()), pages);
    EXPECT_EQ(ReadFileText((languages_ / "Kavenda.pl.po").string()), "pl");
    EXPECT_EQ(ReadFileText((languages_ / "data").string()), "date=2021-01-01\n");
    EXPECT_FALSE(fs::exists(languages_ / "lang"));
    EXPECT_EQ(log_.Count("Downloading /repository/languages/5.1%20%20%5B64bit%5D_2021-01-01_lang.zip ..."),
              1);
    EXPECT_EQ(log_.Count("Downloaded HTML package: "), 1);
}

TEST_F(UpdateCheck, TheReplysFoldersAreUsedWhenGiven) {
    server_.SetReply(VersionRequest(), {200, Reply("5.1  [64bit]", "2021-01-01", "2021-01-01",
                                                   ",\"htmlDir\":\"pages/\",\"langDir\":\"lang/\"")});
    server_.SetReply("/pages/2021-01-01_html.zip", {200, ZipPackage({{"data", "date=2021-01-01\n"}})});
    server_.SetReply("/lang/5.1%20%20%5B64bit%5D_2021-01-01_lang.zip", {200, ZipPackage({{"de.po", "de"}})});
    EXPECT_TRUE(Flags(Run(), false, true, true));
}

TEST_F(UpdateCheck, DatesCompareAsUpperCaseTextAndAMissingDateCountsAsOldest) {
    struct TCase {
        const char* Local;
        const char* Server;
        bool Newer;
    };
    const TCase cases[] = {
        {"date=2020-06-01a\n", "2020-06-01A", false},
        {"date=2020-06-01a\n", "2020-06-01b", true},
        {"date=2020-06-02\n", "2020-06-01", false},
        {"other=1\n", "0", true},
    };
    for (const TCase& c : cases) {
        Write(languages_ / "data", c.Local);
        server_.SetReply(VersionRequest(), {200, Reply("5.1  [64bit]", "2020-06-01", c.Server)});
        server_.SetReply("/repository/languages/5.1%20%20%5B64bit%5D_" + std::string(c.Server) + "_lang.zip",
                         {200, ZipPackage({{"x.po", "x"}})});
        EXPECT_EQ(Run().LangPackageUpdated, c.Newer) << c.Local << " " << c.Server;
    }
}

TEST_F(UpdateCheck, EmptyMissingOrDamagedPackagesLeaveTheirFlagsClear) {
    server_.SetReply(VersionRequest(), {200, Reply("5.1  [64bit]", "2021-01-01", "2021-01-01")});
    server_.SetReply("/2021-01-01_html.zip", {200, ""});
    server_.SetReply(LangPackagePath, {404, "<html>Not found</html>"});
    EXPECT_TRUE(Flags(Run(), false, false, false));
    EXPECT_EQ(log_.Count("...HTML package is empty or does not exist!"), 1);
    EXPECT_EQ(log_.Count("...lang package is empty or does not exist!"), 1);

    // A package whose entry would leave the language folder.
    server_.SetReply(LangPackagePath, {200, ZipPackage({{"../escaped.po", "x"}, {"ok.po", "ok"}})});
    EXPECT_FALSE(Run().LangPackageUpdated);
    EXPECT_FALSE(fs::exists(languages_.parent_path() / "escaped.po"));
    EXPECT_FALSE(fs::exists(languages_ / "lang"));
    server_.SetReply(LangPackagePath, {200, "not a zip"});
    EXPECT_FALSE(Run().LangPackageUpdated);
}

TEST_F(UpdateCheck, RepliesThatAreNoAnswerEndTheCheck) {
    const auto message = [&](const std::string& reply) -> std::string {
        server_.SetReply(VersionRequest(), {200, reply});
        try {
            Run();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message(""), "version parsing error");
    EXPECT_NE(message("not json"), "no error");
    EXPECT_NE(message("{\"app\":\"5.1\",\"html\":\"1\"}"), "no error");
    fs::remove(languages_ / "data");
    EXPECT_NE(message(Reply("5.1  [64bit]", "1", "1")).find("data"), std::string::npos);
}

TEST_F(UpdateCheck, AnUnreachableServerIsAConnectionFailureAndTheModelKeepsItsResult) {
    std::string closed;
    {
        TFakeHTTPServer gone;
        closed = gone.BaseAddress();
    }
    TUIModel model;
    model.NewVersionStatus.NewVersionAvailable = true;
    try {
        TCheckNewVersionThread::RunCheck(&model, closed);
        FAIL() << "no error";
    } catch (const TServerConnectionException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Error checking if new version is available: \r\n", 0), 0u);
    }
    EXPECT_TRUE(model.NewVersionStatus.NewVersionAvailable);
}

TEST_F(UpdateCheck, AThreadsResultReachesTheModelOnTheGUIThread) {
    server_.SetReply(VersionRequest(), {200, Reply("6.0", "2020-06-01", "2020-06-01")});
    SetUpdateServerAddress(server_.BaseAddress());
    InitUIModel();
    TCheckNewVersionThread::Create(UIModel());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!UIModel()->NewVersionStatus.NewVersionAvailable && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(UIModel()->NewVersionStatus.NewVersionAvailable);
    FinalizeUpdateChecks();
    FinalizeUIModel();
    SetUpdateServerAddress("");
}
