#include "programs/super_focus_stacking.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/app_paths.h"
#include "core/date_time_format.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/tool_run.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "imaging/image_operations.h"
#include "imaging/image_processor.h"
#include "imaging/picture_files.h"
#include "programs/background_removal_runner.h"
#include "programs/capture_devices.h"
#include "programs/ostrivane_runner.h"
#include "programs/super_focus_runner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsApplyingSuperFocus{"superfocusstacking.rsapplyingsuperfocus",
    "Applying Super Focus to images..."};
constexpr TResourceString rsRemovingBackground{"superfocusstacking.rsremovingbackground",
    "Removing background..."};

constexpr const char* AlignmentErrorText =
    "Error while aligning images with Super Focus:\r\nOne of the images was aligned incorrectly. This is commonly "
    "due to one or many images having different lighting/brightness levels.";
constexpr const char* StackingErrorText = "Error while prcessing images with Super Focus.";

// Abandons the step after a tool error, which the user has seen already.
struct TStackingAborted {};

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The names of the folder's JPEG and PNG pictures (any letter case), sorted.
std::vector<std::string> PictureNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : FileNamesIn(folder)) {
        const std::string lower = LowerCase(name);
        if (EndsWith(lower, ".jpg") || EndsWith(lower, ".png")) {
            names.push_back(name);
        }
    }
    return names;
}

// A move that never replaces (across file systems too); a failure is logged.
void MoveFile(const std::string& from, const std::string& to) {
    if (const std::error_code error = RenameNoReplace(from, to)) {
        Log(nullptr, ErrorText(FORMAT("Cannot move %s to %s", from, to), error));
    }
}

} // namespace

TSuperFocusStacking::TSuperFocusStacking(TUIModel& model, TSuperFocusProgramRunner& runner)
    : model_(model), runner_(runner) {}

TSuperFocusStacking::~TSuperFocusStacking() {
    // A tool thread still running must not call back into a freed toolbar.
    if (std::shared_ptr<TOstrivane> thread = thread_.lock()) {
        thread->OnStart = nullptr;
        thread->OnProgress = nullptr;
        thread->OnError = nullptr;
        thread->OnTerminate = nullptr;
        thread->Terminate();
    }
}

IPleaseWaitWindow* TSuperFocusStacking::EnsureWaitWindow() {
    if (!waitWindow_ && CreateWaitWindow) {
        waitWindow_ = CreateWaitWindow();
    }
    return waitWindow_.get();
}

void TSuperFocusStacking::ShowWaitWindow() {
    if (EnsureWaitWindow()) {
        waitWindow_->ShowProgress(100);
        waitWindow_->ShowMessage(rsApplyingSuperFocus.Text(), 0);
    }
}

void TSuperFocusStacking::ApplySuperFocus(const std::string& folder) {
    ShowWaitWindow();
    if (!runner_.ShotInfos.empty()) {
        StackWithBackgroundRemoval(folder);
    } else {
        StackWithoutBackgroundRemoval(folder);
    }
}

void TSuperFocusStacking::StackWithoutBackgroundRemoval(const std::string& folder) {
    Log(this, "Focus Stacking without CLIPORA");
    StackingPass = 0;
    std::vector<std::string> names = PictureNames(folder);
    if (names.empty()) {
        // The series is still being taken: the tool waits for the pictures it is given.
        const std::int32_t shots = ShotCount ? ShotCount() : runner_.Shots;
        for (std::int32_t counter = 1; counter <= shots; ++counter) {
            names.push_back(
                fs::path(GetFreeFileName(folder, model_.DefaultPhotoPrefix(), "jpg", counter)).filename().string());
        }
    } else {
        for (std::string& name : names) {
            if (name.find(OutputName) != std::string::npos) {
                name.clear(); // earlier results are not stacked again
            }
        }
    }
    const bool png = !names.empty() && EndsWith(LowerCase(names.back()), ".png");
    TOstrivaneProperties properties = model_.OstrivaneProperties;
    properties.InputFolder = folder;
    properties.Inputs = {names};
    properties.Outputs = {std::string(OutputName) + (png ? ".png" : ".jpg")};
    model_.OstrivaneProperties = properties;
    RunStackingTool(properties);
}

