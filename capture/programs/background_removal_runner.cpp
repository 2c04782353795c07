#include "programs/background_removal_runner.h"

#include "camera/camera.h"
#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "core/app_config.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/shared_tables.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "imaging/image_operations.h"
#include "programs/capture_devices.h"

#include <filesystem>
#include <stdexcept>

namespace {

const char* const QevLights = R"({
 "default": {"pic1": "TB=0,TC=0,BLF=0,BB=100,BR=0,BC=0,BRF=0,TT=0,BL=0",
             "pic2": "TB=0,TC=0,BLF=0,BB=0,BR=0,BC=100,BRF=0,TT=0,BL=0",
             "pic3": "TB=0,TC=0,BLF=100,BB=0,BR=0,BC=0,BRF=100,TT=0,BL=0"},
 "grando": {"pic1": "L1=0,R1=0,L2=0,R2=0,BB=100,BF=0,TC=0,TL=0,TR=0",
            "pic2": "L1=0,R1=0,L2=0,R2=0,BB=0,BF=100,TC=0,TL=0,TR=0",
            "pic3": "L1=100,R1=100,L2=0,R2=0,BB=0,BF=0,TC=0,TL=0,TR=0"}})";

const char* const NewLights = R"({
 "default": {"pic1": "TB=0,TC=0,BLF=0,BB=60,BR=0,BC=40,BRF=0,TT=0,BL=0",
             "pic2": "TB=0,TC=0,BLF=0,BB=0,BR=0,BC=100,BRF=0,TT=0,BL=0"},
 "grando": {"pic1": "L1=0,R1=0,L2=0,R2=0,BB=60,BF=40,TC=0,TL=0,TR=0",
            "pic2": "L1=0,R1=0,L2=0,R2=0,BB=0,BF=100,TC=0,TL=0,TR=0"},
 "lumio": {"pic1": "FR=0,BR=0,FL=0,BL=0,BC=90"}})";

const char* const QevCamera = R"({
 "default": {"aper16": {"shutter": "1/60", "iso": "200"},
             "aper22": {"shutter": "1/30", "iso": "200"},
             "aper32": {"shutter": "1/30", "iso": "400"}}})";

const char* const NewCamera = R"({
 "default": {"aper16": {"shutter": "1/60", "iso": "200"},
             "aper22": {"shutter": "1/30", "iso": "200"},
             "aper32": {"shutter": "1/30", "iso": "400"}},
 "lumio": {"aper10": {"shutter": "1/60", "iso": "100"}}})";

const char* const TypeWords[] = {"Qev", "New"};
const char* const ModeWords[] = {"fast", "std"};
const char* const TurntableWords[] = {"default", "glass", "shadow"};

constexpr std::int32_t DefaultShotsNeeded[] = {4, 3};

const char* Word(const char* const* words, std::size_t count, std::int32_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < count ? words[value] : "";
}

const TMyJsonConfig* ProgramConfig() {
    return AppConfig() ? &AppConfig()->JSONConfig : nullptr;
}

const TJSONData* Member(const TJSONData* object, const char* name) {
    if (!object || !object->is_object()) {
        return nullptr;
    }
    const auto it = object->find(name);
    return it == object->end() ? nullptr : &*it;
}

