#include "net/ftp_client.h"

#include "net/url_encoding.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

struct TLFTPClient::TTransfer {
    TLFTPClient* Client = nullptr;
    std::FILE* File = nullptr;
    // The file's size; -1 for a call without an upload.
    std::int64_t Size = -1;
    // Bytes read from the file.
    std::int64_t Read = 0;
    std::int64_t Acknowledged = -1;
    // The whole file went out (OnFileSent was asked), and whether the upload then runs to its reply.
    bool FileOut = false;
    bool Committed = false;
    bool DataClosed = false;
    // The sockets open when the call started: the control connection.
    std::vector<curl_socket_t> Earlier;
    std::exception_ptr Error;

    bool Aborting() const { return !Committed && Client->abort_ && Client->abort_->load(); }

    // The data connection: the socket opened last in this call (a reopened control connection comes
    // before it).
    curl_socket_t DataSocket() const {
        const auto& open = Client->sockets_.Open();
        for (auto socket = open.rbegin(); socket != open.rend(); ++socket) {
            if (std::find(Earlier.begin(), Earlier.end(), *socket) == Earlier.end()) {
                return *socket;
            }
        }
        return CURL_SOCKET_BAD;
    }

    void TakeFileOut() {
        if (!FileOut) {
            FileOut = true;
            Committed = Client->OnFileSent && Client->OnFileSent();
        }
    }

    void Report(std::int64_t received) {
        received = std::clamp<std::int64_t>(received, std::max<std::int64_t>(Acknowledged, 0), Size);
        if (Size > 0) {
            Acknowledged = received;
            if (Client->OnSendProgress) {
                Client->OnSendProgress(received, Size);
            }
        }
    }
};

TLFTPClient::TLFTPClient() {
    CurlGlobalInit();
    sockets_.OnClosing = [this](curl_socket_t socket) { return DataClosing(socket); };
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
    transfer.Earlier = sockets_.Open();
    struct TRunning {
        TLFTPClient& Client;
        ~TRunning() { Client.transfer_ = nullptr; }
    } running{*this};
    transfer_ = &transfer;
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
    sockets_.Attach(curl);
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
        transfer.Size = size;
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
        // The server confirmed the whole file.
        if (transfer.Size > 0) {
            transfer.Report(transfer.Size);
        }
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
    if (transfer->Aborting()) {
        return CURL_READFUNC_ABORT;
    }
    const std::size_t read = std::fread(buffer, 1, size * count, transfer->File);
    transfer->Read += static_cast<std::int64_t>(read);
    // A file that cannot be read on must not end the upload as if it were complete.
    if (read == 0 && std::ferror(transfer->File)) {
        return CURL_READFUNC_ABORT;
    }
    return read;
}

// The file counts as received once the server has acknowledged it: what curl has handed to the data
// connection, less what still waits in its send queue.
int TLFTPClient::Progress(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t uploaded) {
    auto* transfer = static_cast<TTransfer*>(user);
    if (transfer->Error) {
        return 1;
    }
    try {
        if (transfer->Size > 0 && uploaded >= transfer->Size) {
            transfer->TakeFileOut();
        }
        if (transfer->Size > 0 && !transfer->DataClosed) {
            const curl_socket_t data = transfer->DataSocket();
            const std::int64_t queued = data == CURL_SOCKET_BAD ? 0 : TCurlSockets::Unacknowledged(data);
            transfer->Report(uploaded - std::max<std::int64_t>(queued, 0));
        }
    } catch (...) {
        transfer->Error = std::current_exception();
        return 1;
    }
    return transfer->Aborting() ? 1 : 0;
}

// Curl closes the data connection as soon as it has handed over the last byte, and the server answers
// only after its end: so the close waits here until the server has acknowledged the whole file,
// reporting the progress meanwhile, unless the upload is aborted or the server stops taking data.
bool TLFTPClient::DataClosing(curl_socket_t socket) {
    TTransfer* transfer = transfer_;
    if (!transfer || transfer->Size < 0 || transfer->DataClosed || socket != transfer->DataSocket()) {
        return false;
    }
    transfer->DataClosed = true;
    // Curl reads no further than the size it was given.
    const bool whole = transfer->Read == transfer->Size && !transfer->Error;
    try {
        if (whole) {
            transfer->TakeFileOut();
            using TClock = std::chrono::steady_clock;
            std::int64_t last = -1;
            auto lastChange = TClock::now();
            for (std::int64_t queued; (queued = TCurlSockets::Unacknowledged(socket)) > 0;) {
                transfer->Report(transfer->Read - queued);
                if (transfer->Aborting()) {
                    break;
                }
                if (queued != last) {
                    last = queued;
                    lastChange = TClock::now();
                } else if (TClock::now() - lastChange >= std::chrono::seconds(idleSeconds_)) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    } catch (...) {
        transfer->Error = std::current_exception();
    }
    // What the server has not got in full must not look like a whole file to it.
    return !whole || transfer->Error || transfer->Aborting();
}
