#include "core/check_new_version.h"

#include "core/common_exceptions.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/resource_strings.h"
#include "core/shipped_files.h"
#include "core/system_info.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "net/http_client.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

constexpr TResourceString rsCheckNewVersionError{"checknewversionunit.rschecknewversionerror",
                                                 "Error checking if new version is available: \r\n%s"};

// The server's address and the version script's path, as the program stores them.
constexpr const char* StoredServerAddress =
    "aHR0cHM6Ly91cGRhdGUua2F2ZW5kYS5pbnZhbGlkLw=="; // https://update.kavenda.invalid/
constexpr const char* StoredScriptPath = "Vm9ybkFwcF92ZXJzaW9uLnBocD9pPQ=="; // VornApp_version.php?i=
constexpr const char* DefaultLangDir = "repository/languages/";
constexpr std::size_t LoggedBodyLength = 256;
constexpr unsigned ThreadStackSize = 4194304;

std::mutex addressLock;
std::string serverAddress;

std::string Decoded(const char* stored) {
    return QByteArray::fromBase64(QByteArray(stored)).toStdString();
}

std::string Encoded(const std::string& text) {
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

// The "date" of a folder's "data" file, upper-cased; a missing file throws.
std::string DataDate(const std::string& folder) {
    const std::string path = folder + "data";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(FORMAT("Unable to open file \"%s\"", path));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return UpperCase(DateOfDataText(text.str()));
}

std::string UriOf(const std::string& address) {
    std::string host, uri;
    std::uint16_t port = 0;
    TLHTTPClient::DecomposeURL(address, host, uri, port);
    return uri;
}

// The result reaches the model on the GUI thread, whole; Context (when given) must still live then.
void HandOver(TUIModel* model, const TNewVersionStatus& status, QObject* context) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!model) {
        return;
    }
    if (!app || QThread::currentThread() == app->thread()) {
        model->NewVersionStatus = status;
        return;
    }
    if (context) {
        QMetaObject::invokeMethod(
            context, [model, status] { model->NewVersionStatus = status; }, Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(
            app,
            [model, status] {
                if (UIModel() == model) {
                    model->NewVersionStatus = status;
                }
            },
            Qt::QueuedConnection);
    }
}

// ---- the threads ----

std::atomic<bool> stopChecks{false};

class TCheckThread;
std::mutex threadsLock;
std::set<TCheckThread*> runningThreads;

class TCheckThread : public QThread {
public:
    explicit TCheckThread(TUIModel* model) : model_(model), address_(UpdateServerAddress()) {
        setStackSize(ThreadStackSize);
        std::lock_guard<std::mutex> guard(threadsLock);
        runningThreads.insert(this);
    }
    ~TCheckThread() override {
        wait();
        std::lock_guard<std::mutex> guard(threadsLock);
        runningThreads.erase(this);
    }

protected:
    void run() override {
        try {
            TCheckNewVersion checker(&stopChecks);
            TNewVersionStatus status;
            checker.Check(status, address_);
            HandOver(model_, status, this);
        } catch (const std::exception& error) {
            LogNoThrow(nullptr, std::string("CheckNewVersion thread: ") + error.what());
        } catch (...) {
            LogNoThrow(nullptr, "CheckNewVersion thread: unknown exception");
        }
    }

private:
    TUIModel* model_;
    std::string address_;
};

} // namespace

std::string UpdateServerAddress() {
    std::lock_guard<std::mutex> guard(addressLock);
    return serverAddress.empty() ? Decoded(StoredServerAddress) : serverAddress;
}

void SetUpdateServerAddress(const std::string& address) {
    std::lock_guard<std::mutex> guard(addressLock);
    serverAddress = address;
}

TCheckNewVersion::TCheckNewVersion(const std::atomic<bool>* abort)
    : FClient(std::make_unique<TLHTTPClient>()) {
    FClient->SetAbortFlag(abort);
    FClient->OnInput = [this](const char* buffer, int size) { return ClientInput(buffer, size); };
    FClient->OnDoneInput = [this] { ClientDoneInput(); };
    FClient->OnError = [this](const std::string& message) { ClientError(message); };
}

TCheckNewVersion::~TCheckNewVersion() = default;

void TCheckNewVersion::SetTimeouts(int connectSeconds, int idleSeconds) {
    FClient->SetTimeouts(connectSeconds, idleSeconds);
}

int TCheckNewVersion::ClientInput(const char* buffer, int size) {
    FResponse.append(buffer, static_cast<std::size_t>(size));
    return size;
}

void TCheckNewVersion::ClientDoneInput() {
    FState = 3;
    // An error page is no reply of the update server: what was asked for is not there.
    const long status = FClient->ResponseStatus();
    if (status < 200 || status > 299) {
        FResponse.clear();
    }
    FClient->Disconnect();
}

void TCheckNewVersion::ClientError(const std::string& message) {
    FState = 2;
    FErrorText = message;
    FClient->Disconnect();
    throw TServerConnectionException(FORMAT(rsCheckNewVersionError.Text(), message));
}

