// The web 360-degree presentation: the series of a folder, its parts and rows, the picture sizes and
// their folders, the two pages filled from the template, the script folder, and the size estimate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TQuillaneSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const TQuillaneSize& other) const { return Width == other.Width && Height == other.Height; }
    bool operator!=(const TQuillaneSize& other) const { return !(*this == other); }
};

// Every "*.jpeg", "*.jpg", "*.gif" and "*.png" of the start picture's folder (any case, no sub-folders),
// sorted by name without regard to case.
std::vector<std::string> ListPresentationSeries(const std::string& startPicture);
// The automatic parts count of N pictures.
std::int32_t AutomaticPartsCount(std::int32_t n);
// The rows count a folder path names with its last "_<n>V<m>H" part; 1 without one.
std::int32_t RowsFromFolderName(const std::string& folder);
// Name (empty: "QUILLANE_Presentation"), or, when Folder holds a folder of that name, its stem with the
// first free number from its trailing digits on (2 without digits).
std::string UniquePresentationName(const std::string& folder, const std::string& name);

struct TQuillaneSizes {
    TQuillaneSize Default, Medium, Large;
    bool LargeAllowed = true;
};
// Default: DefaultWidth wide, Medium 900 wide, Large the pictures' size, each with the pictures' aspect;
// when Medium is not smaller than Large they swap and the large size is not allowed.
TQuillaneSizes ComputeQuillaneSizes(TQuillaneSize start, std::int32_t defaultWidth);
// The other side of Width at the aspect of Start, rounded.
std::int32_t HeightForWidth(TQuillaneSize start, std::int32_t width);
std::int32_t WidthForHeight(TQuillaneSize start, std::int32_t height);

// "%d MB", "%d KB" or "%d B".
std::string WeightText(std::int64_t total);
// The presentation's weight from the estimates of the checked sizes (0 for a failed one), the parts
// count, the series' bytes and the script bundle's weight.
struct TQuillaneWeightInput {
    std::int64_t DefaultEstimate = 0, MediumEstimate = 0, LargeEstimate = 0;
    bool DefaultChecked = false, MediumChecked = false, LargeChecked = false;
    TQuillaneSize Default, Medium, Large;
    std::int32_t Parts = 1;
    std::int64_t SeriesBytes = 0;
    std::int64_t BundleWeight = 0;
};
std::int64_t PresentationWeight(const TQuillaneWeightInput& input);
// The estimated time to the end at Percent after ElapsedSeconds: "1h 5min 3sec", "2min 0sec", "7sec".
std::string EstimatedTimeText(double percent, double elapsedSeconds);
std::int64_t EstimatedSecondsToEnd(double percent, double elapsedSeconds);

// One advanced option of the viewer.
struct TQuillaneOption {
    std::string Caption;
    std::string Key;
    std::vector<std::pair<std::string, std::string>> Items; // caption, value
    std::int32_t DefaultIndex = 0;
    bool Enabled = true;
};
// The options in their order; transparency only for a start picture ending exactly in ".png".
std::vector<TQuillaneOption> QuillaneAdvancedOptions(const std::string& startPicture);

// The creator's settings that the main window keeps between openings.
struct TQuillaneStoredSettings {
    bool MediumChecked = false;
    bool LargeChecked = false;
    std::string DirectoryName;
    std::int32_t DefaultWidth = 500;
    std::string AutoSpin, AutoLoad, Bounce, TurnTime, Transparency;
};

// The extension of the presentation's pictures: the start picture's own, or ".png" when its format
// cannot be written (GIF).
std::string PresentationExtension(const std::string& startPicture);

class TQuillaneImagesGenerator {
public:
    std::vector<std::string> Series;
    // The extension every picture of the size folders carries (PresentationExtension).
    std::string Extension;
    std::int32_t PartsCount = 1;
    TQuillaneSize StartSize;
    bool DifferentSizes = false;
    std::int32_t RowsCount = 1;
    std::int64_t TotalBytes = 0;
    // Per cent of the running resize.
    std::function<void(std::int32_t percent)> OnProgress;

    // Lists the series of the start picture, notes whether sizes differ, sums the bytes and sets the parts.
    void Analyse(const std::string& startPicture);
    // 0 keeps the count; a divisor of the picture count is taken; anything else gives the automatic count.
    void SetPartsCount(std::int32_t count);
    // A divisor of the picture count is taken, anything else gives 1.
    void SetRowsCount(std::int32_t count);
    // Writes the series at Size into Folder as 0001<Extension> ... in the series' order: a picture of
    // that size and format is copied, any other is loaded, resized to Size and written in the format;
    // a folder that exists is taken as done. Answers the pictures of the folder.
    std::vector<std::string> ResizeImages(TQuillaneSize size, const std::string& folder);
};

// What the pages are filled with.
struct TQuillanePageSettings {
    std::string Base; // the start picture's folder + the presentation name, with a trailing delimiter
    std::string Extension;
    std::int32_t Rows = 1;
    std::int32_t PictureCount = 0;
    TQuillaneSize Default, Medium, Large;
    bool DefaultChecked = true, MediumChecked = false, LargeChecked = false;
    std::vector<std::pair<std::string, std::string>> Options; // key, value
};

// Every "%Key%" of Text replaced by Value, letter case ignored.
std::string FillPlaceholder(const std::string& text, const std::string& key, const std::string& value);
// "Base/Presentation_for_WEB/images/<W>x<H>/".
std::string SizeFolder(const std::string& base, TQuillaneSize size);
// Writes the web page and the local page; answers the local page.
std::string FillPresentationHtml(const TQuillanePageSettings& settings);
// Writes the viewer's scripts into "Base/Presentation_for_WEB/quillane_files/".
void WritePresentationScripts(const std::string& base);
// The bundle's weight (its "weight" + 1024).
std::int64_t PresentationScriptsWeight();
// Bytes of the series at Size: the start picture at that size (a plain copy at the large size) times
// Count; 0 when it cannot be made.
std::int64_t EstimatePresentationSize(const std::string& startPicture, TQuillaneSize size, bool large,
                                      std::int32_t count);
