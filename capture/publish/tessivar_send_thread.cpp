#include "publish/tessivar_send_thread.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/resource_strings.h"
#include "publish/publishing_settings.h"
#include "publish/tessivar_client.h"
#include "publish/tessivar_exceptions.h"
#include "publish/tessivar_ftp_client.h"

#include <chrono>

namespace {

constexpr TResourceString rsSendingError{"tessivarsendprocesshelperunit.rssendingerror",
                                         "Sending error - Code: %d, Message: %s"};
constexpr TResourceString rsSendingAborted{"tessivarsendprocesshelperunit.rssendingaborted",
                                           "Sending aborted"};
constexpr TResourceString rsSendingSuccess{"tessivarsendprocesshelperunit.rssendingsuccess",
                                           "Success! Your package has been sent :)"};
constexpr TResourceString rsVerifyingAccount{"tessivarsendprocesshelperunit.rsverifyingaccount",
                                             "Veryfiyng account..."};
constexpr TResourceString rsPreparingPackage{"tessivarsendprocesshelperunit.rspreparingpackage",
                                             "Preparing package..."};
constexpr TResourceString rsPreparingPhoto{"tessivarsendprocesshelperunit.rspreparingphoto",
                                           "Preparing photo %s (%d of %d)"};
constexpr TResourceString rsPreparingZip{"tessivarsendprocesshelperunit.rspreparingzip",
                                         "Preparing zip package..."};
constexpr TResourceString rsSendingPackage{"tessivarsendprocesshelperunit.rssendingpackage",
                                           "Sending package..."};

std::string CRLFToBackslashN(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            result += "\\n";
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

TTessivarSendProcessThread::TTessivarSendProcessThread(const TTessivarSendProcessThreadParams& params)
    : params_(params),
      client_(std::make_unique<TTessivarClient>(params.ServiceURL, PublishingSettings().TessivarFTPKeyPassphrase)) {
    event_.State = 2;
    event_.FTPProgress.Kind = 0;
    TTessivarClient& client = *client_;
    const auto update = [this](auto change) {
        {
            std::lock_guard<std::mutex> guard(eventLock_);
            change(event_);
        }
        Publish();
    };
    client.OnStart = [update](const TObject*) { update([](TTessivarEventInfo& e) { e.State = 3; }); };
    client.OnStateChange = [update](const TTessivarEventInfo& info) {
        update([&info](TTessivarEventInfo& e) {
            e.State = info.State;
            e.Sender = info.Sender;
            e.Counts = info.Counts;
        });
    };
    const auto message = [update](const std::string& text) {
        update([&text](TTessivarEventInfo& e) { e.Message = text; });
    };
    client.OnMessage = message;
    client.FTPClient().OnMessage = message;
    client.OnError = [update](const TTessivarEventInfo& info) {
        update([&info](TTessivarEventInfo& e) {
            e.State = 0;
            e.ErrorCode = info.ErrorCode;
            e.Message = info.Message;
        });
    };
    client.OnFinish = [update](const TObject*) { update([](TTessivarEventInfo& e) { e.State = 1; }); };
    const auto ftpState = [update](std::int32_t kind) {
        return [update, kind](const TTessivarEventInfo& info) {
            update([&info, kind](TTessivarEventInfo& e) {
                e.State = 18;
                e.FTPProgress.Kind = kind;
                e.Sender = info.Sender;
            });
        };
    };
    TTessivarFTPClient& ftp = client.FTPClient();
    ftp.OnConnected = ftpState(1);
    ftp.OnLoggedIn = ftpState(2);
    ftp.OnConnecting = ftpState(3);
    ftp.OnConnectDone = ftpState(4);
    const auto ftpProgress = [update](const TTessivarEventInfo& info) {
        update([&info](TTessivarEventInfo& e) {
            e.State = 18;
            e.FTPProgress = info.FTPProgress;
            e.Sender = info.Sender;
        });
    };
    ftp.OnUploadStart = ftpProgress;
    ftp.OnProgress = ftpProgress;
    ftp.OnUploadEnd = ftpProgress;
}

TTessivarSendProcessThread::~TTessivarSendProcessThread() {
    if (thread_.joinable()) {
        Abort();
        thread_.join();
    }
}

void TTessivarSendProcessThread::Start() {
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Execute(); });
    }
}

void TTessivarSendProcessThread::Abort() {
    client_->Abort();
}

