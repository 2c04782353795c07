#include "programs/mask_edit.h"

#include "camera/camera_manager.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/json_config.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/tool_run.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "imaging/outside_libraries.h"
#include "programs/capture_devices.h"
#include "programs/super_focus_stacking.h"

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsMaskFilesSaved{"maskedit.rsmaskfilessaved",
    "Modified CLIPORA Image and Mask files have been successfully saved."};
constexpr TResourceString rsMaskChangesQuestion{"maskedit.rsmaskchangesquestion",
    "Your changes to CLIPORA Mask has not been saved.\r\nDo you want to close the preview without "
    "saving them?"};

const char* const SkippedKeys[] = {"-i0", "-i1", "-i2",  "-p_id", "-opa", "-den",
                                   "-sm", "-o",  "-m_o", "-tr",   "-ee"};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool ToInteger(const std::string& text, std::int32_t& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::int32_t IntegerOr(const std::string& text, std::int32_t fallback) {
    std::int32_t value = 0;
    return ToInteger(text, value) ? value : fallback;
}

// The folder's first parameter file; empty when it has none.
std::string FirstParFile(const std::string& folder) {
    for (const std::string& name : FileNamesIn(folder)) {
        if (LowerCase(fs::path(name).extension().string()) == ".par") {
            return IncludeTrailingPathDelimiter(folder) + name;
        }
    }
    return std::string();
}

TIplImagePtr LoadOptional(const TMaskEditFileList& files, const char* key) {
    const auto it = files.find(key);
    return it == files.end() || it->second.empty() ? nullptr : LoadIplImage(it->second, -1);
}

std::string WorkFolderOf(const std::string& picture) {
    return IncludeTrailingPathDelimiter(picture + ".mask");
}

// Replaces the value after Key, or appends Key and Value; with Remove deletes the pair.
void SetPair(std::vector<std::string>& list, const std::string& key, const std::string& value, bool remove) {
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        if (list[i] == key) {
            if (remove) {
                list.erase(list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(i) + 2);
            } else {
                list[i + 1] = value;
            }
            return;
        }
    }
    if (!remove) {
        list.push_back(key);
        list.push_back(value);
    }
}

void RemoveFile(const std::string& path) {
    if (!path.empty()) {
        std::remove(path.c_str());
    }
}

// Writes Image over Target: encoded into a scratch file of Folder first, so a failed write leaves Target
// as it was.
void SaveIplImageReplacing(const std::string& target, const IplImage& image, const std::string& folder) {
    const std::string scratch =
        IncludeTrailingPathDelimiter(folder) + "apply-tmp" + fs::path(target).extension().string();
    try {
        SaveIplImage(scratch, image);
    } catch (...) {
        RemoveFile(scratch);
        throw;
    }
    const std::string bytes = ReadFileText(scratch);
    RemoveFile(scratch);
    if (bytes.empty()) {
        throw std::runtime_error(FORMAT("Unable to create file \"%s\"", target));
    }
    if (const std::error_code error = ReplaceFileContent(target, bytes)) {
        throw std::runtime_error(ErrorText(FORMAT("Unable to create file \"%s\"", target), error));
    }
}

} // namespace

TMaskEdit::TMaskEdit(TUIModel& model) : model_(model) {
    FillBackgroundRemovalProducts(Products);
}

TMaskEdit::~TMaskEdit() = default;

bool TMaskEdit::LoadParFile(const std::string& folder, TMaskEditFileList& files,
                            TBackgroundRemovalParams& params) {
    if (!IsFolder(folder)) {
        return false;
    }
    const std::string parFile = FirstParFile(folder);
    if (parFile.empty()) {
        throw std::runtime_error("CLIPORA Params file is missing!");
    }
    files[".par"] = parFile;
    const std::vector<std::string> lines = Lines(ReadFileText(parFile));
    const std::string base = IncludeTrailingPathDelimiter(folder);
    params.ExtraParams = CommaText(lines);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& key = lines[i];
        const std::string& value = lines[i + 1];
        if (key == "-p_id") {
            std::int32_t product = 0;
            if (!ToInteger(value, product)) {
                throw std::runtime_error(FORMAT("\"%s\" is not a valid integer value", value));
            }
            params.Product = static_cast<TBackgroundRemovalProduct>(product);
        } else if (key == "-opa") {
            params.Opacity = IntegerOr(value, -1);
        } else if (key == "-den") {
            params.Density = IntegerOr(value, -1);
        } else if (key == "-sm") {
            params.Smooth = IntegerOr(value, 2);
        } else if (key == "-hd") {
            params.HDetector = value == "1";
        } else if (key == "-i0" || key == "-i1" || key == "-i2" || key == "-m_o") {
            files[key] = base + fs::path(value).filename().string();
        }
    }
    return true;
}

