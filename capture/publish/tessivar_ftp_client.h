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
    // Any thread: the upload stops at its next step. Once the last file of the upload has gone out to
    // the socket the abort comes too late: the server's reply tells the outcome.
    void Abort();

    // The least time between two progress reports; the progress counts what the server has received.
    int ProgressIntervalMs = 1000;

    TMessageHandler OnMessage;
    TEventHandler OnLoggedIn, OnConnected, OnConnectDone, OnConnecting, OnUploadEnd, OnProgress, OnUploadStart;

    // Host without a leading "ftp://", "http://" or "https://" (the first of each) and one trailing "/".
    static std::string CleanHost(const std::string& host);

private:
    void Raise(const TEventHandler& handler, std::int32_t kind);
    void Message(const std::string& text);
    void CheckAborted() const;
    bool Aborted() const { return aborted_ && phase_ != PhaseFileOut; }
    void BytesReceived(std::int64_t received);
    // Answers whether the upload runs on to the server's reply: the abort and the last byte of the
    // upload's last file meet here, whichever comes first wins.
    bool TakeLastFileOut();

    static constexpr int PhaseRunning = 0;
    static constexpr int PhaseAborted = 1;
    static constexpr int PhaseFileOut = 2;

    std::unique_ptr<TLFTPClient> ftp_;
    std::atomic<bool> aborted_{false};
    std::atomic<int> phase_{PhaseRunning};
    // Whether the file PutFile uploads is the last of its upload.
    bool lastFile_ = true;
    bool transferComplete_ = false;
    std::int32_t sent_ = 0;
    std::int32_t total_ = 0;
    std::int64_t lastProgressMs_ = 0;
    std::string host_;
    std::uint16_t port_ = 21;
    std::string user_;
    TTessivarEventInfo info_;
};
