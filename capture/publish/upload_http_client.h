// TUploadHTTPClient: one blocking HTTPS request with header lines and a body streamed out with
// progress, its reply read as a JSON object (a redirect address becomes {"location": ...}); and
// TUploadClientHelper, the upload states as a progress row shows them.
#pragma once

#include "core/object.h"
#include "publish/send_process_ui_info.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Upload states: 1 waiting for the movie, 2 obtaining a token, 3 initializing, 4 authorization
// requested, 5 authorization panel shown, 6 sending the video information, 7 sending the file, 8 token
// request running, 9 done, 10 failed or aborted.
struct TUploadClientStatus {
    std::int32_t Progress = 0;
    std::int32_t State = 0;
    std::string Message;
};

using TJSONObject = nlohmann::ordered_json;

class TUploadHTTPClient : public TObject {
public:
    using TStatusHandler = std::function<void(const TObject* sender, const TUploadClientStatus& status)>;
    static constexpr int MethodGet = 1;
    static constexpr int MethodPost = 2;
    static constexpr int MethodPut = 3;

    // Sends one request (Headers are whole "Name: value" lines) and answers the reply as a JSON object.
    // Throws "ActionAborted" after an abort, "HTTP client request error: <text>" on a network or TLS
    // error, and the JSON reader's error for a reply that is no JSON object. The body is taken over, so
    // that a whole movie is not held twice.
    TJSONObject Request(const std::string& url, std::string body, const std::vector<std::string>& headers,
                        int method);
    TJSONObject Post(const std::string& url, const std::string& body, const std::vector<std::string>& headers);
    // Any thread: the running request ends at its next turn, and no later one starts. Once the whole
    // file of the upload (SendState 7) has gone out, the abort comes too late: that request waits for the
    // server's answer. Answers whether the abort took.
    bool Abort();
    bool Aborted() const { return aborted_ && phase_ != PhaseBodyOut; }

    // Reports a status to OnStatus; states 6 and 7 get their text with the percentage, 8 its text.
    void SetStatus(std::int32_t progress, std::int32_t state, const std::string& message);
    // The body that SendBodyPiece gives out (Request sets it).
    void SetBody(std::string body);
    // The socket can take up to Size bytes of the body: copies them and answers how many were given (0:
    // the body is complete).
    int SendBodyPiece(char* buffer, int size);
    // The server has received Received bytes of the body: reports the whole per cent of it.
    void ReportBodyReceived(std::int64_t received);

    // The state reported while the body goes out (6, 7 or 8).
    std::int32_t SendState = 0;
    TStatusHandler OnStatus;

private:
    static constexpr int PhaseRunning = 0;
    static constexpr int PhaseAborted = 1;
    static constexpr int PhaseBodyOut = 2;

    // Answers whether the upload runs on to the reply: the abort and the body's last byte meet here,
    // whichever comes first wins.
    bool TakeBodyOut();

    std::atomic<bool> aborted_{false};
    std::atomic<int> phase_{PhaseRunning};
    std::string body_;
    std::size_t bodySent_ = 0;
    std::int32_t lastLoggedPercent_ = 0;
    std::int32_t lastPercent_ = -1;
};

class TUploadClientHelper {
public:
    static TSendProcessUIInfo GetUIInfo(const TUploadClientStatus& status);
    static std::string GetStatusText(std::int32_t state, const std::string& message);
};
