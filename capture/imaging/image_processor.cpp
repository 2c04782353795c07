#include "imaging/image_processor.h"

#include "core/application_exception.h"
#include "core/camera_access.h"
#include "core/common_exceptions.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/uievent_manager.h"
#include "core/uievents.h"
#include "imaging/image_operations.h"

#include "bgra/pixel_buffers.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

// What a worker thread gets: its command, the priority to take, the storage its pictures reuse and what
// to call when it is done.
struct TWorkerStart {
    TBaseImageProcessorCommand* Command;
    std::int32_t Priority;
    TPixelBuffers* Buffers;
    std::function<void()> Finished;
};

// Lower (1) or higher (3) than the process; raising needs a privilege and is left when refused.
void SetThreadPriority(std::int32_t priority) {
    if (priority != 1 && priority != 3) {
        return;
    }
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0) {
        ::setpriority(PRIO_PROCESS, thread, priority == 1 ? nice + 5 : nice - 5);
    }
}

void* WorkerBody(void* argument) {
    const std::unique_ptr<TWorkerStart> start(static_cast<TWorkerStart*>(argument));
    SetThreadPriority(start->Priority);
    {
        const TPixelBufferScope scope(*start->Buffers);
        start->Command->Run();
    }
    start->Finished();
    return nullptr;
}

std::uint64_t SteadyMilliseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

template <class T> bool Holds(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const T&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

void TBaseImageProcessorCommand::Run() noexcept {
    State = StateRunning;
    try {
        Execute();
        Result = 0;
        Message = "OK";
    } catch (const TIntendedException& error) {
        Result = -1;
        Message = error.what();
        ExceptionObject = std::make_exception_ptr(TIntendedImageProcessorThreadException(Message));
    } catch (const std::exception& error) {
        Result = -1;
        Message = error.what();
        ExceptionObject = std::make_exception_ptr(TImageProcessorThreadException(Message));
    } catch (...) {
        Result = -1;
        Message = "Unknown error";
        ExceptionObject = std::make_exception_ptr(TImageProcessorThreadException(Message));
    }
    State = StateDone;
}

TMakeImageProgramCommandsCommand::TMakeImageProgramCommandsCommand(
    TObject* camera, TImageOperations* imageOperations, TImageProgram program, const TPictureData& picture,
    const TPictureData* mask, IPleaseWaitForm* pleaseWaitForm,
    const TImageProgramCommandAdditionalInfo& additionalInfo)
    : Camera(camera), ImageOperations(imageOperations), Program(std::move(program)),
      PictureStream(picture.Stream), PictureInfo(picture.Info), AdditionalInfo(additionalInfo),
      PleaseWaitForm(pleaseWaitForm) {
    if (mask) {
        if (!mask->Stream.empty()) {
            MaskStream = mask->Stream;
        }
        MaskInfo = mask->Info;
    }
}

void TMakeImageProgramCommandsCommand::Execute() {
    // An empty program leaves the bytes as they came: no copy is kept for the fallback save.
    const TBytes original = Program.Commands.empty() ? TBytes() : PictureStream;
    const TPictureInfo originalInfo = PictureInfo;
    std::int32_t number = -1;
    if (AdditionalInfo.SeriesNumbering) {
        number = AdditionalInfo.StepsPerRow * (AdditionalInfo.Row - 1) + AdditionalInfo.Step;
        Log(this, FORMAT("Forcing picture number to: %d", number));
    }
    try {
        PreEditOperations(*ImageOperations, Camera, PictureStream, PictureInfo,
                          MaskStream ? &*MaskStream : nullptr, MaskInfo, AdditionalInfo, PleaseWaitForm,
                          Program);
        SavedFileName =
            SavePictureOrMovieToDisk(Camera, PictureStream, PictureInfo, AdditionalInfo.SeriesNumbering,
                                     number, AdditionalInfo.BackgroundRemovalInfo.OutputFile);
    } catch (...) {
        // Keep the capture: the unedited picture is stored under its name before the failure is raised.
        if (SavedFileName.empty() && !original.empty()) {
            try {
                Log(this, "Saving the unedited picture after the failure");
                SavedFileName = SavePictureOrMovieToDisk(
                    Camera, original, originalInfo, AdditionalInfo.SeriesNumbering, number, std::string());
            } catch (const std::exception& error) {
                LogNoThrow(this,
                           std::string("The unedited picture could not be saved either: ") + error.what());
            }
        }
        RenameGatheredFolder();
        throw;
    }
    RenameGatheredFolder();
}

void TMakeImageProgramCommandsCommand::RenameGatheredFolder() const {
    const std::string& gathered = AdditionalInfo.BackgroundRemovalInfo.GatheredFolder;
    if (gathered.empty() || SavedFileName.empty()) {
        return;
    }
    const std::filesystem::path folder(ExcludeTrailingPathDelimiter(gathered));
    const std::string target =
        (folder.parent_path() / (std::filesystem::path(SavedFileName).filename().string() + ".mask"))
            .string();
    if (const std::error_code error = RenameNoReplace(folder.string(), target)) {
        LogNoThrow(this, ErrorText(FORMAT("Cannot rename %s to %s", folder.string(), target), error));
    }
}

TImageProcessor::TImageProcessor(const TImageProcessorSettings& settings, TUIEventManager* events)
    : settings_(settings), events_(events), timer_(std::make_unique<QTimer>()) {
    // The GUI's events (a tick may start or reap commands), then up to 100 ms, less when a worker has
    // finished since the last step, then the GUI's events again.
    WaitStep = [this] {
        QCoreApplication::processEvents();
        {
            std::unique_lock<std::mutex> lock(finishedLock_);
            finishedSignal_.wait_for(lock, std::chrono::milliseconds(100),
                                     [&] { return finishedCount_ != finishedSeen_; });
            finishedSeen_ = finishedCount_;
        }
        QCoreApplication::processEvents();
    };
    TickCount = SteadyMilliseconds;
    timer_->setInterval(TimerInterval);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        try {
            OnTimer();
        } catch (...) {
            RouteApplicationException(std::current_exception());
        }
    });
    timer_->start();
}

