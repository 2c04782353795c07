#include "net/http_client.h"

#include <curl/curl.h>

#include <cctype>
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

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool KeptInPath(unsigned char c) {
    static const std::string allowed = "-._~!$&'()*+,;=:@/?%";
    return std::isalnum(c) || allowed.find(static_cast<char>(c)) != std::string::npos;
}

std::string EscapePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptInPath(c)) {
            escaped += ch;
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 0x0F];
        }
    }
    return escaped;
}

// What the transfer's callbacks share; an exception of an event waits here until curl has returned.
struct TTransfer {
    const std::function<int(const char*, int)>* OnInput = nullptr;
    const std::atomic<bool>* Abort = nullptr;
    std::exception_ptr Error;
};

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

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<TTransfer*>(user);
    return transfer->Abort && transfer->Abort->load() ? 1 : 0;
}

} // namespace

TLHTTPClient::TLHTTPClient() {
    GlobalInit();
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
    const auto colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        try {
            port = static_cast<std::uint16_t>(std::stoi(authority.substr(colon + 1)));
        } catch (const std::exception&) {
        }
        authority = authority.substr(0, colon);
    }
    host = authority;
    return secure;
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
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        if (OnError) {
            OnError("The HTTP client cannot start");
        }
        return true;
    }
    const std::string url =
        std::string(secure_ ? "https://" : "http://") + host_ + ":" + std::to_string(port_) + uri_;
    TTransfer transfer{&OnInput, abort_, nullptr};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    const std::string noProxy = NoProxyList();
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, long(connectSeconds_));
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, long(idleSeconds_));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    const CURLcode result = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status_);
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
