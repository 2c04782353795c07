// The video creator's work on a movie and its frames, apart from its window: the set-up checks, the
// recording, the work folder with its frames and work file, the probe and extraction with ffmpeg, the
// picture editor runs and the copying of the frames.
#pragma once

#include "publish/please_wait.h"
#include "publish/send_process_ui_info.h"
#include "publish/video_work_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IVideoRecordingDevices;
class TUIModel;

struct TVideoCreatorParams {
    // 0 record a new movie, 1 an existing movie file, 2 existing pictures.
    std::int32_t Mode = 0;
    std::string MovieFile;
    std::string PicturesPath;
    std::string ServiceAddress;
    std::string AccountKey;
    std::string PresentationName;
    std::string DestinationFolder;
    TUIModel* UIModel = nullptr;
};

// A movie as ffmpeg describes it.
struct TVideoMovieInfo {
    std::int32_t Duration = -1; // whole seconds; -1 without a movie
    std::int64_t FrameRate = 0; // frames per second x 10000
};

// Probes the movie with "ffmpeg -i"; no movie (or none given) gives Duration -1 and FrameRate 0.
TVideoMovieInfo GetVideoFFMPEGInfo(const std::string& movieFile);
// Reads ffmpeg's description into Info; values it lacks stay as they are. The frame rate stands between
// the first "kb/s, " and the first " fps"; without that pair, right before the first " fps".
void ParseVideoFFMPEGInfo(const std::string& output, TVideoMovieInfo& info);

// The movie's name without folder and extension, cut before its first underscore.
std::string PresentationNameFromMovie(const std::string& movieFile);
// Whether the movie is a recording of the camera: its name after the first underscore is "original".
bool checkIfFileIsOriginal(const std::string& movieFile);
// "Video size: 1.5 MB", "... 12.0 KB", "... 800 B".
std::string MovieSizeText(std::uintmax_t size);

// The frame choices: the numbers of the lists, "Max" counting as the largest number.
inline constexpr std::int32_t MaxFrameChoice = 2147483647;
extern const std::vector<std::string> FramesForExtractionItems;
extern const std::vector<std::string> FramesForServiceItems;
// The number of a choice: "Max" MaxFrameChoice, a number itself, anything else Fallback.
std::int32_t FrameChoiceValue(const std::string& text, std::int32_t fallback);
// After the extraction choice changed: the presentation choice to show.
std::string PresentationChoiceAfterExtractionChange(const std::string& extraction, const std::string& presentation);
// After the presentation choice changed: true (with the choice to show, empty when no item fits) when it
// exceeds the extraction choice.
bool PresentationChoiceExceedsExtraction(const std::string& extraction, const std::string& presentation,
                                         std::string& fitting);
// Keeps Wanted entries spread evenly, the first and the last included.
std::vector<std::string> EvenlySpreadFrames(const std::vector<std::string>& frames, std::int32_t wanted);

// The box text for a failed run of the editor over the frames: its messages, else its exit code.
std::string EditorBatchFailureText(int exitCode, const std::string& output);
// The wizard step that Back leads to.
std::int32_t StepAfterBack(std::int32_t step);

class TVideoCreatorWork {
public:
    static constexpr int FrameJpegQuality = 95;

    TVideoCreatorWork(const TVideoCreatorParams& params, std::shared_ptr<IVideoRecordingDevices> devices,
                      TPleaseWaitFactory pleaseWait = nullptr);
    // Removes the video-step hook.
    ~TVideoCreatorWork();
    TVideoCreatorWork(const TVideoCreatorWork&) = delete;
    TVideoCreatorWork& operator=(const TVideoCreatorWork&) = delete;

    std::int32_t Mode = 0;
    std::string MovieFile;
    std::string PicturesPath;
    std::string ServiceAddress;
    std::string AccountKey;
    std::string PresentationName;
    std::string DestinationFolder;
    TUIModel* UIModel = nullptr;
    std::string BaseFolder;
    std::int32_t ExtractedFrameCount = 0;
    std::int32_t MovieDuration = 0;
    std::vector<std::string> FrameList;
    TSendProcessUIInfo FramesRow;

    // The set-up page's checks. Throws TIntendedException for an empty name or folder and for the
    // file-name check's text; answers false after telling that a presentation of the name exists. On
    // success the folder ends with a delimiter and becomes the destination.
    bool ConfirmSetup(const std::string& name, const std::string& folder);
    // Starts the camera movie and the turntable's video program; false, doing nothing, without a
    // turntable. OnStarted runs once the start was sent. Throws "Camera is not connected!" and "Video
    // recording initialization error."; the live-view timer runs again in every case.
    bool StartRecording(const std::string& name, const std::string& folder, const std::function<void()>& onStarted);
    // The turntable's video step: step 7 (the end of the recording) waits the recording end delay first.
    void OnVideoStep(int step);
    void StopRecording();
    void AbortRecording();

    // BaseFolder + the next free series name of Prefix + a delimiter ("Serie_001_1V0H/").
    std::string ComposedDestination(const std::string& prefix) const;

    // The work folder, computed on first use: asks whether to continue a previous work found there (its frames
    // then count as extracted, with the movie's duration), empties or creates it, and in mode 2 copies the
    // pictures in.
    const std::string& WorkFolder();
    bool WorkFolderComputed() const { return !workFolder_.empty(); }
    std::string OperationsFile();
    TVideoCreatorInfoIni& WorkFile();

    // Makes the frames of the movie (or copies pictures) into Folder (empty: the work folder) and answers
    // the first; throws "Extraction error" when none came.
    std::string ExtractFrames(const std::string& folder, const std::string& extractionChoice);
    // The frames of the work folder (".PNG", ".JPG", ".BMP", any case; no names beginning with "_").
    std::vector<std::string> ListWorkPictures();
    // The first picture of Folder (empty: the work folder); empty when none.
    std::string FindFirstFrame(const std::string& folder = std::string());
    // Whether the extraction choice is locked, and the frame count of a resumed work (empty: none).
    bool ExtractionChoiceLocked();
    std::string ResumedFrameCountText();

    // Opens the frames in the picture editor (after the warning when not all frames are chosen).
    void OpenEditor(const std::string& extractionChoice);
    // Applies the operation file to every frame and waits; nothing without an operation file. Throws
    // TIntendedException with the editor's message when it is missing or fails.
    void RunEditorBatch();
    // Copies the frames into Destination under free names; Repaint after each step of the row.
    void SaveFramesToFolder(const std::string& destination, const std::string& extractionChoice,
                            const std::function<void()>& repaint);

    // The closing question: true when the window may close (the work folder kept or deleted as
    // answered).
    bool CloseQuery();

private:
    std::unique_ptr<IPleaseWait> ShowPleaseWait(const std::string& text);
    void RenameFramesInOrder(std::vector<std::string>& frames);
    // Copies the pictures into Folder in name order as the frames Photo0001.jpg, Photo0002.jpg, ...
    // (the photo prefix), a picture of another format turned into JPEG; answers the frames in order.
    std::vector<std::string> CopyPicturesAsFrames(const std::vector<std::filesystem::path>& pictures,
                                                  const std::string& folder);
    void PostRefreshPictureBrowser();

    std::shared_ptr<IVideoRecordingDevices> devices_;
    TPleaseWaitFactory pleaseWait_;
    std::string workFolder_;
    std::unique_ptr<TVideoCreatorInfoIni> workFile_;
};
