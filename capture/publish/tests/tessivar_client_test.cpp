#include "publish/tessivar_client.h"
#include "publish/tessivar_exceptions.h"
#include "publish/tessivar_ftp_client.h"
#include "publish/tessivar_ftp_data.h"
#include "tessivar_test_support.h"

#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "net/testing/fake_ftp_server.h"
#include "net/testing/fake_http_server.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* Passphrase = "the service's own passphrase";
constexpr const char* LicensePath = "/license/index.php";

std::chrono::system_clock::time_point LocalDate(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TClock FixedClock() {
    return [] { return LocalDate(2025, 6, 1) + std::chrono::hours(12); };
}

std::string Fields(const std::string& quotas, const std::string& ftpField, const std::string& separator = ";") {
    std::string fields = quotas + separator + ftpField;
    if (separator != ";") {
        for (std::size_t at; (at = fields.find(';')) != std::string::npos;) {
            fields.replace(at, 1, separator);
        }
    }
    return fields;
}

// A service: the account page on a local HTTP server, the upload account on a local FTP server.
struct TFakeService {
    TFakeHTTPServer http;
    TFakeFTPServer ftp{"acct", "s3cr3t pass"};

    std::string URL() const { return http.BaseAddress() + "license/index.php"; }
    std::string FTPField() const {
        return FTPFieldForTest("ftp://127.0.0.1:" + std::to_string(ftp.Port()) + "/", "acct", "s3cr3t pass",
                               Passphrase);
    }
    void SetAccount(const std::string& quotas) {
        http.SetReply(LicensePath, {200, AccountPageForTest(Fields(quotas, FTPField())), false});
    }
};

// What a sending reported.
struct TRecord {
    std::vector<std::int32_t> States;
    std::vector<std::string> Messages;
    std::vector<std::string> Order;
    std::int32_t ErrorCode = -1;
    std::string ErrorMessage;
};

void Connect(TTessivarClient& client, TRecord& record) {
    client.OnStart = [&](const TObject*) { record.Order.push_back("start"); };
    client.OnFinish = [&](const TObject*) { record.Order.push_back("finish"); };
    client.OnEnd = [&](const TObject*) { record.Order.push_back("end"); };
    client.OnMessage = [&](const std::string& text) { record.Messages.push_back(text); };
    client.OnStateChange = [&](const TTessivarEventInfo& info) { record.States.push_back(info.State); };
    client.OnError = [&](const TTessivarEventInfo& info) {
        record.Order.push_back("error");
        record.ErrorCode = info.ErrorCode;
        record.ErrorMessage = info.Message;
    };
}

std::vector<std::string> WritePhotos(const fs::path& folder, int count) {
    std::vector<std::string> photos;
    for (int i = 1; i <= count; ++i) {
        photos.push_back((folder / ("Photo000" + std::to_string(i) + ".jpg")).string());
        WriteJPEGForTest(photos.back(), 1200, 800);
    }
    return photos;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

} // namespace

TEST(TessivarAccount, TheReplyIsReadWithEitherSeparator) {
    TLogCapture log;
    const std::string ftp = FTPFieldForTest("ftp://files.example/", "user9", "pw9", Passphrase);
    for (const char* separator : {";", "###"}) {
        TTessivarClient client("http://service.example/license/index.php", Passphrase, FixedClock());
        TTessivarAccountInfo account;
        client.ParseAccountReply(AccountPageForTest(Fields("5;2;100;40;2025-12-31;30.5", ftp, separator)),
                                 "SECRETKEY", account);
        EXPECT_EQ(account.PresentationsLimit, 5) << separator;
        EXPECT_EQ(account.PresentationsUsed, 2);
        EXPECT_EQ(account.PhotosLimit, 100);
        EXPECT_EQ(account.PhotosUsed, 40);
        EXPECT_EQ(account.ValidUntil, LocalDate(2025, 12, 31));
        EXPECT_DOUBLE_EQ(account.DaysLeft, 30.5);
        EXPECT_EQ(account.FTPURL, "ftp://files.example/");
        EXPECT_EQ(account.FTPUser, "user9");
        EXPECT_EQ(account.FTPPassword, "pw9");
    }
    // Neither the account key nor the FTP data or password reaches the log.
    EXPECT_EQ(log.Count("SECRETKEY"), 0);
    EXPECT_EQ(log.Count(ftp), 0);
    EXPECT_EQ(log.Count("pw9"), 0);
    EXPECT_GT(log.Count("Decoded FTP data - URL: ftp://files.example/, USER: user9, PASS: ***"), 0);
}

TEST(TessivarAccount, ShortEmptyOrUndatedRepliesAreHandled) {
    TLogCapture log;
    TTessivarClient client("http://service.example/", Passphrase, FixedClock());
    TTessivarAccountInfo account;
    const std::string six = AccountPageForTest("5;2;100;40;2025-12-31;30.5");
    try {
        client.ParseAccountReply(six, "K", account);
        FAIL();
    } catch (const TTessivarClientException& error) {
        EXPECT_EQ(error.Code, tecAuthentication);
        EXPECT_EQ(std::string(error.what()), "*** account authentication error: Wrong informations recieved: " + six);
    }
    try {
        client.ParseAccountReply("", "K", account);
        FAIL();
    } catch (const TTessivarClientException& error) {
        EXPECT_EQ(error.Code, tecAuthentication);
        EXPECT_EQ(std::string(error.what()), "*** account authentication error: An empty result recieved!");
    }
    client.ParseAccountReply(AccountPageForTest("x;2;100;40;31.12.2025;soon;garbage"), "K", account);
    EXPECT_EQ(account.PresentationsLimit, 0);
    EXPECT_EQ(account.ValidUntil, FixedClock()());
    EXPECT_EQ(account.DaysLeft, 0);
    EXPECT_EQ(account.FTPUser, "");
    EXPECT_EQ(log.Count("Error parsing date: 31.12.2025 - using today's date"), 1);
}

TEST(TessivarSending, APackageIsCheckedPackedAndUploaded) {
    TTempHome home;
    TFakeService service;
    service.SetAccount("5;2;100;40;2030-12-31;30.5");
    const auto photos = WritePhotos(home.Path(), 2);
    const fs::path temporary = home.Path() / "tmp";
    fs::create_directories(temporary);

    TTessivarClient client(service.URL(), Passphrase, FixedClock());
    client.TemporaryFolder = temporary.string();
    TRecord record;
    Connect(client, record);
    TTessivarPackageSource source{"KEY42", photos, 2, "first\\nsecond", "Shoe", 1};
    client.SendPackage(source);

    EXPECT_EQ(record.Order, (std::vector<std::string>{"start", "finish", "end"})) << record.ErrorMessage;
    EXPECT_TRUE(Contains(record.Messages, "Tessivar package sent succefully."));
    const std::vector<std::int32_t> expectedStart = {4, 5, 6, 7, 8, 9, 10, 11, 10, 11, 12, 13};
    ASSERT_GE(record.States.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::int32_t>(record.States.begin(), record.States.begin() + 12), expectedStart);
    EXPECT_EQ(std::vector<std::int32_t>(record.States.end() - 4, record.States.end()),
              (std::vector<std::int32_t>{15, 16, 17, 18}));

    const auto requests = service.http.Received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Body, "license=KEY42");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");

    const auto files = service.ftp.Files();
    ASSERT_EQ(files.size(), 2u);
    const auto zipFile = files.begin()->first.find(".csv") == std::string::npos ? files.begin() : std::next(files.begin());
    const auto csvFile = zipFile == files.begin() ? std::next(files.begin()) : files.begin();
    EXPECT_EQ(zipFile->first.rfind("KEY42_", 0), 0u);
    EXPECT_EQ(csvFile->first, zipFile->first.substr(0, zipFile->first.size() - 4) + ".csv");
    EXPECT_EQ(csvFile->second, MD5Hex(zipFile->second) + ";KEY42;2;1;Shoe;first\\nsecond\r\n");

    // The zip: per photo its 500 px, original and 900 px versions, stored.
    const fs::path copy = home.Path() / "received.zip";
    std::ofstream(copy, std::ios::binary) << zipFile->second;
    int error = 0;
    zip_t* archive = zip_open(copy.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    }
    zip_close(archive);
    EXPECT_EQ(names, (std::vector<std::string>{"images/Photo0001.jpg", "imageslarge/Photo0001.jpg",
                                               "imagesmedium/Photo0001.jpg", "images/Photo0002.jpg",
                                               "imageslarge/Photo0002.jpg", "imagesmedium/Photo0002.jpg"}));
    EXPECT_TRUE(fs::is_empty(temporary));
}

