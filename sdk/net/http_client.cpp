#include "net/http_client.h"

#include "net/curl_sockets.h"
#include "net/url_encoding.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>

namespace {

// Loopback addresses never go through a proxy; the user's own exceptions still count.
std::string NoProxyList() {
    const char* user = std::getenv("no_proxy");
    if (!user || !*user) {
        user = std::getenv("NO_PROXY");
    }
    return std::string(user && *user ? std::string(user) + "," : std::string()) + "localhost,127.0.0.1,::1";
}

std::string EscapePath(const std::string& path) {
    return PercentEncode(path, "-._~!$&'()*+,;=:@/?%");
}

// What the transfer's callbacks share; an exception of an event waits here until curl has returned.
struct TTransfer {
    const std::function<int(const char*, int)>* OnInput = nullptr;
    const std::function<int(char*, int)>* OnCanWrite = nullptr;
    const std::function<void()>* OnProcessHeaders = nullptr;
    const std::atomic<bool>* Abort = nullptr;
    std::vector<std::pair<std::string, std::string>>* Headers = nullptr;
    const std::function<void(std::int64_t, std::int64_t)>* OnSendProgress = nullptr;
    const std::function<bool()>* OnBodySent = nullptr;
    TCurlSockets Sockets;
    std::int64_t BodyLength = 0;
    std::int64_t Acknowledged = -1;
    bool BodyOut = false;
    // OnBodySent said the request runs to its reply.
    bool Committed = false;
    std::exception_ptr Error;

    bool Aborting() const { return !Committed && Abort && Abort->load(); }
};

// Bytes handed to the socket that the peer has not acknowledged yet; 0 when the socket cannot tell.
std::int64_t Unacknowledged(const TCurlSockets& sockets) {
    // While a second connection attempt is open it is unknown which one carries the body.
    if (sockets.Open().size() != 1) {
        return 0;
    }
    return std::max<std::int64_t>(TCurlSockets::Unacknowledged(sockets.Open().front()), 0);
}

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    const std::size_t bytes = size * count;
    if (!*transfer->OnInput) {
        return bytes;
    }
    try {
        const int taken = (*transfer->OnInput)(data, static_cast<int>(bytes));
        return taken == static_cast<int>(bytes) ? bytes : 0;
    } catch (...) {
        transfer->Error = std::current_exception();
        return 0;
    }
}

std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    if (!*transfer->OnCanWrite) {
        return 0;
    }
    if (transfer->Aborting()) {
        return CURL_READFUNC_ABORT;
    }
    try {
        const int room = static_cast<int>(std::min<std::size_t>(size * count, 1 << 30));
        const int put = (*transfer->OnCanWrite)(buffer, room);
        return static_cast<std::size_t>(std::clamp(put, 0, room));
    } catch (...) {
        transfer->Error = std::current_exception();
        return CURL_READFUNC_ABORT;
    }
}

std::string Trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') {
        ++first;
    }
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') {
        --last;
    }
    return text.substr(first, last - first);
}

// One reply header line; the blank line after them completes the headers. A status line (a new reply,
// after an interim one) forgets the headers of the one before.
std::size_t Header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    const std::size_t bytes = size * count;
    const std::string line(data, bytes);
    const std::string text = Trimmed(line);
    try {
        if (text.empty()) {
            if (*transfer->OnProcessHeaders) {
                (*transfer->OnProcessHeaders)();
            }
        } else if (text.rfind("HTTP/", 0) == 0) {
            transfer->Headers->clear();
        } else if (const auto colon = text.find(':'); colon != std::string::npos) {
            transfer->Headers->emplace_back(Trimmed(text.substr(0, colon)), Trimmed(text.substr(colon + 1)));
        }
    } catch (...) {
        transfer->Error = std::current_exception();
        return 0;
    }
    return bytes;
}

// The body counts as received once the peer has acknowledged it: what curl has handed to the socket,
// less what still waits in the socket's send queue.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t handed) {
    auto* transfer = static_cast<TTransfer*>(user);
    try {
        if (transfer->BodyLength > 0 && handed >= transfer->BodyLength && !transfer->BodyOut) {
            transfer->BodyOut = true;
            transfer->Committed = *transfer->OnBodySent && (*transfer->OnBodySent)();
        }
        if (transfer->BodyLength > 0 && *transfer->OnSendProgress) {
            const std::int64_t received =
                std::clamp<std::int64_t>(handed - Unacknowledged(transfer->Sockets), 0, transfer->BodyLength);
            if (received != transfer->Acknowledged) {
                transfer->Acknowledged = received;
                (*transfer->OnSendProgress)(received, transfer->BodyLength);
            }
        }
    } catch (...) {
        transfer->Error = std::current_exception();
        return 1;
    }
    return transfer->Aborting() ? 1 : 0;
}

} // namespace