void TMaskEdit::LoadMaskAndParams(const std::string& pictureFile, TBGRABitmap* pictureBitmap) {
    fileName_ = pictureFile;
    pictureBitmap_ = pictureBitmap;
    const std::string folder = WorkFolderOf(pictureFile);
    if (!IsFolder(folder)) {
        return;
    }
    DialogService().SetWaitCursor(true);
    try {
        TMaskEditFileList files;
        TBackgroundRemovalParams record;
        record.Opacity = -1;
        record.Density = -1;
        record.Smooth = 2;
        record.HDetector = false;
        LoadParFile(folder, files, record);
        files_ = files;
        record_ = record;
        params_ = SplitCommaText(record_.ExtraParams);
        Opacity = record_.Opacity;
        Density = record_.Density;
        Smooth = record_.Smooth;
        HDetector = record_.HDetector;
        const std::string background = GetParam("-bg");
        TransparentBackground = background.empty();
        if (!background.empty()) {
            BackgroundColor =
                static_cast<std::uint32_t>(std::strtoul(background.substr(0, 6).c_str(), nullptr, 16));
        }
        pictureImage_ = LoadIplImage(pictureFile, -1);
        shots_[0] = LoadOptional(files_, "-i0");
        shots_[1] = LoadOptional(files_, "-i1");
        shots_[2] = LoadOptional(files_, "-i2");
        maskImage_ = LoadOptional(files_, "-m_o");
        if (maskImage_) {
            IplImageToBGRABitmap(*maskImage_, maskBitmap_);
        }
        ProductId = record_.Product;
        UpdateProductControls();
        PanelVisible = true;
    } catch (...) {
        DialogService().SetWaitCursor(false);
        throw;
    }
    DialogService().SetWaitCursor(false);
}

std::string TMaskEdit::GetParam(const std::string& key) const {
    for (std::size_t i = 0; i + 1 < params_.size(); i += 2) {
        if (params_[i] == key) {
            return params_[i + 1];
        }
    }
    return std::string();
}

void TMaskEdit::SetParam(const std::string& key, const std::string& value, bool remove) {
    SetPair(params_, key, value, remove);
}

void TMaskEdit::SetParamInt(const std::string& key, std::int32_t value) {
    SetParam(key, std::to_string(value), false);
}

std::string TMaskEdit::BuildExtraParams(bool usePreview, std::vector<std::string>* list) {
    std::vector<std::string>& pairs = list ? *list : params_;
    SetPair(pairs, "-bg", FORMAT("%.6x", BackgroundColor & 0xFFFFFF), TransparentBackground);
    SetPair(pairs, "-hd", HDetector ? "1" : "0", false);
    std::string extra;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const std::string& key = pairs[i];
        if (std::find(std::begin(SkippedKeys), std::end(SkippedKeys), key) != std::end(SkippedKeys)) {
            continue;
        }
        std::string value = pairs[i + 1];
        if (usePreview && key == "-c") {
            std::vector<std::string> parts = SplitText(',', value);
            for (std::size_t p = 0; p + 1 < parts.size(); ++p) {
                std::int32_t number = 0;
                if (ToInteger(parts[p], number)) {
                    parts[p] =
                        std::to_string(static_cast<std::int64_t>(std::nearbyint(number * PreviewScale)));
                }
            }
            value.clear();
            for (std::size_t p = 0; p < parts.size(); ++p) {
                value += (p ? "," : "") + parts[p];
            }
        }
        extra += (extra.empty() ? "" : " ") + key + " " + value;
    }
    return extra;
}

void TMaskEdit::UpdateProductControls() {
    OpacityEnabled = ProductId != brpDefault && ProductId != brpExtraEdges;
    if (LowerCase(fs::path(fileName_).extension().string()) == ".jpg") {
        TransparentEnabled = false;
    }
}

void TMaskEdit::ControlChanged() {
    if (PanelVisible) {
        timerEnabled_ = true;
    }
}

void TMaskEdit::TimerTick() {
    timerEnabled_ = false;
    ApplyMaskEdit(UsePreview);
}

std::string TMaskEdit::TemporaryPicture() const {
    const auto par = files_.find(".par");
    if (par == files_.end()) {
        return std::string();
    }
    return IncludeTrailingPathDelimiter(fs::path(par->second).parent_path().string()) + "img-tmp" +
           fs::path(fileName_).extension().string();
}

std::string TMaskEdit::TemporaryMask() const {
    const auto par = files_.find(".par");
    if (par == files_.end()) {
        return std::string();
    }
    return IncludeTrailingPathDelimiter(fs::path(par->second).parent_path().string()) + "mask-tmp.png";
}

