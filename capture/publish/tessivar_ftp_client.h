// TTessivarFTPClient: uploads the package files to the presentation service's FTP server over one
// logged-in connection, reporting connection steps and progress.
#pragma once

#include "core/object.h"
#include "publish/tessivar_events.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TLFTPClient;

class TTessivarFTPClient : public TObject {
public:
    using TEventHandler = std::function<void(const TTessivarEventInfo& info)>;
    using TMessageHandler = std::function<void(const std::string& text)>;

    TTessivarFTPClient();
    ~TTessivarFTPClient() override;

    // True when logged in; a host written "host:port" names its own port. Throws TFTPClientException (6 refused at once, 5 connection error, 7 login
    // refused with the server's last reply) or TTessivarClientActionAborted.
    bool Connect(const std::string& host, std::uint16_t port, const std::string& user,
                 const std::string& password);
    // Uploads each file in order; raises OnUploadStart (kind 5, total bytes) first and OnUploadEnd
    // (kind 6) last.
    void PutFiles(const std::vector<std::string>& list);
    // Uploads one file over the connection Connect opened (the password goes over the wire once a
    // package); throws TFTPClientException code 8 "File transfer error: " + the failure's text, or the abort.
    bool PutFile(const std::string& fileName);
    // Any thread.
    void Abort() { aborted_ = true; }

    // The least time between two progress reports.
    int ProgressIntervalMs = 1000;

    TMessageHandler OnMessage;
    TEventHandler OnLoggedIn, OnConnected, OnConnectDone, OnConnecting, OnUploadEnd, OnProgress, OnUploadStart;

    // Host without a leading "ftp://", "http://" or "https://" (the first of each) and one trailing "/".
    static std::string CleanHost(const std::string& host);

private:
    void Raise(const TEventHandler& handler, std::int32_t kind);
    void Message(const std::string& text);
    void CheckAborted() const;
    void BytesSent(std::int64_t bytes);

    std::unique_ptr<TLFTPClient> ftp_;
    std::atomic<bool> aborted_{false};
    bool transferComplete_ = false;
    std::int32_t sent_ = 0;
    std::int32_t total_ = 0;
    std::int64_t lastProgressMs_ = 0;
    std::string host_;
    std::uint16_t port_ = 21;
    std::string user_;
    TTessivarEventInfo info_;
};
