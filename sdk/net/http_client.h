// TLHTTPClient: the HTTP client the update check talks through, on libcurl. One request at a time; its
// reply arrives through the client's events while CallAction runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class TLHTTPClient {
public:
    enum TMethod { hmGet };

    TLHTTPClient();
    ~TLHTTPClient();
    TLHTTPClient(const TLHTTPClient&) = delete;
    TLHTTPClient& operator=(const TLHTTPClient&) = delete;

    // Splits an address into host, port (80, or 443 for "https") and the request path with its query,
    // escaping the characters a path cannot hold (blanks, brackets, ...). Answers whether the address is
    // a secure one.
    static bool DecomposeURL(const std::string& url, std::string& host, std::string& uri,
                             std::uint16_t& port);

    void SetMethod(TMethod method) { method_ = method; }
    void SetHost(const std::string& host) { host_ = host; }
    void SetPort(std::uint16_t port) { port_ = port; }
    void SetURI(const std::string& uri) { uri_ = uri; }
    void SetSecure(bool secure) { secure_ = secure; }
    const std::string& URI() const { return uri_; }

    // A connection that takes longer than ConnectSeconds, or a reply that stalls for IdleSeconds, ends
    // the request with an error. Defaults: 15 s and 30 s.
    void SetTimeouts(int connectSeconds, int idleSeconds);
    // While the flag is set, a running request ends with an error at its next progress report.
    void SetAbortFlag(const std::atomic<bool>* abort) { abort_ = abort; }

    // Queues the request; CallAction carries it out.
    void SendRequest();
    // Runs the client: a queued request is carried out to its end, its body handed to OnInput piece by
    // piece, then OnDoneInput (whatever the reply's status) or OnError with the failure's text. Answers
    // whether a request was carried out. Exceptions of the events pass through.
    bool CallAction();
    // The HTTP status of the last reply, 0 without one.
    long ResponseStatus() const { return status_; }
    // Forgets a queued request.
    void Disconnect() { pending_ = false; }

    // A piece of the reply's body arrived; answers the number of bytes taken.
    std::function<int(const char* buffer, int size)> OnInput;
    std::function<void()> OnDoneInput;
    std::function<void(const std::string& message)> OnError;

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
    const std::atomic<bool>* abort_ = nullptr;
};