void TMaskEdit::ApplyMaskEdit(bool usePreview) {
    if (params_.empty()) {
        LoadMaskAndParams(fileName_, pictureBitmap_);
    }
    if (!pictureBitmap_ || pictureBitmap_->Empty() || !shots_[0]) {
        throw std::runtime_error("The picture or its background-removal shots cannot be read.");
    }
    int width = pictureBitmap_->Width();
    int height = pictureBitmap_->Height();
    const std::string extra = BuildExtraParams(usePreview);
    DialogService().SetWaitCursor(true);
    std::vector<TIplImagePtr> scaled;
    IplImage* sources[3] = {shots_[0].get(), shots_[1].get(), shots_[2].get()};
    if (usePreview) {
        width = std::max(1, static_cast<int>(std::nearbyint(width * PreviewScale)));
        height = std::max(1, static_cast<int>(std::nearbyint(height * PreviewScale)));
        for (IplImage*& source : sources) {
            if (source) {
                scaled.push_back(CreateIplImage(width, height, source->depth, source->nChannels));
                ResizeIplImage(source, scaled.back().get());
                source = scaled.back().get();
            }
        }
    }
    const int channels = pictureImage_ ? pictureImage_->nChannels : shots_[0]->nChannels;
    const int depth = pictureImage_ ? pictureImage_->depth : shots_[0]->depth;
    TIplImagePtr maskOut = CreateIplImage(width, height, IPL_DEPTH_8U, 1);
    TIplImagePtr pictureOut = CreateIplImage(width, height, depth, channels);
    TAlterMaskPictures pictures{sources[0], sources[1],    sources[2],      width,
                                height,     maskOut.get(), pictureOut.get()};
    const bool done = CallAlterMask(static_cast<TBackgroundRemovalProduct>(ProductId), Density, Opacity,
                                    Smooth, extra, pictures);
    DialogService().SetWaitCursor(false);
    if (!done) {
        throw std::runtime_error("The mask could not be computed with these values.");
    }
    MaskModified = true;
    if (ShiftHeld && ShiftHeld()) {
        WriteInspectionCopy(*pictureOut, "maskedit.jpg");
        WriteInspectionCopy(*maskOut, "maskeditmask.png");
    }
    IplImageToBGRABitmap(*pictureOut, *pictureBitmap_);
    IplImageToBGRABitmap(*maskOut, maskBitmap_);
    if (!usePreview) {
        SaveIplImage(TemporaryPicture(), *pictureOut);
        SaveIplImage(TemporaryMask(), *maskOut);
    } else {
        RemoveFile(TemporaryPicture());
        RemoveFile(TemporaryMask());
    }
    if (OnRepaint) {
        OnRepaint();
    }
}

void TMaskEdit::SetControlParams(std::vector<std::string>& list) const {
    SetPair(list, "-p_id", std::to_string(ProductId), false);
    SetPair(list, "-opa", std::to_string(Opacity), false);
    SetPair(list, "-den", std::to_string(Density), false);
    SetPair(list, "-sm", std::to_string(Smooth), false);
    SetPair(list, "-hd", HDetector ? "1" : "0", false);
}

void TMaskEdit::WriteParamFile(const std::string& fileName, const std::vector<std::string>& list) const {
    std::string text;
    for (const std::string& line : list) {
        text += line + "\r\n";
    }
    if (ReplaceFileContent(fileName, text)) {
        throw std::runtime_error(FORMAT("Unable to create file \"%s\"", fileName));
    }
}

void TMaskEdit::WriteInspectionCopy(const IplImage& image, const std::string& name) const {
    // Encoded in the work folder first: the shared temporary folder only gets a rename, which replaces
    // whatever stands under the name instead of writing through it.
    const std::string scratch = TemporaryPicture() + "-" + name;
    const std::string target = IncludeTrailingPathDelimiter(fs::temp_directory_path().string()) + name;
    try {
        SaveIplImage(scratch, image);
        const std::string bytes = ReadFileText(scratch);
        RemoveFile(scratch);
        if (const std::error_code error = ReplaceFileContent(target, bytes)) {
            Log(nullptr, ErrorText("Cannot write " + target, error));
        }
    } catch (const std::exception& e) {
        RemoveFile(scratch);
        Log(nullptr, std::string("Cannot write ") + target + ": " + e.what());
    }
}

void TMaskEdit::RefreshPictureBrowser() const {
    if (TCameraManager* cameras = CaptureDevices().Cameras()) {
        cameras->UIEventManager().DispatchEvent(std::make_unique<TRefreshPictureBrowserUIEvent>(nullptr));
    }
}

