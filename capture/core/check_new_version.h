// The update check: asks the update server for a newer program version and downloads newer HTML
// information and language packages.
#pragma once

#include "core/ui_model.h"

#include <atomic>
#include <memory>
#include <string>

class TLHTTPClient;

// "5.1  [64bit]"
inline constexpr const char* CheckNewVersionVersionText = "5.1  [64bit]";

// The update server's base address (ending in "/"): the program's own unless set (the settings key
// "CheckNewVersionURL", tests); an empty text restores the program's.
std::string UpdateServerAddress();
void SetUpdateServerAddress(const std::string& address);

// One check. The server's reply is a JSON object with "app", "html" and "lang" (and optionally "htmlDir",
// default the base address itself, and "langDir", default "repository/languages/").
class TCheckNewVersion {
public:
    // With an abort flag, a running request ends with an error once the flag is set.
    explicit TCheckNewVersion(const std::atomic<bool>* abort = nullptr);
    ~TCheckNewVersion();
    TCheckNewVersion(const TCheckNewVersion&) = delete;
    TCheckNewVersion& operator=(const TCheckNewVersion&) = delete;

    // Asks BaseAddress + "VornApp_version.php?i=" + base64("5.1  [64bit];<OS version>;<0|1>") and downloads
    // the packages that are newer than the local "data" dates. Throws TServerConnectionException when
    // the server cannot be reached, "CheckNewVersion error: ..." or "version parsing error" for a reply
    // that is no answer, the JSON library's error for a reply without its keys, and the file error of a
    // missing "data" file.
    void Check(TNewVersionStatus& status, const std::string& baseAddress);
    // "<date>_html.zip" from Folder into the HTML information folder's file "html"; true when stored.
    bool DownloadHtmlPackage(const std::string& folder, const std::string& packageDate);
    // "<version>_<date>_lang.zip" from Folder, unpacked into the language folder; true when unpacked.
    bool DownloadLangPackage(const std::string& folder, const std::string& versionText,
                             const std::string& packageDate);

    // A stalled connection or reply ends the request after these times (seconds).
    void SetTimeouts(int connectSeconds, int idleSeconds);

private:
    // One request; true when its whole reply arrived. A reply whose status is no success counts as empty.
    bool Exchange(const std::string& address);
    // Downloads a package into FResponse; false, logged, when it did not arrive or is empty.
    bool FetchPackage(const std::string& address, const std::string& emptyName,
                      const std::string& loggedName);
    // Writes FResponse to Path, replacing it; throws when it cannot be written.
    void StoreResponse(const std::string& path) const;
    int ClientInput(const char* buffer, int size);
    void ClientDoneInput();
    void ClientError(const std::string& message);

    std::unique_ptr<TLHTTPClient> FClient;
    std::string FErrorText;
    std::string FResponse;
    int FState = 0; // 1 running, 2 failed, 3 done
};

// Runs checks off the GUI thread: one a thread, which frees itself when it ends.
class TCheckNewVersionThread {
public:
    // Starts a check whose result goes into the UI model (on the GUI thread, as a whole). A failure ends
    // the thread quietly (logged), leaving the model's result as it was.
    static void Create(TUIModel* model);
    // The check on the calling thread: the result goes into the UI model (handed to the GUI thread when
    // called on another); an exception leaves the model untouched and reaches the caller.
    static void RunCheck(TUIModel* model, const std::string& baseAddress = UpdateServerAddress(),
                         const std::atomic<bool>* abort = nullptr);
};

// Stops the running checks (their requests end at once) and waits for them; for the end of the program.
void FinalizeUpdateChecks();
