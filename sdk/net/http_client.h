// TLHTTPClient: the HTTP client the update check and the uploads talk through, on libcurl. One request at
// a time; its body is pulled from OnCanWrite and its reply arrives through the client's events while
// CallAction runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TLHTTPClient {
public:
    enum TMethod { hmHead, hmGet, hmPost, hmPut };

    TLHTTPClient();
    ~TLHTTPClient();
    TLHTTPClient(const TLHTTPClient&) = delete;
    TLHTTPClient& operator=(const TLHTTPClient&) = delete;

    // Splits an address into host, port (80, or 443 for "https") and the request path with its query,
    // escaping the characters a path cannot hold (blanks, brackets, ...). A port that is no number from 1
    // to 65535 stays in Host, so that a request to it fails. Answers whether the address is a secure one.
    static bool DecomposeURL(const std::string& url, std::string& host, std::string& uri,
                             std::uint16_t& port);

    // Host, port, path and security of an address (DecomposeURL).
    void SetURL(const std::string& url);
    void SetMethod(TMethod method) { method_ = method; }
    void SetHost(const std::string& host) { host_ = host; }
    void SetPort(std::uint16_t port) { port_ = port; }
    void SetURI(const std::string& uri) { uri_ = uri; }
    void SetSecure(bool secure) { secure_ = secure; }
    const std::string& URI() const { return uri_; }

    // A connection that takes longer than ConnectSeconds, or a reply that stalls for IdleSeconds, ends
    // the request with an error. Defaults: 15 s and 30 s.
    void SetTimeouts(int connectSeconds, int idleSeconds);
    // A request that has not ended after Milliseconds ends with an error (TimedOut then answers true);
    // 0: no limit (the default).
    void SetTotalTimeout(int milliseconds) { totalTimeoutMs_ = milliseconds; }
    // While the flag is set, a running request ends with an error at its next progress report (unless
    // OnBodySent kept it going).
    void SetAbortFlag(const std::atomic<bool>* abort) { abort_ = abort; }

    // Header lines ("Name: value") sent with every request until cleared.
    void AddExtraHeader(const std::string& line) { extraHeaders_.push_back(line); }
    void ClearExtraHeaders() { extraHeaders_.clear(); }
    // The length of the body that POST and PUT send; the body itself comes from OnCanWrite.
    void SetContentLength(std::int64_t length) { contentLength_ = length; }

    // Queues the request; CallAction carries it out.
    void SendRequest();
    // Runs the client: a queued request is carried out to its end, its body handed to OnInput piece by
    // piece, then OnDoneInput (whatever the reply's status) or OnError with the failure's text. Answers
    // whether a request was carried out. Exceptions of the events pass through.
    bool CallAction();
    // The HTTP status of the last reply, 0 without one.
    long ResponseStatus() const { return status_; }
    // The last value of the reply's header Name (any case), empty when the reply has none.
    std::string ResponseHeader(const std::string& name) const;
    // Whether the last request ended by the total time-out.
    bool TimedOut() const { return timedOut_; }
    // Forgets a queued request.
    void Disconnect() { pending_ = false; }

    // The body of a POST or PUT wants more data: fill up to Size bytes of Buffer and answer how many were
    // put (0: the body is complete). Without a handler the body is empty.
    std::function<int(char* buffer, int size)> OnCanWrite;
    // Every header line of the reply has arrived.
    std::function<void()> OnProcessHeaders;
    // A piece of the reply's body arrived; answers the number of bytes taken.
    std::function<int(const char* buffer, int size)> OnInput;
    std::function<void()> OnDoneInput;
    std::function<void(const std::string& message)> OnError;
    // The peer has acknowledged Received of the Total bytes of the body (as far as the socket tells;
    // called when the count changes).
    std::function<void(std::int64_t received, std::int64_t total)> OnSendProgress;
    // The last byte of the body has been handed to the socket: answers whether the request now runs to
    // its reply whatever the abort flag says.
    std::function<bool()> OnBodySent;

private:
    TMethod method_ = hmGet;
    std::string host_;
    std::uint16_t port_ = 80;
    std::string uri_ = "/";
    bool secure_ = false;
    bool pending_ = false;
    long status_ = 0;
    int connectSeconds_ = 15;
    int idleSeconds_ = 30;
    int totalTimeoutMs_ = 0;
    bool timedOut_ = false;
    const std::atomic<bool>* abort_ = nullptr;
    std::vector<std::string> extraHeaders_;
    std::int64_t contentLength_ = 0;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
};
