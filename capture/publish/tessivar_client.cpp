#include "publish/tessivar_client.h"

#include "core/date_time_format.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/picture_files.h"
#include "core/logger.h"
#include "core/tool_run.h"
#include "publish/tessivar_exceptions.h"
#include "publish/tessivar_ftp_client.h"
#include "publish/tessivar_ftp_data.h"
#include "publish/tessivar_http_client.h"

#include <stdlib.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* RuleLine = "===============================";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::int32_t IntegerOrZero(const std::string& text) {
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : 0;
}

bool ParseDecimal(const std::string& text, double& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

std::string DecimalText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// "YYYY-mm-dd" as local midnight of that day.
bool ParseDate(const std::string& text, std::chrono::system_clock::time_point& time) {
    const auto first = text.find('-');
    const auto second = first == std::string::npos ? first : text.find('-', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    int parts[3];
    const std::string pieces[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                   text.substr(second + 1)};
    for (int i = 0; i < 3; ++i) {
        const auto result = std::from_chars(pieces[i].data(), pieces[i].data() + pieces[i].size(), parts[i]);
        if (pieces[i].empty() || result.ec != std::errc() || result.ptr != pieces[i].data() + pieces[i].size()) {
            return false;
        }
    }
    std::tm local{};
    local.tm_year = parts[0] - 1900;
    local.tm_mon = parts[1] - 1;
    local.tm_mday = parts[2];
    local.tm_isdst = -1;
    std::tm check = local;
    const std::time_t seconds = std::mktime(&check);
    if (seconds == -1 || check.tm_year != local.tm_year || check.tm_mon != local.tm_mon ||
        check.tm_mday != local.tm_mday || parts[0] < 1) {
        return false;
    }
    // Far dates stay within what the clock can count.
    constexpr std::time_t latest = 7'000'000'000; // in the year 2191
    time = std::chrono::system_clock::from_time_t(std::min(seconds, latest));
    return true;
}

// A text that can stand as (part of) a file name in a folder.
bool IsPlainNamePart(const std::string& text) {
    for (const char c : text) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ') {
            return false;
        }
    }
    return true;
}

std::string MakePrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "kavenda-package-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "Cannot create a temporary folder");
    }
    return IncludeTrailingPathDelimiter(pattern);
}

} // namespace

std::string MaskedAccountKey(const std::string& key) {
    return key.empty() ? std::string() : std::string("***");
}

TTessivarClient::TTessivarClient(std::string serviceURL, std::string ftpKeyPassphrase, TClock clock)
    : serviceURL_(std::move(serviceURL)), passphrase_(std::move(ftpKeyPassphrase)), clock_(std::move(clock)),
      http_(std::make_unique<TTessivarHTTPClient>()), ftp_(std::make_unique<TTessivarFTPClient>()) {
    info_.Sender = this;
}

TTessivarClient::~TTessivarClient() = default;

void TTessivarClient::Abort() {
    aborted_ = true;
    http_->Abort();
    ftp_->Abort();
}

void TTessivarClient::Message(const std::string& text) {
    if (OnMessage) {
        OnMessage(text);
    }
}

void TTessivarClient::SetState(std::int32_t state) {
    if (aborted_) {
        throw TTessivarClientActionAborted();
    }
    RaiseState(state);
}

void TTessivarClient::RaiseState(std::int32_t state) {
    info_.Sender = this;
    info_.State = state;
    info_.Message.clear();
    TTessivarPackageCounts& counts = info_.Counts;
    counts.PackagePhotos = source_ ? static_cast<std::int32_t>(source_->Photos.size()) : 0;
    counts.PreparedPhotos = static_cast<std::int32_t>(photos_.size());
    counts.CurrentPhotoName.clear();
    if (counts.PackagePhotos > 0) {
        const std::int32_t index = std::min(counts.PreparedPhotos, counts.PackagePhotos - 1);
        counts.CurrentPhotoName = fs::path(source_->Photos[static_cast<std::size_t>(index)]).filename().string();
    }
    counts.ZipEntries = counts.PreparedPhotos * 3;
    counts.ZipEntryIndex = std::max(zipEntryIndex_, 0);
    counts.ZipEntryPercent = std::max(zipEntryPercent_, 0);
    if (OnStateChange) {
        OnStateChange(info_);
    }
}

void TTessivarClient::Fail(const std::string& line, std::int32_t code, const std::string& message) {
    Message(FORMAT(line, message));
    info_.ErrorCode = code;
    info_.Message = message;
    if (OnError) {
        OnError(info_);
    }
}

