#include "programs/mask_and_photo_toolbar.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/app_paths.h"
#include "core/date_time_format.h"
#include "core/file_utils.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/shipped_files.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "imaging/picture_files.h"
#include "imaging/png_codec.h"
#include "programs/background_removal_runner.h"
#include "programs/capture_devices.h"
#include "programs/mem_table.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>

namespace {

constexpr TResourceString rsPresetsWithoutSettings{"maskandphototoolbar.rspresetswithoutsettings",
    "The file holds presets without their id, name, mask or picture settings.\r\n"
    "Nothing is imported."};

constexpr TResourceString rsModeInactive{"maskandphototoolbar.rsmodeinactive", "- Inactive -"};
constexpr TResourceString rsModeOutsideInsideLasso{"maskandphototoolbar.rsmodeoutsideinsidelasso",
                                                   "Outside/inside lasso"};
constexpr TResourceString rsModeOutsideLasso{"maskandphototoolbar.rsmodeoutsidelasso", "Outside lasso"};
constexpr TResourceString rsNoCameraOrPlatform{"maskandphototoolbar.rsnocameraorplatform",
    "Can't execute action.\r\nCamera or Platform not plugged in !"};
constexpr TResourceString rsSavedSuccessfully{"maskandphototoolbar.rssavedsuccessfully",
    "Saved successfully !"};
constexpr TResourceString rsRestoreModifiedQuestion{"maskandphototoolbar.rsrestoremodifiedquestion",
    "Preset is modified. Do you really want to restore original preset values?"};
constexpr TResourceString rsCloneFromQuestion{"maskandphototoolbar.rsclonefromquestion",
    "Preset is modified. Choose what you want to prepare clone from:\r\n"
    "Yes - Original values\r\nNo - Modified -actual- values"};
constexpr TResourceString rsSystemPresetNotDeleted{"maskandphototoolbar.rssystempresetnotdeleted",
    "It is systems preset. It is prohibited to delete it!"};
constexpr TResourceString rsDeletePresetQuestion{"maskandphototoolbar.rsdeletepresetquestion",
    "Do you really want to delete this preset?"};
constexpr TResourceString rsConfigurationFileNotFound{"maskandphototoolbar.rsconfigurationfilenotfound",
    "Mask&Picture Configuration file not found!"};
constexpr TResourceString rsRestorePresetQuestion{"maskandphototoolbar.rsrestorepresetquestion",
    "Do you really want to restore this preset?"};
constexpr TResourceString rsPresetNotRestored{"maskandphototoolbar.rspresetnotrestored",
    "This preset can not be restored"};
constexpr TResourceString rsSaveModifiedFirst{"maskandphototoolbar.rssavemodifiedfirst",
    "Current preset is modified. Please save before continue"};
constexpr TResourceString rsPresetFileSavedSuccessfully{"maskandphototoolbar.rspresetfilesavedsuccessfully",
    "Preset file saved successfully"};
constexpr TResourceString rsPresetFileNotExported{"maskandphototoolbar.rspresetfilenotexported",
    "Some error happened! Preset file is not exported!"};
constexpr TResourceString rsLoseChangesQuestion{"maskandphototoolbar.rslosechangesquestion",
    "Preset is modified. Do you really want to continue and lose your changes?"};

std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The text of the item whose value is Code; empty when none has it.
std::string TextOfCode(const TPropertyList& list, std::int64_t code) {
    for (const TPropertyListItem& item : list) {
        if (item.Value == code) {
            return item.Text;
        }
    }
    return std::string();
}

// The value of the item with that text; -1 when none has it.
std::int32_t CodeOfText(const TPropertyList& list, const std::string& text) {
    for (const TPropertyListItem& item : list) {
        if (item.Text == text) {
            return static_cast<std::int32_t>(item.Value);
        }
    }
    return -1;
}

std::int32_t AdjustValue(const TMPPresetJson& preset, const char* name) {
    return std::stoi(TMaskAndPicturePresets::GetPresetValue(preset.at("adjust_colors"), 0, "", name, "0"));
}

std::int32_t FieldOr(const TMemTable* table, const char* field) {
    if (!table || !table->HasField(field)) {
        return TMaskAndPicturePresetValues::NoValue;
    }
    return table->FieldInteger(field, TMaskAndPicturePresetValues::NoValue);
}

bool SameRecord(const TMaskAndPicturePresetValues& a, const TMaskAndPicturePresetValues& b, bool camera,
                bool turntable) {
    if (camera && (a.Camera.Aperture != b.Camera.Aperture || a.Camera.Speed != b.Camera.Speed ||
                   a.Camera.ISO != b.Camera.ISO)) {
        return false;
    }
    if (turntable && a.Platform.Lights != b.Platform.Lights) {
        return false;
    }
    return WithoutCarriageReturns(a.Description) == WithoutCarriageReturns(b.Description) && a.Image == b.Image &&
           a.ID == b.ID && a.Name == b.Name && a.Type == b.Type && a.Brightness == b.Brightness &&
           a.Contrast == b.Contrast && a.Saturation == b.Saturation && a.Sharpen == b.Sharpen;
}

void Notify(const std::function<void()>& handler) {
    if (handler) {
        handler();
    }
}

} // namespace

