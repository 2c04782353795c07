// The Mask & Photo toolbar's logic: the mode, the preset list of picture tiles, the current preset's two
// shots with their camera values and lights stored in the devices, the Picture and Mask tabs, and the
// commands on presets. The toolbar's widgets show its state and hand it the user's actions.
#pragma once

#include "programs/mask_and_picture_presets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TBackgroundRemovalRunner;
class TImageOperations;
class TMemTable;
class TUIModel;

// The mode drop-down: text and the mode it carries.
struct TMaskAndPictureModeItem {
    std::string Text;
    std::int32_t Mode;
};
// In the current language.
std::vector<TMaskAndPictureModeItem> MaskAndPictureModeItems();

// Where the preset tiles stand in their panel and how the panel scrolls.
struct TPresetTileLayout {
    static constexpr int TileWidth = 100;
    static constexpr int TileHeight = 88;
    static constexpr int Gap = 24;

    int Count = 0;
    int ContainerWidth = 0;
    int ContainerHeight = 0;
    int TrackBarWidth = 0;

    int PanelHeight() const { return Count * (TileHeight + Gap) + Gap; }
    int TileLeft() const { return (ContainerWidth - TrackBarWidth - TileWidth) / 2 + 1; }
    // The i-th tile from the top.
    int TileTop(int i) const { return i * (TileHeight + Gap) + Gap; }
    // The preset list index the i-th tile from the top shows: the file's last preset is at the top.
    int TileIndex(int i) const { return Count - 1 - i; }
    bool TrackBarVisible() const { return PanelHeight() > ContainerHeight; }
    // The track bar's maximum: the excess height; its maximum position shows the start of the list.
    int ScrollMaximum() const { return TrackBarVisible() ? PanelHeight() - ContainerHeight : 0; }
    int PanelTop(int position) const;
};

class TMaskAndPhotoToolbar {
public:
    static constexpr int PictureTab = 1;
    static constexpr int MaskTab = 0;
    static constexpr int TabsDisabledWait = 4000; // ms
    static constexpr int TileImageWidth = 146;
    static constexpr int TileImageHeight = 110;

    // PresetsFile empty: the configuration folder's "MPPresets.json". Creates the background-removal
    // capture driver, which the main window reaches through Runner().
    TMaskAndPhotoToolbar(TUIModel& model, const TImageOperations* imageOperations,
                         std::string presetsFile = std::string());
    ~TMaskAndPhotoToolbar();
    TMaskAndPhotoToolbar(const TMaskAndPhotoToolbar&) = delete;
    TMaskAndPhotoToolbar& operator=(const TMaskAndPhotoToolbar&) = delete;

    const std::shared_ptr<TBackgroundRemovalRunner>& Runner() const { return runner_; }
    TMaskAndPicturePresets& Presets() { return *presets_; }

    // The main window's current-preset table with the colour-adjustment fields; may stay null.
    TMemTable* DataSource = nullptr;
    // Raised after a tab change and after a preset was applied.
    std::function<void(TMaskAndPhotoToolbar& sender)> OnPictureOrMaskModeChange;

    // ---- what the widgets show ----
    std::string PresetName;        // the name edit; the widgets write the user's text back
    std::string PresetDescription; // the description memo
    const TMaskAndPicturePresetValues& Current() const { return current_; }
    const std::vector<std::pair<std::string, std::string>>& Names() const { return names_; }
    const std::vector<std::pair<std::string, std::string>>& Images() const { return images_; }
    int SelectedIndex() const { return selected_; }
    int ShownTab() const { return shownTab_; }
    bool TabsEnabled() const { return tabsEnabled_; }
    bool RestoreEnabled() const { return current_.Type == "system"; }
    int ModeIndex() const { return modeIndex_; }

    // ---- the widgets hear about changes ----
    std::function<void()> OnListChanged;      // the tiles are made again from Names and Images
    std::function<void(int oldIndex, int newIndex)> OnSelectionChanged;
    std::function<void()> OnFieldsChanged;    // name, description and tile picture
    std::function<void()> OnTabsChanged;      // tab buttons; disabled: start the 4000 ms wait
    std::function<void()> OnScrollToStart;
    std::function<void()> OnModeChanged;
    // The file dialogs: the chosen file, empty when cancelled.
    std::function<std::string(const std::string& proposedName)> SaveFileDialog;
    std::function<std::string()> OpenFileDialog;
    std::function<std::string()> OpenPictureDialog;
    // The time stamp of the export file name ("YYYYMMDDhhnnss"); a seam for tests.
    std::function<std::string()> TimeStamp;

    // ---- the toolbar's operations ----
    bool DeviceCheck();
    TMaskAndPicturePresetValues GetPresetValues(const std::string& id, std::int32_t shot);
    TMaskAndPicturePresetValues CollectPresetValues(std::int32_t shot);
    void StorePresetValues(bool rebuildList);
    void ApplyPreset();
    bool IsPresetModified();
    void SetPictureOrMaskMode(int tab);
    // The tab buttons' click: the button down, the other up; no device change.
    void TabButtonClicked(int tab);
    void TabsDisabledWaitTimer();
    void ReloadPresets();
    void SelectPreset(const std::string& id);
    // Sets the model's mode (which may refuse by throwing) and selects its drop-down item.
    void SetMaskAndPictureMode(std::int32_t mode);
    // True when every preset of the file has its id, name, mask and picture settings.
    static bool ImportablePresetsFile(const std::string& file);
    void ModeItemChosen(int index);
    void RebuildPresetList(const std::string& idToSelect);

    // ---- the preset commands ----
    void NewClick();
    void SaveClick();
    void CancelClick();
    void CloneClick();
    void DeleteClick();
    void RestoreClick();
    void ExportClick();
    void ImportClick();
    // A click on the tile of that list index.
    void TileClick(int index);
    // The tile picture: a picture file resampled to 146 x 110 and kept as base64 PNG.
    void ImageClick();
    void ImageCloseClick();

private:
    std::string ShownCameraName() const;
    std::string ShownTurntableName() const;
    std::int32_t CurrentPort() const;
    bool WarnIfModified();
    void Select(int index);

    TUIModel& model_;
    std::unique_ptr<TMaskAndPicturePresets> presets_;
    std::shared_ptr<TBackgroundRemovalRunner> runner_;
    TMaskAndPicturePresetValues current_;
    std::vector<std::pair<std::string, std::string>> names_;
    std::vector<std::pair<std::string, std::string>> images_;
    int selected_ = -1;
    int shownTab_ = PictureTab;
    bool tabsEnabled_ = true;
    int modeIndex_ = 0;
};