std::string TSuperFocusStacking::SetPicturePath(const TBackgroundRemovalInfo& info, int kind, int kinds,
                                                bool shadow) const {
    switch (kind) {
    case 1:
        return info.Shot1;
    case 2:
        return info.Shot2;
    case 3:
        return shadow && kind == kinds ? info.ShadowShot : info.Shot3;
    case 4:
        return shadow && kind == kinds ? info.ShadowShot : info.Shot4;
    default:
        return std::string(); // a set of more than four pictures: no place for the others
    }
}

void TSuperFocusStacking::SetSetPicturePath(TBackgroundRemovalInfo& info, int kind, int kinds, bool shadow,
                                            const std::string& path) const {
    switch (kind) {
    case 1:
        info.Shot1 = path;
        break;
    case 2:
        info.Shot2 = path;
        break;
    case 3:
        (shadow && kind == kinds ? info.ShadowShot : info.Shot3) = path;
        break;
    case 4:
        (shadow && kind == kinds ? info.ShadowShot : info.Shot4) = path;
        break;
    default:
        break;
    }
}

void TSuperFocusStacking::StackWithBackgroundRemoval(const std::string& folder) {
    Log(this, "Focus Stacking with CLIPORA");
    const bool deleteShots = !model_.PreserveTempImages;
    TBytes stream;
    try {
        TCaptureDevices& devices = CaptureDevices();
        TCamera* camera = devices.CurrentCamera();
        const ICaptureTurntable* turntable = devices.Turntable();
        TBackgroundRemovalInfo record;
        record.WorkFolder = camera ? camera->PicturePath() : model_.PictureExplorerPath();
        record.MarginValue = 1;
        record.ThresholdValue = 1;
        record.ToolType = model_.BackgroundRemovalType();
        record.ShotsNeeded = runner_.BackgroundRemovalRunner() ? runner_.BackgroundRemovalRunner()->GetShotsNeeded()
                                                               : 0;
        record.Params = model_.BackgroundRemovalParams();
        record.DeleteTemporaryShots = deleteShots;
        if (turntable) {
            record.TurntableFamily = turntable->GetPlatformFamily();
            record.TurntableName = turntable->GetPlatformName();
        }
        record.Shadow = model_.BackgroundRemovalShadow();

        const int kinds = std::max(record.ShotsNeeded, 0);
        const std::string base = IncludeTrailingPathDelimiter(folder);
        const bool jpeg = ImageOperations && ImageOperations->PictureBackgroundColor.alpha != 0;
        outBase_ = base + OutputName + (jpeg ? ".jpg" : ".png");
        std::vector<std::vector<std::string>> groups(static_cast<std::size_t>(kinds));
        outputs_.assign(static_cast<std::size_t>(kinds), std::string());
        for (int p = 1; p <= kinds; ++p) {
            StackingPass = p;
            for (const TBackgroundRemovalInfo& shot : runner_.ShotInfos) {
                groups[static_cast<std::size_t>(p - 1)].push_back(SetPicturePath(shot, p, kinds, record.Shadow));
            }
            outputs_[static_cast<std::size_t>(p - 1)] = FORMAT("%s%d_%s.jpg", base, p, SetOutputName);
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            Log(this, FORMAT("Images-p%d: %s", static_cast<int>(g), CommaText(groups[g])));
        }
        TOstrivaneProperties properties = model_.OstrivaneProperties;
        properties.InputFolder.clear();
        properties.Inputs = groups;
        properties.Outputs = outputs_;
        model_.OstrivaneProperties = properties;
        RunStackingTool(properties);
        while (StackingProgress < 100) {
            devices.Delay(100);
        }
        if (StackingErrorState != 0) {
            throw TStackingAborted();
        }
        if (outputs_.empty() || !IsFile(outputs_[0])) {
            throw std::runtime_error(StackingErrorText);
        }
        if (waitWindow_) {
            waitWindow_->ShowMessage(rsRemovingBackground.Text(), 0);
        }
        for (int p = 1; p <= std::min(kinds, 4); ++p) {
            SetSetPicturePath(record, p, kinds, record.Shadow, outputs_[static_cast<std::size_t>(p - 1)]);
        }
        record.WorkFolder = model_.PictureExplorerPath();
        if (!runner_.ShotInfos.empty()) {
            record.MarginValue = runner_.ShotInfos[0].MarginValue;
            record.ThresholdValue = runner_.ShotInfos[0].ThresholdValue;
        }
        record.OutputFile = outBase_;
        record.ToolType = model_.BackgroundRemovalType();

        TImageProgramCommandAdditionalInfo additional;
        additional.SeriesNumbering = false;
        additional.SeriesFlag2 = false;
        additional.Step = runner_.Shots;
        additional.Row = 1;
        additional.StepsPerRow = runner_.Shots;
        additional.Rows = 1;
        additional.CameraRotation = model_.LiveViewRotation();
        additional.BackgroundRemovalInfo = record;

        TPictureData picture;
        const std::string first = ReadFileText(outputs_[0]);
        picture.Stream.assign(first.begin(), first.end());
        picture.Info.Name = fs::path(outBase_).stem().string();
        picture.Info.PictureType = jpeg ? PictureTypeJpeg : PictureTypePng;
        picture.Info.Folder = model_.PictureExplorerPath();
        const TSize size = GetImageFileSize(outputs_[0]);
        picture.Info.Width = size.cx;
        picture.Info.Height = size.cy;
        TImageProgram program = TakeProgram ? TakeProgram() : TImageProgram{};
        auto command = std::make_unique<TMakeImageProgramCommandsCommand>(
            camera, ImageOperations, std::move(program), picture, nullptr, nullptr, additional);
        if (QueueJob) {
            QueueJob(std::move(command));
        } else if (ImageProcessor) {
            ImageProcessor->AddImageCommand(std::move(command));
        } else {
            throw std::runtime_error("No image processor for the background removal");
        }
        devices.Delay(JobWait);
    } catch (const TStackingAborted&) {
        // The tool's error has been shown already.
    } catch (const std::exception& e) {
        AppMessageBox(e.what(), "", MB_ICONERROR, true);
    }
    CleanUpSetPictures(deleteShots);
    waitWindow_.reset();
}