TImageProcessor::~TImageProcessor() {
    timer_->stop();
    for (TEntry& entry : commands_) {
        Join(entry);
    }
    spareBuffers_.clear();
}

void TImageProcessor::SetSettings(const TImageProcessorSettings& settings) {
    settings_ = settings;
}

void TImageProcessor::AddImageCommand(std::unique_ptr<TBaseImageProcessorCommand> command) {
    const std::uint64_t start = TickCount();
    while (commands_.size() >= static_cast<std::size_t>(std::max(settings_.CommandsMaxCount, 0)) &&
           TickCount() - start < QueueWaitLimit) {
        WaitStep();
    }
    if (commands_.size() >= static_cast<std::size_t>(std::max(settings_.CommandsMaxCount, 0))) {
        throw TImageProcessorException("Too many image processing commands in the queue.");
    }
    commands_.push_back(TEntry{std::move(command)});
    ScheduleTick();
}

void TImageProcessor::OnWorkerFinished() {
    {
        std::lock_guard<std::mutex> lock(finishedLock_);
        ++finishedCount_;
    }
    finishedSignal_.notify_all();
    ScheduleTick();
}

void TImageProcessor::ScheduleTick() {
    if (tickScheduled_.exchange(true)) {
        return;
    }
    QMetaObject::invokeMethod(
        timer_.get(),
        [this] {
            tickScheduled_ = false;
            try {
                OnTimer();
            } catch (...) {
                RouteApplicationException(std::current_exception());
            }
        },
        Qt::QueuedConnection);
}

