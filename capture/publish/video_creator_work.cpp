#include "publish/video_creator_work.h"

#include "core/app_paths.h"
#include "core/camera_access.h"
#include "core/child_process.h"
#include "core/common_exceptions.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/tool_run.h"
#include "core/ui_model.h"
#include "core/uievent_manager.h"
#include "core/uievents.h"
#include "imaging/frame_extraction.h"
#include "imaging/picture_files.h"
#include "publish/video_recording_devices.h"
#include "publish/video_tools.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr TResourceString rsPresentationNameExists{"videocreatorwork.rspresentationnameexists",
    "Video presentation with this name already exists.\r\nPlease use different name."};
constexpr TResourceString rsContinueWorkQuestion{"videocreatorwork.rscontinueworkquestion",
    "Do you want to continue previous work with this video?"};
constexpr TResourceString rsFewerFramesWarning{"videocreatorwork.rsfewerframeswarning",
    "Warning! You have choosen a lower number of frames, this will decrease the video quality! Are "
    "you sure?"};
constexpr TResourceString rsEditorFailed{"videocreatorwork.rseditorfailed",
    "The picture editor failed (exit code %d)."};
constexpr TResourceString rsEditorNotFound{"videocreatorwork.rseditornotfound",
    "Imprella Error - cannot find Editor"};
constexpr TResourceString rsKeepTemporaryResultsQuestion{"videocreatorwork.rskeeptemporaryresultsquestion",
    "Do you want to leave the temporary results of your work for later continuation?"};
constexpr TResourceString rsExitQuestion{"videocreatorwork.rsexitquestion",
    "Do you really want to exit?"};

namespace fs = std::filesystem;

constexpr const char* AppCaption = "Kavenda";
constexpr const char* FormCaption = "Video Creator";

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool HasExtension(const fs::path& path, std::initializer_list<const char*> extensions) {
    const std::string extension = Upper(path.extension().string());
    return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return extension == e; });
}

// Name order with every run of digits taken by its value, so that Photo10000 follows Photo9999 and
// shot10 follows shot9 (numbers of equal value: the shorter run first).
bool FrameNameLess(const std::string& a, const std::string& b) {
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (!digit(a[i]) || !digit(b[j])) {
            if (a[i] != b[j]) {
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            }
            ++i;
            ++j;
            continue;
        }
        std::size_t endA = i, endB = j;
        while (endA < a.size() && digit(a[endA])) {
            ++endA;
        }
        while (endB < b.size() && digit(b[endB])) {
            ++endB;
        }
        std::size_t startA = i, startB = j;
        while (startA + 1 < endA && a[startA] == '0') {
            ++startA;
        }
        while (startB + 1 < endB && b[startB] == '0') {
            ++startB;
        }
        const std::string_view valueA(a.data() + startA, endA - startA), valueB(b.data() + startB, endB - startB);
        if (valueA.size() != valueB.size()) {
            return valueA.size() < valueB.size();
        }
        if (valueA != valueB) {
            return valueA < valueB;
        }
        if (endA - i != endB - j) {
            return endA - i < endB - j;
        }
        i = endA;
        j = endB;
    }
    return a.size() - i < b.size() - j;
}

// The regular files of a folder in the order of their names' numbers (the frame order).
std::vector<fs::path> FilesOf(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& x, const fs::path& y) { return FrameNameLess(x.string(), y.string()); });
    return files;
}

bool FolderHasEntries(const std::string& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && !fs::is_empty(folder, error);
}

void EmptyFolder(const std::string& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

std::string PhotoPrefix(const TUIModel* model) {
    return model ? model->DefaultPhotoPrefix() : std::string("Photo");
}

// Lets the user interface catch up when called on its thread.
void ProcessMessages() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QCoreApplication::processEvents();
    }
}

