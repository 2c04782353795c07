// Test doubles of the camera layer: a camera, a listener and a command whose answers a test scripts.
#pragma once

#include "camera/camera.h"
#include "camera/camera_command.h"
#include "camera/camera_command_executor.h"
#include "camera/camera_event_listener.h"
#include "camera/camera_manager.h"
#include "core/uievents.h"

#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TFakeCamera : public TCamera {
public:
    static constexpr std::int32_t BusyCode = 129;

    TFakeCamera(TCameraManager* owner, std::string name) : TCamera(owner), name_(std::move(name)) {}

    std::int32_t GetOKResultCode() const override { return 0; }
    std::int32_t GetBusyResultCode() const override { return BusyCode; }
    std::string GetBatteryLevel() override { return "100%"; }
    void GetCameraMode(TCameraModeRec& mode) override {
        mode = TCameraModeRec{"Manual", TCameraModeRec::KindManual, 0};
        ModeName = mode.Name;
        ModeKind = mode.Kind;
    }
    std::string GetVendorName() const override { return "Fake"; }
    void DownloadLiveViewImage() override {
        if (CanDownloadLiveViewImage()) {
            ++Frames;
        }
    }
    void GetWhiteBalanceResolution(TCameraWhiteBalanceResolution& resolution) override { resolution = {}; }
    std::string GetCameraName() const override { return name_; }
    std::string GetErrorText(std::int32_t code) override { return code == BusyCode ? "Device busy" : ""; }
    std::int32_t GetSaveTo() override { return 0; }
    std::string GetShootingModeName(std::int32_t) override { return std::string(); }

    int Frames = 0;

private:
    std::string name_;
};

// Answers every event with Answer and remembers the types it saw.
class TFakeListener : public TCameraEventListener {
public:
    explicit TFakeListener(TCamera* camera, bool answer = true)
        : TCameraEventListener(camera), Answer(answer) {}
    bool ProcessEvent(const TCameraEvent& event) override {
        TCameraEventListener::ProcessEvent(event);
        Seen.push_back(event.EventType);
        return Answer;
    }
    bool Answer;
    std::vector<TCameraEventType> Seen;
};

// Returns the scripted result codes in turn (then 0); a code of Throw raises instead.
class TScriptedCommand : public TCameraCommand {
public:
    static constexpr std::int32_t Throw = 0x7fffffff;

    TScriptedCommand(TCamera* camera, std::deque<std::int32_t> codes, int* runs = nullptr,
                     bool* freed = nullptr)
        : TCameraCommand(camera), codes_(std::move(codes)), runs_(runs), freed_(freed) {}
    ~TScriptedCommand() override {
        if (freed_) {
            *freed_ = true;
        }
    }
    void Execute(TCameraCommandResult& result) override {
        if (runs_) {
            ++*runs_;
        }
        const std::int32_t code = codes_.empty() ? 0 : codes_.front();
        if (!codes_.empty()) {
            codes_.pop_front();
        }
        if (code == Throw) {
            throw std::runtime_error("lens jammed");
        }
        result.ResultCode = code;
        if (OnExecute) {
            OnExecute();
        }
    }
    std::function<void()> OnExecute;

private:
    std::deque<std::int32_t> codes_;
    int* runs_;
    bool* freed_;
};

// Keeps a copy of what every UI event it gets says.
class TUIRecorder : public IUIEventListener {
public:
    void ProcessEvent(const TUIEvent& event) override {
        Types.push_back(event.EventType);
        if (const auto* error = dynamic_cast<const TCameraCommandErrorUIEvent*>(&event)) {
            Errors.push_back(error->Result);
        }
        if (const auto* saved = dynamic_cast<const TCameraSavePictureSuccessUIEvent*>(&event)) {
            SavedFiles.push_back(saved->FileName);
        }
        if (const auto* frame = dynamic_cast<const TLiveViewUIEvent*>(&event)) {
            Frames.push_back(frame->DataObject);
        }
        if (const auto* movie = dynamic_cast<const TCameraSaveMovieSuccessUIEvent*>(&event)) {
            SavedMovies.push_back(movie->FileName);
        }
        if (const auto* connected = dynamic_cast<const TCameraConnectedUIEvent*>(&event)) {
            Connections.emplace_back(connected->Name, connected->Port);
        }
        if (const auto* list = dynamic_cast<const TCameraPropertiesListUIEvent*>(&event)) {
            Lists[list->EventType] = list->DataObject ? *list->DataObject : TPropertyList{};
        }
        if (const auto* shift = dynamic_cast<const TCameraWhiteBalanceValueUIEvent*>(&event)) {
            Shifts.push_back(shift->Shift);
        }
        if (const auto* zoom = dynamic_cast<const TCameraZoomInfoUIEvent*>(&event)) {
            Zooms.push_back({zoom->Zoomed, zoom->AtMaximum, zoom->AtMinimum});
        }
        if (OnEvent) {
            OnEvent(event);
        }
    }
    int Count(TUIEventType type) const {
        int n = 0;
        for (TUIEventType t : Types) {
            n += t == type;
        }
        return n;
    }
    std::vector<TUIEventType> Types;
    std::vector<TCameraCommandResult> Errors;
    std::vector<std::string> SavedFiles;
    std::vector<TBytes> Frames;
    std::vector<std::string> SavedMovies;
    std::vector<std::pair<std::string, std::int32_t>> Connections; // name, port
    std::map<TUIEventType, TPropertyList> Lists;                   // the last list of each kind
    std::vector<TCameraWhiteBalanceShift> Shifts;
    struct Zoom {
        bool Zoomed, AtMaximum, AtMinimum;
        bool operator==(const Zoom& o) const {
            return Zoomed == o.Zoomed && AtMaximum == o.AtMaximum && AtMinimum == o.AtMinimum;
        }
    };
    std::vector<Zoom> Zooms;
    std::function<void(const TUIEvent&)> OnEvent;
};

// Makes a connected fake camera with an executor that records its waits instead of sleeping.
inline TFakeCamera* AddFakeCamera(TCameraManager& manager, const std::string& name,
                                  std::vector<std::chrono::milliseconds>* sleeps = nullptr,
                                  bool answer = true) {
    auto camera = std::make_unique<TFakeCamera>(&manager, name);
    auto executor = std::make_unique<TCameraCommandExecutor>();
    executor->SetSleep([sleeps](std::chrono::milliseconds d) {
        if (sleeps) {
            sleeps->push_back(d);
        }
    });
    executor->Timer().stop(); // tests tick by hand
    camera->SetCommandExecutor(std::move(executor));
    camera->SetEventListener(std::make_unique<TFakeListener>(camera.get(), answer));
    camera->SetState(TCamera::StateConnected);
    TFakeCamera* raw = camera.get();
    manager.AddCamera(std::move(camera));
    return raw;
}
