// TCamera: the vendor-neutral camera that every driver derives from, with the common download path.
#pragma once

#include "core/geometry.h"
#include "core/object.h"
#include "core/records.h"
#include "core/uievent.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;
class TCameraCommand;
class TCameraCommandExecutor;
class TCameraEventListener;
class TCameraManager;

// A camera's shooting mode as its driver reads it.
struct TCameraModeRec {
    static constexpr std::int32_t KindManual = 1;
    static constexpr std::int32_t KindMovie = 2;
    static constexpr std::int32_t KindOther = 3;
    static constexpr std::int32_t KindRawCode = 4; // a raw code from 100 to 1000
    static constexpr std::int32_t KindUnreadable = 5;

    std::string Name;
    std::int32_t Kind = 0;
    std::int32_t Code = 0; // the camera's own mode code
};

class TCamera;

// The value codes (the camera's value lists' item values) of one shot; -1 none.
struct TCameraShotValues {
    std::int32_t ApertureValue = -1;
    std::int32_t ShutterSpeed = -1;
    std::int32_t ISOSpeed = -1;
};

// Receives downloaded JPEG and PNG pictures instead of storing them: (camera, bytes, info, value, x, y).
using TPictureDownloadedHandler =
    std::function<void(TCamera& sender, const TBytes& stream, const TPictureInfo& info, std::int64_t value,
                       std::int32_t x, std::int32_t y)>;
using TCameraNotifyHandler = std::function<void(TCamera& sender)>;

// A camera is made by its vendor's detector, given an executor and a listener, registered with the camera
// manager (which owns it from then on) and lives until the manager removes it. Everything runs on the
// GUI thread.
class TCamera : public TObject {
public:
    static constexpr std::int32_t StateNotConnected = 0;
    static constexpr std::int32_t StateConnected = 1;
    static constexpr int LiveViewInterval = 500; // ms
    static constexpr int PortCount = 5;

    explicit TCamera(TCameraManager* owner);
    ~TCamera() override;
    TCamera(const TCamera&) = delete;
    TCamera& operator=(const TCamera&) = delete;

    // ---- what every driver supplies ----
    virtual std::int32_t GetOKResultCode() const = 0;
    // The code that means the camera is busy and the command may be tried again.
    virtual std::int32_t GetBusyResultCode() const = 0;
    // The level in per cent followed by "%", or a driver text.
    virtual std::string GetBatteryLevel() = 0;
    // Reads the mode into the record and caches its name and kind.
    virtual void GetCameraMode(TCameraModeRec& mode) = 0;
    virtual std::string GetVendorName() const = 0;
    // Fetches and dispatches one live-view frame. Drivers return at once unless CanDownloadLiveViewImage().
    virtual void DownloadLiveViewImage() {}
    virtual bool IsLiveViewActive() { return false; }
    virtual std::string GetOptimalApertureValue() { return "10"; }
    virtual std::string GetOptimalISOSpeed() { return "100"; }
    virtual std::string GetOptimalShutterSpeed() { return "1/60"; }
    // The camera's slot 1..5; taken on first use as the lowest port no other camera holds. Throws
    // std::runtime_error "Cannot set Port Number - no free ports" when all five are taken.
    virtual std::int32_t GetPortNumber();
    virtual void GetWhiteBalanceResolution(TCameraWhiteBalanceResolution& resolution) = 0;
    // Identifies the camera in the manager's list; unique per camera.
    virtual std::string GetCameraName() const = 0;
    // The message for a result code; empty when the driver has none.
    virtual std::string GetErrorText(std::int32_t code) = 0;
    // Where the camera stores new pictures.
    virtual std::int32_t GetSaveTo() = 0;
    virtual std::string GetShootingModeName(std::int32_t code) = 0;

    // "<camera name>[<port>]"; -1 for a camera that can get no port.
    std::string ToString() const override;

    // ---- state ----
    TCameraManager* Manager() const { return owner_; }
    std::int32_t State() const { return state_; }
    void SetState(std::int32_t value) { state_ = value; }
    const std::string& DeviceName() const { return deviceName_; }
    void SetDeviceName(const std::string& text) { deviceName_ = text; }
    const std::string& PortName() const { return portName_; }
    void SetPortName(const std::string& text) { portName_ = text; }

    TCameraCommandExecutor* CommandExecutor() const { return commandExecutor_.get(); }
    TCameraEventListener* EventListener() const { return eventListener_.get(); }
    void SetCommandExecutor(std::unique_ptr<TCameraCommandExecutor> executor);
    void SetEventListener(std::unique_ptr<TCameraEventListener> listener);

    // The port taken so far, -1 before the first GetPortNumber.
    std::int32_t AssignedPortNumber() const { return portNumber_; }
    // Changing the port first clears the live-view picture of the old port in the user interface.
    void SetPortNumber(std::int32_t value);

