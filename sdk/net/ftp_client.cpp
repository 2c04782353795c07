#include "net/ftp_client.h"

#include "net/url_encoding.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>


struct TLFTPClient::TTransfer {
    TLFTPClient* Client = nullptr;
    std::FILE* File = nullptr;
    std::int64_t Sent = 0;
    std::exception_ptr Error;
};

TLFTPClient::TLFTPClient() {
    CurlGlobalInit();
}

TLFTPClient::~TLFTPClient() = default;

void TLFTPClient::TCurlCleanup::operator()(void* curl) const {
    curl_easy_cleanup(static_cast<CURL*>(curl));
}

void TLFTPClient::SetTimeouts(int connectSeconds, int idleSeconds) {
    connectSeconds_ = connectSeconds;
    idleSeconds_ = idleSeconds;
}

std::string TLFTPClient::EscapeName(const std::string& name) {
    return PercentEncode(name, "-._~");
}

bool TLFTPClient::Connect(const std::string& host, std::uint16_t port, const std::string& user,
                          const std::string& password) {
    host_ = host;
    port_ = port;
    user_ = user;
    password_ = password;
    return Perform("ftp://" + host_ + ":" + std::to_string(port_) + "/", true, std::string());
}

bool TLFTPClient::Put(const std::string& localFile) {
    const auto slash = localFile.find_last_of('/');
    const std::string name = slash == std::string::npos ? localFile : localFile.substr(slash + 1);
    return Perform("ftp://" + host_ + ":" + std::to_string(port_) + "/" + EscapeName(name), false, localFile);
}

void TLFTPClient::Disconnect() {
    greeted_ = false;
    curl_.reset();
}

bool TLFTPClient::Perform(const std::string& url, bool connectOnly, const std::string& localFile) {
    greeted_ = false;
    loginRefused_ = false;
    errorText_.clear();
    if (host_.empty()) {
        errorText_ = "No server address";
        return false;
    }
    // One handle for every call: libcurl keeps its connection, logged in, for the next transfer.
    if (curl_) {
        curl_easy_reset(static_cast<CURL*>(curl_.get()));
    } else {
        curl_.reset(curl_easy_init());
    }
    if (!curl_) {
        errorText_ = "The FTP client cannot start";
        return false;
    }
    CURL* curl = static_cast<CURL*>(curl_.get());
    TTransfer transfer;
    transfer.Client = this;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(nullptr, &std::fclose);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connectSeconds_));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(idleSeconds_));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Control);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    if (connectOnly) {
        // Logging in without a transfer leaves the connection open for the uploads.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        file.reset(std::fopen(localFile.c_str(), "rb"));
        if (!file) {
            errorText_ = "Cannot open " + localFile;
            return false;
        }
        std::fseek(file.get(), 0, SEEK_END);
        const long size = std::ftell(file.get());
        std::fseek(file.get(), 0, SEEK_SET);
        transfer.File = file.get();
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    }
    const CURLcode result = curl_easy_perform(curl);
    if (transfer.Error) {
        std::rethrow_exception(transfer.Error);
    }
    if (result == CURLE_OK) {
        return true;
    }
    loginRefused_ = result == CURLE_LOGIN_DENIED;
    errorText_ = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
    return false;
}

std::size_t TLFTPClient::Control(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    TLFTPClient& client = *transfer->Client;
    client.lastReply_ = line;
    if (line.rfind("220", 0) == 0) {
        client.greeted_ = true;
    }
    try {
        if (client.OnControl) {
            client.OnControl(line);
        }
    } catch (...) {
        transfer->Error = std::current_exception();
        return 0;
    }
    return bytes;
}

std::size_t TLFTPClient::ReadFile(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<TTransfer*>(user);
    return std::fread(buffer, 1, size * count, transfer->File);
}

int TLFTPClient::Progress(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t uploaded) {
    auto* transfer = static_cast<TTransfer*>(user);
    TLFTPClient& client = *transfer->Client;
    if (client.abort_ && client.abort_->load()) {
        return 1;
    }
    try {
        if (uploaded > transfer->Sent) {
            const std::int64_t bytes = uploaded - transfer->Sent;
            transfer->Sent = uploaded;
            if (client.OnSent) {
                client.OnSent(bytes);
            }
        }
    } catch (...) {
        transfer->Error = std::current_exception();
        return 1;
    }
    return 0;
}
