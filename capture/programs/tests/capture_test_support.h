// For the capture programs' tests: a camera manager with scripted cameras that keep every request, a
// turntable that keeps the lights it is given, waits that are only counted, and the UI events the cameras
// send.
#pragma once

#include "camera/camera_event_listener.h"
#include "camera/tests/fake_camera.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "programs/capture_devices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace capture_test {

struct TRequest {
    std::string Camera;
    TCameraEventType Type;
    std::int64_t Value;
    std::string Text; // the name or path of the picture-name and picture-path requests
};

// Keeps every request a camera gets, in one list shared by all cameras.
class TRequestListener : public TCameraEventListener {
public:
    TRequestListener(TCamera* camera, std::vector<TRequest>& requests)
        : TCameraEventListener(camera), requests_(requests) {}
    bool ProcessEvent(const TCameraEvent& event) override {
        std::string text;
        if (const auto* name = dynamic_cast<const TCameraSetPictureNameEvent*>(&event)) {
            text = name->Name;
        } else if (const auto* path = dynamic_cast<const TCameraSetPicturePathEvent*>(&event)) {
            text = path->Path;
        }
        requests_.push_back({Camera->GetCameraName(), event.EventType, event.Value, text});
        return true;
    }

private:
    std::vector<TRequest>& requests_;
};

class TFakeTurntable : public ICaptureTurntable {
public:
    TFakeTurntable(TPlatformFamily family, std::string code, std::string name)
        : family_(family), code_(std::move(code)), name_(std::move(name)) {}
    TPlatformFamily GetPlatformFamily() const override { return family_; }
    std::string GetFamilyCode() const override { return code_; }
    std::string GetPlatformName() const override { return name_; }
    bool HasLights() const override { return !Lights.empty(); }
    std::string GetLightsString() const override { return Lights; }
    void SetLightsFromString(const std::string& text) override {
        Applied.push_back(text);
        Lights = text;
    }
    std::string GetMaskLights() const override { return MaskLights.empty() ? "BB=0,BC=30" : MaskLights; }
    std::string GetPictureLights() const override { return PictureLights.empty() ? Lights : PictureLights; }
    void SetMaskLights(const std::string& text) override { MaskLights = text; }
    void SetPictureLights(const std::string& text) override { PictureLights = text; }

    std::string Lights = "BB=40,BC=60";
    std::string MaskLights;
    std::string PictureLights;
    std::vector<std::string> Applied;

private:
    TPlatformFamily family_;
    std::string code_;
    std::string name_;
};

class TTestDevices : public TCaptureDevices {
public:
    TCameraManager* Cameras() override { return &Manager; }
    ICaptureTurntable* Turntable() override { return Table.get(); }
    void Delay(int milliseconds) override {
        Waits.push_back(milliseconds);
        if (OnDelay) {
            OnDelay(milliseconds);
        }
    }
    std::uint64_t TickCount() override { return ++Ticks; }

    TFakeCamera* AddCamera(const std::string& name) {
        auto camera = std::make_unique<TFakeCamera>(&Manager, name);
        camera->SetEventListener(std::make_unique<TRequestListener>(camera.get(), Requests));
        camera->SetState(TCamera::StateConnected);
        TFakeCamera* raw = camera.get();
        Manager.AddCamera(std::move(camera));
        return raw;
    }
    // The requests of one type, in order.
    std::vector<std::int64_t> Values(TCameraEventType type) const {
        std::vector<std::int64_t> values;
        for (const TRequest& r : Requests) {
            if (r.Type == type) {
                values.push_back(r.Value);
            }
        }
        return values;
    }
    int Count(TCameraEventType type) const { return static_cast<int>(Values(type).size()); }

    TCameraManager Manager;
    std::unique_ptr<TFakeTurntable> Table;
    std::vector<TRequest> Requests;
    std::vector<int> Waits;
    std::function<void(int)> OnDelay;
    std::uint64_t Ticks = 1000;
};

// Puts TTestDevices in place for the life of the fixture.
class CaptureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        devices = std::make_shared<TTestDevices>();
        SetCaptureDevices(devices);
    }
    void TearDown() override { SetCaptureDevices(nullptr); }

    // A value list of texts whose item values are 100, 101, ...
    static TPropertyList List(const std::vector<std::string>& texts) {
        TPropertyList list;
        std::int64_t value = 100;
        for (const std::string& text : texts) {
            list.push_back({text, value++});
        }
        return list;
    }

    TUIModel model;
    std::shared_ptr<TTestDevices> devices;
};

} // namespace capture_test