void TTessivarClient::SendPackage(const TTessivarPackageSource& source) {
    source_ = &source;
    try {
        if (OnStart) {
            OnStart(this);
        }
        Message("Sending process start.");
        SetState(4);
        TTessivarAccountInfo account;
        Authenticate(account, source.AccountKey);
        SetState(6);
        if (account.ValidUntil < clock_()) {
            throw TTessivarClientException(tecLicenseExpired, "Account license has expired.");
        }
        if (source.Photos.size() <= 1 && account.PhotosUsed >= account.PhotosLimit) {
            throw TTessivarClientException(tecPhotoQuota, "You can't send any more photos.");
        }
        if (source.Photos.size() > 1 && account.PresentationsUsed >= account.PresentationsLimit) {
            throw TTessivarClientException(tecPresentationQuota, "You can't send any more presentations.");
        }
        SetState(7);
        PrepareAndUploadPackage(account);
        if (OnFinish) {
            OnFinish(this);
        }
        Message("Tessivar package sent succefully.");
    } catch (const TTessivarClientException& error) {
        Fail("TessivarClientException: %s", error.Code, error.what());
    } catch (const TFTPClientException& error) {
        Fail("FTPClientException: %s", tecFTPConnection, error.what());
    } catch (const THTTPClientException& error) {
        Fail("HTTPClientException: %s", tecHTTPRequest, error.what());
    } catch (const TTessivarClientActionAborted& error) {
        Fail("Abort!!!: %s", tecAborted, error.what());
    } catch (const TOperationAborted&) {
        // The abort noticed while the bytes went out is the same abort.
        Fail("Abort!!!: %s", tecAborted, TTessivarClientActionAborted().what());
    } catch (const std::exception& error) {
        Fail("Exception: %s", tecNone, error.what());
    } catch (...) {
        Fail("Exception: %s", tecNone, "Unknown error");
    }
    if (OnEnd) {
        OnEnd(this);
    }
}

void TTessivarClient::Authenticate(TTessivarAccountInfo& account, const std::string& key) {
    const std::string shown = MaskedAccountKey(key);
    Log(this, FORMAT("AccountID: %s", shown));
    Log(this, FORMAT("TessivarURL: %s", serviceURL_));
    Message(FORMAT("Sending %s account authentication request.", shown));
    RaiseState(5);
    const std::string reply = http_->RequestEncoded(
        serviceURL_, "license=" + TTessivarHTTPClient::URLEncodeValue(key), "license=" + shown);
    ParseAccountReply(reply, key, account);
}

void TTessivarClient::ParseAccountReply(const std::string& reply, const std::string& key,
                                        TTessivarAccountInfo& account) {
    const std::string shown = MaskedAccountKey(key);
    if (reply.empty()) {
        throw TTessivarClientException(
            tecAuthentication, FORMAT("%s account authentication error: An empty result recieved!", shown));
    }
    const auto open = reply.find("<body>");
    const auto close = reply.find("</body>");
    std::string body;
    if (open != std::string::npos && close != std::string::npos && close > open) {
        body = reply.substr(open + 6, close - open - 6);
    }
    std::vector<std::string> fields = SplitDelimitedText(Replaced(body, "###", ";"), ';');
    // The FTP data is a credential: the log never shows it.
    std::string logged = reply;
    std::string parsing;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool secret = i == 6 && !fields[i].empty();
        if (secret) {
            logged = Replaced(logged, fields[i], "***");
        }
        parsing += (i ? "\n" : "") + (secret ? std::string("***") : fields[i]);
    }
    Log(this, FORMAT("Received: %s", logged));
    Log(this, FORMAT("Parsing: %s", parsing));
    if (fields.size() < 7) {
        throw TTessivarClientException(
            tecAuthentication, FORMAT("%s account authentication error: Wrong informations recieved: %s", shown, reply));
    }
    account.PresentationsLimit = IntegerOrZero(fields[0]);
    account.PresentationsUsed = IntegerOrZero(fields[1]);
    account.PhotosLimit = IntegerOrZero(fields[2]);
    account.PhotosUsed = IntegerOrZero(fields[3]);
    if (!ParseDate(fields[4], account.ValidUntil)) {
        Log(this, FORMAT("Error parsing date: %s - using today's date", fields[4]));
        account.ValidUntil = clock_();
    }
    if (!ParseDecimal(fields[5], account.DaysLeft)) {
        account.DaysLeft = 0;
    }
    const std::string details =
        FORMAT("Account details recieved:\r\n     Account: %s\r\n     Presentations: %d of %d\r\n     Photos: %d of "
               "%d\r\n     Valid: %s (%s days)",
               shown, account.PresentationsUsed, account.PresentationsLimit, account.PhotosUsed, account.PhotosLimit,
               FormatDateTime("yyyy-mm-dd", account.ValidUntil), DecimalText(account.DaysLeft));
    Message(details);
    Log(this, details);
    TTessivarFTPData ftp{account.FTPURL, account.FTPUser, account.FTPPassword};
    if (DecodeFTPData(fields[6], passphrase_, ftp)) {
        account.FTPURL = ftp.URL;
        account.FTPUser = ftp.User;
        account.FTPPassword = ftp.Password;
    }
    Log(this, FORMAT("Decoded FTP data - URL: %s, USER: %s, PASS: %s", account.FTPURL, account.FTPUser, "***"));
    Message(FORMAT("%s account authenticated.", shown));
}

