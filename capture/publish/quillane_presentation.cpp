#include "publish/quillane_presentation.h"

#include "core/app_paths.h"
#include "core/embedded_resources.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/resource_bundle.h"
#include "core/resource_strings.h"
#include "imaging/picture_files.h"
#include "publish/publishing_resources.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

constexpr TResourceString rsHours{"quillanepresentation.rshours", "%dh"};
constexpr TResourceString rsMinutes{"quillanepresentation.rsminutes", "%dmin"};
constexpr TResourceString rsSeconds{"quillanepresentation.rsseconds", "%dsec"};
constexpr TResourceString rsTrue{"quillanepresentation.rstrue", "True"};
constexpr TResourceString rsFalse{"quillanepresentation.rsfalse", "False"};
constexpr TResourceString rsDefault{"quillanepresentation.rsdefault", "Default"};
constexpr TResourceString rsSingleTurnTime{"quillanepresentation.rssingleturntime", "Single turn time"};
constexpr TResourceString rsAutoSpin{"quillanepresentation.rsautospin", "Auto spin"};
constexpr TResourceString rsAutoLoad{"quillanepresentation.rsautoload", "Auto load"};
constexpr TResourceString rsBounce{"quillanepresentation.rsbounce", "Bounce"};
constexpr TResourceString rsTransparency{"quillanepresentation.rstransparency", "Transparency"};

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void QLog(const std::string& text) {
    Log(nullptr, "QUILLANE " + text);
}

std::int32_t Round(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

std::string TemplateText() {
    RegisterPublishingResources();
    const TResourceEntry* entry = Resources().Find("quillane_html");
    if (!entry) {
        throw std::runtime_error("Resource not found: quillane_html");
    }
    return std::string(entry->Data.begin(), entry->Data.end());
}

std::string PreviewFunction() {
    return std::string(",") + "\r\n" + "\t\t\t" + "beforeUrlMaskElement: function (nr) {" + "\r\n" + "\t\t\t\t" +
           "var n = " + "4" + ";" + "\r\n" + "\t\t\t\t" + "return Array(n - String(nr).length + 1).join('0') + nr;" +
           "\r\n" + "\t\t\t" + "}" + "\r\n";
}

std::string FillPage(std::string text, const TQuillanePageSettings& settings, const std::string& jsonDir,
                     const std::string& imagesDir) {
    text = FillPlaceholder(text, "quillane.presentation.jsondir", jsonDir);
    text = FillPlaceholder(text, "packagescountline", "");
    text = FillPlaceholder(text, "packagescount", "/");
    text = FillPlaceholder(text, "extension", settings.Extension);
    text = FillPlaceholder(text, "quillane.presentation.imagesdir", imagesDir);
    text = FillPlaceholder(text, "quillane.presentation.type", "");
    text = FillPlaceholder(text, "html_preview_function", PreviewFunction());
    for (const auto& [key, value] : settings.Options) {
        text = FillPlaceholder(text, "quillane." + key, value);
    }
    return text;
}

void Save(const std::string& path, const std::string& text) {
    QLog(FORMAT("Saving to %s", path));
    if (const std::error_code error = ReplaceFileContent(path, text)) {
        throw std::system_error(error, path);
    }
    QLog("Saved");
}

} // namespace

std::vector<std::string> ListPresentationSeries(const std::string& startPicture) {
    std::vector<std::string> series;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(startPicture).parent_path(), error)) {
        const std::string extension = Lower(entry.path().extension().string());
        if (entry.is_regular_file(error) &&
            (extension == ".jpeg" || extension == ".jpg" || extension == ".gif" || extension == ".png")) {
            series.push_back(entry.path().string());
        }
    }
    std::sort(series.begin(), series.end(), [](const std::string& a, const std::string& b) {
        const std::string x = Lower(fs::path(a).filename().string());
        const std::string y = Lower(fs::path(b).filename().string());
        return x != y ? x < y : a < b;
    });
    return series;
}