std::string Text(const TJSONData* value) {
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The item of a value list with that text; null when there is none.
const TPropertyListItem* FindItem(const TPropertyList& list, const std::string& text) {
    for (const TPropertyListItem& item : list) {
        if (item.Text == text) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

const char* BuiltInCliporaLights(TBackgroundRemovalType type) {
    return type == brtNew ? NewLights : QevLights;
}

const char* BuiltInCliporaCamera(TBackgroundRemovalType type) {
    return type == brtNew ? NewCamera : QevCamera;
}

// ---- TBackgroundRemovalConfig ----

TBackgroundRemovalConfig::TBackgroundRemovalConfig(const TMyJsonConfig* config, const ICaptureTurntable* turntable)
    : config_(config), turntable_(turntable) {}

bool TBackgroundRemovalConfig::HasDeviceLayout() const {
    return config_ && config_->FindElement("/device") != nullptr;
}

std::string TBackgroundRemovalConfig::DeviceNodePath() const {
    if (!turntable_ || !config_) {
        return std::string();
    }
    const std::string family = TMyJsonConfig::BuildConfigPath({"device", turntable_->GetFamilyCode()}, true);
    if (config_->FindElement(family)) {
        return family;
    }
    const std::string fallback = TMyJsonConfig::BuildConfigPath({"device", "default"}, true);
    return config_->FindElement(fallback) ? fallback : std::string();
}

const TJSONData* TBackgroundRemovalConfig::DeviceNode() const {
    const std::string path = DeviceNodePath();
    return path.empty() ? nullptr : config_->FindElement(path);
}

const TJSONData* TBackgroundRemovalConfig::ProductNode(const TBackgroundRemovalParams& params, bool exact) const {
    const std::string device = DeviceNodePath();
    if (device.empty()) {
        return nullptr;
    }
    const std::string mode = Word(ModeWords, std::size(ModeWords), params.Mode);
    const std::string turntable = Word(TurntableWords, std::size(TurntableWords), params.Turntable);
    const auto product = static_cast<std::size_t>(params.Product);
    const std::string productWord =
        product < BackgroundRemovalProductWords.size() ? BackgroundRemovalProductWords[product] : "";
    const std::vector<std::string> prod = {device, "mode", mode, "turntable", turntable, "prod"};
    std::vector<std::string> parts = prod;
    parts.push_back(productWord);
    if (const TJSONData* node = config_->FindElement(TMyJsonConfig::BuildConfigPath(parts, true))) {
        return node;
    }
    if (exact) {
        return nullptr;
    }
    parts.back() = "default";
    return config_->FindElement(TMyJsonConfig::BuildConfigPath(parts, true));
}

TJSONData TBackgroundRemovalConfig::TypeObject(TBackgroundRemovalType type, const char* kind) const {
    const char* word = Word(TypeWords, std::size(TypeWords), type);
    if (config_) {
        if (const TJSONData* object = Member(config_->FindElement(std::string("/") + word), kind)) {
            if (object->is_object()) {
                return *object;
            }
        }
    }
    const bool lights = std::string(kind) == "cliporaLights";
    return TJSONData::parse(lights ? BuiltInCliporaLights(type) : BuiltInCliporaCamera(type));
}

const TJSONData* TBackgroundRemovalConfig::FamilyEntry(const TJSONData& typeObject) const {
    const std::string family = turntable_ ? turntable_->GetFamilyCode() : std::string();
    if (const TJSONData* entry = Member(&typeObject, family.c_str())) {
        return entry;
    }
    return Member(&typeObject, "default");
}

// ---- class operations ----

std::int32_t TBackgroundRemovalRunner::GetAvailableModes(const TMyJsonConfig* config) {
    Log(nullptr, "Looking for available CLIPORA Modes");
    const TBackgroundRemovalConfig lookup(config ? config : ProgramConfig(), CaptureDevices().Turntable());
    const TJSONData* modes = Member(lookup.DeviceNode(), "mode");
    return (Member(modes, "fast") ? 1 : 0) | (Member(modes, "std") ? 2 : 0);
}

std::int32_t TBackgroundRemovalRunner::GetAvailableTurntables(TBackgroundRemovalMode mode,
                                                              const TMyJsonConfig* config) {
    Log(nullptr, "Looking for available Turntables");
    const TBackgroundRemovalConfig lookup(config ? config : ProgramConfig(), CaptureDevices().Turntable());
    const TJSONData* turntables =
        Member(Member(Member(lookup.DeviceNode(), "mode"), Word(ModeWords, std::size(ModeWords), mode)),
               "turntable");
    return (Member(turntables, "default") ? 1 : 0) | (Member(turntables, "glass") ? 2 : 0) |
           (Member(turntables, "shadow") ? 4 : 0);
}

bool TBackgroundRemovalRunner::IsShadowAvailable(TBackgroundRemovalMode mode, TBackgroundRemovalTurntable turntable,
                                                 TBackgroundRemovalProduct product, const TMyJsonConfig* config) {
    Log(nullptr, "Looking for available Shadow");
    const TBackgroundRemovalConfig lookup(config ? config : ProgramConfig(), CaptureDevices().Turntable());
    TBackgroundRemovalParams params;
    params.Mode = mode;
    params.Turntable = turntable;
    params.Product = product;
    const TJSONData* node = lookup.ProductNode(params, true);
    return Member(node, "shadowLights") && Member(node, "shadowCamera");
}

// ---- the driver ----

TBackgroundRemovalRunner::TBackgroundRemovalRunner(TUIModel& uiModel, const TImageOperations* imageOperations,
                                                   const TMyJsonConfig* config)
    : uiModel_(uiModel), imageOperations_(imageOperations), config_(config) {
    uiModel_.OnGetBackgroundRemovalStatus = [this](TUIModel&, std::int32_t& status,
                                                   TBackgroundRemovalCounts* counts) {
        status = GetBackgroundRemovalStatus(counts);
    };
    uiModel_.OnBackgroundRemovalTypeChange = [this](TUIModel&) { InitShotCounts(); };
    try {
        InitShotCounts();
        Reset();
    } catch (const std::exception& e) {
        // A configuration without the current settings' node: the sets are counted when they start.
        Log(this, std::string("Background removal settings not found: ") + e.what());
    }
}

TBackgroundRemovalRunner::~TBackgroundRemovalRunner() {
    uiModel_.OnGetBackgroundRemovalStatus = nullptr;
    uiModel_.OnBackgroundRemovalTypeChange = nullptr;
}

TBackgroundRemovalInfo& TBackgroundRemovalRunner::Info(std::int32_t port) {
    if (port < 1 || port > PortCount) {
        throw std::out_of_range(FORMAT("Camera port %d out of range", port));
    }
    return infos_[static_cast<std::size_t>(port - 1)];
}

const TBackgroundRemovalInfo& TBackgroundRemovalRunner::Info(std::int32_t port) const {
    return const_cast<TBackgroundRemovalRunner*>(this)->Info(port);
}

TBackgroundRemovalConfig TBackgroundRemovalRunner::CurrentConfig() const {
    return TBackgroundRemovalConfig(config_ ? config_ : ProgramConfig(), CaptureDevices().Turntable());
}

void TBackgroundRemovalRunner::Reset() {
    stop_ = false;
    ResetBackgroundRemovalInfo(-1);
}

void TBackgroundRemovalRunner::Abort() {
    stop_ = true;
}

TBackgroundRemovalInfo TBackgroundRemovalRunner::GetBackgroundRemovalInfo(std::int32_t port) const {
    return Info(port);
}

void TBackgroundRemovalRunner::SetBackgroundRemovalInfo(std::int32_t port, const TBackgroundRemovalInfo& info) {
    Info(port) = info;
}

void TBackgroundRemovalRunner::InitShotCounts() {
    const std::int32_t needed = GetShotsNeeded();
    for (TBackgroundRemovalInfo& info : infos_) {
        info.ToolType = uiModel_.BackgroundRemovalType();
        info.ShotsNeeded = needed;
    }
}

void TBackgroundRemovalRunner::ResetBackgroundRemovalInfo(std::int32_t port) {
    Log(this, FORMAT("ResetBackgroundRemovalInfo [%d]", port));
    std::int32_t first = port;
    std::int32_t last = port;
    if (port == -1) {
        cycleShots_ = totalShots_ = cycleNumber_ = 0;
        first = 1;
        last = PortCount;
    }
    const std::int32_t needed = GetShotsNeeded();
    TCaptureDevices& devices = CaptureDevices();
    TCamera* camera = devices.CurrentCamera();
    const ICaptureTurntable* turntable = devices.Turntable();
    for (std::int32_t p = first; p <= last; ++p) {
        TBackgroundRemovalInfo info;
        info.WorkFolder = camera ? camera->PicturePath() : uiModel_.PictureExplorerPath();
        info.MarginValue = 1;
        info.ThresholdValue = 1;
        info.ToolType = uiModel_.BackgroundRemovalType();
        info.ShotsNeeded = needed;
        info.Params = uiModel_.BackgroundRemovalParams();
        if (turntable) {
            info.TurntableFamily = turntable->GetPlatformFamily();
            info.TurntableName = turntable->GetPlatformName();
        }
        info.Shadow = uiModel_.BackgroundRemovalShadow();
        info.ResetPort = port;
        info.Marker = 1;
        Info(p) = info;
    }
}

std::int32_t TBackgroundRemovalRunner::GetShotsNeeded() {
    const TBackgroundRemovalType type = uiModel_.BackgroundRemovalType();
    std::int32_t needed = DefaultShotsNeeded[type == brtNew ? 1 : 0];
    if (type != brtNew) {
        return needed;
    }
    Log(this, "Checking number of CLIPORA pictures...");
    TBackgroundRemovalInfo info = Info(1);
    info.ShotNumber = -1;
    info.ToolType = type;
    info.Params = uiModel_.BackgroundRemovalParams(); // the settings the next set will be taken with
    TJSONData collected = TJSONData::object();
    GetLightsSettings(info, &collected);
    const ICaptureTurntable* turntable = CaptureDevices().Turntable();
    const TJSONData* lights = turntable ? Member(&collected, turntable->GetFamilyCode().c_str()) : nullptr;
    if (!lights) {
        return -1;
    }
    needed = static_cast<std::int32_t>(lights->size()) + (uiModel_.BackgroundRemovalShadow() ? 2 : 1);
    return needed;
}

bool TBackgroundRemovalRunner::IsShadowShot(const TBackgroundRemovalInfo& info) const {
    return info.Shadow && info.ShotNumber >= 0 && info.ShotNumber == info.ShotsNeeded - 1;
}

std::optional<std::string> TBackgroundRemovalRunner::GetLightsSettings(const TBackgroundRemovalInfo& info,
                                                                       TJSONData* collected) {
    const TBackgroundRemovalConfig lookup = CurrentConfig();
    const ICaptureTurntable* turntable = lookup.Turntable();
    if (!turntable) {
        return std::string();
    }
    const std::string family = turntable->GetFamilyCode();
    Log(this, "Looking for CLIPORA lights setting for platform: " + family);
    if (IsShadowShot(info)) {
        const std::string pic = Text(Member(Member(lookup.ProductNode(info.Params, true), "shadowLights"), "pic"));
        if (pic.empty()) {
            return std::nullopt;
        }
        Log(this, "Using CLIPORA lights settings: " + pic);
        return pic;
    }
    TJSONData typeObject;
    const TJSONData* lights = nullptr;
    if (lookup.HasDeviceLayout()) {
        lights = Member(lookup.ProductNode(info.Params, false), "cliporaLights");
    } else {
        typeObject = lookup.TypeObject(info.ToolType, "cliporaLights");
        lights = lookup.FamilyEntry(typeObject);
    }
    if (!lights || !lights->is_object()) {
        throw std::runtime_error("Lights config not found");
    }
    if (collected) {
        (*collected)[family] = *lights;
    }
    std::string result;
    if (info.ShotNumber == -1) {
        result = lights->dump();
    } else {
        result = Text(Member(lights, ("pic" + std::to_string(info.ShotNumber == 0 ? 1 : info.ShotNumber)).c_str()));
    }
    if (!result.empty()) {
        Log(this, "Using CLIPORA lights settings: " + result);
    }
    return result;
}

std::optional<TBackgroundRemovalRunner::TCameraSettings>
TBackgroundRemovalRunner::GetCameraSettings(std::int32_t port, const TBackgroundRemovalInfo& info) {
    const TBackgroundRemovalConfig lookup = CurrentConfig();
    const ICaptureTurntable* turntable = lookup.Turntable();
    Log(this, "Looking for CLIPORA camera settings for platform: " +
                  (turntable ? turntable->GetFamilyCode() : std::string()));
    TCameraSettings settings;
    if (IsShadowShot(info)) {
        const TJSONData* shadow = Member(lookup.ProductNode(info.Params, true), "shadowCamera");
        if (!shadow || !shadow->is_object()) {
            return std::nullopt;
        }
        settings = {Text(Member(shadow, "aper")), Text(Member(shadow, "shutter")), Text(Member(shadow, "iso"))};
    } else {
        TJSONData typeObject;
        const TJSONData* camera = nullptr;
        if (lookup.HasDeviceLayout()) {
            camera = Member(lookup.ProductNode(info.Params, false), "cliporaCamera");
        } else {
            typeObject = lookup.TypeObject(info.ToolType, "cliporaCamera");
            camera = lookup.FamilyEntry(typeObject);
        }
        if (!camera || !camera->is_object()) {
            throw std::runtime_error("Camera config not found");
        }
        if (camera->empty()) {
            throw std::runtime_error("Camera params not found");
        }
        const TPropertyList& apertures = uiModel_.GetApertureList(port);
        std::string aperture = camera->begin().key();
        const TJSONData* entry = &camera->begin().value();
        bool matched = false;
        for (auto it = apertures.rbegin(); it != apertures.rend() && !matched; ++it) {
            Log(this, "Looking for CLIPORA settings for aperture: " + it->Text);
            if (const TJSONData* found = Member(camera, ("aper" + it->Text).c_str())) {
                aperture = it->Text;
                entry = found;
                matched = true;
            }
        }
        if (!matched && !apertures.empty()) {
            aperture = apertures.front().Text;
        }
        settings = {aperture, Text(Member(entry, "shutter")), Text(Member(entry, "iso"))};
    }
    Log(this, FORMAT("Using CLIPORA camera settings: Aperture=%s, ISO=%s, Shutter=%s", settings.Aperture,
                     settings.ISOSpeed, settings.ShutterSpeed));
    return settings;
}

std::int32_t TBackgroundRemovalRunner::CamerasInUse() const {
    TCameraManager* cameras = CaptureDevices().Cameras();
    return cameras && cameras->AllCamerasSelected() ? cameras->GetCameraCount() : 1;
}

void TBackgroundRemovalRunner::SaveCameraSettings(std::int32_t port) {
    savedCamera_[static_cast<std::size_t>(port - 1)] = {uiModel_.GetApertureIndex(port),
                                                        uiModel_.GetShutterSpeedIndex(port),
                                                        uiModel_.GetISOSpeedIndex(port)};
}

void TBackgroundRemovalRunner::RestoreCameraSettings(std::int32_t port) {
    TCaptureDevices& devices = CaptureDevices();
    TCameraManager* cameras = devices.Cameras();
    TCamera* camera = cameras ? cameras->GetCameraByPortNumber(port) : nullptr;
    const auto& saved = savedCamera_[static_cast<std::size_t>(port - 1)];
    devices.SendCameraEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_SHUTTER_SPEED, saved[1]), camera);
    uiModel_.SetShutterSpeedIndex(port, static_cast<std::int32_t>(saved[1]));
    devices.SendCameraEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_APERTURE_VALUE, saved[0]), camera);
    uiModel_.SetApertureIndex(port, static_cast<std::int32_t>(saved[0]));
    devices.SendCameraEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_ISO_SPEED, saved[2]), camera);
    uiModel_.SetISOSpeedIndex(port, static_cast<std::int32_t>(saved[2]));
}