void TTessivarClient::ZipperProgress(std::int32_t entryIndex, double percent) {
    const auto whole = static_cast<std::int32_t>(percent);
    if (percent > 0 && whole % 10 == 0 && (entryIndex != zipEntryIndex_ || whole != zipEntryPercent_)) {
        zipEntryIndex_ = entryIndex;
        zipEntryPercent_ = whole;
        SetState(14);
    }
}

void TTessivarClient::PrepareAndUploadPackage(const TTessivarAccountInfo& account) {
    const TTessivarPackageSource& source = *source_;
    const auto count = static_cast<std::int32_t>(source.Photos.size());
    SetState(8);
    Message(RuleLine);
    Message(FORMAT("Preparing %d package photos", count));
    Message(RuleLine);
    photos_.clear();
    zipEntryIndex_ = -1;
    zipEntryPercent_ = -1;
    SetState(9);
    if (count == 0) {
        throw TTessivarClientException(tecNoPhotos, "");
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string& path = source.Photos[static_cast<std::size_t>(i)];
        if (!IsFile(path)) {
            throw TTessivarClientException(tecPhotoMissing, path);
        }
        SetState(10);
        Message(FORMAT("Preparing %s photo (%d of %d):", path, i + 1, count));
        photos_.push_back(PreparePhoto(path));
        SetState(11);
    }
    SetState(12);
    SetState(13);
    Message(RuleLine);
    Message("Preparing package zip file:");
    Message(RuleLine);
    if (!IsPlainNamePart(source.AccountKey)) {
        throw TTessivarClientException(tecAuthentication, "The account key cannot name the package files.");
    }
    const std::string stamp = std::to_string(DosFileDate(clock_()));
    const bool ownFolder = TemporaryFolder.empty();
    const std::string folder = ownFolder ? MakePrivateFolder() : IncludeTrailingPathDelimiter(TemporaryFolder);
    const std::string zipPath = FORMAT("%s%s_%s.zip", folder, source.AccountKey, stamp);
    const std::string csvPath = FORMAT("%s%s_%s.csv", folder, source.AccountKey, stamp);
    const auto cleanUp = [&] {
        std::error_code ignored;
        fs::remove(zipPath, ignored);
        fs::remove(csvPath, ignored);
        if (ownFolder) {
            fs::remove(folder, ignored);
        }
    };
    try {
        std::vector<TZipEntrySource> entries;
        for (const auto& photo : photos_) {
            entries.push_back({FORMAT("%s/%s", "images", photo->FileName), &photo->Small});
            entries.push_back({FORMAT("%s/%s", "imageslarge", photo->FileName), &photo->Large});
            entries.push_back({FORMAT("%s/%s", "imagesmedium", photo->FileName), &photo->Medium});
        }
        WriteStoredZip(zipPath, entries, [this](std::int32_t index, double percent) { ZipperProgress(index, percent); });
        SetState(15);
        const std::string digest = MD5HexOfFile(zipPath);
        if (digest.empty()) {
            throw std::runtime_error("Cannot read the package file " + zipPath);
        }
        SetState(16);
        Message(RuleLine);
        Message("Preparing package csv file:");
        Message(RuleLine);
        if (const std::error_code error = ReplaceFileContent(csvPath, PackageCSVLine(digest, source))) {
            throw std::system_error(error, csvPath);
        }
        SetState(17);
        SetState(18);
        if (ftp_->Connect(account.FTPURL, 21, account.FTPUser, account.FTPPassword)) {
            Message("Uploading FTP package...");
            ftp_->PutFiles({zipPath, csvPath});
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}