bool ParseWhole(const std::string& text, std::int32_t& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

const std::vector<std::string> FramesForExtractionItems = {"30", "60", "90", "100", "120", "150", "300", "500", "Max"};
const std::vector<std::string> FramesForServiceItems = {"30", "60", "90", "100", "120", "150"};

void ParseVideoFFMPEGInfo(const std::string& output, TVideoMovieInfo& info) {
    const auto twoDigits = [&output](std::size_t at, int& value) {
        return at + 2 <= output.size() && std::isdigit(static_cast<unsigned char>(output[at])) &&
               std::isdigit(static_cast<unsigned char>(output[at + 1])) &&
               (value = (output[at] - '0') * 10 + (output[at + 1] - '0'), true);
    };
    if (const auto at = output.find("Duration: "); at != std::string::npos) {
        int hours = 0, minutes = 0, seconds = 0;
        const std::size_t start = at + 10;
        if (twoDigits(start, hours) && twoDigits(start + 3, minutes) && twoDigits(start + 6, seconds)) {
            info.Duration = hours * 3600 + minutes * 60 + seconds;
        } else {
            Log(nullptr, "GetVideoFFMPEGInfo: ERROR: the duration cannot be read");
        }
    }
    const auto fps = output.find(" fps");
    if (fps == std::string::npos) {
        Log(nullptr, "GetVideoFFMPEGInfo: ERROR: the frame rate cannot be read");
        return;
    }
    std::string number;
    const auto rate = output.find("kb/s, ");
    if (rate != std::string::npos && rate + 6 <= fps) {
        number = output.substr(rate + 6, fps - rate - 6);
    } else {
        std::size_t start = fps;
        while (start > 0 && (std::isdigit(static_cast<unsigned char>(output[start - 1])) || output[start - 1] == '.')) {
            --start;
        }
        number = output.substr(start, fps - start);
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        Log(nullptr, FORMAT("GetVideoFFMPEGInfo: ERROR: %s", "\"" + number + "\" is not a valid floating point value"));
        return;
    }
    info.FrameRate = static_cast<std::int64_t>(std::nearbyint(value * 10000));
}

TVideoMovieInfo GetVideoFFMPEGInfo(const std::string& movieFile) {
    TVideoMovieInfo info;
    if (movieFile.empty() || !IsFile(movieFile)) {
        return info;
    }
    try {
        TChildProcess process;
        process.Executable = FFmpegPath();
        process.Parameters = {"-i", movieFile};
        process.Environment = ProcessEnvironment();
        Log(nullptr, "GetVideoFFMPEGInfo: " + CommaText({process.Executable, "-i", movieFile}));
        process.Start();
        std::string output;
        char block[1024];
        for (long count; (count = process.Read(block, sizeof block, -1)) > 0;) {
            output.append(block, static_cast<std::size_t>(count));
        }
        process.WaitForExit(-1);
        ParseVideoFFMPEGInfo(output, info);
    } catch (const std::exception& error) {
        Log(nullptr, FORMAT("GetVideoFFMPEGInfo: ERROR: %s", error.what()));
    }
    return info;
}

std::string PresentationNameFromMovie(const std::string& movieFile) {
    const std::string stem = fs::path(movieFile).stem().string();
    return stem.substr(0, stem.find('_'));
}

bool checkIfFileIsOriginal(const std::string& movieFile) {
    const std::string stem = fs::path(movieFile).stem().string();
    const auto underscore = stem.find('_');
    return underscore != std::string::npos && stem.substr(underscore + 1) == "original";
}

std::string MovieSizeText(std::uintmax_t size) {
    const double megabytes = static_cast<double>(size) / 1048576.0;
    const double kilobytes = static_cast<double>(size) / 1024.0;
    std::string text;
    if (std::nearbyint(megabytes) >= 1) {
        text = FORMAT("%.1f MB", megabytes);
    } else if (std::nearbyint(kilobytes) >= 1) {
        text = FORMAT("%.1f KB", kilobytes);
    } else {
        text = FORMAT("%d B", static_cast<std::int64_t>(size));
    }
    return FORMAT("Video size: %s", text);
}

std::int32_t FrameChoiceValue(const std::string& text, std::int32_t fallback) {
    if (text == "Max") {
        return MaxFrameChoice;
    }
    std::int32_t value = 0;
    return ParseWhole(text, value) ? value : fallback;
}

std::string PresentationChoiceAfterExtractionChange(const std::string& extraction, const std::string& presentation) {
    return FrameChoiceValue(extraction, MaxFrameChoice) < FrameChoiceValue(presentation, MaxFrameChoice)
               ? extraction
               : presentation;
}

bool PresentationChoiceExceedsExtraction(const std::string& extraction, const std::string& presentation,
                                         std::string& fitting) {
    const std::int32_t limit = FrameChoiceValue(extraction, MaxFrameChoice);
    if (limit >= FrameChoiceValue(presentation, MaxFrameChoice)) {
        return false;
    }
    fitting.clear();
    std::int32_t best = -1;
    for (const std::string& item : FramesForServiceItems) {
        const std::int32_t value = FrameChoiceValue(item, -1);
        if (value <= limit && value > best) {
            best = value;
            fitting = item;
        }
    }
    return true;
}

std::vector<std::string> EvenlySpreadFrames(const std::vector<std::string>& frames, std::int32_t wanted) {
    if (wanted < 1 || static_cast<std::size_t>(wanted) >= frames.size()) {
        return frames;
    }
    std::vector<std::string> kept;
    const double last = static_cast<double>(frames.size() - 1);
    for (std::int32_t i = 0; i < wanted; ++i) {
        const double index = wanted == 1 ? 0.0 : std::nearbyint(i * last / (wanted - 1));
        kept.push_back(frames[static_cast<std::size_t>(index)]);
    }
    return kept;
}

std::string EditorBatchFailureText(int exitCode, const std::string& output) {
    // The editor says "Imprella: <message>" for each failure; its own name stays out of the box, and
    // the libraries' notes on the same output stay out too.
    constexpr std::string_view prefix = "Imprella: ";
    std::string text;
    for (const std::string& line : SplitText('\n', output)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            const std::string message = TrimText(line.substr(prefix.size()));
            if (!message.empty()) {
                text += (text.empty() ? "" : "\r\n") + message;
            }
        }
    }
    if (text.empty()) {
        return exitCode < 0 ? rsEditorNotFound.Text() : FORMAT(rsEditorFailed.Text(), exitCode);
    }
    return text;
}