void TBackgroundRemovalRunner::ApplyCameraSettingsForShot(std::int32_t port) {
    const TBackgroundRemovalInfo& info = Info(port);
    if (info.ShotNumber > 1 && !IsShadowShot(info)) {
        return;
    }
    const std::optional<TCameraSettings> settings = GetCameraSettings(port, info);
    if (!settings) {
        return;
    }
    TCaptureDevices& devices = CaptureDevices();
    if (const TPropertyListItem* item = FindItem(uiModel_.GetShutterSpeedList(port), settings->ShutterSpeed)) {
        devices.SendCameraEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_SHUTTER_SPEED, item->Value));
        uiModel_.SetShutterSpeedIndex(port, static_cast<std::int32_t>(item->Value));
    }
    if (const TPropertyListItem* item = FindItem(uiModel_.GetApertureList(port), settings->Aperture)) {
        devices.SendCameraEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_APERTURE_VALUE, item->Value));
        uiModel_.SetApertureIndex(port, static_cast<std::int32_t>(item->Value));
    }
    if (const TPropertyListItem* item = FindItem(uiModel_.GetISOSpeedList(port), settings->ISOSpeed)) {
        devices.SendCameraEvent(TCameraEvent::CreateWithParam(CEV_SET_CAMERA_ISO_SPEED, item->Value));
        uiModel_.SetISOSpeedIndex(port, static_cast<std::int32_t>(item->Value));
    }
}

