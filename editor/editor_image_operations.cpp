#include "editor/editor_image_operations.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "editor/editor_command_line.h"
#include "imageview/effect_commands.h"
#include "imageview/operation_file.h"
#include "imaging/edit_commands.h"
#include "imaging/picture_files.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_transparency.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const std::string& path) {
    return LowerCase(fs::path(path).extension().string());
}

// Loads a picture of a batch run with its density; a picture of another format than PNG and JPEG has
// none.
void LoadMultiImagePicture(const std::string& picture, TBGRABitmap& bitmap, TPoint& density) {
    LoadPictureWithResolution(picture, bitmap, density);
    const std::string ext = LowerExtension(picture);
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg")
        density = TPoint();
}

fs::path CanonicalPath(const std::string& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::path(path) : canonical;
}

// An error of one picture, naming it unless its text does already.
[[noreturn]] void FailWithPicture(const std::string& picture, const std::exception& error) {
    const std::string text = error.what();
    if (text.find(picture) != std::string::npos)
        throw TMultiImageRunException(text);
    throw TMultiImageRunException(FORMAT("\"%s\": %s", picture, text));
}

} // namespace

TEditorImageOperations::TEditorImageOperations() : undoRedo_(std::make_unique<TUndoRedo>(false, -1)) {}

TEditorImageOperations::~TEditorImageOperations() = default;

void TEditorImageOperations::ApplyMultiImageCommand(IURCommand& command, TBGRABitmap& bitmap,
                                                    TPoint& density) {
    TObject* self = command.GetSelf();
    switch (command.GetAction()) {
    case udaRotate:
        if (auto* rotate = dynamic_cast<TURRotateCommand*>(self))
            bitmap = RotateImage(bitmap, rotate->Angle, false);
        break;
    // As interactive editing applies them: the edges smoothed, the brush mask merged.
    case udaTransparent:
    case udaObjectDetection:
        command.Execute(bitmap, 0);
        break;
    case udaAdjust:
        if (auto* adjust = dynamic_cast<TURAdjustCommand*>(self)) {
            const TColorAdjustRecord& a = adjust->Adjust;
            Sharpen(bitmap, a.Sharpen);
            AdjustHueSaturationBrightness(bitmap, a.Hue, a.HueMax, a.Saturation, a.SaturationMin,
                                          a.SaturationMax, a.Brightness, a.BrightnessMin, a.BrightnessMax);
            AdjustGamma(bitmap, a.GammaRed, a.GammaGreen, a.GammaBlue, a.GammaMin, a.GammaMax);
            AdjustContrast(bitmap, a.Contrast);
        }
        break;
    case udaCrop:
        if (auto* crop = dynamic_cast<TURCropCommand*>(self)) {
            CheckCropRect(crop->Rect, bitmap.Width(), bitmap.Height());
            CropImage(bitmap, crop->Rect, crop->RemoveBackgroundOnly);
        }
        break;
    case udaResize:
        if (auto* resize = dynamic_cast<TURResizeCommand*>(self)) {
            bitmap = bitmap.Resample(resize->Target.Width(), resize->Target.Height(),
                                     TResampleMode::rmFineResample);
            // An operation file does not carry the resolution: the frame keeps its own.
            if (resize->NewResolution.x > 0)
                density.x = resize->NewResolution.x;
            if (resize->NewResolution.y > 0)
                density.y = resize->NewResolution.y;
        }
        break;
    case udaTextAndWatermark:
    case udaBackgroundType:
    case udaShadow:
    case udaTexture:
    case udaReflection:
        command.Execute(bitmap, 0);
        break;
    default:
        break;
    }
}

void TEditorImageOperations::SaveMultiImageResult(const std::string& output, TBGRABitmap& bitmap,
                                                  TPoint density) const {
    if (HasTransparency(bitmap) && PictureBackgroundColor.alpha != 0)
        ChangeTransparentPictureBackgroundToColorBackground(bitmap, PictureBackgroundColor);
    Log(this, "MultiImage operations - Saving file: " + output);
    SaveImageToFile(bitmap, output, JPGCompressionQuality, PNGCompressionLevel, density.x, density.y);
}

std::string TMultiImageRunSummary::OutputOf(const std::string& picture) const {
    for (const TMultiImageOutput& output : Outputs) {
        if (output.Picture == picture)
            return output.Output;
    }
    return std::string();
}

std::vector<TMultiImageOutput> MultiImageOutputs(const std::string& targetFolder,
                                                 const std::vector<std::string>& pictures, int saveFormat) {
    const std::string folder = IncludeTrailingPathDelimiter(targetFolder);
    std::vector<TMultiImageOutput> outputs(pictures.size());
    std::vector<std::string> extensions(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const fs::path name = fs::path(pictures[i]).filename();
        std::string extension = saveFormat == msfPNG    ? std::string(".png")
                                : saveFormat == msfJPEG ? std::string(".jpg")
                                                        : name.extension().string();
        outputs[i].Picture = pictures[i];
        outputs[i].Converted = !CanSaveImageFile(name.stem().string() + extension);
        if (outputs[i].Converted)
            extension = ".png";
        extensions[i] = extension;
        outputs[i].Output = folder + name.stem().string() + extension;
    }
    // A name is free for a picture when no other output has it and no file other than the picture
    // itself stands there.
    std::set<fs::path> taken;
    const auto free = [&taken](const std::string& candidate, const std::string& picture) {
        const fs::path path = CanonicalPath(candidate);
        std::error_code error;
        return !taken.count(path) && (!fs::exists(path, error) || path == CanonicalPath(picture));
    };
    // Pictures that keep their own name first: no other picture can take it from them.
    std::vector<bool> placed(outputs.size(), false);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        TMultiImageOutput& output = outputs[i];
        if (fs::path(output.Output).filename() == fs::path(output.Picture).filename() &&
            free(output.Output, output.Picture)) {
            taken.insert(CanonicalPath(output.Output));
            placed[i] = true;
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        TMultiImageOutput& output = outputs[i];
        if (placed[i])
            continue;
        const fs::path name = fs::path(output.Picture).filename();
        std::string candidate = output.Output;
        if (!free(candidate, output.Picture)) {
            output.Renamed = true;
            candidate = folder + name.string() + extensions[i];
            for (int number = 2; !free(candidate, output.Picture); ++number)
                candidate = folder + name.stem().string() + "_" + std::to_string(number) + extensions[i];
        }
        output.Output = candidate;
        taken.insert(CanonicalPath(candidate));
    }
    return outputs;
}