TEST(TessivarSending, RefusalsAndFailuresEndInOnErrorWithTheirCode) {
    TTempHome home;
    TFakeService service;
    const auto one = WritePhotos(home.Path(), 1);
    const auto two = WritePhotos(home.Path(), 2);
    struct TCase {
        const char* Name;
        std::string Quotas;
        std::vector<std::string> Photos;
        std::int32_t Code;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {"photo quota", "5;0;100;100;2030-01-01;9", one, tecPhotoQuota, "You can't send any more photos."},
        {"presentation quota", "5;5;100;0;2030-01-01;9", two, tecPresentationQuota,
         "You can't send any more presentations."},
        {"presentations only count for series", "5;5;100;0;2030-01-01;9", {}, tecNoPhotos, ""},
        {"expired", "5;0;100;0;2025-05-31;0", two, tecLicenseExpired, "Account license has expired."},
        {"missing photo", "5;0;100;0;2030-01-01;9", {one[0], (home.Path() / "gone.jpg").string()}, tecPhotoMissing,
         (home.Path() / "gone.jpg").string()},
    };
    for (const TCase& c : cases) {
        service.SetAccount(c.Quotas);
        TTessivarClient client(service.URL(), Passphrase, FixedClock());
        TRecord record;
        Connect(client, record);
        client.SendPackage({"KEY", c.Photos, 1, "", "N", 1});
        EXPECT_EQ(record.ErrorCode, c.Code) << c.Name;
        EXPECT_EQ(record.ErrorMessage, c.Message) << c.Name;
        EXPECT_EQ(record.Order.back(), "end") << c.Name;
        EXPECT_TRUE(Contains(record.Messages, "TessivarClientException: " + c.Message)) << c.Name;
    }
    EXPECT_TRUE(service.ftp.Files().empty());

    // A refused FTP login counts as an FTP failure (5); an unreachable service as an HTTP failure (9).
    service.http.SetReply(LicensePath,
                          {200,
                           AccountPageForTest(Fields("5;0;100;0;2030-01-01;9",
                                                     FTPFieldForTest("127.0.0.1:" + std::to_string(service.ftp.Port()),
                                                                     "acct", "wrong", Passphrase))),
                           false});
    TTessivarClient refused(service.URL(), Passphrase, FixedClock());
    TRecord refusedRecord;
    Connect(refused, refusedRecord);
    refused.SendPackage({"KEY", one, 1, "", "N", 1});
    EXPECT_EQ(refusedRecord.ErrorCode, tecFTPConnection);
    EXPECT_EQ(refusedRecord.ErrorMessage, "530 Login incorrect.");

    TTessivarClient unreachable("http://127.0.0.1:1/license/index.php", Passphrase, FixedClock());
    TRecord unreachableRecord;
    Connect(unreachable, unreachableRecord);
    unreachable.SendPackage({"KEY", one, 1, "", "N", 1});
    EXPECT_EQ(unreachableRecord.ErrorCode, tecHTTPRequest);
    EXPECT_EQ(unreachableRecord.ErrorMessage, "HTTP client request error!");
}