void TBackgroundRemovalRunner::StoreLightSettings() {
    if (const ICaptureTurntable* turntable = CaptureDevices().Turntable()) {
        storedLights_ = turntable->GetLightsString();
    }
    Log(this, "StoreLightSettings: " + storedLights_);
}

void TBackgroundRemovalRunner::RestoreLightSettings() {
    ICaptureTurntable* turntable = CaptureDevices().Turntable();
    if (turntable && !storedLights_.empty()) {
        turntable->SetLightsFromString(storedLights_);
    }
}

void TBackgroundRemovalRunner::ApplyLightsForShot(std::int32_t port) {
    const TBackgroundRemovalInfo& info = Info(port);
    if (info.ShotNumber >= info.ShotsNeeded) {
        return;
    }
    const std::optional<std::string> lights = GetLightsSettings(info);
    ICaptureTurntable* turntable = CaptureDevices().Turntable();
    if (lights && !lights->empty() && turntable) {
        turntable->SetLightsFromString(*lights);
    }
}

std::int32_t TBackgroundRemovalRunner::GetBackgroundRemovalStatus(TBackgroundRemovalCounts* counts) {
    std::vector<std::int32_t> ports;
    TCameraManager* cameras = CaptureDevices().Cameras();
    if (cameras && cameras->AllCamerasSelected()) {
        for (std::int32_t i = 0; i < cameras->GetCameraCount(); ++i) {
            if (TCamera* camera = cameras->GetCameraByIndex(i)) {
                ports.push_back(camera->GetPortNumber());
            }
        }
    } else if (TCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr) {
        ports.push_back(camera->GetPortNumber());
    }
    std::int32_t none = 0;
    std::int32_t taking = 0;
    std::int32_t ready = 0;
    std::int32_t common = 0;
    bool first = true;
    for (const std::int32_t port : ports) {
        const TBackgroundRemovalInfo& info = Info(port);
        if (info.TakenCount == 0) {
            ++none;
        } else if (info.TakenCount < info.ShotsNeeded) {
            ++taking;
        } else {
            ++ready;
        }
        common = first || common == info.ShotsNeeded ? info.ShotsNeeded : -1;
        first = false;
    }
    if (counts) {
        *counts = TBackgroundRemovalCounts{none, taking, ready, -1, -1, common};
    }
    const std::int32_t count = static_cast<std::int32_t>(ports.size());
    std::int32_t flags = 0;
    if (none == count) {
        flags = 1;
    } else if (taking > 0) {
        flags = 2;
    } else if (ready == count) {
        flags = 4;
    } else {
        throw std::runtime_error(
            FORMAT("Undefined CLIPORA status: none=%d, taking=%d, ready=%d", none, taking, ready));
    }
    Log(this, FORMAT("CLIPORA status: none=%d, taking=%d, ready=%d", none, taking, ready));
    return flags;
}