bool TTessivarSendProcessThread::TakeEvent(TTessivarEventInfo& event) {
    if (!published_) {
        return false;
    }
    std::lock_guard<std::mutex> guard(eventLock_);
    event = event_;
    published_ = false;
    return true;
}

void TTessivarSendProcessThread::Publish() {
    published_ = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PublishWaitMs);
    while (published_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void TTessivarSendProcessThread::Execute() {
    try {
        TTessivarPackageSource source;
        source.AccountKey = params_.AccountKey;
        source.Name = params_.PackageName;
        source.Description = CRLFToBackslashN(params_.Description);
        if (params_.IsPresentation == 0) {
            source.Photos = {params_.PhotoPath};
        } else {
            source.Photos = params_.Photos;
            source.VerticalSteps = params_.VerticalSteps;
            source.HorizontalSteps = params_.HorizontalSteps;
        }
        client_->SendPackage(source);
        std::this_thread::sleep_for(std::chrono::milliseconds(EndPauseMs));
    } catch (const std::exception& error) {
        LogNoThrow(this, FORMAT("Send thread error: %s", error.what()));
    }
    finished_ = true;
    if (OnTerminate) {
        OnTerminate(*this);
    }
}

TSendProcessUIInfo TTessivarSendProcessHelper::GetSendProcessUIInfo(const TTessivarEventInfo& event,
                                                                    const TSendProcessUIInfo& previous) {
    TSendProcessUIInfo info = previous;
    info.State = event.State == 2 ? RowStateIdle : RowStateWorking;
    const TTessivarPackageCounts& counts = event.Counts;
    switch (event.State) {
    case 0:
        // The user's own cancel is no sending error with a code to look up.
        info.Text = event.ErrorCode == tecAborted
                        ? rsSendingAborted.Text()
                        : FORMAT(rsSendingError.Text(), event.ErrorCode, event.Message);
        info.Max = 1;
        info.Position = 1;
        info.Color = RowColorFailure;
        info.State = RowStateFailed;
        break;
    case 1:
        info.Text = rsSendingSuccess.Text();
        info.Position = info.Max;
        info.Color = RowColorSuccess;
        info.State = RowStateSucceeded;
        break;
    case 3:
        info.Max = 0;
        info.Position = 0;
        info.State = RowStateStarted;
        break;
    case 4:
        info.Text = rsVerifyingAccount.Text();
        info.Max = 4;
        info.Position = 1;
        info.Color = RowColorWorking;
        break;
    case 5:
        info.Position = 2;
        break;
    case 6:
        info.Position = 3;
        break;
    case 7:
    case 12:
    case 15:
        info.Position = info.Max;
        info.Color = RowColorSuccess;
        break;
    case 8:
        info.Text = rsPreparingPackage.Text();
        break;
    case 9:
        info.Text = rsPreparingPackage.Text();
        info.Max = counts.PackagePhotos;
        info.Position = 0;
        info.Color = RowColorWorking;
        break;
    case 10: {
        const std::int32_t index = std::min(counts.PreparedPhotos, counts.PackagePhotos - 1);
        info.Text = FORMAT(rsPreparingPhoto.Text(), counts.CurrentPhotoName, index + 1, counts.PackagePhotos);
        info.Max = counts.PackagePhotos;
        break;
    }
    case 11:
        info.Max = counts.PackagePhotos;
        info.Position = counts.PreparedPhotos;
        break;
    case 13:
        info.Text = rsPreparingZip.Text();
        info.Max = counts.ZipEntries * 100;
        info.Position = 0;
        info.Color = RowColorWorking;
        break;
    case 14:
        info.Max = counts.ZipEntries * 100;
        info.Position = counts.ZipEntryIndex * 100 + counts.ZipEntryPercent;
        break;
    case 18:
        switch (event.FTPProgress.Kind) {
        case 5:
            info.Text = rsSendingPackage.Text();
            info.Max = event.FTPProgress.Total;
            info.Position = 0;
            info.Color = RowColorWorking;
            break;
        case 6:
            info.Max = event.FTPProgress.Total;
            info.Position = event.FTPProgress.Total;
            info.Color = RowColorWorking;
            break;
        case 7:
            info.Max = event.FTPProgress.Total;
            info.Position = event.FTPProgress.Sent;
            info.Color = RowColorWorking;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return info;
}