TEST(TessivarSending, AnAbortStopsAtTheNextStepAndLeavesNoFiles) {
    TTempHome home;
    TFakeService service;
    service.SetAccount("5;0;100;0;2030-01-01;9");
    const fs::path temporary = home.Path() / "tmp";
    fs::create_directories(temporary);
    TTessivarClient client(service.URL(), Passphrase, FixedClock());
    client.TemporaryFolder = temporary.string();
    TRecord record;
    Connect(client, record);
    client.OnStateChange = [&](const TTessivarEventInfo& info) {
        record.States.push_back(info.State);
        if (info.State == 14) {
            client.Abort();
        }
    };
    client.SendPackage({"KEY", WritePhotos(home.Path(), 3), 3, "", "N", 1});
    EXPECT_EQ(record.ErrorCode, tecAborted);
    EXPECT_EQ(record.ErrorMessage, "Sending aborted");
    EXPECT_TRUE(Contains(record.Messages, "Abort!!!: Sending aborted"));
    EXPECT_TRUE(fs::is_empty(temporary));
    EXPECT_TRUE(service.ftp.Files().empty());
}

std::int32_t CommandCount(const TFakeFTPServer& server, const std::string& verb) {
    const auto commands = server.Commands();
    return static_cast<std::int32_t>(
        std::count_if(commands.begin(), commands.end(),
                      [&](const std::string& line) { return line.rfind(verb + " ", 0) == 0; }));
}