TMultiImageRunSummary TEditorImageOperations::RunMultiImageOperations(const std::string& targetFolder,
                                                                      const std::vector<std::string>& pictures,
                                                                      const TUndoRedo& history,
                                                                      int saveFormat) {
    TMultiImageRunSummary summary;
    std::error_code error;
    if (targetFolder.empty() || !fs::is_directory(targetFolder, error))
        return summary;
    Log(this, "MultiImage operations - begin");
    std::string list;
    for (const std::string& picture : pictures)
        list += picture + "\n";
    Log(this, "MultiImage operations - files to process: " + list);

    const std::unique_ptr<IWaitWindow> window =
        WaitWindowFactory ? WaitWindowFactory() : CreateSilentWaitWindow();
    window->SetMessage(std::string("Please Wait") + " - " + "operation in progress...");
    window->SetProgress(0, int(pictures.size()), 0);
    window->Show();

    const std::vector<TMultiImageOutput> outputs = MultiImageOutputs(targetFolder, pictures, saveFormat);
    // Writing over the pictures themselves: each is read first, so a damaged one stops the run before
    // anything is replaced.
    TURCommandList probe;
    history.GetMultiPicturesCommands(probe);
    bool overwrites = false;
    for (const TMultiImageOutput& output : outputs)
        overwrites = overwrites || CanonicalPath(output.Output) == CanonicalPath(output.Picture);
    if (overwrites && !probe.empty()) {
        for (const std::string& picture : pictures) {
            window->ProcessMessages();
            TBGRABitmap bitmap;
            TPoint density;
            try {
                LoadMultiImagePicture(picture, bitmap, density);
            } catch (const std::exception& e) {
                FailWithPicture(picture, e);
            }
        }
    }

    for (const TMultiImageOutput& output : outputs) {
        const std::string& picture = output.Picture;
        window->ProcessMessages();
        TURCommandList commands;
        history.GetMultiPicturesCommands(commands);
        if (commands.empty()) {
            ++summary.Skipped;
            window->StepProgress();
            continue;
        }
        try {
            TBGRABitmap bitmap;
            TPoint density;
            LoadMultiImagePicture(picture, bitmap, density);
            Log(this, "MultiImage operations - File: " + picture);
            for (const TURCommandPtr& command : commands) {
                Log(this, "MultiImage operations - Command: " + command->GetName());
                if (command->IsMultiPicturesActive())
                    ApplyMultiImageCommand(*command, bitmap, density);
            }
            if (output.Converted)
                Log(this, FORMAT("MultiImage operations - %s cannot be written in its own format: written as "
                                 "PNG %s",
                                 picture, output.Output));
            if (output.Renamed)
                Log(this, FORMAT("MultiImage operations - the name of %s is taken: written as %s", picture,
                                 output.Output));
            SaveMultiImageResult(output.Output, bitmap, density);
            ++summary.Written;
            summary.Converted += output.Converted ? 1 : 0;
            summary.Renamed += output.Renamed ? 1 : 0;
            summary.Outputs.push_back(output);
        } catch (const std::exception& e) {
            FailWithPicture(picture, e);
        }
        window->StepProgress();
    }
    Log(this,
        FORMAT("MultiImage operations - %d picture(s) written, %d of them as PNG, %d renamed, %d skipped",
               summary.Written, summary.Converted, summary.Renamed, summary.Skipped));
    Log(this, "MultiImage operations - end");
    return summary;
}

std::vector<std::string> ListMultiImageFrames(const std::string& folder) {
    std::vector<std::string> frames;
    for (const std::string& path : FindFilesByMasks(folder, {"*.jpg", "*.png", "*.jpeg"})) {
        if (!IsOperationSideFile(fs::path(path).filename().string()))
            frames.push_back(path);
    }
    return frames;
}

void ApplyOperationsToFolder(TEditorImageOperations& operations, const std::string& picturePath,
                             const std::string& operationsFile,
                             const std::function<void(const std::string&)>& openPicture,
                             const std::function<void()>& operationsLoaded) {
    std::error_code error;
    if (operationsFile.empty() || !fs::is_regular_file(operationsFile, error))
        return;
    if (!fs::is_regular_file(picturePath, error))
        throw TMultiImageRunException(FORMAT("Unable to open. File not found: \"%s\"", picturePath));
    TUndoRedo& history = operations.UndoRedo();
    TBGRABitmap picture;
    TPoint density;
    LoadPictureWithResolution(picturePath, picture, density);
    if (openPicture)
        openPicture(picturePath);
    else
        history.AddOriginalBitmap(picture);
    history.LoadOperationsFromFile(operationsFile);
    if (operationsLoaded)
        operationsLoaded();
    const std::string folder = ExtractFileFolder(picturePath);
    operations.RunMultiImageOperations(folder.empty() ? "./" : folder,
                                       ListMultiImageFrames(folder.empty() ? "." : folder), history,
                                       msfOriginal);
    fs::remove(operationsFile, error);
}
