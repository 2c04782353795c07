// The simulated camera: TMockCamera draws a test picture instead of exposing one, its listener and
// the commands that answer the camera events.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "camera/camera.h"
#include "camera/camera_command.h"
#include "camera/camera_event_listener.h"
#include "core/geometry.h"
#include "core/records.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>

class TVyxWriterJPEG;

class TMockCamera : public TCamera {
public:
    static constexpr std::int32_t BusyResultCode = -999;
    static constexpr int FailImageSizeIndex = 3;

    explicit TMockCamera(TCameraManager* owner);
    ~TMockCamera() override;

    std::int32_t GetOKResultCode() const override { return 0; }
    std::int32_t GetBusyResultCode() const override { return BusyResultCode; }
    std::string GetBatteryLevel() override { return "100%"; }
    // "Manual", kind 1; also reports one focus point.
    void GetCameraMode(TCameraModeRec& mode) override;
    std::string GetVendorName() const override { return "Mock"; }
    // Draws a live-view frame (always the small size) and dispatches it.
    void DownloadLiveViewImage() override;
    void GetWhiteBalanceResolution(TCameraWhiteBalanceResolution& resolution) override { resolution = {}; }
    std::string GetCameraName() const override { return cameraId_; }
    std::string GetErrorText(std::int32_t) override { return "Some fancy error occured! ;)"; }
    std::int32_t GetSaveTo() override { return 0; }
    std::string GetShootingModeName(std::int32_t) override { return std::string(); }

    // Draws the test picture at the size of ImageSizeIndex (live view: always the small one) and, unless
    // for live view, stores it as JPEG in PictureStream. Throws "Error taking picture" for the "Fail" size.
    void PaintTestPicture(bool forLiveView);
    // Fills the three value lists from their tables.
    void FillPropertyLists();

    const TBGRABitmap& Picture() const { return picture_; }

    std::int32_t ImageSizeIndex = 0;
    std::int32_t ApertureIndex = 0;
    std::int32_t ShutterSpeedIndex = 0;
    std::int32_t ISOSpeedIndex = 0;
    TRect ZoomRect{-1, -1, -1, -1}; // Left -1: not placed yet
    TPropertyList ISOSpeedList;
    TPropertyList ShutterSpeedList;
    TPropertyList ApertureList;
    std::string StatusText = "Mock Camera";
    std::int32_t FocusPosition = 0;

private:
    TBytes EncodePicture() const;

    std::string cameraId_;
    TBGRABitmap picture_;
    std::unique_ptr<TVyxWriterJPEG> jpegWriter_;
    std::mt19937 random_;
    TBGRAPixel shapeColor1_;
    TBGRAPixel shapeColor2_;
    TBGRAPixel shapeColor3_;
};

class TMockCameraEventListener : public TCameraEventListener {
public:
    using TCameraEventListener::TCameraEventListener;
    bool ProcessEvent(const TCameraEvent& event) override;
};

// Commands of the simulated camera; each holds its camera.
class TMockCameraCommand : public TCameraCommand {
public:
    explicit TMockCameraCommand(TMockCamera* camera) : TCameraCommand(camera), Mock(camera) {}
    TMockCamera* const Mock;
};

class TMockCameraStartLiveViewCommand : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TMockCameraTakePicture : public TCameraTakePictureCommand {
public:
    TMockCameraTakePicture(TMockCamera* camera, bool isSample)
        : TCameraTakePictureCommand(camera, isSample), Mock(camera) {}
    void Execute(TCameraCommandResult& result) override;
    TMockCamera* const Mock;
};

class TMockCameraDownloadPictureCommand : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TMockCameraGetCameraPropertiesCommand : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TMockCameraZoomResetCommand : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TMockCameraZoomMoveToCommand : public TMockCameraCommand {
public:
    TMockCameraZoomMoveToCommand(TMockCamera* camera, std::int32_t x, std::int32_t y)
        : TMockCameraCommand(camera), X(x), Y(y) {}
    void Execute(TCameraCommandResult& result) override;
    std::int32_t X;
    std::int32_t Y;
};

class TMockCameraSetProperty : public TMockCameraCommand {
public:
    static constexpr std::int32_t ImageSize = 0;
    static constexpr std::int32_t Aperture = 1;
    static constexpr std::int32_t ShutterSpeed = 2;
    static constexpr std::int32_t ISOSpeed = 3;

    TMockCameraSetProperty(TMockCamera* camera, std::int64_t value, std::int32_t propertyKind)
        : TMockCameraCommand(camera), Value(value), PropertyKind(propertyKind) {}
    // Throws "Unknown property" for another kind.
    void Execute(TCameraCommandResult& result) override;
    std::int64_t Value;
    std::int32_t PropertyKind;
};

class TMockCameraInitializeVideoRecording : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TMockCameraStartVideoRecording : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TMockCameraStopVideoRecording : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TMockCameraFinalizeVideoRecording : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

class TMockCameraAutofocusStartCommand : public TMockCameraCommand {
public:
    using TMockCameraCommand::TMockCameraCommand;
    void Execute(TCameraCommandResult& result) override;
};

// A focus step level 1, 2 or 3 moves 1, 5 or 10; any other level moves nothing.
std::int32_t MockFocusStep(std::int64_t level);

class TMockCameraSetFocusNearCommand : public TMockCameraCommand {
public:
    TMockCameraSetFocusNearCommand(TMockCamera* camera, std::int64_t level)
        : TMockCameraCommand(camera), Step(MockFocusStep(level)) {}
    void Execute(TCameraCommandResult& result) override;
    std::int32_t Step;
};

class TMockCameraSetFocusFarCommand : public TMockCameraCommand {
public:
    TMockCameraSetFocusFarCommand(TMockCamera* camera, std::int64_t level)
        : TMockCameraCommand(camera), Step(MockFocusStep(level)) {}
    void Execute(TCameraCommandResult& result) override;
    std::int32_t Step;
};

// Count single steps at the camera's multi-focus step size, each followed by its step delay.
class TMockCameraSetFocusNearMultiCommand : public TMockCameraSetFocusNearCommand {
public:
    TMockCameraSetFocusNearMultiCommand(TMockCamera* camera, std::int64_t count)
        : TMockCameraSetFocusNearCommand(camera, camera->MultiFocusStepSize),
          Count(static_cast<std::int32_t>(count)) {}
    void Execute(TCameraCommandResult& result) override;
    std::int32_t Count;
};

class TMockCameraSetFocusFarMultiCommand : public TMockCameraSetFocusFarCommand {
public:
    TMockCameraSetFocusFarMultiCommand(TMockCamera* camera, std::int64_t count)
        : TMockCameraSetFocusFarCommand(camera, camera->MultiFocusStepSize),
          Count(static_cast<std::int32_t>(count)) {}
    void Execute(TCameraCommandResult& result) override;
    std::int32_t Count;
};