void TSuperFocusStacking::CleanUpSetPictures(bool deleteShots) {
    std::string keep;
    if (!deleteShots && !outBase_.empty()) {
        keep = IncludeTrailingPathDelimiter(fs::path(outBase_).parent_path().string()) +
               FormatDateTime("yyyymmdd-hhnnss", std::chrono::system_clock::now()) + "-FS";
        if (!CreateFolderPath(keep)) {
            Log(this, "Cannot create the folder of the kept pictures: " + keep);
            keep.clear();
        }
    }
    for (const TBackgroundRemovalInfo& info : runner_.ShotInfos) {
        for (const std::string* path : {&info.Shot1, &info.Shot2, &info.Shot3, &info.Shot4, &info.ShadowShot}) {
            if (path->empty() || !IsFile(*path)) {
                continue;
            }
            if (deleteShots) {
                std::remove(path->c_str());
            } else if (!keep.empty()) {
                MoveFile(*path, IncludeTrailingPathDelimiter(keep) + fs::path(*path).filename().string());
            }
        }
    }
    runner_.ShotInfos.clear();
    outputs_.clear();
}

void TSuperFocusStacking::RunStackingTool(const TOstrivaneProperties& properties) {
    TOstrivaneProperties run = properties;
    run.FSUseGPU = model_.FSUseGPU;
    std::shared_ptr<TOstrivane> thread = TOstrivane::Create(run);
    thread->OnStart = [this](TOstrivane& t) { ToolStarted(t); };
    thread->OnProgress = [this](TOstrivane& t) { ToolProgress(t); };
    thread->OnError = [this](TOstrivane& t, const std::string& text) { ToolError(t, text); };
    thread->OnTerminate = [this](TOstrivane& t) { StackingFinished(t); };
    if (PrepareThread) {
        PrepareThread(*thread);
    }
    StackingProgress = 0;
    StackingErrorState = 0;
    thread_ = thread;
    thread->Start();
}