    // The folder and name pattern of downloaded pictures. A text with characters that a path cannot
    // hold throws "Provided Direcotry name contains unsupported characters!" ("File" for the name) and
    // the old value stays; a name may not hold a path delimiter.
    const std::string& PicturePath() const { return picturePath_; }
    const std::string& PictureName() const { return pictureName_; }
    void SetPicturePath(const std::string& path);
    void SetPictureName(const std::string& name);
    void SetExtraParams(std::int32_t stepSize, std::int32_t stepDelay);

    // The program's live view of this camera; moves together with the live-view timer.
    bool LiveView() const { return liveView_; }
    void SetLiveView(bool value);
    // The camera's own live-view output, as last read.
    bool LiveViewActive() const { return liveViewActive_; }
    void SetLiveViewActive(bool value);
    QTimer& LiveViewTimer() { return *liveViewTimer_; }
    // The live-view timer's handler; tests call it directly to tick.
    void OnLiveViewTimer();

    TRect GetZoomPosition() const { return zoomPosition_; }
    void SetZoomPosition(const TRect& position) { zoomPosition_ = position; }

    std::string GetCameraModeName();
    std::int32_t GetCameraModeKind();

    // ---- the downloaded item ----
    // Width and height of the picture in PictureStream, decoded once. Throws when it is no readable JPEG.
    TSize GetPictureSize();
    void DecodePictureSize();
    // Empties PictureStream and forgets the decoded size.
    void ClearDownloadedPicture();
    // Fills PictureInfo; an empty name stands for PictureName(), an empty folder for PicturePath().
    void SetPictureInfo(std::int32_t pictureType, const std::string& name, const std::string& folder,
                        std::int32_t width, std::int32_t height);
    // Names and stores the item in PictureStream, or hands a JPEG or PNG to OnPictureDownloaded.
    // Returns the stored file's path, empty when none was stored. Saving errors pass to the caller.
    std::string SaveDownloadedItem(std::int32_t pictureType);

    std::int32_t MultiFocusStepSize = 2;
    std::int32_t MultiFocusStepDelay = 200; // ms
    std::int32_t SavedApertureValue = -1;   // value codes; -1 none
    std::int32_t SavedShutterSpeed = -1;
    std::int32_t SavedISOSpeed = -1;
    // The Mask & Photo mode's value codes of its two shots; -1 none.
    TCameraShotValues MaskShotValues;
    TCameraShotValues PictureShotValues;
    // While set, every item the camera offers is deleted on the camera instead of downloaded.
    bool RecordingCancelled = false;
    bool UILocked = false;
    // The next downloaded picture is shown, not stored.
    bool SamplePicture = false;
    // Set while a picture is being downloaded, cleared when its download ends however it ends.
    bool DownloadInProgress = false;
    TPictureInfo PictureInfo; // the last downloaded item
    TBytes PictureStream;     // its bytes
    std::string ModeName;     // cache of GetCameraMode; empty: not read yet
    std::int32_t ModeKind = 0;
    TPictureDownloadedHandler OnPictureDownloaded;
    TCameraNotifyHandler OnLiveViewChange;

    // Dispatches or posts the event on the manager's UI event manager, if there is a manager.
    // Appends the command to the camera's executor; without an executor the command is dropped.
    void QueueCommand(std::unique_ptr<TCameraCommand> command);
    // Waits through the camera's executor, so tests can replace the wait; no wait without one.
    void Pause(std::chrono::milliseconds duration);

    bool DispatchUIEvent(std::unique_ptr<TUIEvent> event) const;
    bool PostUIEvent(std::unique_ptr<TUIEvent> event) const;

protected:
    // The base checks of a live-view frame: connected, live view on, and the manager's current camera
    // unless all cameras are selected.
    bool CanDownloadLiveViewImage() const;

private:
    TCameraManager* const owner_;
    std::int32_t state_ = StateNotConnected;
    std::string deviceName_;
    std::string portName_;
    std::unique_ptr<TCameraCommandExecutor> commandExecutor_;
    std::unique_ptr<TCameraEventListener> eventListener_;
    std::unique_ptr<QTimer> liveViewTimer_;
    bool liveView_ = false;
    bool liveViewTimerBusy_ = false;
    bool liveViewActive_ = false;
    std::string picturePath_;
    std::string pictureName_;
    TSize pictureSize_;
    TRect zoomPosition_;
    std::int32_t portNumber_ = -1;
};

// Keeps a camera's DownloadInProgress set for the life of one download.
class TCameraDownloadScope {
public:
    explicit TCameraDownloadScope(TCamera& camera) : camera_(camera) { camera_.DownloadInProgress = true; }
    ~TCameraDownloadScope() { camera_.DownloadInProgress = false; }
    TCameraDownloadScope(const TCameraDownloadScope&) = delete;
    TCameraDownloadScope& operator=(const TCameraDownloadScope&) = delete;

private:
    TCamera& camera_;
};