void TBackgroundRemovalRunner::ProcessEvent(const TUIEvent& event) {
    if (!uiModel_.BackgroundRemoval() || uiModel_.MaskAndPictureMode() != 0) {
        return;
    }
    auto* camera = dynamic_cast<TCamera*>(event.Sender);
    if (!camera) {
        return;
    }
    const std::int32_t port = camera->GetPortNumber();
    switch (event.EventType) {
    case UEV_TAKE_PICTURE_SUCCESS:
        if (camera->SamplePicture) {
            return;
        }
        if (!uiModel_.SuperFocusActive() && Info(port).ShotNumber == 0) {
            ResetBackgroundRemovalInfo(port);
        }
        if (!stop_) {
            ++Info(port).TakenCount;
        } else {
            if (Info(port).ShotNumber > 1) {
                RestoreCameraSettings(port);
                RestoreLightSettings();
            }
            ResetBackgroundRemovalInfo(-1);
        }
        break;
    case UEV_CAMERA_ITEM_AVAILABLE:
        if (stop_) {
            return;
        }
        if (Info(port).TakenCount == 1) {
            SaveCameraSettings(port);
        }
        if (Info(port).TakenCount == Info(port).ShotsNeeded) {
            RestoreCameraSettings(port);
        } else {
            ApplyCameraSettingsForShot(port);
        }
        break;
    case UEV_BEFORE_PROCESSING_ORIGINAL_PICTURE: {
        const auto* before = dynamic_cast<const TCameraBeforeProcessingOriginalPictureUIEvent*>(&event);
        if (before && (before->PictureType == PictureTypeJpeg || before->PictureType == PictureTypePng)) {
            HandlePicture(camera, port);
        }
        break;
    }
    default:
        break;
    }
}

