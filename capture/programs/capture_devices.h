// The devices as the capture programs reach them: the camera manager, the connected turntable's lights and
// names, and the waits that keep the user interface alive. Tests put their own in place.
#pragma once

#include "core/records.h"

#include <cstdint>
#include <memory>
#include <string>

class TCamera;
class TCameraEvent;
class TCameraManager;
class TPlatform;

// The connected turntable.
class ICaptureTurntable {
public:
    virtual ~ICaptureTurntable() = default;
    virtual TPlatformFamily GetPlatformFamily() const = 0;
    // "rx", "grando", "spinel", "k", "duetto", "lumio" or "arm".
    virtual std::string GetFamilyCode() const = 0;
    virtual std::string GetPlatformName() const = 0;
    // Whether the turntable has a light list with entries.
    virtual bool HasLights() const = 0;
    // The current levels as CODE=level items; applying such a text sets the lights it names.
    virtual std::string GetLightsString() const = 0;
    virtual void SetLightsFromString(const std::string& text) = 0;
    // The Mask & Photo shots' lights: the stored texts, or the turntable's defaults when none is stored.
    virtual std::string GetMaskLights() const = 0;
    virtual std::string GetPictureLights() const = 0;
    virtual void SetMaskLights(const std::string& text) = 0;
    virtual void SetPictureLights(const std::string& text) = 0;
};

// A connected TPlatform seen as a capture turntable.
class TPlatformTurntable : public ICaptureTurntable {
public:
    explicit TPlatformTurntable(TPlatform& platform) : platform_(platform) {}
    TPlatformFamily GetPlatformFamily() const override;
    std::string GetFamilyCode() const override;
    std::string GetPlatformName() const override;
    bool HasLights() const override;
    std::string GetLightsString() const override;
    void SetLightsFromString(const std::string& text) override;
    std::string GetMaskLights() const override;
    std::string GetPictureLights() const override;
    void SetMaskLights(const std::string& text) override;
    void SetPictureLights(const std::string& text) override;

private:
    TPlatform& platform_;
};

class TCaptureDevices {
public:
    virtual ~TCaptureDevices() = default;

    // The program's camera manager; null when there is none.
    virtual TCameraManager* Cameras();
    // The connected turntable; null when none is connected.
    virtual ICaptureTurntable* Turntable();
    // Waits Milliseconds while the user interface keeps processing its events.
    virtual void Delay(int milliseconds);
    // A millisecond tick count.
    virtual std::uint64_t TickCount();

    // Hands the event to the camera manager (to Camera, else to the current camera or all cameras);
    // false without a manager.
    bool SendCameraEvent(std::unique_ptr<TCameraEvent> event, TCamera* camera = nullptr);
    // The current camera; null without one.
    TCamera* CurrentCamera();

private:
    std::unique_ptr<TPlatformTurntable> turntable_;
    TPlatform* platform_ = nullptr;
};

// The devices the capture programs use: the program's managers unless SetCaptureDevices put others.
TCaptureDevices& CaptureDevices();
// Null restores the program's managers.
void SetCaptureDevices(std::shared_ptr<TCaptureDevices> devices);