// A client of the service whose package files are written into the home's "tmp".
void PrepareClient(TTessivarClient& client, const TTempHome& home, TRecord& record) {
    client.TemporaryFolder = (home.Path() / "tmp").string();
    fs::create_directories(client.TemporaryFolder);
    Connect(client, record);
}

TEST(TessivarSending, ThePackagesFilesGoInOneFTPSession) {
    TTempHome home;
    TFakeService service;
    service.SetAccount("5;2;100;40;2030-12-31;30.5");
    TTessivarClient client(service.URL(), Passphrase, FixedClock());
    TRecord record;
    PrepareClient(client, home, record);
    client.SendPackage({"KEY42", WritePhotos(home.Path(), 2), 2, "", "Shoe", 1});
    EXPECT_EQ(record.Order, (std::vector<std::string>{"start", "finish", "end"})) << record.ErrorMessage;
    EXPECT_EQ(service.ftp.Files().size(), 2u);
    EXPECT_EQ(CommandCount(service.ftp, "USER"), 1) << "one login for the zip and the csv file";
    EXPECT_EQ(CommandCount(service.ftp, "PASS"), 1) << "the password goes over the wire once";
    EXPECT_EQ(CommandCount(service.ftp, "STOR"), 2);
}

TEST(TessivarSending, AnAbortDuringTheUploadIsReportedAsTheAbort) {
    TTempHome home;
    TFakeService service;
    service.SetAccount("5;2;100;40;2030-12-31;30.5");
    TTessivarClient client(service.URL(), Passphrase, FixedClock());
    TRecord record;
    PrepareClient(client, home, record);
    client.FTPClient().ProgressIntervalMs = 0;
    client.FTPClient().OnProgress = [&](const TTessivarEventInfo&) { client.Abort(); };
    std::vector<std::string> photos;
    for (int i = 1; i <= 3; ++i) {
        photos.push_back((home.Path() / ("Big" + std::to_string(i) + ".jpg")).string());
        WriteJPEGForTest(photos.back(), 2400, 1600);
    }
    client.SendPackage({"KEY42", photos, 3, "", "Shoe", 1});
    EXPECT_EQ(record.Order, (std::vector<std::string>{"start", "error", "end"}));
    EXPECT_EQ(record.ErrorCode, tecAborted);
    EXPECT_EQ(record.ErrorMessage, "Sending aborted");
    EXPECT_TRUE(Contains(record.Messages, "Abort!!!: Sending aborted"));
    EXPECT_TRUE(fs::is_empty(client.TemporaryFolder));

    // Cancelled as a file starts out: the same abort.
    TTessivarClient second(service.URL(), Passphrase, FixedClock());
    TRecord secondRecord;
    PrepareClient(second, home, secondRecord);
    second.FTPClient().OnMessage = [&](const std::string& text) {
        if (text.rfind("Sending ", 0) == 0) {
            second.Abort();
        }
    };
    second.SendPackage({"KEY42", photos, 3, "", "Shoe", 1});
    EXPECT_EQ(secondRecord.ErrorCode, tecAborted);
    EXPECT_EQ(secondRecord.ErrorMessage, "Sending aborted");
}

TEST(TessivarSending, AnAccountKeyThatIsNoPlainNameWritesNoFile) {
    TTempHome home;
    TFakeService service;
    service.SetAccount("5;0;100;0;2030-01-01;9");
    TTessivarClient client(service.URL(), Passphrase, FixedClock());
    client.TemporaryFolder = (home.Path() / "tmp").string();
    fs::create_directories(client.TemporaryFolder);
    TRecord record;
    Connect(client, record);
    client.SendPackage({"../../escape", WritePhotos(home.Path(), 1), 1, "", "N", 1});
    EXPECT_EQ(record.ErrorCode, tecAuthentication);
    EXPECT_TRUE(fs::is_empty(client.TemporaryFolder));
    EXPECT_FALSE(fs::exists(home.Path() / "escape_0.zip"));
}