std::int32_t AutomaticPartsCount(std::int32_t n) {
    if (n < 1) {
        return 1;
    }
    const auto q = [n](std::int32_t i) { return i <= n && n % i == 0 ? n / i : 1; };
    const auto usable = [n](std::int32_t value) { return value != 1 && value != n; };
    std::int32_t result = 0;
    const std::int32_t limit = std::min(n / 2, 24);
    for (std::int32_t i = 12; i <= limit && result == 0; ++i) {
        if (usable(q(i))) {
            result = q(i);
        }
    }
    for (std::int32_t i = 12; i >= 2 && result == 0; --i) {
        if (usable(q(i))) {
            result = q(i);
        }
    }
    if (result == 0) {
        result = 1;
    }
    if ((n <= 50 && 2 * result >= n) || (n > 50 && n <= 500 && 3 * result >= n)) {
        result = n / result;
    }
    return result;
}

std::int32_t RowsFromFolderName(const std::string& folder) {
    std::string upper = folder;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::int32_t rows = 1;
    std::size_t start = 0;
    while (start <= upper.size()) {
        const std::size_t end = std::min(upper.find('_', start), upper.size());
        std::string part = upper.substr(start, end - start);
        while (!part.empty() && (part.back() == '/' || part.back() == '\\')) {
            part.pop_back();
        }
        const auto v = part.find('V');
        if (v != std::string::npos && v > 0 && part.size() > v + 2 && part.back() == 'H') {
            const std::string before = part.substr(0, v), after = part.substr(v + 1, part.size() - v - 2);
            std::int32_t value = 0;
            const auto parsed = std::from_chars(before.data(), before.data() + before.size(), value);
            const bool digits = std::all_of(after.begin(), after.end(), [](unsigned char c) { return std::isdigit(c); });
            if (parsed.ec == std::errc() && parsed.ptr == before.data() + before.size() && digits && !after.empty()) {
                rows = value;
            }
        }
        start = end + 1;
    }
    return rows;
}

std::string UniquePresentationName(const std::string& folder, const std::string& name) {
    const std::string wanted = name.empty() ? std::string("QUILLANE_Presentation") : name;
    if (!IsFolder(IncludeTrailingPathDelimiter(folder) + wanted)) {
        return wanted;
    }
    std::size_t start = wanted.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(wanted[start - 1]))) {
        --start;
    }
    const std::string stem = wanted.substr(0, start);
    const std::string digits = wanted.substr(start);
    long long number = 2;
    if (!digits.empty() && digits.size() < 10) {
        number = std::stoll(digits);
    }
    while (IsFolder(IncludeTrailingPathDelimiter(folder) + stem + std::to_string(number))) {
        ++number;
    }
    return stem + std::to_string(number);
}

std::int32_t HeightForWidth(TQuillaneSize start, std::int32_t width) {
    return start.Width > 0 ? Round(static_cast<double>(width) * start.Height / start.Width) : 0;
}

std::int32_t WidthForHeight(TQuillaneSize start, std::int32_t height) {
    return start.Height > 0 ? Round(static_cast<double>(height) * start.Width / start.Height) : 0;
}

TQuillaneSizes ComputeQuillaneSizes(TQuillaneSize start, std::int32_t defaultWidth) {
    TQuillaneSizes sizes;
    sizes.Default = {defaultWidth, HeightForWidth(start, defaultWidth)};
    sizes.Medium = {900, HeightForWidth(start, 900)};
    sizes.Large = start;
    sizes.LargeAllowed = true;
    if (sizes.Medium.Width >= sizes.Large.Width || sizes.Medium.Height >= sizes.Large.Height) {
        std::swap(sizes.Medium, sizes.Large);
        sizes.LargeAllowed = false;
    }
    return sizes;
}

