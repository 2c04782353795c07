#include "publish/video_creator_outputs.h"

#include "core/camera_access.h"
#include "core/common_exceptions.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/ui_model.h"
#include "core/uievent_manager.h"
#include "core/uievents.h"
#include "publish/movie_builder.h"
#include "publish/tessivar_send_thread.h"
#include "publish/upload_http_client.h"
#include "publish/video_creator_work.h"
#include "publish/youtube_upload.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool Ended(std::int32_t state) {
    return state == RowStateFinished || state == RowStateSucceeded || state == RowStateFailed;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

TOutputsState OverallOutputsState(const TSendProcessUIInfo& frames, const TSendProcessUIInfo& movie,
                                  const TSendProcessUIInfo& service, const TSendProcessUIInfo& youTube) {
    const std::int32_t states[] = {frames.State, movie.State, service.State, youTube.State};
    if (std::all_of(std::begin(states), std::end(states), [](std::int32_t s) { return s == RowStateIdle; })) {
        return TOutputsState::osNothing;
    }
    if (std::all_of(std::begin(states), std::end(states), Ended)) {
        return TOutputsState::osFinished;
    }
    if (std::any_of(std::begin(states), std::end(states), [](std::int32_t s) { return s == RowStateWorking; })) {
        return TOutputsState::osRunning;
    }
    return TOutputsState::osOther;
}

std::string NextOutputMovieName(const std::string& folder, const std::string& name, const std::string& format) {
    std::string extension = format;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::vector<std::string> files = FileNamesIn(folder);
    for (std::int32_t counter = 1; counter <= 1000; ++counter) {
        const std::string stem = FORMAT("%s_%.*d", name, 3, counter);
        const bool taken = std::any_of(files.begin(), files.end(),
                                       [&stem](const std::string& file) { return fs::path(file).stem() == stem; });
        if (!taken) {
            return IncludeTrailingPathDelimiter(folder) + stem + "." + extension;
        }
    }
    throw TIntendedException("Too many files in this directory.");
}

std::string FramesFolder(const TVideoCreatorWork& work) {
    // A series of pictures is the source itself: its copies go beside it, not between its pictures,
    // where they would fill its gaps and join the next movie made of it.
    if (work.Mode != 2) {
        return work.DestinationFolder;
    }
    return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(work.DestinationFolder) + FramesSubfolderName);
}

TVideoCreatorOutputs::TVideoCreatorOutputs(TVideoCreatorWork& work, TYouTubeFactory youTubeFactory)
    : work_(work), youTubeFactory_(std::move(youTubeFactory)) {}

TVideoCreatorOutputs::~TVideoCreatorOutputs() {
    Abort();
    saveThread_.reset();
    serviceThread_.reset();
    youTube_.reset();
}

bool TVideoCreatorOutputs::Running() const {
    // Told by the rows, as the progress timer sees them: a finished thread may still be held.
    return OverallOutputsState(work_.FramesRow, MovieRow, ServiceRow, YouTubeRow) == TOutputsState::osRunning;
}

void TVideoCreatorOutputs::Run(const TVideoOutputChoice& choice, const std::function<void()>& repaint) {
    TStarted started;
    try {
        RunChosen(choice, repaint, started);
    } catch (const std::exception& error) {
        // The outputs that did not start end with the error, so that the run ends and can be repeated.
        const TSendProcessUIInfo failed{FORMAT("Error: %s", error.what()), 100, 100, RowColorFailure, RowStateFailed};
        const auto end = [&failed](bool checked, bool running, TSendProcessUIInfo& row) {
            if (!checked) {
                row.State = RowStateFinished;
            } else if (!running) {
                row = failed;
            }
        };
        end(choice.SaveFrames, started.Frames, work_.FramesRow);
        end(choice.SaveToFile, started.Movie, MovieRow);
        end(choice.SendToService, started.Service, ServiceRow);
        end(choice.SendToYouTube, started.YouTube, YouTubeRow);
        if (choice.SendToYouTube && !started.YouTube && youTube_) {
            uploadWaitsForMovie_ = false;
            youTube_->SetStatus({100, 10, error.what()});
        }
        throw;
    }
}

void TVideoCreatorOutputs::RunChosen(const TVideoOutputChoice& choice, const std::function<void()>& repaint,
                                     TStarted& started) {
    if ((work_.MovieDuration < 1 || work_.ExtractedFrameCount == 0) && work_.FindFirstFrame().empty()) {
        work_.ExtractFrames(std::string(), choice.ExtractionChoice);
    }
    OutputMovie.clear();
    const auto state = [](bool checked) { return checked ? RowStateWorking : RowStateFinished; };
    work_.FramesRow.State = state(choice.SaveFrames);
    MovieRow.State = state(choice.SaveToFile);
    ServiceRow.State = state(choice.SendToService);
    YouTubeRow.State = state(choice.SendToYouTube);
    uploadWaitsForMovie_ = false;
    if (choice.SaveToFile) {
        OutputMovie = NextOutputMovieName(work_.DestinationFolder, choice.Name, choice.Format);
        const std::string first = work_.FindFirstFrame();
        if (first.empty()) {
            throw TIntendedException("Cannot find any video frames.");
        }
        TSaveToFileParams params;
        params.Frames = work_.ExtractedFrameCount;
        params.Duration = work_.MovieDuration;
        params.OutputFile = OutputMovie;
        params.WorkFolder = work_.WorkFolder();
        params.SourceMovie = work_.MovieFile;
        params.FirstFrame = first;
        params.Pictures = static_cast<std::int32_t>(work_.ListWorkPictures().size());
        params.Bounce = choice.Bounce;
        params.Reverse = choice.Reverse;
        saveThread_ = std::make_unique<TSaveToFileThread>(params);
        saveThread_->Start();
        started.Movie = true;
        if (choice.SendToYouTube) {
            PrepareYouTube(choice, OutputMovie);
            youTube_->SetStatus({100, 1, std::string()});
            uploadWaitsForMovie_ = true;
            started.YouTube = true;
        }
    }
    if (choice.SaveFrames) {
        started.Frames = true; // the copy ends its row itself
        work_.SaveFramesToFolder(FramesFolder(work_), choice.ExtractionChoice, repaint);
    }
    if (choice.SendToService) {
        SendToService(choice);
        started.Service = true;
    }
    if (choice.SendToYouTube && !choice.SaveToFile) {
        PrepareYouTube(choice, work_.MovieFile);
        StartYouTube(work_.MovieFile);
        started.YouTube = true;
    }
}

