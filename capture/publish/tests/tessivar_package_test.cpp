#include "publish/tessivar_exceptions.h"
#include "publish/tessivar_ftp_data.h"
#include "publish/tessivar_http_client.h"
#include "publish/tessivar_package.h"
#include "tessivar_test_support.h"

#include "core/testing/temp_home.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TSize DecodedSize(const TBytes& data, bool png) {
    TBGRABitmap bitmap;
    if (png) {
        TVyxReaderPNG().ImageRead(data, bitmap);
    } else {
        TVyxReaderJPEG().ImageRead(data, bitmap);
    }
    return TSize{bitmap.Width(), bitmap.Height()};
}

} // namespace

TEST(TessivarPackage, PhotosAreFittedTo900AndThenTo500) {
    struct TCase {
        int W, H, MediumW, MediumH, SmallW, SmallH;
    };
    const TCase cases[] = {
        {400, 300, 400, 300, 400, 300},     // already small: kept, still re-encoded
        {1200, 1200, 900, 900, 500, 500},   // square
        {1000, 3000, 300, 900, 167, 500},   // 500 / 900 x 300 = 166.67
        {3000, 1000, 900, 300, 500, 167},
        {1800, 1002, 900, 501, 500, 278},   // 900 / 1800 x 1002 = 501; 500 / 900 x 501 = 278.3
    };
    for (const TCase& c : cases) {
        int w = c.W, h = c.H;
        FitToLimit(w, h, 900);
        EXPECT_EQ(w, c.MediumW) << c.W << "x" << c.H;
        EXPECT_EQ(h, c.MediumH) << c.W << "x" << c.H;
        FitToLimit(w, h, 500);
        EXPECT_EQ(w, c.SmallW) << c.W << "x" << c.H;
        EXPECT_EQ(h, c.SmallH) << c.W << "x" << c.H;
    }
    int w = 1000, h = 250; // 900 / 1000 x 250 = 225; a half goes to the even neighbour
    FitToLimit(w, h, 500);
    EXPECT_EQ(h, 125);
}

TEST(TessivarPackage, PreparePhotoKeepsTheFileAndEncodesTwoSmallerVersions) {
    TTempHome home;
    const std::string jpeg = (home.Path() / "Shoe_0001.Jpg").string();
    WriteJPEGForTest(jpeg, 1000, 3000);
    const auto photo = PreparePhoto(jpeg);
    EXPECT_EQ(photo->FileName, "Shoe_0001.Jpg");
    std::ifstream in(jpeg, std::ios::binary);
    EXPECT_EQ(photo->Large, TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_EQ(DecodedSize(photo->Medium, false), (TSize{300, 900}));
    EXPECT_EQ(DecodedSize(photo->Small, false), (TSize{167, 500}));

    // A cut-out keeps its transparency in the smaller versions.
    const std::string png = (home.Path() / "cut.png").string();
    WritePNGForTest(png, 40, 30, 0);
    const auto cut = PreparePhoto(png);
    TBGRABitmap small;
    TVyxReaderPNG().ImageRead(cut->Small, small);
    EXPECT_EQ(small.Width(), 40);
    EXPECT_EQ(small.ScanLine(0)[0].alpha, 0);

    const std::string other = (home.Path() / "photo.jpeg").string();
    WriteJPEGForTest(other, 20, 20);
    try {
        PreparePhoto(other);
        FAIL() << "a .jpeg photo was taken";
    } catch (const TTessivarClientException& error) {
        EXPECT_EQ(error.Code, tecUnsupportedPhoto);
        EXPECT_EQ(error.what(), other);
    }
}

TEST(TessivarPackage, TheCSVLineQuotesOnlyFieldsThatNeedIt) {
    TTessivarPackageSource source;
    source.AccountKey = "KEY42";
    source.HorizontalSteps = 36;
    source.VerticalSteps = 2;
    source.Name = "Shoe";
    source.Description = "a;b \"best\"\\nsecond";
    EXPECT_EQ(PackageCSVLine("0123abcd", source), "0123abcd;KEY42;36;2;Shoe;\"a;b \"\"best\"\"\\nsecond\"\r\n");
    source.Name = "";
    source.Description = "plain";
    EXPECT_EQ(PackageCSVLine("d", source), "d;KEY42;36;2;;plain\r\n");
}

TEST(TessivarPackage, TheStampIsTheLocalTimeInTheDosLayout) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 9;
    local.tm_hour = 17;
    local.tm_min = 45;
    local.tm_sec = 31;
    local.tm_isdst = -1;
    const auto time = std::chrono::system_clock::from_time_t(std::mktime(&local));
    EXPECT_EQ(DosFileDate(time), (44u << 25) | (3u << 21) | (9u << 16) | (17u << 11) | (45u << 5) | 15u);
    local.tm_year = 1975 - 1900;
    EXPECT_EQ(DosFileDate(std::chrono::system_clock::from_time_t(std::mktime(&local))), 0u);
}

