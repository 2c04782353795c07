// TTessivarClient: one sending to the presentation service: the account check, the package of photos
// in three sizes with its CSV line, and the FTP upload, every step reported through the events.
#pragma once

#include "core/clock.h"
#include "core/object.h"
#include "publish/tessivar_events.h"
#include "publish/tessivar_package.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TTessivarFTPClient;
class TTessivarHTTPClient;

struct TTessivarAccountInfo {
    std::string FTPURL;
    std::string FTPUser;
    std::string FTPPassword;
    std::int32_t PresentationsLimit = 0;
    std::int32_t PresentationsUsed = 0;
    std::int32_t PhotosLimit = 0;
    std::int32_t PhotosUsed = 0;
    std::chrono::system_clock::time_point ValidUntil;
    double DaysLeft = 0;
};

// What the log and the messages show of an account key: "***" (empty stays empty).
std::string MaskedAccountKey(const std::string& key);

class TTessivarClient : public TObject {
public:
    using TNotifyHandler = std::function<void(const TObject* sender)>;
    using TMessageHandler = std::function<void(const std::string& text)>;
    using TEventHandler = std::function<void(const TTessivarEventInfo& info)>;

    // FTPKeyPassphrase decrypts the FTP data of the account reply.
    TTessivarClient(std::string serviceURL, std::string ftpKeyPassphrase, TClock clock = SystemClock());
    ~TTessivarClient() override;

    // The whole sending; raises nothing: every failure ends in OnError, and OnEnd comes last.
    void SendPackage(const TTessivarPackageSource& source);
    // Any thread: the sending stops at its next state change, request poll or FTP wait.
    void Abort();

    // One account request; fills Account or throws (codes 2, 9, 18).
    void Authenticate(TTessivarAccountInfo& account, const std::string& key);
    // Reads the account reply (the text of its HTML body, fields split at ";" or "###").
    void ParseAccountReply(const std::string& reply, const std::string& key, TTessivarAccountInfo& account);

    TNotifyHandler OnEnd, OnStart, OnFinish;
    TMessageHandler OnMessage;
    TEventHandler OnStateChange, OnError;

    TTessivarFTPClient& FTPClient() { return *ftp_; }
    // The folder the package files are written into while they are sent; a private folder of the
    // system's temporary folder unless set (it must exist).
    std::string TemporaryFolder;

private:
    void SetState(std::int32_t state);
    void RaiseState(std::int32_t state);
    void Message(const std::string& text);
    void PrepareAndUploadPackage(const TTessivarAccountInfo& account);
    void ZipperProgress(std::int32_t entryIndex, double percent);
    void Fail(const std::string& line, std::int32_t code, const std::string& message);

    std::string serviceURL_;
    std::string passphrase_;
    TClock clock_;
    const TTessivarPackageSource* source_ = nullptr;
    std::vector<std::unique_ptr<TTessivarPhoto>> photos_;
    std::atomic<bool> aborted_{false};
    std::unique_ptr<TTessivarHTTPClient> http_;
    std::unique_ptr<TTessivarFTPClient> ftp_;
    TTessivarEventInfo info_;
    std::int32_t zipEntryIndex_ = -1;
    std::int32_t zipEntryPercent_ = -1;
};
