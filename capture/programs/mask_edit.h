// The mask edit of a captured picture: the background-removal parameters stored in the picture's ".mask"
// work folder, the mask and cut-out recomputed by the mask library with changed values, saving them over
// the picture and its mask, and applying the same values to every such picture of a folder.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/records.h"
#include "imaging/opencv_bridge.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IPleaseWaitWindow;
class TUIModel;

using TMaskEditFileList = std::map<std::string, std::string>;

class TMaskEdit {
public:
    static constexpr int ChangeWait = 500; // ms, the change timer

    explicit TMaskEdit(TUIModel& model);
    ~TMaskEdit();
    TMaskEdit(const TMaskEdit&) = delete;
    TMaskEdit& operator=(const TMaskEdit&) = delete;

    // Reads the first ".par" file of Folder: the files (".par", "-i0", "-i1", "-i2", "-m_o", full paths in
    // the folder) and the values. False when the folder does not exist; throws "CLIPORA Params file is
    // missing!" without a parameter file.
    static bool LoadParFile(const std::string& folder, TMaskEditFileList& files,
                            TBackgroundRemovalParams& params);

    // Loads the work folder of the picture shown (nothing without one). PictureBitmap is the preview's.
    void LoadMaskAndParams(const std::string& pictureFile, TBGRABitmap* pictureBitmap);

    std::string GetParam(const std::string& key) const;
    void SetParam(const std::string& key, const std::string& value, bool remove);
    void SetParamInt(const std::string& key, std::int32_t value);
    // The pairs the mask library gets beside its own arguments ("-bg" and "-hd" are set in List first).
    std::string BuildExtraParams(bool usePreview, std::vector<std::string>* list = nullptr);

    // ---- the panel's controls ----
    bool PanelVisible = false;
    TPropertyList Products;
    std::int32_t ProductId = 0;
    std::int32_t Opacity = -1;
    std::int32_t Density = -1;
    std::int32_t Smooth = 2;
    bool HDetector = true;
    bool TransparentBackground = false;
    std::uint32_t BackgroundColor = 0xFFFFFF; // 0xRRGGBB
    bool OpacityEnabled = true;
    bool TransparentEnabled = true;
    bool UsePreview = false;
    bool ShowImage = true;   // "Image" or "Mask"
    double PreviewScale = 1; // the preview's width over the picture's
    // Enables the product's controls; a JPEG picture cannot take a transparent background.
    void UpdateProductControls();
    // A user change: the change timer starts; its tick recomputes.
    void ControlChanged();
    bool TimerEnabled() const { return timerEnabled_; }
    void TimerTick();

    // ---- the actions ----
    // Recomputes mask and picture with the controls' values; throws when the library fails.
    void ApplyMaskEdit(bool usePreview);
    void SaveToDisk();
    // Folder empty: the picture's folder.
    void ApplyToDirectory(const std::string& folder);
    // Asks before unsaved changes are dropped; false keeps the preview open. Deletes the temporary files.
    bool CloseQuery();

    bool MaskModified = false;
    const TMaskEditFileList& FileList() const { return files_; }
    const std::vector<std::string>& ParamList() const { return params_; }
    const TBackgroundRemovalParams& Record() const { return record_; }
    TBGRABitmap& MaskBitmap() { return maskBitmap_; }
    std::string TemporaryPicture() const;
    std::string TemporaryMask() const;

    std::function<std::unique_ptr<IPleaseWaitWindow>()> CreateWaitWindow;
    // While it answers true, a recomputed result is also written to the temporary folder as "maskedit.jpg"
    // and "maskeditmask.png" for a closer look.
    std::function<bool()> ShiftHeld;
    std::function<void()> OnRepaint;

private:
    void WriteParamFile(const std::string& fileName, const std::vector<std::string>& list) const;
    void SetControlParams(std::vector<std::string>& list) const;
    void RefreshPictureBrowser() const;
    void WriteInspectionCopy(const IplImage& image, const std::string& name) const;

    TUIModel& model_;
    std::string fileName_;
    TBGRABitmap* pictureBitmap_ = nullptr;
    TBGRABitmap maskBitmap_;
    TMaskEditFileList files_;
    std::vector<std::string> params_;
    TBackgroundRemovalParams record_;
    TIplImagePtr pictureImage_;
    TIplImagePtr shots_[3];
    TIplImagePtr maskImage_;
    bool timerEnabled_ = false;
};