TEST(TessivarPackage, TheZipHoldsStoredEntriesInOrderAndReportsItsProgress) {
    TTempHome home;
    const TBytes first(5000, 1);
    const TBytes second(300, 2);
    const std::string path = (home.Path() / "package.zip").string();
    int calls = 0;
    std::int32_t lastIndex = -1;
    WriteStoredZip(path, {{"images/a.jpg", &first}, {"imageslarge/a.jpg", &second}},
                   [&](std::int32_t index, double percent) {
                       ++calls;
                       EXPECT_GE(index, lastIndex);
                       EXPECT_GE(percent, 0.0);
                       EXPECT_LE(percent, 100.0);
                       lastIndex = index;
                   });
    EXPECT_GT(calls, 0);
    EXPECT_EQ(lastIndex, 1);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_get_num_entries(archive, 0), 2);
    zip_stat_t stat;
    zip_stat_index(archive, 0, 0, &stat);
    EXPECT_STREQ(stat.name, "images/a.jpg");
    EXPECT_EQ(stat.comp_method, ZIP_CM_STORE);
    EXPECT_EQ(stat.size, 5000u);
    zip_stat_index(archive, 1, 0, &stat);
    EXPECT_STREQ(stat.name, "imageslarge/a.jpg");
    zip_close(archive);

    // A handler that stops the writing leaves no file.
    const std::string stopped = (home.Path() / "stopped.zip").string();
    EXPECT_THROW(WriteStoredZip(stopped, {{"a", &first}},
                                [](std::int32_t, double) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(stopped));
}

TEST(TessivarRequest, FormDataIsEncodedForAQuery) {
    struct TCase {
        const char* Text;
        const char* Encoded;
    };
    const TCase cases[] = {
        {"license=AB 12", "license=AB+12"},
        {"a&b=c", "a&b=c"},
        {"x;y", "x%3By"},
        {"_@!$'()*-.~", "_@!$'()*-.%7E"},
        {"\xC5\xBC/", "%C5%BC%2F"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TTessivarHTTPClient::URLEncode(c.Text), c.Encoded) << c.Text;
    }
    // A value cannot add fields of its own.
    EXPECT_EQ(TTessivarHTTPClient::URLEncodeValue("k&admin=1"), "k%26admin%3D1");
}

TEST(TessivarFTPData, DecryptsTheServicesFieldAndRefusesAWrongDigest) {
    const std::string passphrase = "a passphrase of the service";
    for (const char* password : {"pw", "a password long enough to pass 16 bytes"}) {
        TTessivarFTPData data;
        ASSERT_TRUE(DecodeFTPData(FTPFieldForTest("ftp://upload.example/", "user7", password, passphrase),
                                  passphrase, data));
        EXPECT_EQ(data.URL, "ftp://upload.example/");
        EXPECT_EQ(data.User, "user7");
        EXPECT_EQ(data.Password, password);
    }
    TTessivarFTPData kept{"u", "v", "w"};
    const std::string text = "ftp://x###user###pass";
    EXPECT_FALSE(DecodeFTPData(EncodeFTPDataForTest(text + MD5Hex("other"), passphrase), passphrase, kept));
    EXPECT_FALSE(DecodeFTPData(FTPFieldForTest("ftp://x", "user", "pass", passphrase), "another phrase", kept));
    EXPECT_FALSE(DecodeFTPData("short", passphrase, kept));
    EXPECT_EQ(kept.URL, "u");
    EXPECT_EQ(kept.Password, "w");
}

TEST(TessivarFTPData, AFileDigestIsEmptyWhenTheFileCannotBeRead) {
    TTempHome home;
    const std::string file = (home.Path() / "package.zip").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << "abc";
    }
    EXPECT_EQ(MD5HexOfFile(file), MD5Hex("abc"));
    // A folder opens as a stream on Linux but gives no content: it has no digest either.
    for (const std::string& unreadable : {(home.Path() / "missing.zip").string(), home.Path().string()}) {
        EXPECT_EQ(MD5HexOfFile(unreadable), "") << unreadable;
    }
}
