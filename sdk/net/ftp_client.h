// TLFTPClient: the FTP client the presentation-service upload talks through, on libcurl. A connection is
// opened and logged in by Connect; each Put uploads one file in binary mode into the folder the login
// places the account in, over that same logged-in connection. Every reply line of the server reaches
// OnControl.
#pragma once

#include "net/curl_sockets.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TLFTPClient {
public:
    TLFTPClient();
    ~TLFTPClient();
    TLFTPClient(const TLFTPClient&) = delete;
    TLFTPClient& operator=(const TLFTPClient&) = delete;

    // A connection that takes longer than ConnectSeconds, or a transfer that stalls for IdleSeconds, ends
    // with an error. Defaults: 15 s and 30 s.
    void SetTimeouts(int connectSeconds, int idleSeconds);
    // While the flag is set, a running call ends with an error at its next progress report (unless
    // OnFileSent kept the upload going).
    void SetAbortFlag(const std::atomic<bool>* abort) { abort_ = abort; }

    // Connects to Host:Port and logs in. Answers true once logged in; otherwise false with ErrorText set
    // (and LoginRefused when the server refused the user or the password). The password is never written
    // anywhere.
    bool Connect(const std::string& host, std::uint16_t port, const std::string& user,
                 const std::string& password);
    // Uploads LocalFile under its own file name over the connection to the last Connect's server (a lost
    // connection is opened and logged in again). Answers
    // true when the server confirmed the whole file; otherwise false with ErrorText set. An upload that
    // ends before the whole file has gone out ends its data connection with a reset, so that the server
    // cannot take a part for the file. Exceptions of OnSendProgress and OnFileSent end the upload and
    // pass through.
    bool Put(const std::string& localFile);
    // Closes the connection; the next call opens a new one.
    void Disconnect();

    // Whether the server greeted the last connection.
    bool GreetingReceived() const { return greeted_; }
    bool LoginRefused() const { return loginRefused_; }
    const std::string& ErrorText() const { return errorText_; }
    // The server's last reply line.
    const std::string& LastReply() const { return lastReply_; }

    // One reply line of the server (without its line break).
    std::function<void(const std::string& line)> OnControl;
    // The server has acknowledged Received of the Total bytes of the running upload's file (as far as
    // the socket tells): called at every turn of the upload, at least once a second, also while the
    // count stands still. Total once the server has confirmed the file.
    std::function<void(std::int64_t received, std::int64_t total)> OnSendProgress;
    // The last byte of the file has been handed to the socket: answers whether the upload now runs to
    // the server's reply whatever the abort flag says.
    std::function<bool()> OnFileSent;

    // The file name as it goes into an address: every byte but letters, digits and "-._~" escaped.
    static std::string EscapeName(const std::string& name);

private:
    struct TTransfer;
    struct TCurlCleanup {
        void operator()(void* curl) const;
    };
    bool Perform(const std::string& url, bool connectOnly, const std::string& localFile);
    static std::size_t Control(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t ReadFile(char* buffer, std::size_t size, std::size_t count, void* user);
    static int Progress(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t uploaded);
    // The data connection of the running upload is about to close; answers whether with a reset.
    bool DataClosing(curl_socket_t socket);

    std::string host_;
    std::uint16_t port_ = 21;
    std::string user_;
    std::string password_;
    bool greeted_ = false;
    bool loginRefused_ = false;
    std::string errorText_;
    std::string lastReply_;
    int connectSeconds_ = 15;
    int idleSeconds_ = 30;
    const std::atomic<bool>* abort_ = nullptr;
    // The running call's transfer, while Perform runs.
    TTransfer* transfer_ = nullptr;
    // Declared before the handle: its cached connections close through it.
    TCurlSockets sockets_;
    // The handle keeps the logged-in connection between the calls.
    std::unique_ptr<void, TCurlCleanup> curl_;
};
