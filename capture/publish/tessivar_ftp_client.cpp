#include "publish/tessivar_ftp_client.h"

#include "core/format.h"
#include "net/ftp_client.h"
#include "publish/tessivar_exceptions.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RemoveFirst(std::string& text, const std::string& part) {
    if (const auto at = text.find(part); at != std::string::npos) {
        text.erase(at, part.size());
    }
}

} // namespace

TTessivarFTPClient::TTessivarFTPClient() : ftp_(std::make_unique<TLFTPClient>()) {
    info_.Sender = this;
    ftp_->SetAbortFlag(&aborted_);
    ftp_->OnControl = [this](const std::string& line) {
        int code = 0;
        if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
            std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]))) {
            code = std::stoi(line.substr(0, 3));
        }
        Message(FORMAT("FTP control code: %d", code));
        if (code == 226) {
            transferComplete_ = true;
        }
    };
    ftp_->OnSendProgress = [this](std::int64_t received, std::int64_t) { BytesReceived(received); };
    ftp_->OnFileSent = [this] { return TakeLastFileOut(); };
}

TTessivarFTPClient::~TTessivarFTPClient() = default;

std::string TTessivarFTPClient::CleanHost(const std::string& host) {
    std::string clean = host;
    RemoveFirst(clean, "ftp://");
    RemoveFirst(clean, "http://");
    RemoveFirst(clean, "https://");
    if (!clean.empty() && clean.back() == '/') {
        clean.pop_back();
    }
    return clean;
}

void TTessivarFTPClient::Message(const std::string& text) {
    if (OnMessage) {
        OnMessage(text);
    }
}

void TTessivarFTPClient::Raise(const TEventHandler& handler, std::int32_t kind) {
    info_.FTPProgress.Kind = kind;
    info_.FTPProgress.Total = total_;
    info_.FTPProgress.Sent = sent_;
    if (handler) {
        handler(info_);
    }
}

void TTessivarFTPClient::Abort() {
    aborted_ = true;
    int running = PhaseRunning;
    phase_.compare_exchange_strong(running, PhaseAborted);
}

bool TTessivarFTPClient::TakeLastFileOut() {
    int running = PhaseRunning;
    return lastFile_ && phase_.compare_exchange_strong(running, PhaseFileOut);
}

void TTessivarFTPClient::CheckAborted() const {
    if (Aborted()) {
        throw TTessivarClientActionAborted();
    }
}

bool TTessivarFTPClient::Connect(const std::string& host, std::uint16_t port, const std::string& user,
                                 const std::string& password) {
    host_ = host;
    port_ = port;
    user_ = user;
    CheckAborted();
    Raise(OnConnecting, 3);
    std::string clean = CleanHost(host);
    // "host:port" names its own port.
    if (const auto colon = clean.find(':'); colon != std::string::npos && colon == clean.rfind(':')) {
        const std::string digits = clean.substr(colon + 1);
        if (!digits.empty() && digits.size() <= 5 &&
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) &&
            std::stoi(digits) > 0 && std::stoi(digits) < 65536) {
            port = static_cast<std::uint16_t>(std::stoi(digits));
            clean.erase(colon);
        }
    }
    if (clean.empty()) {
        throw TFTPClientException(tecFTPRefused, "Tessivar server error occured!");
    }
    if (!ftp_->Connect(clean, port, user, password)) {
        CheckAborted();
        if (ftp_->LoginRefused()) {
            Message("FTP Connected");
            Raise(OnConnected, 1);
            throw TFTPClientException(tecFTPLogin, ftp_->LastReply());
        }
        Message("FTP Error: " + ftp_->ErrorText());
        throw TFTPClientException(tecFTPConnection, ftp_->ErrorText());
    }
    Message("FTP Connected");
    Raise(OnConnected, 1);
    Raise(OnLoggedIn, 2);
    Raise(OnConnectDone, 4);
    return true;
}

void TTessivarFTPClient::PutFiles(const std::vector<std::string>& list) {
    total_ = 0;
    for (const std::string& file : list) {
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        if (!error) {
            total_ += static_cast<std::int32_t>(size);
        }
    }
    sent_ = 0;
    Raise(OnUploadStart, 5);
    for (std::size_t i = 0; i < list.size(); ++i) {
        lastFile_ = i + 1 == list.size();
        PutFile(list[i]);
    }
    lastFile_ = true;
    Raise(OnUploadEnd, 6);
}

bool TTessivarFTPClient::PutFile(const std::string& fileName) {
    CheckAborted();
    transferComplete_ = false;
    sent_ = 0;
    Message("Sending " + fileName);
    lastProgressMs_ = NowMs();
    const bool stored = ftp_->Put(fileName);
    CheckAborted();
    if (!stored || !transferComplete_) {
        const std::string error = stored ? ftp_->LastReply() : ftp_->ErrorText();
        Message("FTP Error: " + error);
        throw TFTPClientException(tecFTPTransfer, "File transfer error: " + error);
    }
    Message(fileName + " sent.");
    return true;
}

void TTessivarFTPClient::BytesReceived(std::int64_t received) {
    if (Aborted()) {
        throw TOperationAborted();
    }
    sent_ = static_cast<std::int32_t>(received);
    if (NowMs() - lastProgressMs_ >= ProgressIntervalMs) {
        if (total_ > 0) {
            Message(FORMAT("FTP sent: %d%%", static_cast<std::int32_t>(static_cast<double>(sent_) / total_ * 100)));
        }
        Raise(OnProgress, 7);
        lastProgressMs_ = NowMs();
    }
}