std::int32_t StepAfterBack(std::int32_t step) {
    return step == 3 ? 0 : step - 2;
}

TVideoCreatorWork::TVideoCreatorWork(const TVideoCreatorParams& params,
                                     std::shared_ptr<IVideoRecordingDevices> devices, TPleaseWaitFactory pleaseWait)
    : Mode(params.Mode), MovieFile(params.MovieFile), PicturesPath(params.PicturesPath),
      ServiceAddress(params.ServiceAddress), AccountKey(params.AccountKey), PresentationName(params.PresentationName),
      DestinationFolder(params.DestinationFolder), UIModel(params.UIModel), devices_(std::move(devices)),
      pleaseWait_(std::move(pleaseWait)) {
    if (Mode == 1) {
        PresentationName = PresentationNameFromMovie(MovieFile);
    }
    BaseFolder = fs::path(ExcludeTrailingPathDelimiter(DestinationFolder)).parent_path().string();
    if (devices_) {
        devices_->SetVideoStepHook([this](int step) { OnVideoStep(step); });
    }
}

TVideoCreatorWork::~TVideoCreatorWork() {
    if (devices_) {
        devices_->SetVideoStepHook(nullptr);
    }
}

std::unique_ptr<IPleaseWait> TVideoCreatorWork::ShowPleaseWait(const std::string& text) {
    std::unique_ptr<IPleaseWait> window = pleaseWait_ ? pleaseWait_() : nullptr;
    if (window) {
        window->ShowMessage(text, 0);
    }
    return window;
}

bool TVideoCreatorWork::ConfirmSetup(const std::string& name, const std::string& folder) {
    if (name.empty() || folder.empty()) {
        throw TIntendedException("Name of presentation and directory cannot be empty!");
    }
    if (const std::string error = ValidateFileName(name, folder, false); !error.empty()) {
        throw TIntendedException(error);
    }
    DestinationFolder = IncludeTrailingPathDelimiter(folder);
    PresentationName = name;
    const std::string stem = name + "_original";
    for (const fs::path& file : FilesOf(DestinationFolder)) {
        if (MatchesFileMask(file.filename().string(), stem + ".*")) {
            AppMessageBox(rsPresentationNameExists.Text(), FormCaption,
                          MB_ICONERROR, false);
            return false;
        }
    }
    if (UIModel) {
        UIModel->SetPictureExplorerPath(DestinationFolder);
    }
    return true;
}