void TMaskEdit::SaveToDisk() {
    if (!IsFile(TemporaryPicture()) || !IsFile(TemporaryMask())) {
        ApplyMaskEdit(false);
    }
    const auto mask = files_.find("-m_o");
    if (CopyFileKeepTime(TemporaryPicture(), fileName_) ||
        (mask != files_.end() && CopyFileKeepTime(TemporaryMask(), mask->second))) {
        throw std::runtime_error(FORMAT("Unable to create file \"%s\"", fileName_));
    }
    SetControlParams(params_);
    WriteParamFile(files_.at(".par"), params_);
    RemoveFile(TemporaryPicture());
    RemoveFile(TemporaryMask());
    MaskModified = false;
    TBackgroundRemovalParams params = model_.BackgroundRemovalParams();
    params.UseDefaultParams = params.Opacity == -1 && params.Density == -1 && params.Smooth == 2;
    params.Product = static_cast<TBackgroundRemovalProduct>(ProductId);
    params.Opacity = Opacity;
    params.Density = Density;
    params.Smooth = Smooth;
    params.HDetector = HDetector;
    model_.SetBackgroundRemovalParams(params);
    RefreshPictureBrowser();
    AppMessageBox(rsMaskFilesSaved.Text(), "Mask Edit",
                  MB_ICONINFORMATION, true);
}

void TMaskEdit::ApplyToDirectory(const std::string& folder) {
    const std::string directory = folder.empty() ? fs::path(fileName_).parent_path().string() : folder;
    std::vector<std::string> pictures;
    std::string names;
    for (const std::string& name : FileNamesIn(directory)) {
        const std::string extension = LowerCase(fs::path(name).extension().string());
        const std::string path = IncludeTrailingPathDelimiter(directory) + name;
        if ((extension == ".jpg" || extension == ".png") && IsFolder(WorkFolderOf(path))) {
            pictures.push_back(path);
            names += (names.empty() ? "" : ", ") + name;
        }
    }
    const std::string question =
        FORMAT("Following files from directory \"%s\" will be modified:\r\n\r\n%s\r\n\r\nPlease confirm.",
               directory, names);
    if (AppMessageBox(question, "Mask Edit", MB_OKCANCEL | MB_ICONQUESTION, true) != IDOK) {
        return;
    }
    std::unique_ptr<IPleaseWaitWindow> wait = CreateWaitWindow ? CreateWaitWindow() : nullptr;
    if (wait) {
        wait->ShowProgress(std::max(0, static_cast<int>(pictures.size()) - 1));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        TMaskEditFileList files;
        TBackgroundRemovalParams record;
        if (!LoadParFile(WorkFolderOf(pictures[i]), files, record)) {
            continue;
        }
        if (wait) {
            wait->ShowMessage(
                FORMAT("Applying changes to file: %s", fs::path(pictures[i]).filename().string()), 0);
            wait->SetProgress(static_cast<int>(i));
        }
        std::vector<std::string> list = SplitCommaText(record.ExtraParams);
        const std::string extra = BuildExtraParams(false, &list);
        const TIplImagePtr first = LoadOptional(files, "-i0");
        const TIplImagePtr second = LoadOptional(files, "-i1");
        const TIplImagePtr third = LoadOptional(files, "-i2");
        if (!first) {
            throw std::runtime_error(
                FORMAT("The background-removal shots of %s cannot be read.", pictures[i]));
        }
        // The results take the picture's own size and layout: a cropped cut-out keeps its size and a
        // transparent one its alpha.
        const TIplImagePtr original = LoadIplImage(pictures[i], -1);
        const IplImage& layout = original ? *original : *first;
        TIplImagePtr maskOut = CreateIplImage(layout.width, layout.height, IPL_DEPTH_8U, 1);
        TIplImagePtr pictureOut = CreateIplImage(layout.width, layout.height, layout.depth, layout.nChannels);
        TAlterMaskPictures images{first.get(),    second.get(),  third.get(),     layout.width,
                                  layout.height, maskOut.get(), pictureOut.get()};
        if (!CallAlterMask(static_cast<TBackgroundRemovalProduct>(ProductId), Density, Opacity, Smooth, extra,
                           images)) {
            throw std::runtime_error(
                FORMAT("The mask of %s could not be computed with these values.", pictures[i]));
        }
        const std::string workFolder = WorkFolderOf(pictures[i]);
        if (files.count("-m_o")) {
            SaveIplImageReplacing(files["-m_o"], *maskOut, workFolder);
        }
        SaveIplImageReplacing(pictures[i], *pictureOut, workFolder);
        SetControlParams(list);
        WriteParamFile(files[".par"], list);
        RefreshPictureBrowser();
    }
    MaskModified = false;
}

bool TMaskEdit::CloseQuery() {
    if (MaskModified &&
        AppMessageBox(
            rsMaskChangesQuestion.Text(),
            "Mask Edit", MB_OKCANCEL | MB_ICONEXCLAMATION, true) == IDCANCEL) {
        return false;
    }
    RemoveFile(TemporaryPicture());
    RemoveFile(TemporaryMask());
    return true;
}
