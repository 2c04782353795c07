// TBackgroundRemovalRunner: the background-removal capture driver. After each picture of a turntable
// position it takes the set's extra shots under the lights and camera values of "config.json" (or the
// built-in tables), keeps each picture of the set in the temporary folder and one record of the set per
// camera port, and restores the user's lights and camera values when the set is complete.
#pragma once

#include "core/json_config.h"
#include "core/object.h"
#include "core/records.h"
#include "core/uievent_listener.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class TImageOperations;
class TUIModel;
struct TBackgroundRemovalCounts;
class ICaptureTurntable;

// The lookups in the device configuration: by turntable family, mode, turntable kind and product in the
// device layout ("/device/..."), else per tool type ("Qev", "New") with the built-in tables as fallback.
class TBackgroundRemovalConfig {
public:
    // Config may be null (no configuration: the built-in tables); Turntable null: none connected.
    TBackgroundRemovalConfig(const TMyJsonConfig* config, const ICaptureTurntable* turntable);

    bool HasDeviceLayout() const;
    // The family's object under "device", else its "default" object; null without a turntable.
    const TJSONData* DeviceNode() const;
    // Its path; empty when there is none.
    std::string DeviceNodePath() const;
    // The product node of the parameters' mode, turntable kind and product (or "default" under "prod"
    // unless Exact).
    const TJSONData* ProductNode(const TBackgroundRemovalParams& params, bool exact) const;
    // The per-type object of Kind ("cliporaLights" or "cliporaCamera"): the configuration's, else the
    // built-in one.
    TJSONData TypeObject(TBackgroundRemovalType type, const char* kind) const;
    // The family's entry of a per-type object, else its "default" entry; null when neither exists.
    const TJSONData* FamilyEntry(const TJSONData& typeObject) const;

    const TMyJsonConfig* Config() const { return config_; }
    const ICaptureTurntable* Turntable() const { return turntable_; }

private:
    const TMyJsonConfig* config_;
    const ICaptureTurntable* turntable_;
};

// The built-in lights and camera tables of a tool type, as JSON text.
const char* BuiltInCliporaLights(TBackgroundRemovalType type);
const char* BuiltInCliporaCamera(TBackgroundRemovalType type);

class TBackgroundRemovalRunner : public TObject, public IUIEventListener {
public:
    static constexpr std::int32_t PortCount = 5;
    static constexpr int CycleWait = 250; // ms between the cycles of a set

    // The camera values of one shot as the camera's value texts.
    struct TCameraSettings {
        std::string Aperture;
        std::string ShutterSpeed;
        std::string ISOSpeed;
    };

    // Takes over the model's status query and background-removal type change handler while it lives.
    // ImageOperations (may be null) decides the output's file type. Config null: the program's
    // "config.json" (AppConfig), or none when there is no such object.
    TBackgroundRemovalRunner(TUIModel& uiModel, const TImageOperations* imageOperations,
                             const TMyJsonConfig* config = nullptr);
    ~TBackgroundRemovalRunner() override;
    TBackgroundRemovalRunner(const TBackgroundRemovalRunner&) = delete;
    TBackgroundRemovalRunner& operator=(const TBackgroundRemovalRunner&) = delete;

    // ---- what the configuration offers (for the toolbars) ----
    // Bits 1 "fast", 2 "std"; 0 without a turntable.
    static std::int32_t GetAvailableModes(const TMyJsonConfig* config = nullptr);
    // Bits 1 "default", 2 "glass", 4 "shadow" of the mode; 0 without a turntable.
    static std::int32_t GetAvailableTurntables(TBackgroundRemovalMode mode, const TMyJsonConfig* config = nullptr);
    static bool IsShadowAvailable(TBackgroundRemovalMode mode, TBackgroundRemovalTurntable turntable,
                                  TBackgroundRemovalProduct product, const TMyJsonConfig* config = nullptr);

    // ---- the driver ----
    void Reset();
    void Abort();
    bool Stopped() const { return stop_; }
    // Port -1 resets every port and the counters.
    void ResetBackgroundRemovalInfo(std::int32_t port);
    TBackgroundRemovalInfo GetBackgroundRemovalInfo(std::int32_t port) const;
    void SetBackgroundRemovalInfo(std::int32_t port, const TBackgroundRemovalInfo& info);
    // Status flags of the cameras in use: 1 none taking, 2 a set under way, 4 all ready. Throws
    // "Undefined CLIPORA status: none=%d, taking=%d, ready=%d" for any other mix.
    std::int32_t GetBackgroundRemovalStatus(TBackgroundRemovalCounts* counts);
    // Pictures in a set: the type's default, or for the second tool the configured lights plus one (plus
    // two with the shadow shot); -1 without a turntable.
    std::int32_t GetShotsNeeded();
    // The lights text of the record's next shot; empty when nothing applies; none when a shadow shot has
    // no shadow settings. Collected (when given) receives the lights object under the family code.
    // Throws "Lights config not found".
    std::optional<std::string> GetLightsSettings(const TBackgroundRemovalInfo& info,
                                                 TJSONData* collected = nullptr);
    // Throws "Camera config not found" and "Camera params not found".
    std::optional<TCameraSettings> GetCameraSettings(std::int32_t port, const TBackgroundRemovalInfo& info);
    void InitShotCounts();

    void ProcessEvent(const TUIEvent& event) override;

    std::int32_t CycleShots() const { return cycleShots_; }
    std::int32_t TotalShots() const { return totalShots_; }
    std::int32_t CycleNumber() const { return cycleNumber_; }

private:
    TBackgroundRemovalInfo& Info(std::int32_t port);
    const TBackgroundRemovalInfo& Info(std::int32_t port) const;
    TBackgroundRemovalConfig CurrentConfig() const;
    bool IsShadowShot(const TBackgroundRemovalInfo& info) const;
    std::int32_t CamerasInUse() const;
    void SaveCameraSettings(std::int32_t port);
    void RestoreCameraSettings(std::int32_t port);
    void ApplyCameraSettingsForShot(std::int32_t port);
    void StoreLightSettings();
    void RestoreLightSettings();
    void ApplyLightsForShot(std::int32_t port);
    void HandlePicture(TObject* camera, std::int32_t port);

    TUIModel& uiModel_;
    const TImageOperations* imageOperations_;
    const TMyJsonConfig* config_;
    std::array<TBackgroundRemovalInfo, PortCount> infos_{};
    std::array<std::array<std::int64_t, 3>, PortCount> savedCamera_{}; // aperture, shutter speed, ISO
    std::string storedLights_;
    bool stop_ = false;
    std::int32_t cycleShots_ = 0;
    std::int32_t totalShots_ = 0;
    std::int32_t cycleNumber_ = 0;
};