bool TVideoCreatorWork::StartRecording(const std::string& name, const std::string& folder,
                                       const std::function<void()>& onStarted) {
    if (!devices_ || !devices_->PlatformConnected()) {
        return false;
    }
    devices_->SetLiveViewTimerEnabled(false);
    const auto restart = [this] {
        devices_->SetLiveViewTimerEnabled(true);
        ProcessMessages();
    };
    try {
        if (!devices_->CameraConnected()) {
            throw TIntendedException("Camera is not connected!");
        }
        devices_->SetCameraPictureNameAndPath(name + "_original" + ":", folder);
        const bool started = devices_->StartVideoProgram();
        if (onStarted) {
            onStarted();
        }
        if (!started) {
            throw TIntendedException("Video recording initialization error.");
        }
        restart();
        return started;
    } catch (...) {
        restart();
        throw;
    }
}

void TVideoCreatorWork::OnVideoStep(int step) {
    if (step == 7 && UIModel && UIModel->VideoRecordingEndDelay > 0) {
        DelayWithMessages(UIModel->VideoRecordingEndDelay);
    }
}

void TVideoCreatorWork::StopRecording() {
    if (devices_ && devices_->VideoProgramRunning()) {
        devices_->StopVideoProgram();
    }
}

void TVideoCreatorWork::AbortRecording() {
    if (devices_ && devices_->VideoProgramRunning()) {
        devices_->CancelVideoProgram();
    }
}

std::string TVideoCreatorWork::ComposedDestination(const std::string& prefix) const {
    return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(BaseFolder) +
                                        GetNextSeriesName(BaseFolder, prefix, 1, 0));
}

const std::string& TVideoCreatorWork::WorkFolder() {
    if (!workFolder_.empty()) {
        return workFolder_;
    }
    const std::string folder = IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(DestinationFolder) +
                                                            fs::path(MovieFile).stem().string() + "_tmp");
    workFolder_ = folder;
    if (FolderHasEntries(folder)) {
        if (AppMessageBox(rsContinueWorkQuestion.Text(), AppCaption,
                          MB_YESNO | MB_ICONQUESTION, false) == IDYES) {
            // The earlier work's frames stand for an extraction, so that the movie is built at their rate.
            ExtractedFrameCount = static_cast<std::int32_t>(ListWorkPictures().size());
            MovieDuration = GetVideoFFMPEGInfo(MovieFile).Duration;
            return workFolder_;
        }
        EmptyFolder(folder);
    } else if (!IsFolder(folder) && !CreateFolderPath(folder)) {
        workFolder_.clear();
        throw TIntendedException("Directory cannot be created.");
    }
    if (Mode == 2) {
        std::vector<fs::path> pictures;
        for (const fs::path& file : FilesOf(fs::path(PicturesPath).parent_path().string())) {
            if (HasExtension(file, {".JPG", ".PNG", ".JPEG"})) {
                pictures.push_back(file);
            }
        }
        CopyPicturesAsFrames(pictures, folder);
    }
    return workFolder_;
}

std::vector<std::string> TVideoCreatorWork::CopyPicturesAsFrames(const std::vector<fs::path>& pictures,
                                                                 const std::string& folder) {
    const auto window = ShowPleaseWait("Copying pictures to temporary directory...");
    if (window) {
        window->SetRange(static_cast<int>(pictures.size()));
    }
    std::vector<fs::path> ordered = pictures;
    std::sort(ordered.begin(), ordered.end(), [](const fs::path& x, const fs::path& y) {
        return FrameNameLess(x.filename().string(), y.filename().string());
    });
    const std::string prefix = PhotoPrefix(UIModel);
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        // The movie reads one numbered run of one kind of file: a gap or another format would end it.
        const std::string frame = IncludeTrailingPathDelimiter(folder) + prefix +
                                  FORMAT("%.*d", 4, static_cast<std::int32_t>(i + 1)) + ".jpg";
        const std::string source = ordered[i].string();
        if (HasExtension(ordered[i], {".JPG", ".JPEG"})) {
            if (const std::error_code error = CopyFileKeepTime(source, frame)) {
                throw TIntendedException(ErrorText(source, error));
            }
        } else {
            try {
                TBGRABitmap picture;
                TPoint resolution;
                LoadPictureWithResolution(source, picture, resolution);
                SaveImageToFile(picture, frame, FrameJpegQuality, "default", resolution.x, resolution.y);
            } catch (const std::exception& error) {
                throw TIntendedException(source + ": " + error.what());
            }
        }
        frames.push_back(frame);
        if (window) {
            window->SetProgress(static_cast<int>(i + 1));
        }
    }
    return frames;
}

std::string TVideoCreatorWork::OperationsFile() {
    return WorkFolder() + "operations.json";
}

