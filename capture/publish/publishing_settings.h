// The publishing features' deployment settings: the presentation service's key phrase, the video
// platform's client identity and the servers' base addresses. Each has a built-in default; the
// program folder's "config.json" may replace any of them in its object "publishing".
#pragma once

#include <string>

struct TPublishingSettings {
    // The passphrase whose SHA-256 digest decrypts the FTP data of the account reply.
    std::string TessivarFTPKeyPassphrase;
    // The installed-application client of the video platform.
    std::string YouTubeClientId;
    std::string YouTubeClientSecret;
    // "https://<host>" of the platform's account (authorization, tokens) and API (channels, uploads) servers.
    std::string YouTubeAccountBaseURL;
    std::string YouTubeAPIBaseURL;
};

// The built-in values.
TPublishingSettings DefaultPublishingSettings();
// The values in force: those set by SetPublishingSettings, else the defaults with the members of
// "config.json"'s object "publishing" ("tessivarFtpKeyPassphrase", "youtubeClientId",
// "youtubeClientSecret", "youtubeAccountBaseUrl", "youtubeApiBaseUrl") that are texts.
// GUI thread (the configuration belongs to it): workers get copies of what they need.
TPublishingSettings PublishingSettings();
// Replaces the values in force for the rest of the run (tests point the servers at local fakes).
void SetPublishingSettings(const TPublishingSettings& settings);
// Goes back to the defaults and "config.json".
void ResetPublishingSettings();
