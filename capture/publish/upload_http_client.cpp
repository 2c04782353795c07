#include "publish/upload_http_client.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "net/http_client.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

constexpr TResourceString rsWaiting{"uploadclienthelperunit.rswaiting", "Waiting..."};
constexpr TResourceString rsObtainingToken{"uploadclienthelperunit.rsobtainingtoken",
    "Obtaining session token..."};
constexpr TResourceString rsWaitingForUser{"uploadclienthelperunit.rswaitingforuser", "Waiting for user..."};
constexpr TResourceString rsPreparing{"uploadclienthelperunit.rspreparing", "Preparing to send video..."};
constexpr TResourceString rsUploading{"uploadclienthelperunit.rsuploading", "Uploading file..."};
constexpr TResourceString rsUploadDone{"uploadclienthelperunit.rsuploaddone", "Upload done!"};
constexpr TResourceString rsError{"uploadclienthelperunit.rserror", "Error: %s"};

} // namespace

void TUploadHTTPClient::SetStatus(std::int32_t progress, std::int32_t state, const std::string& message) {
    if (!OnStatus) {
        return;
    }
    std::string text = message;
    if (state == 6) {
        text = "Preparing to send video... " + std::to_string(progress) + "%";
    } else if (state == 7) {
        text = "Uploading file... " + std::to_string(progress) + "%";
    } else if (state == 8) {
        text = "Obtaining session token...";
    }
    OnStatus(this, TUploadClientStatus{progress, state, text});
}

bool TUploadHTTPClient::Abort() {
    aborted_ = true;
    int running = PhaseRunning;
    return phase_.compare_exchange_strong(running, PhaseAborted) || running == PhaseAborted;
}

bool TUploadHTTPClient::TakeBodyOut() {
    int running = PhaseRunning;
    return phase_.compare_exchange_strong(running, PhaseBodyOut);
}

void TUploadHTTPClient::SetBody(std::string body) {
    body_ = std::move(body);
    bodySent_ = 0;
    lastLoggedPercent_ = 0;
    lastPercent_ = -1;
}

int TUploadHTTPClient::SendBodyPiece(char* buffer, int size) {
    if (bodySent_ >= body_.size() || size <= 0) {
        return 0;
    }
    // Sent from a running offset: cutting each piece off the front made large uploads quadratic.
    const std::size_t piece = std::min(body_.size() - bodySent_, static_cast<std::size_t>(size));
    std::memcpy(buffer, body_.data() + bodySent_, piece);
    bodySent_ += piece;
    return static_cast<int>(piece);
}

void TUploadHTTPClient::ReportBodyReceived(std::int64_t received) {
    if (body_.empty()) {
        return;
    }
    // Rounded down: 100% only once the server has all of it.
    const auto percent = static_cast<std::int32_t>(std::clamp<std::int64_t>(received, 0, body_.size()) * 100 /
                                                   static_cast<std::int64_t>(body_.size()));
    if (percent == lastPercent_) {
        return;
    }
    lastPercent_ = percent;
    if (percent >= lastLoggedPercent_ + 10) {
        lastLoggedPercent_ = percent;
        Log(this, FORMAT("YouTubeClient: Uploading... %d%%", percent));
    }
    SetStatus(percent, SendState, std::string());
}

TJSONObject TUploadHTTPClient::Post(const std::string& url, const std::string& body,
                                    const std::vector<std::string>& headers) {
    return Request(url, body, headers, MethodPost);
}

TJSONObject TUploadHTTPClient::Request(const std::string& url, std::string body,
                                       const std::vector<std::string>& headers, int method) {
    if (aborted_) {
        SetStatus(100, 10, "Upload Aborted!");
        throw std::runtime_error("ActionAborted");
    }
    SetBody(std::move(body));
    TLHTTPClient client;
    client.SetMethod(method == MethodPut    ? TLHTTPClient::hmPut
                     : method == MethodPost ? TLHTTPClient::hmPost
                                            : TLHTTPClient::hmGet);
    client.SetContentLength(static_cast<std::int64_t>(body_.size()));
    for (const std::string& line : headers) {
        client.AddExtraHeader(line);
    }
    client.SetURL(url);
    client.SetAbortFlag(&aborted_);

    int requestState = 1;
    std::string response;
    std::string location;
    client.OnCanWrite = [this](char* buffer, int size) { return SendBodyPiece(buffer, size); };
    client.OnSendProgress = [this](std::int64_t received, std::int64_t) { ReportBodyReceived(received); };
    // The server that has the whole file tells the outcome, even after a cancel.
    if (SendState == 7) {
        client.OnBodySent = [this] { return TakeBodyOut(); };
    }
    client.OnProcessHeaders = [&client, &location] { location = client.ResponseHeader("Location"); };
    client.OnInput = [&response](const char* data, int size) {
        response.append(data, static_cast<std::size_t>(size));
        return size;
    };
    client.OnDoneInput = [&requestState] { requestState = 3; };
    client.OnError = [this, &requestState, &response](const std::string& text) {
        // A failed request of the upload itself is told by the upload, with what it was doing.
        const bool uploading = SendState == 6 || SendState == 7;
        if (!Aborted() && !uploading) {
            SetStatus(100, 10, text);
        }
        response = text;
        requestState = 2;
    };
    client.SendRequest();
    while (client.CallAction()) {
    }
    if (Aborted()) {
        SetStatus(100, 10, "Upload Aborted!");
        throw std::runtime_error("ActionAborted");
    }
    if (requestState != 3) {
        throw std::runtime_error("HTTP client request error: " + response);
    }
    if (!location.empty()) {
        return TJSONObject{{"location", location}};
    }
    if (TrimText(response).rfind('{', 0) != 0) {
        response = "{" + response;
    }
    TJSONObject reply = TJSONObject::parse(response);
    if (!reply.is_object()) {
        throw std::runtime_error("The reply is no JSON object");
    }
    return reply;
}

std::string TUploadClientHelper::GetStatusText(std::int32_t state, const std::string& message) {
    switch (state) {
    case 1:
        return rsWaiting.Text();
    case 2:
    case 8:
        return rsObtainingToken.Text();
    case 4:
    case 5:
        return rsWaitingForUser.Text();
    case 6:
        return rsPreparing.Text();
    case 7:
        return rsUploading.Text();
    case 9:
        return rsUploadDone.Text();
    case 10:
        return FORMAT(rsError.Text(), message);
    default:
        return std::string();
    }
}

TSendProcessUIInfo TUploadClientHelper::GetUIInfo(const TUploadClientStatus& status) {
    TSendProcessUIInfo info;
    info.Text = GetStatusText(status.State, status.Message);
    info.Max = 100;
    info.Position = status.Progress;
    switch (status.State) {
    case 1:
    case 4:
    case 5:
        info.Color = RowColorWaiting;
        info.State = RowStateWorking;
        break;
    case 2:
    case 6:
    case 7:
    case 8:
        info.Color = RowColorWorking;
        info.State = RowStateWorking;
        break;
    case 9:
        info.Color = RowColorSuccess;
        info.State = RowStateSucceeded;
        break;
    case 10:
        info.Color = RowColorFailure;
        info.State = RowStateFailed;
        break;
    default:
        break;
    }
    return info;
}
