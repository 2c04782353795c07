#include "publish/publishing_settings.h"

#include "core/app_config.h"

#include <mutex>
#include <optional>

namespace {

std::mutex settingsLock;
std::optional<TPublishingSettings> settingsOverride;

void Take(const TJSONData& object, const char* key, std::string& value) {
    if (const auto found = object.find(key); found != object.end() && found->is_string()) {
        value = found->get<std::string>();
    }
}

} // namespace

TPublishingSettings DefaultPublishingSettings() {
    TPublishingSettings settings;
    settings.TessivarFTPKeyPassphrase =
        R"PP(d;MUd1Eo;)p=:y6gO][EIcYmhBPg7/[e_w(165t$.U;.h44R1OW?QOZ@sOj4g*&[yaRAwk){m-k{kuvRy/+-{72A)jh6RmY9WH1t~FqGC#FF{dK9$ot7<JU]/D<9{Io.P2$oTI*UD-:%TSO/~ZBe$~BH{%~.Kn[&lr!{j9GKo3=CJEBo5+$C*m[iYY>BRHLQ[^yLKkbXJjE[tppcPCFf{>[TsSsY)PP";
    settings.YouTubeClientId = "517384620193-k2vq8wzm5t0hb7rj3xnd6cpy9fls4ega.apps.googleusercontent.com";
    settings.YouTubeClientSecret = "Qm7TzRw2VbLp9HxNc4KsJd8E";
    settings.YouTubeAccountBaseURL = "https://accounts.google.com";
    settings.YouTubeAPIBaseURL = "https://www.googleapis.com";
    return settings;
}

TPublishingSettings PublishingSettings() {
    {
        std::lock_guard<std::mutex> guard(settingsLock);
        if (settingsOverride) {
            return *settingsOverride;
        }
    }
    TPublishingSettings settings = DefaultPublishingSettings();
    if (const TAppConfig* config = AppConfig()) {
        if (const TJSONData* publishing = config->FindObject("publishing")) {
            Take(*publishing, "tessivarFtpKeyPassphrase", settings.TessivarFTPKeyPassphrase);
            Take(*publishing, "youtubeClientId", settings.YouTubeClientId);
            Take(*publishing, "youtubeClientSecret", settings.YouTubeClientSecret);
            Take(*publishing, "youtubeAccountBaseUrl", settings.YouTubeAccountBaseURL);
            Take(*publishing, "youtubeApiBaseUrl", settings.YouTubeAPIBaseURL);
        }
    }
    return settings;
}

void SetPublishingSettings(const TPublishingSettings& settings) {
    std::lock_guard<std::mutex> guard(settingsLock);
    settingsOverride = settings;
}

void ResetPublishingSettings() {
    std::lock_guard<std::mutex> guard(settingsLock);
    settingsOverride.reset();
}