TVideoCreatorInfoIni& TVideoCreatorWork::WorkFile() {
    if (!workFile_) {
        workFile_ = std::make_unique<TVideoCreatorInfoIni>(WorkFolder());
    }
    return *workFile_;
}

void TVideoCreatorWork::RenameFramesInOrder(std::vector<std::string>& frames) {
    const std::string prefix = PhotoPrefix(UIModel);
    std::vector<std::string> targets;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const fs::path frame(frames[i]);
        targets.push_back((frame.parent_path() / (prefix + FORMAT("%.*d", 4, static_cast<std::int32_t>(i + 1)) +
                                                  frame.extension().string()))
                              .string());
    }
    // Two passes, so that no frame takes the name of another one still to be renamed.
    std::vector<std::string> moving = frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == targets[i]) {
            continue;
        }
        const std::string temporary =
            (fs::path(frames[i]).parent_path() / ("_renaming_" + std::to_string(i) + fs::path(frames[i]).extension().string()))
                .string();
        if (const std::error_code error = RenameNoReplace(frames[i], temporary)) {
            throw TIntendedException(ErrorText(frames[i], error));
        }
        moving[i] = temporary;
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (moving[i] != targets[i]) {
            if (const std::error_code error = RenameNoReplace(moving[i], targets[i])) {
                throw TIntendedException(ErrorText(targets[i], error));
            }
        }
        frames[i] = targets[i];
    }
}

std::string TVideoCreatorWork::ExtractFrames(const std::string& folder, const std::string& extractionChoice) {
    const auto window = ShowPleaseWait("Extracting video data...");
    const std::string target = folder.empty() ? WorkFolder() : IncludeTrailingPathDelimiter(folder);
    const TVideoMovieInfo info = GetVideoFFMPEGInfo(MovieFile);
    const std::int32_t choice = extractionChoice == "Max" ? -1 : FrameChoiceValue(extractionChoice, -1);
    std::vector<std::string> frames;
    if (info.Duration < 0) {
        std::vector<fs::path> pictures;
        for (const fs::path& file : FilesOf(DestinationFolder)) {
            if (HasExtension(file, {".JPG", ".PNG", ".TIF", ".TIFF", ".BMP"})) {
                pictures.push_back(file);
            }
        }
        frames = CopyPicturesAsFrames(pictures, target);
    } else {
        // A movie without a readable frame rate is taken at 25 frames a second; one of 0 seconds whole.
        const double frameRate = info.FrameRate > 0 ? static_cast<double>(info.FrameRate) / 10000.0 : 25.0;
        const double rate = choice == -1 || info.Duration == 0
                                ? std::ceil(frameRate)
                                : std::ceil(static_cast<double>(choice) / static_cast<double>(info.Duration));
        ExtractFramesFromVideo(MovieFile, target + PhotoPrefix(UIModel), 0, choice, std::max(rate, 1.0), false,
                               &frames);
    }
    if (frames.empty()) {
        throw TIntendedException("Extraction error");
    }
    std::sort(frames.begin(), frames.end(), FrameNameLess);
    RenameFramesInOrder(frames);
    WorkFile().SetFiles(frames);
    MovieDuration = info.Duration;
    ExtractedFrameCount = static_cast<std::int32_t>(frames.size());
    return frames.front();
}

std::vector<std::string> TVideoCreatorWork::ListWorkPictures() {
    std::vector<std::string> pictures;
    for (const fs::path& file : FilesOf(WorkFolder())) {
        const std::string name = file.filename().string();
        if (!name.empty() && name.front() != '_' && HasExtension(file, {".PNG", ".JPG", ".BMP"})) {
            pictures.push_back(WorkFolder() + name);
        }
    }
    return pictures;
}

std::string TVideoCreatorWork::FindFirstFrame(const std::string& folder) {
    const std::string where = folder.empty() ? WorkFolder() : IncludeTrailingPathDelimiter(folder);
    for (const fs::path& file : FilesOf(where)) {
        if (HasExtension(file, {".JPG", ".PNG", ".TIF", ".TIFF", ".BMP"})) {
            return where + file.filename().string();
        }
    }
    return std::string();
}

bool TVideoCreatorWork::ExtractionChoiceLocked() {
    return FolderHasEntries(WorkFolder());
}

std::string TVideoCreatorWork::ResumedFrameCountText() {
    const auto& files = WorkFile().GetFiles();
    return files.empty() ? std::string() : std::to_string(files.size());
}

