#include "publish/youtube_upload.h"

#include "core/format.h"
#include "core/logger.h"
#include "publish/video_tools.h"

#include <stdexcept>

namespace {

std::string StringMember(const TJSONObject& reply, const char* key) {
    const auto found = reply.find(key);
    return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

TUploadThread::TUploadThread(const TUploadParams& params)
    : AuthorizationCode(params.AuthorizationCode), RefreshToken(params.RefreshToken), Title(params.Title),
      Description(params.Description), FileName(params.FileName) {}

TUploadThread::~TUploadThread() {
    WaitFor();
}

void TUploadThread::Start() {
    if (thread_.joinable()) {
        return;
    }
    thread_ = std::thread([this] {
        try {
            Execute();
        } catch (const std::exception& error) {
            LogNoThrow(this, FORMAT("YouTubeClient: ERROR: %s", error.what()));
            // A failure that told no status of its own still ends the row.
            if (lastState_ != 10) {
                SetStatus(100, 10, error.what());
            }
        }
        finished_ = true;
    });
}

void TUploadThread::WaitFor() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TUploadThread::SetStatus(std::int32_t progress, std::int32_t state, const std::string& message) {
    lastState_ = state;
    if (OnStatus) {
        OnStatus(TUploadClientStatus{progress, state, message});
    }
}

void TUploadThread::DoRefreshToken() {
    if (OnRefreshToken) {
        OnRefreshToken(RefreshToken);
    }
}

TYouTubeUploadThread::TYouTubeUploadThread(const TUploadParams& params, TYouTubeEndpoints endpoints)
    : TUploadThread(params), endpoints_(std::move(endpoints)) {}

TYouTubeUploadThread::~TYouTubeUploadThread() {
    WaitFor();
}

void TYouTubeUploadThread::CreateHTTPClient() {
    Log(this, "YouTubeClient: Refreshing http upload component");
    auto client = std::make_unique<TYouTubeHTTPClient>(endpoints_);
    client->OnStatus = [this](const TObject*, const TUploadClientStatus& status) {
        SetStatus(status.Progress, status.State, status.Message);
    };
    {
        std::lock_guard<std::mutex> guard(clientLock_);
        client_ = std::move(client);
        if (terminated_) {
            client_->Abort();
        }
    }
    Log(this, "YouTubeClient: New http client initiated");
}

bool TYouTubeUploadThread::Abort() {
    bool took = true;
    {
        std::lock_guard<std::mutex> guard(clientLock_);
        if (client_) {
            took = client_->Abort();
        }
        terminated_ = true;
    }
    LogNoThrow(this, took ? "YouTubeClient: ERROR: User abort"
                          : "YouTubeClient: User abort after the whole file was sent; waiting for the answer");
    return took;
}

void TYouTubeUploadThread::Execute() {
    CreateHTTPClient();
    SetStatus(0, 2, "Obtaining session token...");
    Log(this, "YouTubeClient: Obtaining session token");
    std::string accessToken;
    if (RefreshToken.empty()) {
        const TJSONObject reply = client_->ExchangeAuthorizationCode(AuthorizationCode);
        if (StringMember(reply, "refresh_token").empty()) {
            const std::string text = "Incorrect Authorization Code - Please try again.";
            SetStatus(100, 10, text);
            Log(this, FORMAT("YouTubeClient: ERROR: %s", text));
            return;
        }
        Log(this, "YouTubeClient: Received new refresh token");
        RefreshToken = StringMember(reply, "refresh_token");
        accessToken = StringMember(reply, "access_token");
        DoRefreshToken();
    } else {
        const TJSONObject reply = client_->RefreshAccessToken(RefreshToken);
        accessToken = StringMember(reply, "access_token");
        if (accessToken.empty()) {
            const std::string text = "Unable to receive session token - Please try again.";
            SetStatus(100, 10, text);
            Log(this, FORMAT("YouTubeClient: ERROR: %s", text));
            RefreshToken.clear();
            DoRefreshToken();
            return;
        }
        Log(this, "YouTubeClient: Received new session token using stored refresh token");
    }
    CreateHTTPClient();
    client_->UploadVideo(accessToken, FileName, Description, Title);
}

TUploadClient::TUploadClient(const TUploadParams& params) : params_(params) {}

TUploadClient::~TUploadClient() {
    uploadThread_.reset();
}

void TUploadClient::SetParams(const TUploadParams& params) {
    std::lock_guard<std::mutex> guard(lock_);
    params_ = params;
}

void TUploadClient::SetFileName(const std::string& fileName) {
    std::lock_guard<std::mutex> guard(lock_);
    params_.FileName = fileName;
}

void TUploadClient::SetStatus(const TUploadClientStatus& status) {
    std::lock_guard<std::mutex> guard(lock_);
    status_ = status;
}

void TUploadClient::SetRefreshToken(const std::string& token) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        params_.RefreshToken = token;
    }
    if (OnRefreshToken) {
        OnRefreshToken(this, token);
    }
}

TUploadClientStatus TUploadClient::Status() const {
    std::lock_guard<std::mutex> guard(lock_);
    return status_;
}

std::string TUploadClient::RefreshTokenValue() const {
    std::lock_guard<std::mutex> guard(lock_);
    return params_.RefreshToken;
}

bool TUploadClient::TakeInputPanelRequest() {
    std::lock_guard<std::mutex> guard(lock_);
    if (status_.State != 4) {
        return false;
    }
    status_.State = 5;
    panelAsked_ = true;
    return true;
}

void TUploadClient::HideInputPanel() {
    if (OnHideInputPanel) {
        OnHideInputPanel();
    }
}

TYouTubeClient::TYouTubeClient(const TUploadParams& params, TYouTubeEndpoints endpoints)
    : TUploadClient(params), endpoints_(std::move(endpoints)) {
    ServiceName = "YouTube";
    AuthorizationURL = YouTubeAuthorizationURL(endpoints_);
}

void TYouTubeClient::Start() {
    SetStatus({0, 3, "Initializing..."});
    TUploadParams params;
    {
        std::lock_guard<std::mutex> guard(lock_);
        params = params_;
    }
    if (params.AuthorizationCode.empty() && params.RefreshToken.empty()) {
        SetStatus({100, 4, FORMAT("Please authorize the use of this application on your %s account.", ServiceName)});
        Log(this, "YouTubeClient: No Authorization present. Requesting authorization");
        OpenDocument(AuthorizationURL);
        return;
    }
    if (uploadThread_) {
        uploadThread_->Abort();
        uploadThread_.reset();
    }
    uploadThread_ = std::make_unique<TYouTubeUploadThread>(params, endpoints_);
    uploadThread_->OnStatus = [this](const TUploadClientStatus& status) { SetStatus(status); };
    uploadThread_->OnRefreshToken = [this](const std::string& token) { SetRefreshToken(token); };
    uploadThread_->Start();
}

void TYouTubeClient::SubmitUserInput(const std::string& code) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!panelAsked_) {
            throw std::runtime_error("Invalid call to user input receive method");
        }
        params_.AuthorizationCode = code;
    }
    HideInputPanel();
    Log(this, "YouTubeClient: Authorization received");
    Start();
}

void TYouTubeClient::Abort() {
    HideInputPanel();
    if (uploadThread_ && !uploadThread_->Abort()) {
        return; // the server's answer tells the outcome
    }
    std::lock_guard<std::mutex> guard(lock_);
    if (status_.State != 9) {
        status_ = {100, 10, "Upload Aborted!"};
    }
}
