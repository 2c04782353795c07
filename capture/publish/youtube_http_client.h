// TYouTubeHTTPClient: the video platform's exchanges: the token requests of the installed-application
// authorization, the channel check and the resumable upload of the video resource and the file.
#pragma once

#include "publish/upload_http_client.h"

#include <string>

// Who the program is to the platform and where its servers are.
struct TYouTubeEndpoints {
    std::string ClientId;
    std::string ClientSecret;
    std::string AccountBaseURL; // authorization page and tokens
    std::string APIBaseURL;     // channels and uploads
};

// The endpoints of the publishing settings (GUI thread).
TYouTubeEndpoints YouTubeEndpointsFromSettings();
// The page on which the user allows the program to manage the account's videos.
std::string YouTubeAuthorizationURL(const TYouTubeEndpoints& endpoints);

class TYouTubeHTTPClient : public TUploadHTTPClient {
public:
    explicit TYouTubeHTTPClient(TYouTubeEndpoints endpoints) : endpoints_(std::move(endpoints)) {}

    TJSONObject RefreshAccessToken(const std::string& refreshToken);
    TJSONObject ExchangeAuthorizationCode(const std::string& code);
    // Checks the channel, opens the upload session and sends the file; reports done (9) or failed (10)
    // and raises nothing.
    void UploadVideo(const std::string& accessToken, const std::string& fileName, const std::string& description,
                     const std::string& title);

    // Letters, digits and "-._~" stay, every other byte "%XX".
    static std::string FormValue(const std::string& text);

private:
    TJSONObject TokenRequest(const std::string& body);

    TYouTubeEndpoints endpoints_;
};