std::vector<TMaskAndPictureModeItem> MaskAndPictureModeItems() {
    return {{rsModeInactive.Text(), 0}, {rsModeOutsideInsideLasso.Text(), 1}, {rsModeOutsideLasso.Text(), 4}};
}

int TPresetTileLayout::PanelTop(int position) const {
    const int maximum = ScrollMaximum();
    return std::max(0, std::min(position, maximum)) - maximum;
}

TMaskAndPhotoToolbar::TMaskAndPhotoToolbar(TUIModel& model, const TImageOperations* imageOperations,
                                           std::string presetsFile)
    : TimeStamp([] { return FormatDateTime("yyyymmddhhnnss", std::chrono::system_clock::now()); }),
      model_(model),
      presets_(std::make_unique<TMaskAndPicturePresets>(presetsFile.empty() ? GetMPPresetsFileName()
                                                                            : std::move(presetsFile))),
      runner_(std::make_shared<TBackgroundRemovalRunner>(model, imageOperations)) {}

TMaskAndPhotoToolbar::~TMaskAndPhotoToolbar() = default;

std::string TMaskAndPhotoToolbar::ShownCameraName() const {
    TCamera* camera = CaptureDevices().CurrentCamera();
    return camera ? camera->GetVendorName() : std::string();
}

std::string TMaskAndPhotoToolbar::ShownTurntableName() const {
    const ICaptureTurntable* turntable = CaptureDevices().Turntable();
    return turntable ? turntable->GetPlatformName() : std::string();
}

std::int32_t TMaskAndPhotoToolbar::CurrentPort() const {
    TCameraManager* cameras = CaptureDevices().Cameras();
    return cameras ? cameras->GetCurrentCameraPortNumber() : -1;
}

bool TMaskAndPhotoToolbar::DeviceCheck() {
    if (CaptureDevices().CurrentCamera() && CaptureDevices().Turntable()) {
        return true;
    }
    AppMessageBox(rsNoCameraOrPlatform.Text(), "", MB_ICONEXCLAMATION, true);
    return false;
}

TMaskAndPicturePresetValues TMaskAndPhotoToolbar::GetPresetValues(const std::string& id, std::int32_t shot) {
    TMaskAndPicturePresetValues values;
    const std::string camera = ShownCameraName();
    const std::string turntableName = ShownTurntableName();
    const ICaptureTurntable* turntable = CaptureDevices().Turntable();
    std::string defaultLights;
    if (turntable) {
        defaultLights = shownTab_ == MaskTab ? turntable->GetMaskLights() : turntable->GetPictureLights();
    }
    const std::optional<TMPPresetJson> preset = presets_->GetPreset(id, turntableName, camera, false);
    if (!preset) {
        return values;
    }
    values.Camera.ISO = TrimText(TMaskAndPicturePresets::GetPresetValue(*preset, shot, "camera", "iso", ""));
    values.Camera.Aperture = TrimText(TMaskAndPicturePresets::GetPresetValue(*preset, shot, "camera", "aperture", ""));
    values.Camera.Speed = TrimText(TMaskAndPicturePresets::GetPresetValue(*preset, shot, "camera", "speed", ""));
    values.Platform.Lights = TMaskAndPicturePresets::GetPresetValue(*preset, shot, "platform", "lights", defaultLights);
    values.Name = TMaskAndPicturePresets::GetPresetValue(*preset, shot, "", "name", "");
    values.Type = TMaskAndPicturePresets::GetPresetValue(*preset, shot, "", "type", "");
    values.Image = TMaskAndPicturePresets::GetPresetValue(*preset, shot, "", "image", "");
    values.Description = TMaskAndPicturePresets::GetPresetValue(*preset, shot, "", "description", "");
    values.Saturation = AdjustValue(*preset, "saturation");
    values.Contrast = AdjustValue(*preset, "contrast");
    values.Sharpen = AdjustValue(*preset, "sharpen");
    values.Brightness = AdjustValue(*preset, "brightness");
    values.ID = id;
    return values;
}