void TVideoCreatorWork::OpenEditor(const std::string& extractionChoice) {
    if (extractionChoice != "Max" &&
        AppMessageBox(rsFewerFramesWarning.Text(),
                      AppCaption, MB_YESNO | MB_ICONEXCLAMATION, false) != IDYES) {
        return;
    }
    std::string first = FindFirstFrame();
    if (first.empty()) {
        first = ExtractFrames(std::string(), extractionChoice);
    }
    const bool edited = IsFile(OperationsFile());
    const std::string editor = ImageEditorPath();
    if (!IsFile(editor)) {
        AppMessageBox(rsEditorNotFound.Text(), AppCaption, MB_ICONERROR, false);
        return;
    }
    std::vector<std::string> arguments = {edited ? "tge" : "tg", first};
    if (edited) {
        arguments.push_back(OperationsFile());
    }
    StartDetachedProgram(editor, arguments);
}

void TVideoCreatorWork::RunEditorBatch() {
    if (!IsFile(OperationsFile())) {
        return;
    }
    // The outputs are built from the edited frames only: whatever keeps the editor from editing them
    // all stops the wizard here.
    const std::string editor = ImageEditorPath();
    if (!IsFile(editor)) {
        throw TIntendedException(rsEditorNotFound.Text());
    }
    std::string output;
    const int exitCode = RunProgramAndWait(editor, {"mim", FindFirstFrame(), OperationsFile()}, &output);
    if (exitCode != 0) {
        Log(this, FORMAT("Editing the frames failed (exit code %d): %s", exitCode, output));
        throw TIntendedException(EditorBatchFailureText(exitCode, output));
    }
}

void TVideoCreatorWork::PostRefreshPictureBrowser() {
    if (ICameraAccess* cameras = CameraAccess()) {
        cameras->GetUIEventManager().PostEvent(std::make_unique<TRefreshPictureBrowserUIEvent>(nullptr));
    }
}

void TVideoCreatorWork::SaveFramesToFolder(const std::string& destination, const std::string& extractionChoice,
                                           const std::function<void()>& repaint) {
    const auto show = [&repaint] {
        if (repaint) {
            repaint();
        }
    };
    FramesRow.Text = "Saving...";
    FramesRow.State = RowStateWorking;
    FramesRow.Color = RowColorWorking;
    show();
    try {
        if (!FolderHasEntries(WorkFolder())) {
            ExtractFrames(std::string(), extractionChoice);
        }
        const std::vector<std::string> frames = ListWorkPictures();
        FramesRow.Max = static_cast<std::int32_t>(frames.size()) - 1;
        std::error_code made;
        fs::create_directories(destination, made);
        if (made) {
            throw TIntendedException(ErrorText(destination, made));
        }
        const std::string prefix = PhotoPrefix(UIModel);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::string target = GetFreeFileName(destination, prefix, "jpg", -1);
            if (const std::error_code error = CopyFileKeepTime(frames[i], target)) {
                throw TIntendedException(ErrorText(target, error));
            }
            FramesRow.Position = static_cast<std::int32_t>(i);
            show();
        }
        FramesRow.Text = "Finished";
        FramesRow.Color = RowColorSuccess;
        FramesRow.State = RowStateFinished;
    } catch (const std::exception& error) {
        FramesRow.Text = FORMAT("Error: %s", error.what());
        FramesRow.Color = RowColorFailure;
        FramesRow.State = RowStateFailed;
        FramesRow.Position = FramesRow.Max;
        PostRefreshPictureBrowser();
        show();
        throw;
    }
    FramesRow.Position = FramesRow.Max;
    PostRefreshPictureBrowser();
    show();
}

bool TVideoCreatorWork::CloseQuery() {
    if (WorkFolderComputed()) {
        const int answer =
            AppMessageBox(rsKeepTemporaryResultsQuestion.Text(), AppCaption,
                          MB_YESNOCANCEL | MB_ICONQUESTION, false);
        if (answer == IDCANCEL) {
            return false;
        }
        if (answer == IDNO) {
            std::error_code ignored;
            fs::remove_all(workFolder_, ignored);
        }
        return true;
    }
    return AppMessageBox(rsExitQuestion.Text(), AppCaption, MB_YESNO | MB_ICONQUESTION, false) == IDYES;
}