void TImageProcessor::OnTimer() {
    if (inTimer_) {
        return;
    }
    inTimer_ = true;
    RunningCount = 0;
    try {
        for (std::size_t i = 0; i < commands_.size();) {
            TBaseImageProcessorCommand& command = *commands_[i].Command;
            const std::int32_t state = command.State;
            if (state == TBaseImageProcessorCommand::StateRunning ||
                (state == TBaseImageProcessorCommand::StateWaiting && commands_[i].Started)) {
                ++RunningCount;
            }
            if (state != TBaseImageProcessorCommand::StateDone) {
                ++i;
                continue;
            }
            Join(commands_[i]);
            std::exception_ptr error;
            bool seriesCommand = false;
            const std::string className = command.ClassName();
            if (command.Result == -1) {
                Log(this, FORMAT("%s error: %s", className, command.Message));
                error = command.ExceptionObject;
                const auto* program = dynamic_cast<const TMakeImageProgramCommandsCommand*>(&command);
                seriesCommand = program && program->AdditionalInfo.SeriesNumbering;
            } else {
                PostFinished(command);
            }
            commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(i));
            if (error && OnError) {
                OnError(*this, error);
            }
            // A failed picture of a series, foreseen (a full disk) or not: the pictures after it fail alike.
            if (error && Holds<TImageProcessorException>(error) && seriesCommand) {
                RemoveCommandsFromQueue(className, true);
            }
        }
        for (std::size_t i = 0; i < commands_.size() && RunningCount < settings_.ThreadMaxCount; ++i) {
            if (commands_[i].Command->State == TBaseImageProcessorCommand::StateWaiting &&
                !commands_[i].Started && StartThread(commands_[i])) {
                ++RunningCount;
            }
        }
        // The storage of the last pictures is kept only while more come.
        if (commands_.empty()) {
            spareBuffers_.clear();
        }
    } catch (...) {
        inTimer_ = false;
        throw;
    }
    inTimer_ = false;
}

void TImageProcessor::RemoveCommandsFromQueue(const std::string& className, bool seriesOnly) {
    Log(this, "Removing commands from queue...");
    for (std::size_t i = 0; i < commands_.size();) {
        TBaseImageProcessorCommand& command = *commands_[i].Command;
        const auto* program = dynamic_cast<const TMakeImageProgramCommandsCommand*>(&command);
        const bool matches = command.State == TBaseImageProcessorCommand::StateWaiting &&
                             !commands_[i].Started &&
                             (className.empty() || command.ClassName() == className) &&
                             (!seriesOnly || !program || program->AdditionalInfo.SeriesNumbering);
        if (!matches) {
            ++i;
            continue;
        }
        Log(this, "Removing command from queue: " + command.ClassName());
        commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool TImageProcessor::StartThread(TEntry& entry) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WorkerStackSize);
    if (!entry.Buffers) {
        if (spareBuffers_.empty()) {
            entry.Buffers = std::make_unique<TPixelBuffers>();
        } else {
            entry.Buffers = std::move(spareBuffers_.back());
            spareBuffers_.pop_back();
        }
    }
    auto start = std::make_unique<TWorkerStart>(TWorkerStart{entry.Command.get(), settings_.ThreadPriority,
                                                             entry.Buffers.get(), [this] { OnWorkerFinished(); }});
    const int error = pthread_create(&entry.Thread, &attributes, WorkerBody, start.get());
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        // Tried again at the next tick.
        Log(this, ErrorText("Cannot start an image processing thread",
                            std::error_code(error, std::generic_category())));
        return false;
    }
    start.release();
    entry.Started = true;
    return true;
}

void TImageProcessor::Join(TEntry& entry) {
    if (entry.Started) {
        pthread_join(entry.Thread, nullptr);
        entry.Started = false;
    }
    if (entry.Buffers) {
        if (spareBuffers_.size() < static_cast<std::size_t>(std::max(settings_.ThreadMaxCount, 1))) {
            spareBuffers_.push_back(std::move(entry.Buffers));
        }
        entry.Buffers.reset();
    }
}

void TImageProcessor::PostFinished(const TBaseImageProcessorCommand& command) {
    TPictureInfo pictureInfo;
    TImageProgramCommandAdditionalInfo additionalInfo;
    if (const auto* program = dynamic_cast<const TMakeImageProgramCommandsCommand*>(&command)) {
        pictureInfo = program->PictureInfo;
        additionalInfo = program->AdditionalInfo;
    }
    TUIEventManager* events = events_;
    if (!events) {
        ICameraAccess* cameras = CameraAccess();
        events = cameras ? &cameras->GetUIEventManager() : nullptr;
    }
    if (events) {
        events->PostEvent(std::make_unique<TImageProcessorCommandFinishedUIEvent>(
            this, command.GetCommandType(), command.Result, pictureInfo, additionalInfo));
    }
}