TLHTTPClient::TLHTTPClient() {
    CurlGlobalInit();
}

TLHTTPClient::~TLHTTPClient() = default;

bool TLHTTPClient::DecomposeURL(const std::string& url, std::string& host, std::string& uri,
                                std::uint16_t& port) {
    std::string rest = url;
    bool secure = false;
    const auto scheme = rest.find("://");
    if (scheme != std::string::npos) {
        std::string name = rest.substr(0, scheme);
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        secure = name == "https";
        rest = rest.substr(scheme + 3);
    }
    const auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    uri = EscapePath(slash == std::string::npos ? std::string("/") : rest.substr(slash));
    port = secure ? 443 : 80;
    // An empty port is the default one; a port that is no number from 1 to 65535 stays part of the host,
    // so that the request fails on the address instead of going to another port.
    const auto colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        const char* first = authority.data() + colon + 1;
        const char* last = authority.data() + authority.size();
        unsigned value = 0;
        const auto parsed = std::from_chars(first, last, value);
        if (first == last) {
            authority.erase(colon);
        } else if (parsed.ec == std::errc() && parsed.ptr == last && value >= 1 && value <= 65535) {
            port = static_cast<std::uint16_t>(value);
            authority.erase(colon);
        }
    }
    host = authority;
    return secure;
}

void TLHTTPClient::SetURL(const std::string& url) {
    std::string host, uri;
    std::uint16_t port = 80;
    SetSecure(DecomposeURL(url, host, uri, port));
    SetHost(host);
    SetPort(port);
    SetURI(uri);
}

void TLHTTPClient::SetTimeouts(int connectSeconds, int idleSeconds) {
    connectSeconds_ = connectSeconds;
    idleSeconds_ = idleSeconds;
}

void TLHTTPClient::SendRequest() {
    pending_ = true;
    status_ = 0;
}

bool TLHTTPClient::CallAction() {
    if (!pending_) {
        return false;
    }
    pending_ = false;
    // The transfer's socket list outlives the handle, which closes its cached connection through it.
    TTransfer transfer;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        if (OnError) {
            OnError("The HTTP client cannot start");
        }
        return true;
    }
    const std::string url =
        std::string(secure_ ? "https://" : "http://") + host_ + ":" + std::to_string(port_) + uri_;
    responseHeaders_.clear();
    timedOut_ = false;
    transfer.OnInput = &OnInput;
    transfer.OnCanWrite = &OnCanWrite;
    transfer.OnProcessHeaders = &OnProcessHeaders;
    transfer.Abort = abort_;
    transfer.Headers = &responseHeaders_;
    transfer.OnSendProgress = &OnSendProgress;
    transfer.OnBodySent = &OnBodySent;
    transfer.BodyLength = method_ == hmPost || method_ == hmPut ? contentLength_ : 0;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    switch (method_) {
    case hmHead:
        curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
        break;
    case hmGet:
        curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
        break;
    case hmPost:
        curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(contentLength_));
        break;
    case hmPut:
        curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(contentLength_));
        break;
    }
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &Read);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &transfer);
    // The whole body goes at once, without waiting for an interim reply first.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(curl_slist_append(nullptr, "Expect:"),
                                                                        &curl_slist_free_all);
    for (const std::string& line : extraHeaders_) {
        if (curl_slist* more = curl_slist_append(headers.get(), line.c_str())) {
            headers.release();
            headers.reset(more);
        }
    }
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &Header);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    const std::string noProxy = NoProxyList();
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, long(connectSeconds_));
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, long(idleSeconds_));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, long(totalTimeoutMs_));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    transfer.Sockets.Attach(curl.get());
    const CURLcode result = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status_);
    timedOut_ = result == CURLE_OPERATION_TIMEDOUT && totalTimeoutMs_ > 0;
    if (transfer.Error) {
        std::rethrow_exception(transfer.Error);
    }
    if (result == CURLE_OK) {
        if (OnDoneInput) {
            OnDoneInput();
        }
    } else if (OnError) {
        OnError(errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result)));
    }
    return true;
}

std::string TLHTTPClient::ResponseHeader(const std::string& name) const {
    std::string value;
    for (const auto& [key, text] : responseHeaders_) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](unsigned char a, unsigned char b) {
                return std::tolower(a) == std::tolower(b);
            })) {
            value = text;
        }
    }
    return value;
}