void TSuperFocusStacking::StopStacking() {
    if (std::shared_ptr<TOstrivane> thread = thread_.lock(); thread && !thread->Finished()) {
        thread->Terminate();
    }
}

void TSuperFocusStacking::ToolStarted(TOstrivane& thread) {
    Log(this, FORMAT("Starting %s with params: %s: (env: %s)", thread.Executable, CommaText(thread.Arguments),
                     CommaText(thread.Environment)));
}

void TSuperFocusStacking::ToolProgress(TOstrivane& thread) {
    StackingProgress = thread.Progress.load();
    const int shown =
        runner_.ShotInfos.empty() ? StackingProgress.load() : (StackingPass - 1) * 25 + StackingProgress / 4;
    Log(this, FORMAT("Ostrivane total progress: %d", shown));
    if (waitWindow_) {
        waitWindow_->SetProgress(shown);
    }
}

void TSuperFocusStacking::ToolError(TOstrivane& /*thread*/, const std::string& text) {
    Log(this, "Ostrivane Error: " + text);
    if (ResetToolbar) {
        ResetToolbar();
    }
}

void TSuperFocusStacking::StackingFinished(TOstrivane& thread) {
    StackingErrorState = thread.ErrorState;
    Log(this, "Ostrivane thread finished");
    // A tool that could not run or failed without an error line has an error text too.
    const bool failed = StackingErrorState != 0 || !thread.ErrorText.empty();
    const std::string& folder = thread.Properties().InputFolder;
    if (!failed) {
        if (!folder.empty()) {
            const std::string base = IncludeTrailingPathDelimiter(folder);
            int count = 0;
            for (const std::string& name : FileNamesIn(folder)) {
                const std::string lower = LowerCase(name);
                count += lower.rfind(LowerCase(OutputName), 0) == 0 && EndsWith(lower, ".jpg");
            }
            const std::string output = base + OutputName + ".jpg";
            if (IsFile(output)) {
                // A number already taken (an earlier result was deleted) moves on to the next free one, so
                // the result is not left under the name the next run writes to.
                std::string numbered = base + OutputName + FORMAT("_%d.jpg", count);
                while (PathExists(numbered)) {
                    numbered = base + OutputName + FORMAT("_%d.jpg", ++count);
                }
                Log(this, FORMAT("Renaming Ostrivane out file from %s to %s", output, numbered));
                if (const std::error_code error = RenameNoReplace(output, numbered)) {
                    Log(this, ErrorText("Cannot rename " + output, error));
                }
            }
        }
        if (!model_.BackgroundRemoval()) {
            if (TCameraManager* cameras = CaptureDevices().Cameras()) {
                cameras->UIEventManager().DispatchEvent(std::make_unique<TRefreshPictureBrowserUIEvent>(nullptr));
            }
        }
    } else if (thread.ErrorText.find("ERR_ALIGN") != std::string::npos) {
        AppMessageBox(AlignmentErrorText, "", MB_ICONERROR, true);
    } else {
        AppMessageBox(std::string(StackingErrorText) + "\r\n\r\n:" + thread.ErrorText, "", MB_ICONERROR, true);
    }
    if (runner_.ShotInfos.empty()) {
        waitWindow_.reset();
    }
}
