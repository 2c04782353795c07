#include "editor/editor_image_operations.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "editor/editor_command_line.h"
#include "imageview/effect_commands.h"
#include "imaging/edit_commands.h"
#include "imaging/picture_files.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_transparency.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsSideFile(const std::string& path) {
    return path.find("_texture_bitmap") != std::string::npos ||
           path.find("_watermark_bitmap") != std::string::npos;
}

std::string LowerExtension(const std::string& path) {
    return LowerCase(fs::path(path).extension().string());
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
    case udaTransparent:
        if (auto* transparent = dynamic_cast<TURTransparentCommand*>(self)) {
            TBGRAPixel color = transparent->Color;
            color.alpha = 255;
            ChangeColorToTransparent(bitmap, transparent->Tolerance, color, transparent->BackgroundColor);
        }
        break;
    case udaObjectDetection:
        if (auto* detection = dynamic_cast<TURObjectDetectionCommand*>(self)) {
            const TBGRAPixel background = detection->BackgroundColor;
            ApplyObjectDetection(bitmap, detection->Points, detection->KeepTransparency, background.red,
                                 background.green, background.blue, background.alpha, false, nullptr);
        }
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
        if (auto* crop = dynamic_cast<TURCropCommand*>(self))
            CropImage(bitmap, crop->Rect, crop->RemoveBackgroundOnly);
        break;
    case udaResize:
        if (auto* resize = dynamic_cast<TURResizeCommand*>(self)) {
            bitmap = bitmap.Resample(resize->Target.Width(), resize->Target.Height(),
                                     TResampleMode::rmFineResample);
            density = resize->NewResolution;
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

void TEditorImageOperations::SaveMultiImageResult(const std::string& targetFolder, int saveFormat,
                                                  const std::string& picturePath, TBGRABitmap& bitmap,
                                                  TPoint density) const {
    if (HasTransparency(bitmap) && PictureBackgroundColor.alpha != 0)
        ChangeTransparentPictureBackgroundToColorBackground(bitmap, PictureBackgroundColor);
    const fs::path name = fs::path(picturePath).filename();
    std::string outputName = name.string();
    if (saveFormat == msfPNG)
        outputName = name.stem().string() + ".png";
    else if (saveFormat == msfJPEG)
        outputName = name.stem().string() + ".jpg";
    const std::string output = IncludeTrailingPathDelimiter(targetFolder) + outputName;
    Log(this, "MultiImage operations - Saving file: " + output);
    SaveImageToFile(bitmap, output, JPGCompressionQuality, PNGCompressionLevel, density.x, density.y);
}

void TEditorImageOperations::RunMultiImageOperations(const std::string& targetFolder,
                                                     const std::vector<std::string>& pictures,
                                                     const TUndoRedo& history, int saveFormat) {
    std::error_code error;
    if (targetFolder.empty() || !fs::is_directory(targetFolder, error))
        return;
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
    for (const std::string& picture : pictures) {
        window->ProcessMessages();
        TURCommandList commands;
        history.GetMultiPicturesCommands(commands);
        if (commands.empty()) {
            window->StepProgress();
            continue;
        }
        TBGRABitmap bitmap;
        TPoint density;
        const std::string ext = LowerExtension(picture);
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
            LoadPictureWithResolution(picture, bitmap, density);
        } else {
            TPoint ignored;
            LoadPictureWithResolution(picture, bitmap, ignored);
            density = TPoint();
        }
        Log(this, "MultiImage operations - File: " + picture);
        for (const TURCommandPtr& command : commands) {
            Log(this, "MultiImage operations - Command: " + command->GetName());
            if (command->IsMultiPicturesActive())
                ApplyMultiImageCommand(*command, bitmap, density);
        }
        SaveMultiImageResult(targetFolder, saveFormat, picture, bitmap, density);
        window->StepProgress();
    }
    Log(this, "MultiImage operations - end");
}

std::vector<std::string> ListMultiImageFrames(const std::string& folder) {
    std::vector<std::string> frames;
    for (const std::string& path : FindFilesByMasks(folder, {"*.jpg", "*.png", "*.jpeg"})) {
        if (!IsSideFile(fs::path(path).filename().string()))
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
    TUndoRedo& history = operations.UndoRedo();
    if (openPicture) {
        openPicture(picturePath);
    } else {
        TBGRABitmap picture;
        TPoint density;
        LoadPictureWithResolution(picturePath, picture, density);
        history.AddOriginalBitmap(picture);
    }
    history.LoadOperationsFromFile(operationsFile);
    if (operationsLoaded)
        operationsLoaded();
    const std::string folder = ExtractFileFolder(picturePath);
    operations.RunMultiImageOperations(folder.empty() ? "./" : folder,
                                       ListMultiImageFrames(folder.empty() ? "." : folder), history,
                                       msfOriginal);
    fs::remove(operationsFile, error);
}