void TVideoCreatorOutputs::SendToService(const TVideoOutputChoice& choice) {
    if (work_.FindFirstFrame().empty()) {
        work_.ExtractFrames(std::string(), choice.ExtractionChoice);
    }
    work_.FrameList = EvenlySpreadFrames(work_.ListWorkPictures(), FrameChoiceValue(choice.FramesForService, 100));
    LastServiceText.clear();
    TTessivarSendProcessThreadParams params;
    params.ServiceURL = work_.ServiceAddress;
    params.IsPresentation = 1;
    params.Photos = work_.FrameList;
    params.AccountKey = work_.AccountKey;
    params.PackageName = choice.Name;
    params.Description = Replaced(choice.Description, "\r\n", "\\n");
    params.VerticalSteps = 1;
    params.HorizontalSteps = static_cast<std::int32_t>(work_.FrameList.size());
    serviceThread_ = std::make_unique<TTessivarSendProcessThread>(params);
    serviceThread_->Start();
}

void TVideoCreatorOutputs::PrepareYouTube(const TVideoOutputChoice& choice, const std::string& movie) {
    TUploadParams params;
    params.RefreshToken = work_.UIModel ? work_.UIModel->YouTubeRefreshToken : std::string();
    params.Title = choice.Name;
    params.Description = choice.Description;
    params.FileName = movie;
    if (!youTube_) {
        youTube_ = youTubeFactory_ ? youTubeFactory_() : std::make_unique<TYouTubeClient>(params);
    }
    youTube_->SetParams(params);
}

void TVideoCreatorOutputs::StartYouTube(const std::string& movie) {
    if (!youTube_) {
        throw TIntendedException("YT client not instantiated!");
    }
    if (!movie.empty()) {
        youTube_->SetFileName(movie);
    }
    // The token arrives on the upload thread; the timer hands it to the settings.
    youTube_->OnRefreshToken = [this](const TObject*, const std::string& token) {
        std::lock_guard<std::mutex> guard(tokenLock_);
        newToken_ = token;
    };
    youTube_->Start();
}

TVideoCreatorOutputs::TProgress TVideoCreatorOutputs::ProgressUpdate(bool saveFramesChecked) {
    TProgress progress;
    progress.Repaint = saveFramesChecked;
    if (saveThread_) {
        TSendProcessUIInfo status;
        if (saveThread_->TakeStatus(status)) {
            MovieRow = status;
            progress.Repaint = true;
            if (MovieRow.State == RowStateFinished) {
                progress.MovieSaved = true;
                if (ICameraAccess* cameras = CameraAccess()) {
                    cameras->GetUIEventManager().PostEvent(std::make_unique<TRefreshPictureBrowserUIEvent>(nullptr));
                }
                if (youTube_ && uploadWaitsForMovie_) {
                    uploadWaitsForMovie_ = false;
                    StartYouTube(OutputMovie);
                }
            } else if (MovieRow.State == RowStateFailed && youTube_ && uploadWaitsForMovie_) {
                // Without the movie the waiting upload ends too.
                uploadWaitsForMovie_ = false;
                youTube_->SetStatus({100, 10, "The movie was not saved."});
            }
        } else if (saveThread_->Finished() && !saveThread_->Changed()) {
            saveThread_.reset();
        }
    }
    if (serviceThread_) {
        TTessivarEventInfo event;
        if (serviceThread_->TakeEvent(event)) {
            ServiceRow = TTessivarSendProcessHelper::GetSendProcessUIInfo(event, ServiceRow);
            if (ServiceRow.Text != LastServiceText) {
                Log(nullptr, ServiceRow.Text);
                LastServiceText = ServiceRow.Text;
            }
            progress.Repaint = true;
        } else if (serviceThread_->Finished() && !serviceThread_->Published()) {
            serviceThread_.reset();
        }
    }
    if (youTube_) {
        {
            std::lock_guard<std::mutex> guard(tokenLock_);
            if (newToken_) {
                if (work_.UIModel) {
                    work_.UIModel->YouTubeRefreshToken = *newToken_;
                }
                newToken_.reset();
            }
        }
        const TSendProcessUIInfo row = TUploadClientHelper::GetUIInfo(youTube_->Status());
        if (row.State != YouTubeRow.State || row.Position != YouTubeRow.Position || row.Text != YouTubeRow.Text) {
            progress.Repaint = true;
        }
        YouTubeRow = row;
        progress.ShowInputPanel = youTube_->TakeInputPanelRequest();
    }
    progress.Overall = OverallOutputsState(work_.FramesRow, MovieRow, ServiceRow, YouTubeRow);
    return progress;
}

void TVideoCreatorOutputs::Abort() {
    if (saveThread_) {
        saveThread_->Abort();
    }
    if (serviceThread_) {
        serviceThread_->Abort();
    }
    if (youTube_) {
        youTube_->Abort();
    }
}