bool TCheckNewVersion::Exchange(const std::string& address) {
    FClient->SetMethod(TLHTTPClient::hmGet);
    FResponse.clear();
    std::string host, uri;
    std::uint16_t port = 0;
    FClient->SetSecure(TLHTTPClient::DecomposeURL(address, host, uri, port));
    FClient->SetHost(host);
    FClient->SetPort(port);
    FClient->SetURI(uri);
    FClient->SendRequest();
    FState = 1;
    while (FState == 1 && FClient->CallAction()) {
    }
    return FState == 3;
}

void TCheckNewVersion::Check(TNewVersionStatus& status, const std::string& baseAddress) {
    status = TNewVersionStatus();
    const std::string parameters = std::string(CheckNewVersionVersionText) + ";" + GetOSVersionString() +
                                   ";" + (IsWindows64() ? "1" : "0");
    const std::string address = baseAddress + Decoded(StoredScriptPath) + Encoded(parameters);
    if (!Exchange(address)) {
        throw std::runtime_error("CheckNewVersion error: " + FErrorText);
    }
    if (FResponse.empty()) {
        throw std::runtime_error("version parsing error");
    }
    const nlohmann::json reply = nlohmann::json::parse(FResponse);
    const std::string htmlDir =
        reply.contains("htmlDir") ? reply.at("htmlDir").get<std::string>() : std::string();
    const std::string langDir =
        reply.contains("langDir") ? reply.at("langDir").get<std::string>() : std::string(DefaultLangDir);

    const std::string app = UpperCase(reply.at("app").get<std::string>());
    status.NewVersionAvailable = GetNewerVersion(app, UpperCase(CheckNewVersionVersionText)) == app;

    const std::string html = reply.at("html").get<std::string>();
    if (UpperCase(html) > DataDate(GetAppHTMLInfoDir())) {
        status.HtmlPackageUpdated = DownloadHtmlPackage(baseAddress + htmlDir, html);
    }
    const std::string lang = reply.at("lang").get<std::string>();
    if (UpperCase(lang) > DataDate(ResolveLanguagesDirectory() + "/")) {
        status.LangPackageUpdated =
            DownloadLangPackage(baseAddress + langDir, CheckNewVersionVersionText, lang);
    }
}

bool TCheckNewVersion::FetchPackage(const std::string& address, const std::string& emptyName,
                                    const std::string& loggedName) {
    Log(this, FORMAT("Downloading %s ...", UriOf(address)));
    if (!Exchange(address)) {
        return false;
    }
    if (FResponse.empty()) {
        Log(this, "..." + emptyName + " package is empty or does not exist!");
        return false;
    }
    Log(this, "Downloaded " + loggedName + " package: " + FResponse.substr(0, LoggedBodyLength) + "[...]");
    return true;
}

void TCheckNewVersion::StoreResponse(const std::string& path) const {
    if (const std::error_code error = ReplaceFileContent(path, FResponse)) {
        throw std::system_error(error, FORMAT("Unable to create file \"%s\"", path));
    }
}

bool TCheckNewVersion::DownloadHtmlPackage(const std::string& folder, const std::string& packageDate) {
    if (!FetchPackage(folder + packageDate + "_html.zip", "HTML", "HTML")) {
        return false;
    }
    StoreResponse(GetAppHTMLInfoDir() + "html");
    return true;
}

bool TCheckNewVersion::DownloadLangPackage(const std::string& folder, const std::string& versionText,
                                           const std::string& packageDate) {
    if (!FetchPackage(folder + versionText + "_" + packageDate + "_lang.zip", "lang", "Lang")) {
        return false;
    }
    const std::string languages = ResolveLanguagesDirectory() + "/";
    const std::string package = languages + "lang";
    StoreResponse(package);
    const bool unpacked = ExtractZipFile(package, languages);
    std::remove(package.c_str());
    if (!unpacked) {
        Log(this, "...lang package cannot be unpacked!");
    }
    return unpacked;
}

void TCheckNewVersionThread::Create(TUIModel* model) {
    // Owned by itself: freed once it has finished, or by FinalizeUpdateChecks.
    auto* thread = new TCheckThread(model);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TCheckNewVersionThread::RunCheck(TUIModel* model, const std::string& baseAddress,
                                      const std::atomic<bool>* abort) {
    TCheckNewVersion checker(abort);
    TNewVersionStatus status;
    checker.Check(status, baseAddress);
    HandOver(model, status, nullptr);
}

void FinalizeUpdateChecks() {
    stopChecks = true;
    std::set<TCheckThread*> threads;
    {
        std::lock_guard<std::mutex> guard(threadsLock);
        threads = runningThreads;
    }
    for (TCheckThread* thread : threads) {
        delete thread; // waits for its end; a pending deferred deletion goes with it
    }
    stopChecks = false;
}
