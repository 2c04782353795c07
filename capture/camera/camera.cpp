#include "camera/camera.h"

#include "camera/camera_command_executor.h"
#include "camera/camera_event_listener.h"
#include "camera/camera_manager.h"
#include "core/application_exception.h"
#include "core/format.h"
#include "core/picture_files.h"
#include "core/uievents.h"
#include "imaging/jpeg_codec.h"

#include <QTimer>

#include <stdexcept>

namespace {

void CheckPictureText(const std::string& text, const char* what, bool isName) {
    if (!PathCharactersValid(text) || (isName && text.find('/') != std::string::npos)) {
        throw std::runtime_error(
            FORMAT("Provided %s name contains unsupported characters!", std::string(what)));
    }
}

} // namespace

TCamera::TCamera(TCameraManager* owner) : owner_(owner), liveViewTimer_(std::make_unique<QTimer>()) {
    liveViewTimer_->setInterval(LiveViewInterval);
    QObject::connect(liveViewTimer_.get(), &QTimer::timeout, [this] { OnLiveViewTimer(); });
}

TCamera::~TCamera() {
    commandExecutor_.reset();
    eventListener_.reset();
    liveViewTimer_->stop();
}

std::string TCamera::ToString() const {
    std::int32_t port = -1;
    try {
        port = const_cast<TCamera*>(this)->GetPortNumber();
    } catch (const std::exception&) {
        // no free port: the text says -1 rather than failing a log line
    }
    return FORMAT("%s[%d]", GetCameraName(), port);
}

std::int32_t TCamera::GetPortNumber() {
    if (portNumber_ == -1) {
        portNumber_ = owner_ ? owner_->GetFreePortNumber(GetCameraName()) : 1;
    }
    if (portNumber_ < 0) {
        portNumber_ = -1;
        throw std::runtime_error("Cannot set Port Number - no free ports");
    }
    return portNumber_;
}

void TCamera::SetCommandExecutor(std::unique_ptr<TCameraCommandExecutor> executor) {
    if (executor.get() != commandExecutor_.get()) {
        commandExecutor_ = std::move(executor);
    }
}

void TCamera::SetEventListener(std::unique_ptr<TCameraEventListener> listener) {
    if (listener.get() != eventListener_.get()) {
        eventListener_ = std::move(listener);
    }
}

void TCamera::SetPortNumber(std::int32_t value) {
    if (value == portNumber_) {
        return;
    }
    DispatchUIEvent(std::make_unique<TLiveViewUIEvent>(this, TBytes()));
    portNumber_ = value;
}

void TCamera::SetPicturePath(const std::string& path) {
    if (path == picturePath_) {
        return;
    }
    CheckPictureText(path, "Direcotry", false);
    picturePath_ = path;
}

void TCamera::SetPictureName(const std::string& name) {
    if (name == pictureName_) {
        return;
    }
    CheckPictureText(name, "File", true);
    pictureName_ = name;
}

void TCamera::SetExtraParams(std::int32_t stepSize, std::int32_t stepDelay) {
    MultiFocusStepSize = stepSize;
    MultiFocusStepDelay = stepDelay;
}

void TCamera::SetLiveView(bool value) {
    if (value == liveView_) {
        return;
    }
    liveView_ = value;
    if (value) {
        liveViewTimer_->start();
    } else {
        liveViewTimer_->stop();
    }
}

void TCamera::SetLiveViewActive(bool value) {
    if (value == liveViewActive_) {
        return;
    }
    liveViewActive_ = value;
    if (OnLiveViewChange) {
        OnLiveViewChange(*this);
    }
}

void TCamera::OnLiveViewTimer() {
    if (liveViewTimerBusy_ || state_ == StateNotConnected) {
        return;
    }
    liveViewTimerBusy_ = true;
    try {
        DownloadLiveViewImage();
    } catch (...) {
        liveViewTimerBusy_ = false;
        RouteApplicationException(std::current_exception());
        return;
    }
    liveViewTimerBusy_ = false;
}

bool TCamera::CanDownloadLiveViewImage() const {
    if (state_ == StateNotConnected || !liveView_) {
        return false;
    }
    return !owner_ || owner_->AllCamerasSelected() || owner_->GetCurrentCamera() == this;
}

std::string TCamera::GetCameraModeName() {
    if (ModeName.empty()) {
        TCameraModeRec mode;
        GetCameraMode(mode);
    }
    return ModeName;
}

std::int32_t TCamera::GetCameraModeKind() {
    if (ModeName.empty()) {
        TCameraModeRec mode;
        GetCameraMode(mode);
    }
    return ModeKind;
}

TSize TCamera::GetPictureSize() {
    if (pictureSize_.cx + pictureSize_.cy == 0) {
        DecodePictureSize();
    }
    return pictureSize_;
}

void TCamera::DecodePictureSize() {
    TVyxReaderJPEG reader;
    reader.Smoothing = false;
    reader.Performance = TJPEGPerformance::jpBestSpeed;
    // Only the size is wanted here: the downloaded bytes are kept as they came.
    reader.AcceptDataEndingEarly = true;
    TBGRABitmap picture;
    reader.ImageRead(PictureStream, picture);
    pictureSize_ = TSize{picture.Width(), picture.Height()};
}

void TCamera::ClearDownloadedPicture() {
    PictureStream.clear();
    pictureSize_ = TSize{};
}

void TCamera::SetPictureInfo(std::int32_t pictureType, const std::string& name, const std::string& folder,
                             std::int32_t width, std::int32_t height) {
    PictureInfo.PictureType = pictureType;
    PictureInfo.Name = name.empty() ? pictureName_ : name;
    PictureInfo.Folder = folder.empty() ? ExcludeTrailingPathDelimiter(picturePath_) : folder;
    PictureInfo.Width = width;
    PictureInfo.Height = height;
}

std::string TCamera::SaveDownloadedItem(std::int32_t pictureType) {
    TSize size;
    if (!IsMoviePictureType(pictureType) && !IsRawPictureType(pictureType)) {
        size = GetPictureSize();
    }
    SetPictureInfo(pictureType, std::string(), std::string(), size.cx, size.cy);
    DispatchUIEvent(std::make_unique<TCameraBeforeProcessingOriginalPictureUIEvent>(this, pictureType));
    if (OnPictureDownloaded && (pictureType == PictureTypeJpeg || pictureType == PictureTypePng)) {
        OnPictureDownloaded(*this, PictureStream, PictureInfo, 0, -10000, -10000);
        return std::string();
    }
    return SavePictureOrMovieToDisk(this, PictureStream, PictureInfo, false, -1, std::string());
}

void TCamera::QueueCommand(std::unique_ptr<TCameraCommand> command) {
    if (commandExecutor_) {
        commandExecutor_->AddCommand(std::move(command));
    }
}

void TCamera::Pause(std::chrono::milliseconds duration) {
    if (commandExecutor_) {
        commandExecutor_->Sleep(duration);
    }
}

bool TCamera::DispatchUIEvent(std::unique_ptr<TUIEvent> event) const {
    return owner_ ? owner_->UIEventManager().DispatchEvent(std::move(event)) : true;
}

bool TCamera::PostUIEvent(std::unique_ptr<TUIEvent> event) const {
    return owner_ ? owner_->UIEventManager().PostEvent(std::move(event)) : true;
}