TMaskAndPicturePresetValues TMaskAndPhotoToolbar::CollectPresetValues(std::int32_t shot) {
    TMaskAndPicturePresetValues values = current_;
    if (TrimText(values.ID).empty()) {
        values.ID = NewGUIDString();
    }
    values.Name = PresetName;
    values.Description = PresetDescription;
    values.Brightness = FieldOr(DataSource, "ColorGammaRed");
    values.Contrast = FieldOr(DataSource, "ColorContrast");
    values.Saturation = FieldOr(DataSource, "ColorSaturation");
    values.Sharpen = FieldOr(DataSource, "ColorSharpness");
    TCaptureDevices& devices = CaptureDevices();
    const ICaptureTurntable* turntable = devices.Turntable();
    TCamera* camera = devices.CurrentCamera();
    const std::int32_t port = CurrentPort();
    const auto listText = [&](const TPropertyList& (TUIModel::*list)(std::int32_t) const, std::int64_t code) {
        return port >= 1 ? TextOfCode((model_.*list)(port), code) : std::string();
    };
    if (shot == shownTab_) {
        if (turntable) {
            values.Platform.Lights = turntable->HasLights() ? model_.PlatformLightsState() : std::string();
        }
        if (port >= 1) {
            values.Camera.Aperture = listText(&TUIModel::GetApertureList, model_.GetApertureIndex(port));
            values.Camera.Speed = listText(&TUIModel::GetShutterSpeedList, model_.GetShutterSpeedIndex(port));
            values.Camera.ISO = listText(&TUIModel::GetISOSpeedList, model_.GetISOSpeedIndex(port));
        }
    } else {
        if (turntable) {
            values.Platform.Lights = shot == MaskShot ? turntable->GetMaskLights() : turntable->GetPictureLights();
        }
        if (camera) {
            const TCameraShotValues& codes = shot == MaskShot ? camera->MaskShotValues : camera->PictureShotValues;
            values.Camera.Aperture = listText(&TUIModel::GetApertureList, codes.ApertureValue);
            values.Camera.Speed = listText(&TUIModel::GetShutterSpeedList, codes.ShutterSpeed);
            values.Camera.ISO = listText(&TUIModel::GetISOSpeedList, codes.ISOSpeed);
        }
    }
    return values;
}

void TMaskAndPhotoToolbar::StorePresetValues(bool rebuildList) {
    TMaskAndPicturePresetValues mask = CollectPresetValues(MaskShot);
    TMaskAndPicturePresetValues picture = CollectPresetValues(PictureShot);
    picture.ID = mask.ID;
    const std::string camera = ShownCameraName();
    const std::string turntable = ShownTurntableName();
    presets_->SetPresetValues(mask, camera, turntable, MaskShot, mpdBoth);
    presets_->SetPresetValues(picture, camera, turntable, PictureShot, mpdBoth);
    presets_->SaveToFile(presets_->FileName());
    if (rebuildList) {
        RebuildPresetList(mask.ID);
    }
}