std::string WeightText(std::int64_t total) {
    const double megabytes = static_cast<double>(total) / 1048576.0;
    const double kilobytes = static_cast<double>(total) / 1024.0;
    if (std::nearbyint(megabytes) >= 1) {
        return FORMAT("%d MB", static_cast<std::int64_t>(std::nearbyint(megabytes)));
    }
    if (std::nearbyint(kilobytes) >= 1) {
        return FORMAT("%d KB", static_cast<std::int64_t>(std::nearbyint(kilobytes)));
    }
    return FORMAT("%d B", total);
}

std::int64_t PresentationWeight(const TQuillaneWeightInput& in) {
    const auto scaled = [&in](double bytes) {
        return std::max<std::int64_t>(
            static_cast<std::int64_t>(std::nearbyint(bytes * 1.345349886272 + in.Parts * 15 - 2423.48751374621)), 1024);
    };
    const double sum = (in.DefaultChecked ? in.DefaultEstimate : 0) + (in.MediumChecked ? in.MediumEstimate : 0) +
                       (in.LargeChecked ? in.LargeEstimate : 0);
    std::int64_t weight = scaled(sum);
    if (weight == 1024) {
        const std::int64_t x = scaled(static_cast<double>(in.SeriesBytes)) + in.SeriesBytes;
        if (in.Large.Width != 0 || in.Large.Height != 0) {
            const auto share = [&](TQuillaneSize size) {
                return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(size.Height) * x * size.Width /
                                                                in.Large.Width / in.Large.Height));
            };
            if (in.DefaultChecked) {
                weight += share(in.Default);
            }
            if (in.MediumChecked) {
                weight += share(in.Medium);
            }
            if (in.LargeChecked) {
                weight += x;
            }
        }
    }
    return weight + in.BundleWeight;
}

std::int64_t EstimatedSecondsToEnd(double percent, double elapsedSeconds) {
    return percent <= 0 ? 0 : static_cast<std::int64_t>(std::nearbyint((100.0 / percent - 1) * elapsedSeconds));
}

std::string EstimatedTimeText(double percent, double elapsedSeconds) {
    const std::int64_t total = EstimatedSecondsToEnd(percent, elapsedSeconds);
    const std::int64_t hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
    std::string text;
    if (hours != 0) {
        text += FORMAT(rsHours.Text(), hours) + " ";
    }
    if (minutes != 0 || hours != 0) {
        text += FORMAT(rsMinutes.Text(), minutes) + " ";
    }
    return text + FORMAT(rsSeconds.Text(), seconds);
}

std::vector<TQuillaneOption> QuillaneAdvancedOptions(const std::string& startPicture) {
    const std::vector<std::pair<std::string, std::string>> truth = {{rsTrue.Text(), "true"},
                                                                    {rsFalse.Text(), "false"}};
    TQuillaneOption turn{rsSingleTurnTime.Text(), "presentation.singleTurnTime", {{rsDefault.Text(), "null"}}, 0,
                         true};
    for (int second = 1; second <= 30; ++second) {
        turn.Items.emplace_back(std::to_string(second) + "s", std::to_string(second));
    }
    const bool png = fs::path(startPicture).extension().string() == ".png";
    return {turn,
            {rsAutoSpin.Text(), "autoSpin", truth, 0, true},
            {rsAutoLoad.Text(), "autoLoad", truth, 0, true},
            {rsBounce.Text(), "presentation.bounceX", truth, 1, true},
            {rsTransparency.Text(), "presentation.transparency", truth, png ? 0 : 1, png}};
}

void TQuillaneImagesGenerator::Analyse(const std::string& startPicture) {
    Series = ListPresentationSeries(startPicture);
    Extension = PresentationExtension(startPicture);
    const TSize start = GetImageFileSize(startPicture);
    StartSize = {start.cx, start.cy};
    DifferentSizes = false;
    TotalBytes = 0;
    for (const std::string& picture : Series) {
        const TSize size = GetImageFileSize(picture);
        DifferentSizes = DifferentSizes || size.cx != StartSize.Width || size.cy != StartSize.Height;
        std::error_code error;
        const auto bytes = fs::file_size(picture, error);
        TotalBytes += error ? 0 : static_cast<std::int64_t>(bytes);
    }
    PartsCount = AutomaticPartsCount(static_cast<std::int32_t>(Series.size()));
}

