#include "imaging/background_removal.h"

#include "core/app_paths.h"
#include "core/common_exceptions.h"
#include "core/date_time_format.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/shared_tables.h"
#include "core/tool_run.h"
#include "imaging/file_replace.h"
#include "imaging/picture_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

std::string WithoutExtension(const std::string& path) {
    return fs::path(path).replace_extension().string();
}

// Fixed or general notation with '.' whatever the locale.
std::string FixedText(double value, int decimals) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

std::string GeneralText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

void AddPair(std::vector<std::string>& list, const char* key, const std::string& value) {
    list.emplace_back(key);
    list.push_back(value);
}

bool Differs(const TAdjustValue& adjust) {
    return adjust.Value && *adjust.Value != 1;
}

std::vector<std::string> Clipora2Arguments(TBackgroundRemovalInfo& info) {
    const TBackgroundRemovalParams& p = info.Params;
    std::vector<std::string> list;
    if (!info.Shot1.empty()) {
        AddPair(list, "-i0", info.Shot1);
    }
    if (!info.Shot2.empty()) {
        AddPair(list, "-i1", info.Shot2);
    }
    if (!info.Shot3.empty()) {
        AddPair(list, "-i2", info.Shot3);
    }
    if (info.Shadow && !info.ShadowShot.empty()) {
        AddPair(list, "-is", info.ShadowShot);
    }
    if (!info.OutputFile.empty()) {
        AddPair(list, "-o", info.OutputFile);
        info.MaskFile = WithoutExtension(info.OutputFile) + "-mask.png";
        AddPair(list, "-m_o", info.MaskFile);
        if (info.Shadow) {
            info.ShadowMaskFile = WithoutExtension(info.OutputFile) + "-shmask.png";
            AddPair(list, "-s_o", info.ShadowMaskFile);
        }
    }
    if (info.Shadow) {
        AddPair(list, "-s", "1");
    }
    AddPair(list, "-tr", p.Product == brpTransparent ? "1" : "0");
    AddPair(list, "-ee", p.Product == brpExtraEdges ? "1" : "0");
    AddPair(list, "-p_id", std::to_string(static_cast<int>(p.Product)));
    AddPair(list, "-opa", std::to_string(p.UseDefaultParams ? -1 : p.Opacity));
    AddPair(list, "-den", std::to_string(p.UseDefaultParams ? -1 : p.Density));
    AddPair(list, "-sm", std::to_string(p.UseDefaultParams ? 2 : p.Smooth));
    AddPair(list, "-hd", p.HDetector ? "1" : "0");
    if (info.HasBackgroundColor()) {
        const TColorBGRA& c = info.BackgroundColor;
        AddPair(list, "-bg", FORMAT("%.2x%.2x%.2x", c.Red, c.Green, c.Blue));
    }
    if (info.CameraRotation != 0) {
        list.emplace_back("-cr");
        if (info.CameraRotation >= 1 && info.CameraRotation <= 3) {
            list.push_back(FORMAT("cr%d", info.CameraRotation * 90));
        }
    }
    if (info.RotationAngle != 0) {
        AddPair(list, "-rot", FixedText(static_cast<double>(info.RotationAngle) / 10000.0, 2));
    }
    if (info.HasCrop()) {
        const TRect& r = info.CropRect;
        AddPair(
            list, "-c",
            FORMAT("%d,%d,%d,%d,%s", r.Left, r.Top, r.Right, r.Bottom, info.CropKeepSize ? "True" : "False"));
    }
    if (Differs(info.Contrast)) {
        AddPair(list, "-con", FORMAT("%d", *info.Contrast.Value));
    }
    if (Differs(info.Saturation)) {
        AddPair(list, "-sat",
                FORMAT("%d,%d,%d", *info.Saturation.Value, info.Saturation.Extra1, info.Saturation.Extra2));
    }
    if (Differs(info.Brightness)) {
        AddPair(list, "-bri",
                FORMAT("%d,%d,%d", *info.Brightness.Value, info.Brightness.Extra1, info.Brightness.Extra2));
    }
    if (Differs(info.GammaRed)) {
        AddPair(list, "-gm",
                FORMAT("%d,%d,%d,%d,%d", *info.GammaRed.Value, info.GammaGreen.Value.value_or(0),
                       info.GammaBlue.Value.value_or(0), info.GammaRed.Extra1, info.GammaRed.Extra2));
    }
    if (Differs(info.Sharpen)) {
        AddPair(list, "-sha", FORMAT("%d", *info.Sharpen.Value));
    }
    if (!info.TurntableName.empty()) {
        const auto family = static_cast<std::size_t>(info.TurntableFamily);
        AddPair(list, "-dev", family < PlatformFamilyWords.size() ? PlatformFamilyWords[family] : "");
    }
    if (!p.ExtraParams.empty()) {
        AddPair(list, "-ex", p.ExtraParams);
    }
    return list;
}

std::vector<std::string> CliporaArguments(const TBackgroundRemovalInfo& info) {
    std::vector<std::string> list;
    for (const std::string* shot : {&info.Shot1, &info.Shot2, &info.Shot3}) {
        if (!shot->empty()) {
            list.push_back(*shot);
        }
    }
    if (info.Shadow && !info.ShadowShot.empty()) {
        list.push_back(info.ShadowShot);
    }
    if (!info.Shot4.empty()) {
        list.push_back(info.Shot4);
    }
    if (!info.OutputFile.empty()) {
        list.push_back(info.OutputFile);
    }
    list.push_back(GeneralText(info.MarginValue));
    list.push_back(GeneralText(info.ThresholdValue));
    return list;
}