void TMaskAndPhotoToolbar::ApplyPreset() {
    const std::string id = selected_ >= 0 && selected_ < static_cast<int>(names_.size()) ? names_[selected_].second
                                                                                        : std::string();
    const TMaskAndPicturePresetValues mask = GetPresetValues(id, MaskShot);
    const TMaskAndPicturePresetValues picture = GetPresetValues(id, PictureShot);
    current_ = mask;
    PresetName = current_.Name;
    PresetDescription = current_.Description;
    Notify(OnFieldsChanged);
    if (!id.empty()) {
        TCaptureDevices& devices = CaptureDevices();
        if (ICaptureTurntable* turntable = devices.Turntable()) {
            turntable->SetMaskLights(mask.Platform.Lights);
            turntable->SetPictureLights(picture.Platform.Lights);
        }
        const std::int32_t port = CurrentPort();
        if (TCamera* camera = devices.CurrentCamera(); camera && port >= 1) {
            for (const auto& [record, codes] :
                 {std::pair{&mask, &camera->MaskShotValues}, std::pair{&picture, &camera->PictureShotValues}}) {
                codes->ApertureValue = CodeOfText(model_.GetApertureList(port), record->Camera.Aperture);
                codes->ShutterSpeed = CodeOfText(model_.GetShutterSpeedList(port), record->Camera.Speed);
                codes->ISOSpeed = CodeOfText(model_.GetISOSpeedList(port), record->Camera.ISO);
            }
        }
        if (DataSource) {
            DataSource->Open();
            if (DataSource->State() == mtsBrowse && !DataSource->IsEmpty()) {
                DataSource->Edit();
            }
            const std::pair<const char*, std::int32_t> fields[] = {
                {"ColorContrast", mask.Contrast},     {"ColorSharpness", mask.Sharpen},
                {"ColorSaturation", mask.Saturation}, {"ColorGammaRed", mask.Brightness},
                {"ColorGammaGreen", mask.Brightness}, {"ColorGammaBlue", mask.Brightness},
                {"ColorExposure", mask.Brightness}};
            for (const auto& [field, value] : fields) {
                if (value != TMaskAndPicturePresetValues::NoValue && DataSource->HasField(field) &&
                    DataSource->State() != mtsBrowse) {
                    DataSource->SetFieldInteger(field, value);
                }
            }
        }
    }
    model_.SelectedMPPresetID = current_.ID;
    if (OnPictureOrMaskModeChange) {
        OnPictureOrMaskModeChange(*this);
    }
}

bool TMaskAndPhotoToolbar::IsPresetModified() {
    const bool camera = CaptureDevices().CurrentCamera() != nullptr;
    const bool turntable = CaptureDevices().Turntable() != nullptr;
    for (const std::int32_t shot : {MaskShot, PictureShot}) {
        if (!SameRecord(GetPresetValues(current_.ID, shot), CollectPresetValues(shot), camera, turntable)) {
            return true;
        }
    }
    return false;
}

void TMaskAndPhotoToolbar::SetPictureOrMaskMode(int tab) {
    if (tab == shownTab_) {
        return;
    }
    shownTab_ = tab;
    tabsEnabled_ = false;
    Notify(OnTabsChanged);
    if (OnPictureOrMaskModeChange) {
        OnPictureOrMaskModeChange(*this);
    }
}

void TMaskAndPhotoToolbar::TabButtonClicked(int tab) {
    shownTab_ = tab == PictureTab ? PictureTab : MaskTab;
    Notify(OnTabsChanged);
}

void TMaskAndPhotoToolbar::TabsDisabledWaitTimer() {
    tabsEnabled_ = true;
    Notify(OnTabsChanged);
}

void TMaskAndPhotoToolbar::ReloadPresets() {
    CheckAndCopyMPPresetsFile();
    presets_->LoadFromFile();
    RebuildPresetList(current_.ID);
    TabButtonClicked(PictureTab);
    Notify(OnScrollToStart);
}

void TMaskAndPhotoToolbar::SelectPreset(const std::string& id) {
    RebuildPresetList(id);
    current_.ID = id;
    ApplyPreset();
}

void TMaskAndPhotoToolbar::SetMaskAndPictureMode(std::int32_t mode) {
    model_.SetMaskAndPictureMode(mode);
    const auto& items = MaskAndPictureModeItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].Mode == mode) {
            modeIndex_ = static_cast<int>(i);
        }
    }
    Notify(OnModeChanged);
}

void TMaskAndPhotoToolbar::ModeItemChosen(int index) {
    const auto& items = MaskAndPictureModeItems();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return;
    }
    try {
        model_.SetMaskAndPictureMode(items[static_cast<std::size_t>(index)].Mode);
        modeIndex_ = index;
    } catch (...) {
        Notify(OnModeChanged); // the drop-down goes back to the model's mode
        throw;
    }
}

void TMaskAndPhotoToolbar::RebuildPresetList(const std::string& idToSelect) {
    names_ = presets_->FillPresetList("name");
    images_ = presets_->FillPresetList("image");
    selected_ = -1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (!idToSelect.empty() && names_[i].second == idToSelect && selected_ < 0) {
            selected_ = static_cast<int>(i);
        }
    }
    Notify(OnListChanged);
}

void TMaskAndPhotoToolbar::Select(int index) {
    const int old = selected_;
    selected_ = index;
    if (OnSelectionChanged) {
        OnSelectionChanged(old, index);
    }
}

void TMaskAndPhotoToolbar::NewClick() {
    if (!DeviceCheck()) {
        return;
    }
    current_.ID.clear();
    selected_ = -1;
    ApplyPreset();
    RebuildPresetList(std::string());
}