void TQuillaneImagesGenerator::SetPartsCount(std::int32_t count) {
    const auto n = static_cast<std::int32_t>(Series.size());
    if (count == 0) {
        return;
    }
    PartsCount = count > 0 && n % count == 0 ? count : AutomaticPartsCount(n);
}

void TQuillaneImagesGenerator::SetRowsCount(std::int32_t count) {
    const auto n = static_cast<std::int32_t>(Series.size());
    RowsCount = count > 0 && n % count == 0 ? count : 1;
}

std::string PresentationExtension(const std::string& startPicture) {
    const std::string extension = fs::path(startPicture).extension().string();
    return CanSaveImageFile(startPicture) ? extension : ".png";
}

namespace {

// Whether a picture file can be copied as it is under the extension: the same format.
bool SameFormat(const std::string& picture, const std::string& extension) {
    const auto kind = [](std::string ext) {
        ext = Lower(ext);
        return ext == ".jpeg" ? std::string(".jpg") : ext;
    };
    return kind(fs::path(picture).extension().string()) == kind(extension);
}

} // namespace

std::vector<std::string> TQuillaneImagesGenerator::ResizeImages(TQuillaneSize size, const std::string& folder) {
    const std::string target = IncludeTrailingPathDelimiter(folder);
    std::vector<std::string> result;
    const auto listFolder = [&target] {
        std::vector<std::string> files;
        for (const std::string& name : FileNamesIn(target)) {
            files.push_back(target + name);
        }
        return files;
    };
    if (IsFolder(target)) {
        QLog("Directory existed before, do nothing");
        return listFolder();
    }
    if (!CreateFolderPath(target)) {
        throw std::runtime_error("Directory cannot be created: " + target);
    }
    const std::size_t count = Series.size();
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path picture(Series[i]);
        // Every file carries the extension the page asks for.
        const std::string file = target + FORMAT("%.*d", 4, static_cast<std::int32_t>(i + 1)) + Extension;
        if (size == StartSize && SameFormat(picture.string(), Extension)) {
            if (const std::error_code error = CopyFileKeepTime(picture.string(), file)) {
                throw std::system_error(error, picture.string());
            }
        } else {
            TBGRABitmap bitmap;
            TPoint resolution;
            LoadPictureWithResolution(picture, bitmap, resolution);
            if (bitmap.Width() != size.Width || bitmap.Height() != size.Height) {
                bitmap = bitmap.Resample(size.Width, size.Height, TResampleMode::rmFineResample);
            }
            SaveImageToFile(bitmap, file, 95, "default", resolution.x, resolution.y);
        }
        if (IsFile(file)) {
            result.push_back(file);
        }
        if (OnProgress) {
            OnProgress(Round(static_cast<double>(i) * 100.0 / static_cast<double>(count)));
        }
    }
    if (OnProgress) {
        OnProgress(100);
    }
    return result;
}

std::string FillPlaceholder(const std::string& text, const std::string& key, const std::string& value) {
    const std::string placeholder = Lower("%" + key + "%");
    const std::string lower = Lower(text);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = lower.find(placeholder); at != std::string::npos; at = lower.find(placeholder, from)) {
        result += text.substr(from, at - from) + value;
        from = at + placeholder.size();
    }
    return result + text.substr(from);
}

std::string SizeFolder(const std::string& base, TQuillaneSize size) {
    return IncludeTrailingPathDelimiter(base) + "Presentation_for_WEB/images/" + std::to_string(size.Width) + "x" +
           std::to_string(size.Height) + "/";
}