void TBackgroundRemovalRunner::HandlePicture(TObject* sender, std::int32_t port) {
    auto& camera = static_cast<TCamera&>(*sender);
    TCaptureDevices& devices = CaptureDevices();
    TBackgroundRemovalInfo info = Info(port);
    const std::int32_t inUse = CamerasInUse();
    std::exception_ptr failure;
    try {
        bool done = false;
        if (!stop_ && info.ShotNumber == 0) {
            info.ShotNumber = 1;
        }
        const std::string temp = IncludeTrailingPathDelimiter(std::filesystem::temp_directory_path().string());
        // Two cameras' pictures of a cycle can arrive within one millisecond: a name taken goes to the next.
        auto tick = static_cast<std::int64_t>(devices.TickCount());
        std::string file;
        std::error_code error;
        for (int attempt = 0; attempt < 1000; ++attempt, ++tick) {
            file = FORMAT("%s%d-clipora-%d.jpg", temp, tick, info.ShotNumber);
            error = WriteNewFile(file, camera.PictureStream);
            if (error != std::errc::file_exists) {
                break;
            }
        }
        if (error) {
            throw std::runtime_error(ErrorText(FORMAT("Unable to create file \"%s\"", file), error));
        }
        // The shadow shot is the last picture of a set.
        if (info.Shadow && info.ShotNumber == info.ShotsNeeded) {
            info.ShadowShot = file;
        } else if (info.ShotNumber <= 1) {
            info.Shot1 = file;
        } else if (info.ShotNumber == 2) {
            info.Shot2 = file;
        } else if (info.ShotNumber == 3) {
            info.Shot3 = file;
        } else if (info.ShotNumber == 4) {
            info.Shot4 = file;
        }
        if (info.ShotNumber == 0 || info.ShotNumber == info.ShotsNeeded) {
            const bool jpeg = imageOperations_ && imageOperations_->PictureBackgroundColor.alpha != 0 &&
                              info.ToolType == brtNew;
            info.OutputFile = FORMAT("%s%d-clipora-out.%s", temp, static_cast<std::int64_t>(devices.TickCount()),
                                     jpeg ? "jpg" : "png");
        }
        if (stop_) {
            stop_ = false;
            if (!uiModel_.SuperFocusActive()) {
                ResetBackgroundRemovalInfo(-1);
            }
            done = true;
        }
        if (!done) {
            ++info.ShotNumber;
            ++cycleShots_;
            ++totalShots_;
            if (info.ShotNumber == info.ShotsNeeded + 1) {
                if (!uiModel_.SuperFocusActive()) {
                    info.ShotNumber = 0;
                }
            } else if (cycleShots_ == inUse) {
                devices.SendCameraEvent(std::make_unique<TCameraEvent>(CEV_TAKE_PICTURE_NOAF));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (cycleShots_ == inUse) {
            ++cycleNumber_;
            cycleShots_ = 0;
            if (cycleNumber_ == 1) {
                StoreLightSettings();
            }
            if (cycleNumber_ == info.ShotsNeeded) {
                RestoreLightSettings();
                cycleNumber_ = 0;
                totalShots_ = 0;
            } else {
                ApplyLightsForShot(port);
                devices.Delay(CycleWait);
            }
        }
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    Info(port) = info;
    if (failure) {
        std::rethrow_exception(failure);
    }
}