void TMaskAndPhotoToolbar::SaveClick() {
    if (!DeviceCheck()) {
        return;
    }
    const bool hadNoID = TrimText(current_.ID).empty();
    StorePresetValues(true);
    AppMessageBox(rsSavedSuccessfully.Text(), "", MB_ICONINFORMATION, true);
    ApplyPreset();
    if (hadNoID) {
        RebuildPresetList(current_.ID);
        Notify(OnScrollToStart);
    }
}

void TMaskAndPhotoToolbar::CancelClick() {
    if (!DeviceCheck()) {
        return;
    }
    if (IsPresetModified() &&
        AppMessageBox(rsRestoreModifiedQuestion.Text(), "",
                      MB_YESNO | MB_ICONQUESTION, true) == IDYES) {
        ApplyPreset();
    }
}

void TMaskAndPhotoToolbar::CloneClick() {
    if (!DeviceCheck()) {
        return;
    }
    const bool modified = IsPresetModified();
    bool fromShown = false;
    if (modified) {
        const int answer = AppMessageBox(rsCloneFromQuestion.Text(),
                                         "", MB_YESNOCANCEL | MB_ICONQUESTION, true);
        if (answer == IDCANCEL) {
            return;
        }
        if (answer == IDYES) {
            ApplyPreset();
        } else {
            fromShown = true;
        }
    }
    if (PresetName == current_.Name) {
        PresetName += "-copy";
    }
    const std::string cloneID = presets_->ClonePreset(current_.ID, NewGUIDString());
    if (!cloneID.empty()) {
        current_.ID = cloneID;
        current_.Type.clear();
    }
    if (fromShown || cloneID.empty()) {
        StorePresetValues(false);
    } else {
        // The clone carries the name shown in the field.
        if (TMPPresetJson* presets = presets_->MutablePresets()) {
            for (TMPPresetJson& preset : *presets) {
                if (preset.value("id", std::string()) == cloneID) {
                    preset["name"] = PresetName;
                }
            }
        }
        presets_->SaveToFile(presets_->FileName());
    }
    // Selected before it is applied, so the clone becomes the current preset.
    RebuildPresetList(current_.ID);
    ApplyPreset();
    Notify(OnScrollToStart);
}

void TMaskAndPhotoToolbar::DeleteClick() {
    if (!DeviceCheck()) {
        return;
    }
    if (current_.Type == "system") {
        AppMessageBox(rsSystemPresetNotDeleted.Text(), "", MB_ICONERROR, true);
        return;
    }
    if (AppMessageBox(rsDeletePresetQuestion.Text(), "", MB_YESNO | MB_ICONQUESTION, true) == IDNO) {
        return;
    }
    int index = -1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i].second == current_.ID) {
            index = static_cast<int>(i);
        }
    }
    std::string next;
    if (index >= 0 && index + 1 < static_cast<int>(names_.size())) {
        next = names_[static_cast<std::size_t>(index + 1)].second;
    } else if (index > 0) {
        next = names_[static_cast<std::size_t>(index - 1)].second;
    }
    presets_->DeletePreset(current_.ID);
    RebuildPresetList(next);
    presets_->SaveToFile(presets_->FileName());
    ApplyPreset();
}

void TMaskAndPhotoToolbar::RestoreClick() {
    if (!DeviceCheck()) {
        return;
    }
    const std::string shippedFile = GetAppDir() + "MPPresets.json";
    if (!IsFile(shippedFile)) {
        AppMessageBox(rsConfigurationFileNotFound.Text(), "", MB_ICONERROR, true);
        return;
    }
    if (AppMessageBox(rsRestorePresetQuestion.Text(), "", MB_YESNO | MB_ICONQUESTION, true) != IDYES) {
        return;
    }
    TMaskAndPicturePresets shipped(shippedFile);
    const std::optional<TMPPresetJson> preset = shipped.GetPreset(current_.ID, "", "", true);
    if (!preset) {
        AppMessageBox(rsPresetNotRestored.Text(), "", MB_ICONEXCLAMATION, true);
        return;
    }
    const std::string id = current_.ID;
    presets_->ReplacePreset(id, *preset);
    presets_->SaveToFile(presets_->FileName());
    SelectPreset(id);
}

bool TMaskAndPhotoToolbar::WarnIfModified() {
    if (!IsPresetModified()) {
        return false;
    }
    AppMessageBox(rsSaveModifiedFirst.Text(), "", MB_ICONEXCLAMATION, true);
    return true;
}

