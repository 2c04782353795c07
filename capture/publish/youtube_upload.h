// The video platform's upload as the video creator drives it: TYouTubeClient asks for the user's
// authorization, keeps the upload's status and runs TYouTubeUploadThread, which obtains an access token
// and uploads the movie.
#pragma once

#include "core/object.h"
#include "publish/upload_http_client.h"
#include "publish/youtube_http_client.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct TUploadParams {
    std::string AuthorizationCode;
    std::string RefreshToken;
    std::string Title;
    std::string Description;
    std::string FileName;
};

// The generic upload thread: the request and the two reports to its owner.
class TUploadThread : public TObject {
public:
    using TStatusHandler = std::function<void(const TUploadClientStatus& status)>;
    using TTokenHandler = std::function<void(const std::string& token)>;

    explicit TUploadThread(const TUploadParams& params);
    // Waits for the thread.
    ~TUploadThread() override;

    void Start();
    void WaitFor();
    // Answers false when the abort came too late: the server has the whole file, the upload waits for
    // its answer.
    virtual bool Abort() = 0;
    bool Terminated() const { return terminated_; }
    bool Finished() const { return finished_; }

    // Both are called on the upload thread.
    TStatusHandler OnStatus;
    TTokenHandler OnRefreshToken;

protected:
    virtual void Execute() = 0;
    virtual void CreateHTTPClient() = 0;
    void SetStatus(std::int32_t progress, std::int32_t state, const std::string& message);
    void DoRefreshToken();

    std::string AuthorizationCode, RefreshToken, Title, Description, FileName;
    std::atomic<bool> terminated_{false};
    // The last state reported.
    std::atomic<std::int32_t> lastState_{0};

private:
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

class TYouTubeUploadThread : public TUploadThread {
public:
    TYouTubeUploadThread(const TUploadParams& params, TYouTubeEndpoints endpoints);
    ~TYouTubeUploadThread() override;
    bool Abort() override;

protected:
    void Execute() override;
    void CreateHTTPClient() override;

private:
    TYouTubeEndpoints endpoints_;
    std::mutex clientLock_;
    std::unique_ptr<TYouTubeHTTPClient> client_;
};

// The owner of an upload: the request, the authorization and the status the window shows.
class TUploadClient : public TObject {
public:
    using TRefreshTokenHandler = std::function<void(const TObject* sender, const std::string& token)>;

    explicit TUploadClient(const TUploadParams& params);
    ~TUploadClient() override;

    void SetParams(const TUploadParams& params);
    void SetFileName(const std::string& fileName);
    virtual void SetStatus(const TUploadClientStatus& status);
    // Stores the token and tells OnRefreshToken (called on the upload thread).
    virtual void SetRefreshToken(const std::string& token);
    // The user's authorization code from the panel; throws "Invalid call to user input receive method"
    // when no panel was asked for.
    virtual void SubmitUserInput(const std::string& code) = 0;
    virtual void Start() = 0;
    virtual void Abort() = 0;

    // A copy of the last status (any thread).
    TUploadClientStatus Status() const;
    // The window's timer: true once when the authorization-code panel is to be shown (state 4 becomes 5).
    bool TakeInputPanelRequest();
    std::string RefreshTokenValue() const;

    std::string ServiceName;
    std::string AuthorizationURL;
    TRefreshTokenHandler OnRefreshToken;
    // Hides the authorization-code panel (after a submit or an abort).
    std::function<void()> OnHideInputPanel;

protected:
    void HideInputPanel();

    mutable std::mutex lock_;
    TUploadParams params_;
    TUploadClientStatus status_;
    bool panelAsked_ = false;
    std::unique_ptr<TUploadThread> uploadThread_;
};

class TYouTubeClient : public TUploadClient {
public:
    explicit TYouTubeClient(const TUploadParams& params, TYouTubeEndpoints endpoints = YouTubeEndpointsFromSettings());

    void SubmitUserInput(const std::string& code) override;
    void Start() override;
    void Abort() override;

private:
    TYouTubeEndpoints endpoints_;
};