// A whole decimal integer, or Fallback.
std::int32_t IntegerOr(const std::string& text, std::int32_t fallback) {
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last && first != last ? value : fallback;
}

void WriteParameterFile(const std::string& fileName, const std::vector<std::string>& arguments) {
    std::vector<std::uint8_t> data;
    for (const std::string& argument : arguments) {
        data.insert(data.end(), argument.begin(), argument.end());
        data.push_back('\r');
        data.push_back('\n');
    }
    WriteFileReplacing(fileName, data);
}

} // namespace

std::vector<std::string> BackgroundRemovalArguments(TBackgroundRemovalInfo& info) {
    switch (info.ToolType) {
    case brtNew:
        return Clipora2Arguments(info);
    case brtQev:
        return CliporaArguments(info);
    }
    throw std::runtime_error(
        FORMAT("BackgroundRemovalType = %d not supported", static_cast<std::int32_t>(info.ToolType)));
}

void ParseBackgroundRemovalResult(const std::string& value, TBackgroundRemovalParams& params) {
    const std::vector<std::string> entries = SplitCommaText(value);
    for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
        const std::string& key = entries[i];
        const std::string& number = entries[i + 1];
        if (key == "-sm") {
            params.Smooth = IntegerOr(number, 2);
        } else if (key == "-opa") {
            params.Opacity = IntegerOr(number, -1);
        } else if (key == "-den") {
            params.Density = IntegerOr(number, -1);
        }
    }
}

void SetFinalBackgroundRemovalArguments(std::vector<std::string>& arguments,
                                        const TBackgroundRemovalParams& params) {
    const std::pair<const char*, std::int32_t> finals[] = {
        {"-opa", params.Opacity}, {"-den", params.Density}, {"-sm", params.Smooth}};
    for (const auto& [key, value] : finals) {
        const auto it = std::find(arguments.begin(), arguments.end(), key);
        if (it != arguments.end() && it + 1 != arguments.end()) {
            *(it + 1) = std::to_string(value);
        } else if (it != arguments.end()) {
            arguments.push_back(std::to_string(value));
        } else {
            arguments.emplace_back(key);
            arguments.push_back(std::to_string(value));
        }
    }
}

void GatherBackgroundRemovalFiles(TBackgroundRemovalInfo& info, bool keepOutput, const TClock& clock) {
    if (info.WorkFolder.empty()) {
        Log(nullptr, "No work folder: the background-removal files stay where they are.");
        return;
    }
    const std::string base = IncludeTrailingPathDelimiter(info.WorkFolder) +
                             FormatDateTime("yyyymmdd-hhnnss", clock()) + "-CLIPORA";
    std::string folder = base;
    for (int suffix = 2; ::mkdir(folder.c_str(), 0777) != 0 && errno == EEXIST && suffix < 1000; ++suffix) {
        folder = base + "-" + std::to_string(suffix);
    }
    Log(nullptr, "Moving temp files to: " + folder);
    info.GatheredFolder = folder;
    std::vector<const std::string*> files = {&info.Shot1,          &info.Shot2,      &info.Shot3,
                                             &info.Shot4,          &info.ShadowShot, &info.MaskFile,
                                             &info.ShadowMaskFile, &info.ParFile};
    if (!keepOutput) {
        files.push_back(&info.OutputFile);
    }
    for (const std::string* file : files) {
        if (!file->empty()) {
            RenameNoReplace(*file,
                            IncludeTrailingPathDelimiter(folder) + fs::path(*file).filename().string());
        }
    }
}

void RunBackgroundRemoval(const TObject* sender, TBGRABitmap& bitmap, TBackgroundRemovalInfo& info,
                          const TClock& clock) {
    const std::string tool = BackgroundRemovalToolPath(info.ToolType);
    if (tool.empty()) {
        throw std::runtime_error(
            FORMAT("BackgroundRemovalType = %d not supported", static_cast<std::int32_t>(info.ToolType)));
    }
    const bool keepOutput = bitmap.Empty();
    try {
        std::vector<std::string> arguments = BackgroundRemovalArguments(info);
        TConsoleToolRun run;
        run.Executable = GetAppDir() + tool;
        run.Environment = ToolEnvironment();
        if (info.ToolType == brtQev) {
            run.Parameters.emplace_back(ToolReservedArgument);
        }
        run.Parameters.insert(run.Parameters.end(), arguments.begin(), arguments.end());
        info.ParFile = info.OutputFile.empty() ? std::string() : WithoutExtension(info.OutputFile) + ".par";

        bool reported = false;
        RunConsoleTool(sender, run, [&](const std::string& value) {
            ParseBackgroundRemovalResult(value, info.Params);
            reported = true;
        });
        if (info.ToolType == brtNew && !reported) {
            throw TIntendedException("The background-removal tool ended without a result.");
        }

        SetFinalBackgroundRemovalArguments(arguments, info.Params);
        if (!info.ParFile.empty()) {
            WriteParameterFile(info.ParFile, arguments);
        }
        if (!bitmap.Empty() && IsFile(info.OutputFile)) {
            TPoint resolution;
            LoadPictureWithResolution(info.OutputFile, bitmap, resolution);
        }
    } catch (...) {
        GatherBackgroundRemovalFiles(info, keepOutput, clock);
        throw;
    }
    GatherBackgroundRemovalFiles(info, keepOutput, clock);
}