void TMaskAndPhotoToolbar::ExportClick() {
    if (!DeviceCheck() || WarnIfModified() || !SaveFileDialog) {
        return;
    }
    const std::string file = SaveFileDialog("Kavenda MP Presets" + TimeStamp() + ".json");
    if (file.empty()) {
        return;
    }
    bool written = true;
    try {
        presets_->ExportToFile(file);
    } catch (const std::exception& e) {
        written = false; // a file chosen for overwriting may still be there, unchanged
        Log(nullptr, std::string("Export of the Mask & Photo presets failed: ") + e.what());
    }
    if (written && IsFile(file)) {
        AppMessageBox(rsPresetFileSavedSuccessfully.Text(), "", MB_ICONINFORMATION, true);
    } else {
        AppMessageBox(rsPresetFileNotExported.Text(), "", MB_ICONERROR, true);
    }
}

bool TMaskAndPhotoToolbar::ImportablePresetsFile(const std::string& file) {
    TMaskAndPicturePresets imported(file);
    const TMPPresetJson* presets = imported.GetPresets();
    if (!presets) {
        return false;
    }
    for (const TMPPresetJson& preset : *presets) {
        const auto text = [&preset](const char* member) {
            const auto found = preset.find(member);
            return found != preset.end() && found->is_string() &&
                   !TrimText(found->get<std::string>()).empty();
        };
        const auto object = [&preset](const char* member) {
            const auto found = preset.find(member);
            return found != preset.end() && found->is_object();
        };
        if (!preset.is_object() || !text("id") || !text("name") || !object("mask") || !object("picture")) {
            return false;
        }
    }
    return true;
}

void TMaskAndPhotoToolbar::ImportClick() {
    if (!DeviceCheck() || WarnIfModified() || !OpenFileDialog) {
        return;
    }
    const std::string file = OpenFileDialog();
    if (file.empty()) {
        return;
    }
    if (!ImportablePresetsFile(file)) {
        AppMessageBox(rsPresetsWithoutSettings.Text(), "", MB_ICONERROR, true);
        return;
    }
    if (IsFile(presets_->FileName())) {
        CreateBackupFile(presets_->FileName());
    }
    presets_->ImportFromFile(file, true);
    current_.ID.clear();
    selected_ = -1;
    RebuildPresetList(std::string());
}

void TMaskAndPhotoToolbar::TileClick(int index) {
    if (!DeviceCheck()) {
        return;
    }
    if (!TrimText(current_.ID).empty() && IsPresetModified()) {
        const std::string camera = ShownCameraName();
        const std::string turntable = ShownTurntableName();
        bool anyEntry = false;
        for (const std::int32_t shot : {MaskShot, PictureShot}) {
            anyEntry = anyEntry || presets_->HasDeviceEntry(current_.ID, camera, shot, "camera") ||
                       presets_->HasDeviceEntry(current_.ID, turntable, shot, "platform");
        }
        if (!anyEntry) {
            StorePresetValues(false); // first use with these devices: their values are kept
        }
        if (IsPresetModified() &&
            AppMessageBox(rsLoseChangesQuestion.Text(), "",
                          MB_YESNO | MB_ICONQUESTION, true) == IDNO) {
            Select(selected_); // the selection goes back to the current preset
            return;
        }
    }
    // A preset that cannot be applied leaves the selection on the current one, which Delete acts on.
    const int previous = selected_;
    Select(index);
    try {
        ApplyPreset();
    } catch (...) {
        Select(previous);
        throw;
    }
}

void TMaskAndPhotoToolbar::ImageClick() {
    if (!OpenPictureDialog) {
        return;
    }
    const std::string file = OpenPictureDialog();
    if (file.empty()) {
        return;
    }
    TBGRABitmap picture;
    TPoint resolution;
    LoadPictureWithResolution(file, picture, resolution);
    TBGRABitmap tile = picture.Resample(TileImageWidth, TileImageHeight, TResampleMode::rmFineResample);
    TVyxWriterPNG writer;
    writer.UseAlpha = true;
    const std::vector<std::uint8_t> png = writer.ImageWrite(tile);
    current_.Image = QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size()))
                         .toBase64()
                         .toStdString();
    Notify(OnFieldsChanged);
}

void TMaskAndPhotoToolbar::ImageCloseClick() {
    current_.Image.clear();
    Notify(OnFieldsChanged);
}
