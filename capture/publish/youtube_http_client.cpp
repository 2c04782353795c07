#include "publish/youtube_http_client.h"

#include "core/format.h"
#include "core/logger.h"
#include "net/http_client.h"
#include "net/url_encoding.h"
#include "publish/publishing_settings.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

constexpr const char* Redirect = "urn:ietf:wg:oauth:2.0:oob";
constexpr const char* VideoScope = "https://www.googleapis.com/auth/youtube";
constexpr const char* ChannelCheckPath = "/youtube/v3/channels?part=status&mine=true";
constexpr const char* UploadSessionPath = "/upload/youtube/v3/videos?uploadType=resumable&part=snippet,status,contentDetails";
constexpr const char* NoChannelText = "You do not have an active channel on your YouTube account.\r\nPlease log into your "
                                      "YouTube account and active a channel.";

std::string ErrorMessage(const TJSONObject& reply) {
    const auto error = reply.find("error");
    if (error != reply.end() && error->is_object()) {
        const auto message = error->find("message");
        if (message != error->end() && message->is_string()) {
            return message->get<std::string>();
        }
    }
    if (error != reply.end() && error->is_string()) {
        return error->get<std::string>();
    }
    return error != reply.end() ? error->dump() : std::string("The platform's reply holds no answer");
}

// Scheme, host and port of an address, lower-cased.
std::string Origin(const std::string& url) {
    std::string host, uri;
    std::uint16_t port = 0;
    const bool secure = TLHTTPClient::DecomposeURL(url, host, uri, port);
    for (char& c : host) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return (secure ? "https://" : "http://") + host + ":" + std::to_string(port);
}

bool IsLinked(const TJSONObject& reply) {
    const auto items = reply.find("items");
    if (items == reply.end() || !items->is_array() || items->empty()) {
        return false;
    }
    const TJSONObject& first = (*items)[0];
    const auto status = first.find("status");
    if (status == first.end() || !status->is_object()) {
        return false;
    }
    const auto linked = status->find("isLinked");
    return linked != status->end() && linked->is_boolean() && linked->get<bool>();
}

} // namespace

TYouTubeEndpoints YouTubeEndpointsFromSettings() {
    const TPublishingSettings settings = PublishingSettings();
    return {settings.YouTubeClientId, settings.YouTubeClientSecret, settings.YouTubeAccountBaseURL,
            settings.YouTubeAPIBaseURL};
}

std::string YouTubeAuthorizationURL(const TYouTubeEndpoints& endpoints) {
    return endpoints.AccountBaseURL +
           FORMAT("/o/oauth2/auth?client_id=%s&redirect_uri=urn:ietf:wg:oauth:2.0:oob&scope=", endpoints.ClientId) +
           VideoScope + "&response_type=code&access_type=offline";
}

std::string TYouTubeHTTPClient::FormValue(const std::string& text) {
    return PercentEncode(text, "-._~");
}

TJSONObject TYouTubeHTTPClient::TokenRequest(const std::string& body) {
    SendState = 8;
    return Post(endpoints_.AccountBaseURL + "/o/oauth2/token", body,
                {"Content-Type: application/x-www-form-urlencoded; charset=UTF-8"});
}

TJSONObject TYouTubeHTTPClient::ExchangeAuthorizationCode(const std::string& code) {
    return TokenRequest(FORMAT("code=%s&client_id=%s&client_secret=%s&redirect_uri=%s&grant_type=authorization_code",
                               FormValue(code), FormValue(endpoints_.ClientId), FormValue(endpoints_.ClientSecret),
                               FormValue(Redirect)));
}

TJSONObject TYouTubeHTTPClient::RefreshAccessToken(const std::string& refreshToken) {
    return TokenRequest(FORMAT("client_id=%s&client_secret=%s&refresh_token=%s&grant_type=refresh_token",
                               FormValue(endpoints_.ClientId), FormValue(endpoints_.ClientSecret),
                               FormValue(refreshToken)));
}

void TYouTubeHTTPClient::UploadVideo(const std::string& accessToken, const std::string& fileName,
                                     const std::string& description, const std::string& title) {
    try {
        // The movie is read into one buffer of its size and handed over to the request: it is held once.
        std::ifstream in(fileName, std::ios::binary | std::ios::ate);
        if (!in) {
            throw std::runtime_error("Cannot open " + fileName);
        }
        std::string content(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        if (!in.read(content.data(), static_cast<std::streamsize>(content.size()))) {
            throw std::runtime_error("Cannot read " + fileName);
        }
        TJSONObject resource;
        resource["snippet"]["title"] = title;
        resource["snippet"]["description"] = description;
        resource["status"]["privacyStatus"] = "unlisted";
        const std::string resourceText = resource.dump(-1, ' ', false, TJSONObject::error_handler_t::replace);
        SetStatus(0, 6, std::string());
        Log(this, "YouTubeClient: Sending video information...");
        SendState = 6;
        const std::string bearer = FORMAT("Authorization: Bearer %s", accessToken);
        const TJSONObject channels = Request(endpoints_.APIBaseURL + ChannelCheckPath, std::string(), {bearer}, MethodGet);
        if (channels.contains("error")) {
            throw std::runtime_error(ErrorMessage(channels));
        }
        if (!IsLinked(channels)) {
            throw std::runtime_error(NoChannelText);
        }
        const TJSONObject session = Post(endpoints_.APIBaseURL + UploadSessionPath, resourceText,
                                         {bearer, "Content-Type: application/json; charset=UTF-8",
                                          "X-Content-Type: application/octet-stream",
                                          FORMAT("X-Content-Lenght: %s", std::to_string(content.size()))});
        Log(this, "YouTubeClient: Done! Video information uploaded");
        const auto location = session.find("location");
        if (location == session.end() || !location->is_string()) {
            throw std::runtime_error(ErrorMessage(session));
        }
        // The file and the token go only to the platform's own server.
        const std::string uploadURL = location->get<std::string>();
        if (Origin(uploadURL) != Origin(endpoints_.APIBaseURL)) {
            throw std::runtime_error("The upload address is not on the platform's server: " + uploadURL);
        }
        SetStatus(0, 7, "Uploading file...");
        Log(this, "YouTubeClient: Sending video...");
        SendState = 7;
        const TJSONObject uploaded =
            Request(uploadURL, std::move(content), {bearer, "Content-Type: application/octet-stream"}, MethodPut);
        if (uploaded.contains("error")) {
            throw std::runtime_error(ErrorMessage(uploaded));
        }
        SetStatus(100, 9,
                  FORMAT("Upload success! Your video is now being processed by %s and will soon be available for "
                         "viewing.",
                         "YouTube"));
        Log(this, "YouTubeClient: Done! Video uploaded to YouTube!");
    } catch (const std::exception& error) {
        if (!Aborted()) { // an abort has told its own status
            SetStatus(100, 10, FORMAT("Error while sending file: %s", error.what()));
        }
        LogNoThrow(this, FORMAT("YouTubeClient: ERROR: %s", error.what()));
    }
}