std::string FillPresentationHtml(const TQuillanePageSettings& settings) {
    QLog("Start creating HTML");
    const std::string base = IncludeTrailingPathDelimiter(settings.Base);
    std::string sizes;
    const std::pair<bool, TQuillaneSize> chosen[] = {{settings.DefaultChecked, settings.Default},
                                                     {settings.MediumChecked, settings.Medium},
                                                     {settings.LargeChecked, settings.Large}};
    for (const auto& [checked, size] : chosen) {
        if (checked && IsFolder(SizeFolder(base, size))) {
            sizes += (sizes.empty() ? "" : ", ") + FORMAT("[%d, %d]", size.Width, size.Height);
        }
    }
    std::string common = TemplateText();
    common = FillPlaceholder(common, "quillane.title", "QUILLANE Presentation");
    common = FillPlaceholder(common, "quillane.sphericalsnumber", std::to_string(settings.Rows));
    common = FillPlaceholder(common, "quillane.imagesperspherical",
                             std::to_string(settings.Rows > 0 ? settings.PictureCount / settings.Rows : 0));
    common = FillPlaceholder(common, "quillane.presentation.width", std::to_string(settings.Default.Width));
    common = FillPlaceholder(common, "quillane.presentation.height", std::to_string(settings.Default.Height));
    common = FillPlaceholder(common, "quillane.presentation.sizes", sizes);
    CreateFolderPath(base + "Presentation_for_WEB");
    Save(base + "Presentation_for_WEB/Quillane.html", FillPage(common, settings, "quillane_files", "images"));
    QLog("HTML filled");
    const std::string local = base + "Presentation_for_Local_Computer/";
    CreateFolderPath(local);
    Save(local + "QuillanePreview.html",
         FillPage(common, settings, "../Presentation_for_WEB/quillane_files", "../Presentation_for_WEB/images"));
    QLog("HTML Preview filled");
    QLog("Done successfully");
    return local + "QuillanePreview.html";
}

void WritePresentationScripts(const std::string& base) {
    RegisterPublishingResources();
    const std::string folder = IncludeTrailingPathDelimiter(base) + "Presentation_for_WEB/quillane_files/";
    if (!IsFolder(folder)) {
        QLog(FORMAT("Start extracting scripts to %s", folder));
    }
    ExtractResourceBundle("QuillaneScripts.json", folder);
}

std::int64_t PresentationScriptsWeight() {
    RegisterPublishingResources();
    return GetResourceBundleWeight("QuillaneScripts.json");
}

std::int64_t EstimatePresentationSize(const std::string& startPicture, TQuillaneSize size, bool large,
                                      std::int32_t count) {
    const std::string extension = large ? fs::path(startPicture).extension().string()
                                        : PresentationExtension(startPicture);
    std::string temporary = (fs::temp_directory_path() / "kavenda-estimate-XXXXXX").string() + extension;
    const int suffix = static_cast<int>(extension.size());
    const int fd = ::mkstemps(temporary.data(), suffix);
    if (fd < 0) {
        return 0;
    }
    ::close(fd);
    std::int64_t estimate = 0;
    try {
        QLog(FORMAT("Estimation to %dx%d, temp=%s", size.Width, size.Height, temporary));
        if (large) {
            if (const std::error_code error = CopyFileKeepTime(startPicture, temporary)) {
                throw std::system_error(error, startPicture);
            }
        } else {
            TBGRABitmap bitmap;
            TPoint resolution;
            LoadPictureWithResolution(startPicture, bitmap, resolution);
            TBGRABitmap resized = bitmap.Resample(size.Width, size.Height, TResampleMode::rmFineResample);
            SaveImageToFile(resized, temporary, 95, "default", resolution.x, resolution.y);
        }
        estimate = static_cast<std::int64_t>(fs::file_size(temporary)) * count;
    } catch (const std::exception&) {
        estimate = 0;
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    if (estimate == 0) {
        QLog("Estimation ERROR !!");
    }
    return estimate;
}