namespace {

std::string WritePackageFile(const TTempHome& home, const std::string& name, std::size_t size) {
    const fs::path path = home.Path() / name;
    std::ofstream(path, std::ios::binary) << std::string(size, 'p');
    return path.string();
}

void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// What an upload reported, and how it ended ("done", "aborted" or the failure's text).
struct TUploadRecord {
    std::mutex Lock;
    std::vector<std::string> Messages;
    TFTPPutFileProgressInfo Progress;
    std::string End;
};

std::thread StartUpload(TTessivarFTPClient& client, const std::vector<std::string>& files, TUploadRecord& record) {
    client.OnMessage = [&record](const std::string& text) {
        std::lock_guard<std::mutex> guard(record.Lock);
        record.Messages.push_back(text);
    };
    client.OnProgress = [&record](const TTessivarEventInfo& info) {
        std::lock_guard<std::mutex> guard(record.Lock);
        record.Progress = info.FTPProgress;
    };
    return std::thread([&client, files, &record] {
        std::string end = "done";
        try {
            client.PutFiles(files);
        } catch (const TTessivarClientActionAborted&) {
            end = "aborted";
        } catch (const TOperationAborted&) {
            end = "aborted";
        } catch (const std::exception& error) {
            end = error.what();
        }
        std::lock_guard<std::mutex> guard(record.Lock);
        record.End = end;
    });
}

} // namespace

// The server stops reading at a quarter of the package: the bar stays there, and a cancel then is an
// abort the server keeps nothing of.
TEST(TessivarFTPUpload, TheProgressIsWhatTheServerHasReadAndACancelBeforeTheEndLeavesItNothing) {
    TTempHome home;
    TFakeFTPServer server("acct", "pw", 32 << 10);
    const std::size_t size = 8u << 20;
    server.SetPauseAt(size / 4);
    TTessivarFTPClient client;
    client.ProgressIntervalMs = 50;
    ASSERT_TRUE(client.Connect("127.0.0.1:" + std::to_string(server.Port()), 21, "acct", "pw"));
    TUploadRecord record;
    std::thread upload =
        StartUpload(client, {WritePackageFile(home, "K_1.zip", size), WritePackageFile(home, "K_1.csv", 60)}, record);
    WaitFor([&] { return server.BodyRead() >= size / 4; });
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // the client fills what it can
    {
        std::lock_guard<std::mutex> guard(record.Lock);
        EXPECT_EQ(record.Progress.Kind, 7);
        EXPECT_EQ(record.Progress.Total, static_cast<std::int32_t>(size + 60));
        EXPECT_GE(record.Progress.Sent, static_cast<std::int32_t>(size * 24 / 100));
        EXPECT_LE(record.Progress.Sent, static_cast<std::int32_t>(size * 27 / 100)) << "the server has read 25%";
        ASSERT_FALSE(record.Messages.empty());
        const std::string& last = record.Messages.back();
        EXPECT_TRUE(last == "FTP sent: 24%" || last == "FTP sent: 25%" || last == "FTP sent: 26%") << last;
    }
    client.Abort();
    upload.join();
    server.ResumeReading();
    WaitFor([&] { return server.TransfersEnded() == 1; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(record.End, "aborted");
    EXPECT_TRUE(server.Files().empty());
}

// A cancel once the last file has gone out waits for the server's answer; one between the files stops
// the package before its CSV file.
TEST(TessivarFTPUpload, ACancelAfterTheLastByteWaitsForTheServersAnswer) {
    struct TCase {
        int CancelAfterTransfers;
        std::string End;
        std::size_t FilesOnServer;
    };
    for (const TCase& c : {TCase{2, "done", 2}, TCase{1, "aborted", 1}}) {
        TTempHome home;
        TFakeFTPServer server("acct", "pw");
        server.SetReplyDelay(600);
        TTessivarFTPClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1:" + std::to_string(server.Port()), 21, "acct", "pw"));
        TUploadRecord record;
        std::thread upload = StartUpload(
            client, {WritePackageFile(home, "K_2.zip", 400000), WritePackageFile(home, "K_2.csv", 60)}, record);
        WaitFor([&] { return server.TransfersEnded() >= c.CancelAfterTransfers; });
        EXPECT_EQ(server.TransfersEnded(), c.CancelAfterTransfers);
        client.Abort();
        upload.join();
        EXPECT_EQ(record.End, c.End) << c.CancelAfterTransfers;
        std::this_thread::sleep_for(std::chrono::milliseconds(700)); // a late answer of the server
        EXPECT_EQ(server.Files().size(), c.FilesOnServer) << c.CancelAfterTransfers;
        if (c.End == "done") {
            std::lock_guard<std::mutex> guard(record.Lock);
            EXPECT_EQ(record.Messages.back(), (home.Path() / "K_2.csv").string() + " sent.");
        }
    }
}
