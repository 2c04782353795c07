// The video creator's outputs: copying the frames, building the movie, sending the frames to the
// presentation service and uploading the movie, each with its progress row, and the timer's hand-over
// of the workers' statuses.
#pragma once

#include "publish/send_process_ui_info.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class TSaveToFileThread;
class TTessivarSendProcessThread;
class TUploadClient;
class TVideoCreatorWork;

// What the output page asks for.
struct TVideoOutputChoice {
    bool SaveFrames = false;
    bool SaveToFile = false;
    bool SendToService = false;
    bool SendToYouTube = false;
    std::string Format = "MOV"; // MOV, MP4 or AVI
    bool Bounce = false;
    bool Reverse = false;
    std::string FramesForService = "120";
    std::string ExtractionChoice = "Max";
    std::string Name;
    std::string Description;
};

enum class TOutputsState { osNothing, osRunning, osFinished, osOther };

// The overall state of the four rows.
TOutputsState OverallOutputsState(const TSendProcessUIInfo& frames, const TSendProcessUIInfo& movie,
                                  const TSendProcessUIInfo& service, const TSendProcessUIInfo& youTube);
// Where "Save video frames to disk" copies the frames: the destination folder, and for a series of
// pictures (mode 2) its subfolder FramesSubfolderName.
inline constexpr const char* FramesSubfolderName = "Frames";
std::string FramesFolder(const TVideoCreatorWork& work);
// The first "<Name>_<nnn>" (001 to 1000) for which Folder holds no file of that name with any extension,
// with the extension "." + the lower-cased format.
std::string NextOutputMovieName(const std::string& folder, const std::string& name, const std::string& format);

class TVideoCreatorOutputs {
public:
    // YouTubeFactory makes the upload client (tests give one with local endpoints); null makes the
    // platform's.
    using TYouTubeFactory = std::function<std::unique_ptr<TUploadClient>()>;
    TVideoCreatorOutputs(TVideoCreatorWork& work, TYouTubeFactory youTubeFactory = nullptr);
    // Aborts what still runs and waits for it.
    ~TVideoCreatorOutputs();

    // Starts the chosen outputs; copying the frames runs here, the others on their workers. Repaint is
    // called while the frames are copied. When it throws, the chosen outputs it did not start have ended
    // with the error.
    void Run(const TVideoOutputChoice& choice, const std::function<void()>& repaint);
    // The timer's hand-over.
    struct TProgress {
        bool Repaint = false;
        // The movie was saved just now: show its buttons and refresh the picture browser.
        bool MovieSaved = false;
        // The authorization-code panel is to be shown now.
        bool ShowInputPanel = false;
        TOutputsState Overall = TOutputsState::osNothing;
    };
    TProgress ProgressUpdate(bool saveFramesChecked);
    void Abort();
    bool Running() const;

    TUploadClient* YouTubeClient() const { return youTube_.get(); }

    TSendProcessUIInfo MovieRow, ServiceRow, YouTubeRow;
    std::string OutputMovie;
    std::string LastServiceText;

private:
    // Which of the chosen outputs a run has started.
    struct TStarted {
        bool Frames = false, Movie = false, Service = false, YouTube = false;
    };
    void RunChosen(const TVideoOutputChoice& choice, const std::function<void()>& repaint, TStarted& started);
    void SendToService(const TVideoOutputChoice& choice);
    void PrepareYouTube(const TVideoOutputChoice& choice, const std::string& movie);
    void StartYouTube(const std::string& movie);

    TVideoCreatorWork& work_;
    TYouTubeFactory youTubeFactory_;
    std::unique_ptr<TSaveToFileThread> saveThread_;
    std::unique_ptr<TTessivarSendProcessThread> serviceThread_;
    std::unique_ptr<TUploadClient> youTube_;
    bool uploadWaitsForMovie_ = false;
    std::mutex tokenLock_;
    std::optional<std::string> newToken_;
};
