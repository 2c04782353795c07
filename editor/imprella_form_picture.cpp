// TForm1's picture routines: loading, saving and the information line, the zoom entry point, the colour
// pipeline and the shadow apply, the extra-feature switch, the total ghost, the automatic crop, the
// resize and the main form's side of the edit history.
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "editor/background_removal.h"
#include "editor/crop_panel.h"
#include "editor/histogram_image.h"
#include "editor/imprella_form.h"
#include "editor/reflection_toolbar_form.h"
#include "editor/shadow_panel.h"
#include "editor/text_watermark_panel.h"
#include "editor/texture_panel.h"
#include "editor/undo_redo_tool_bar_form.h"
#include "editor/view_input.h"
#include "imageview/effect_commands.h"
#include "imageview/image_view.h"
#include "imageview/image_view_widget.h"
#include "imaging/edit_commands.h"
#include "imaging/ghost_overlay.h"
#include "imaging/picture_compositing.h"
#include "imaging/picture_files.h"
#include "imaging/picture_transparency.h"
#include "imaging/ratio_text.h"
#include "look/bgra_controls.h"
#include "look/components.h"
#include "look/form_theme.h"
#include "look/theme_manager.h"
#include "toolbars/adjust_colors_tool_bar_form.h"
#include "toolbars/image_resize_tool_bar_form.h"
#include "toolbars/remove_background_tool_bar_form.h"
#include "toolbars/tool_bar_controls.h"

#include <QApplication>
#include <QMenu>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsOverwriteFileQuestion{"imprellaformunit.rsoverwritefilequestion",
    "A file with name \"%s\" already exists.\r\n\r\nAre you sure you want to overwrite it?"};

constexpr TResourceString rsPictureInfo{"imprellaformunit.rspictureinfo",
                                        "Width: %d, Height: %d, Aspect Ratio: %s, DPI: %d"};
constexpr TResourceString rsShowInFolderHint{"imprellaformunit.rsshowinfolderhint",
                                             "LEFT MOUSE BUTTON to show in folder"};
constexpr TResourceString rsFileTypeNotAllowed{"imprellaformunit.rsfiletypenotallowed",
    "Unable to open. File type not allowed."};
constexpr TResourceString rsFileNotFound{"imprellaformunit.rsfilenotfound",
    "Unable to open. File not found."};

constexpr const char* PhotoEditorCaption = "Photo Editor";

bool AcceptedExtension(const std::string& extension) {
    for (const char* accepted : {".bmp", ".jpg", ".jpeg", ".jpe", ".jfif", ".png", ".tif", ".tiff"}) {
        if (extension == accepted)
            return true;
    }
    return false;
}

const char* ZoomTypeName(int zoomType) {
    switch (zoomType) {
    case ztZoomIn:
        return "ztZoomIn";
    case ztZoomOut:
        return "ztZoomOut";
    default:
        return "ztPercent";
    }
}

std::string LowerExtension(const std::string& fileName) {
    return LowerCase(fs::path(fileName).extension().string());
}

} // namespace

// --- The picture.

void TForm1::LoadPicture(const std::string& fileName) {
    Log(this, FORMAT("Load image: %s", fileName));
    TVyxBGRAImageManipulation& view = ImageView();
    TTotalGhost& ghost = view.Ghost();
    ghost.Composite.reset();
    ghost.Overlay.reset();
    CropPanel->SetProportionPreset(
        std::to_string(std::max(CropPanel->_cbProportionPresets->currentIndex(), 0)), true);
    const std::string extension = LowerCase(fs::path(fileName).extension().string());
    Log(this, FORMAT("Image extension: %s", extension));
    if (!AcceptedExtension(extension)) {
        AppMessageBox(rsFileTypeNotAllowed.Text(), PhotoEditorCaption, MB_ICONEXCLAMATION,
                      false);
        return;
    }
    if (!fs::is_regular_file(fileName)) {
        AppMessageBox(rsFileNotFound.Text(), PhotoEditorCaption, MB_ICONEXCLAMATION, false);
        return;
    }
    imgBackground->LoadFromResource("BackgroundImage01");
    std::unique_ptr<IWaitWindow> window = WaitWindowFactory ? WaitWindowFactory() : CreateSilentWaitWindow();
    window->SetMessage(PleaseWaitMessage);
    window->HideProgress();
    window->Show();
    struct TFinally {
        TForm1& form;
        ~TFinally() {
            form.ImageViewWidget->show();
            form.ZoomInProgress = false;
        }
    };
    {
        TFinally finally{*this};
        ZoomInProgress = true;
        ImageViewWidget->hide();
        ImageViewWidget->setGeometry(0, 0, PanelImage->width(), PanelImage->height());
        window->ProcessMessages();
        TBGRABitmap picture;
        TPoint density;
        LoadPictureWithResolution(fileName, picture, density);
        view.GetCameraImageDimension().SetDimension(0, 0);
        SetCaption(fileName);
        // A name without its folder keeps the folder it was found in.
        PicturePath = fs::absolute(fileName).string();
        FUndoRedoToolBarForm->SetFolder(ExtractFileFolder(PicturePath));
        FUndoRedoToolBarForm->SetFileName(fs::path(PicturePath).filename().string());
        view.ImageInfo().SetResolution(density);
        PictureResolution = TPoint{view.ImageInfo().CurrentX, view.ImageInfo().CurrentY};
        FImageResizeToolBarForm->SelectResolution(view.ImageInfo().CurrentX);
        LoadPictureFromBitmap(picture, true);
        view.SetCloneSourcePoint(TPoint{0, 0});
    }
    window.reset();
    HistogramImage->SetSource(&view.Bitmap);
}

void TForm1::LoadPictureFromBitmap(const TBGRABitmap& bitmap, bool addOriginal) {
    Log(this, "Load Image from Bitmap");
    TVyxBGRAImageManipulation& view = ImageView();
    if (!ImageViewWidget->isVisible())
        ImageViewWidget->show();
    view.ClearOriginalBitmap();
    view.SetBitmap(&bitmap);
    ImageOperations->ImageLoaded = true;
    view.GetCameraImageDimension().SetDimension(bitmap.Width(), bitmap.Height());
    ShowToolPanel(false, nullptr, true);
    if (addOriginal)
        History().AddOriginalBitmap(bitmap);
    else
        SyncHistoryPicture();
    ImageOperations->ImageWidth = std::uint16_t(bitmap.Width());
    ImageOperations->ImageHeight = std::uint16_t(bitmap.Height());
    ViewInput->LastDetectionPoint = TPoint{0, 0};
    view.ResetCropArea(false);
    FAdjustColorsToolBarForm->Reset(true);
    FRemoveBackgroundToolBarForm->ClearObjectDetectionPoints();
    FRemoveBackgroundToolBarForm->SetBackgroundTransparentColor(BGRAPixelTransparent);
    const int percent = view.GetZoomPercent();
    // A small picture fits at more than the slider's range: the range grows with it.
    ViewInput->tbPercentageZoom->SetMax(std::max(300, percent));
    ViewInput->tbPercentageZoom->SetMin(percent);
    ViewInput->tbPercentageZoom->SetPosition(percent);
    RefreshImageInfo();
    FImageResizeToolBarForm->LoadImageSize(false);
    FImageResizeToolBarForm->edtWidth->SetMaxValue(bitmap.Width());
    FImageResizeToolBarForm->edtHeight->SetMaxValue(bitmap.Height());
    CropPanel->SetMaxCropSpinEditsValues();
    lblImagePath->setEnabled(true);
    lblImageInfo->setEnabled(true);
    TexturePanel->btnSelectTexture->setEnabled(true);
    TexturePanel->btnRemoveTexture->setEnabled(true);
    TextWatermarkPanel->PictureLoaded();
    view.SetCloneSourcePoint(TPoint{0, 0});
    view.Ghost().Folder = ExtractFileFolder(PicturePath);
    RefreshTotalGhost();
}

void TForm1::SyncHistoryPicture() {
    TUndoRedo& history = History();
    if (history.CurrentBitmap)
        *history.CurrentBitmap = ImageView().FullPicture.SharedCopy();
}

void TForm1::ShowEditedPicture(const TBGRABitmap& picture) {
    TVyxBGRAImageManipulation& view = ImageView();
    view.FullPicture = picture;
    view.ApplyBitmapChanges(picture);
    SyncHistoryPicture();
}

void TForm1::SavePicture(const std::string& fileName) {
    if (!PictureLoaded() || fileName.empty())
        return;
    std::unique_ptr<IWaitWindow> window = WaitWindowFactory ? WaitWindowFactory() : CreateSilentWaitWindow();
    window->SetMessage(PleaseWaitMessage);
    window->HideProgress();
    window->Show();
    window->ProcessMessages();
    TVyxBGRAImageManipulation& view = ImageView();
    view.ResetZoom();
    TBGRABitmap out = view.Bitmap;
    TextWatermarkPanel->RenderOverlay(out, TextWatermarkPanel->TextOverlayID);
    TextWatermarkPanel->RenderOverlay(out, TextWatermarkPanel->WatermarkOverlayID);
    std::string target = fileName;
    if (fs::path(target).extension().empty())
        target += ".jpg";
    if (ImageOperations->PictureBackgroundColor.alpha != 0)
        ChangeTransparentPictureBackgroundToColorBackground(out, ImageOperations->PictureBackgroundColor);
    SaveImageToFile(out, fs::absolute(target), ImageOperations->JPGCompressionQuality,
                    ImageOperations->PNGCompressionLevel, view.ImageInfo().CurrentX,
                    view.ImageInfo().CurrentY);
    // Only a written file counts: a failed save leaves the edits to be saved.
    FUndoRedoToolBarForm->OperationsSaved = true;
}

void TForm1::SaveAsActionExecute() {
    if (!PictureLoaded())
        return;
    ImageView().ResetZoom();
    const fs::path picture(PicturePath);
    const std::string extension = LowerCase(picture.extension().string());
    int filterIndex = 1;
    if (extension == ".tiff" || extension == ".tif")
        filterIndex = 5;
    else if (extension == ".png")
        filterIndex = 4;
    else if (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe" || extension == ".jfif")
        filterIndex = 3;
    else if (extension == ".bmp")
        filterIndex = 2;
    std::string fileName = picture.stem().string();
    if (!Dialogs.SavePictureFile || !Dialogs.SavePictureFile(fileName, picture.extension().string(),
                                                             picture.parent_path().string(), filterIndex))
        return;
    std::string target = fileName;
    const std::string chosen = LowerExtension(fileName);
    const bool known = chosen == ".tiff" || chosen == ".tif" || chosen == ".png" || chosen == ".jpg" ||
                       chosen == ".jpeg" || chosen == ".jpe" || chosen == ".jfif" || chosen == ".bmp";
    if (!known) {
        static const char* const extensions[] = {".jpg", ".jpg", ".bmp", ".jpg", ".png", ".tif"};
        target += extensions[filterIndex >= 1 && filterIndex <= 5 ? filterIndex : 0];
    }
    if (fs::exists(target) &&
        AppMessageBox(
            FORMAT(rsOverwriteFileQuestion.Text(), target),
            windowTitle().toStdString(), MB_YESNO | MB_ICONQUESTION, false) != IDYES)
        return;
    SavePicture(target);
    PicturePath = target;
    FUndoRedoToolBarForm->SetFolder(ExtractFileFolder(target));
    FUndoRedoToolBarForm->SetFileName(fs::path(target).filename().string());
    SetCaption(target);
    RefreshImageInfo();
}

void TForm1::RefreshImageInfo() {
    TVyxBGRAImageManipulation& view = ImageView();
    const int width = std::max(view.FullPicture.Width(), 0);
    const int height = std::max(view.FullPicture.Height(), 0);
    const std::string ratio = AspectRatioToStr(width, height, false);
    const std::string info = FORMAT(rsPictureInfo.Text(), width, height, ratio, int(view.ImageInfo().CurrentX));
    const QString infoText = QString::fromStdString(info);
    const QString pathText = QString::fromStdString(PicturePath);
    const bool changed = lblImageInfo->text() != infoText || lblImagePath->text() != pathText;
    lblImageInfo->setText(infoText);
    lblImageInfo->setToolTip(infoText);
    lblImagePath->setText(pathText);
    lblImagePath->setToolTip(
        QString::fromStdString(FORMAT("%s, %s", rsShowInFolderHint.Text(), PicturePath)));
    if (changed)
        Log(this, "ImageInfo: " + info + ", ImagePath: " + PicturePath);
}

void TForm1::RefreshTotalGhost() {
    TTotalGhost& ghost = ImageView().Ghost();
    if (ghost.Disabled)
        return;
    if (!ghost.Composite)
        ghost.BuildGhostBitmap();
    if (!ghost.Composite)
        return;
    TBGRABitmap picture = *ghost.Composite;
    for (const TURCommandPtr& command : History().UndoList) {
        const TUndoRedoAction action = command->GetAction();
        if (action == udaRotate || action == udaCrop || action == udaResize)
            command->Execute(picture, 0);
    }
    ghost.Overlay = std::make_unique<TBGRABitmap>(picture);
}

// --- Zoom.

void TForm1::ApplyZoom(int zoomType, const std::string& percent, int x, int y) {
    if (!PictureLoaded() || ZoomInProgress)
        return;
    ZoomInProgress = true;
    struct TFinally {
        TForm1& form;
        int type;
        const std::string& text;
        ~TFinally() {
            Log(&form, FORMAT("ApplyZoom - ZoomType: %s, Percent: %s", ZoomTypeName(type), text));
            form.ZoomInProgress = false;
            form.RefreshImageInfo();
        }
    } finally{*this, zoomType, percent};
    ImageView().Zoom(TZoomType(zoomType), percent, x, y);
    BackgroundRemoval->PreviewRefresh();
    ViewInput->UpdateScrollBars();
    if (FAdjustColorsToolBarForm->pnlAdjustToolbar->isVisible())
        AdjustColors(false);
}

void TForm1::FitToWindow() {
    if (PictureLoaded())
        ApplyZoom(ztPercent, "Window", -1, -1);
}

// --- Colours.

void TForm1::AdjustColors(bool apply) {
    TAdjustColorsToolBarForm& adjust = *FAdjustColorsToolBarForm;
    if (apply)
        Log(this,
            FORMAT(
                "AdjustColors - Sharpen: %d, Saturation: %d, Brightness: %d, GammaRed: %d, GammaGreen: %d, "
                "GammaBlue: %d, Contrast: %d",
                adjust.tbSharpen->Position(), adjust.tbSaturation->Position(),
                adjust.tbBrightness->Position(), adjust.tbGammaRed->Position(),
                adjust.tbGammaGreen->Position(), adjust.tbGammaBlue->Position(),
                adjust.tbContrast->Position()));
    const TColorAdjustRecord record = adjust.AdjustRecord();
    ApplyColorPipeline(record.Sharpen, record.Saturation, record.SaturationMin, record.SaturationMax,
                       record.Brightness, record.BrightnessMin, record.BrightnessMax, record.GammaRed,
                       record.GammaGreen, record.GammaBlue, record.GammaMin, record.GammaMax, record.Contrast,
                       apply);
}

void TForm1::ApplyColorPipeline(int sharpen, int saturation, int saturationMin, int saturationMax,
                                int brightness, int brightnessMin, int brightnessMax, int gammaRed,
                                int gammaGreen, int gammaBlue, int gammaMin, int gammaMax, int contrast,
                                bool apply) {
    if (!PictureLoaded())
        return;
    TVyxBGRAImageManipulation& view = ImageView();
    std::unique_ptr<IWaitWindow> window = WaitWindowFactory ? WaitWindowFactory() : CreateSilentWaitWindow();
    struct TFinally {
        TForm1& form;
        bool apply;
        ~TFinally() {
            TVyxBGRAImageManipulation& shown = form.ImageView();
            form.HistogramImage->SetSource(apply ? &shown.Bitmap : &shown.VirtualScreen());
        }
    } finally{*this, apply};
    window->SetMessage(PleaseWaitMessage);
    window->SetProgress(0, 3, 0);
    window->Show();
    window->ProcessMessages();
    TBGRABitmap work = apply ? view.FullPicture : ViewBackupBitmap;
    if (sharpen != 0) {
        work = view.FullPicture;
        TImageOperations::Sharpen(work, sharpen);
        if (!apply)
            work = work.Resample(ViewBackupBitmap.Width(), ViewBackupBitmap.Height(),
                                 TResampleMode::rmFineResample);
    }
    window->StepProgress();
    TImageOperations::AdjustHueSaturationBrightness(work, 0, 0, saturation, saturationMin, saturationMax,
                                                    brightness, brightnessMin, brightnessMax);
    window->StepProgress();
    TImageOperations::AdjustGamma(work, std::int16_t(gammaRed), std::int16_t(gammaGreen),
                                  std::int16_t(gammaBlue), std::int16_t(gammaMin), std::int16_t(gammaMax));
    window->StepProgress();
    TImageOperations::AdjustContrast(work, contrast);
    window->StepProgress();
    if (!apply) {
        view.ResampledBitmap = work;
        view.RenderAndRepaint();
    } else {
        ShowEditedPicture(work);
    }
}

void TForm1::bcbAdjustColorsApplyClick() {
    if (!PictureLoaded())
        return;
    AdjustColors(true);
    FAdjustColorsToolBarForm->RecordAdjustment();
    FAdjustColorsToolBarForm->Reset(true);
}

void TForm1::btnShadowApplyClick() {
    if (!PictureLoaded())
        return;
    RunWithWait(
        [this] {
            TVyxBGRAImageManipulation& view = ImageView();
            const TShadowParameters parameters = view.ShadowParameters();
            const TBGRABitmap shadow =
                CreateShadowImage(view.FullPicture, parameters, true, nullptr, 10000, 10000);
            ShowEditedPicture(shadow);
            History().AddShadow(parameters, false, -1);
        },
        true);
    ShadowPanel->cbShadow->SetChecked(false);
}

// --- Extra features, ghost, automatic crop and resize.

void TForm1::cbExtraFeaturesChange(int index) {
    if (index < 0 || index > 4)
        return;
    CurrentExtraFeature = index;
    TVyxBGRAImageManipulation& view = ImageView();
    QWidget* reflection = FReflectionToolbarForm->pnlExtraFeatureReflectionToolbar;
    for (QWidget* panel : std::initializer_list<QWidget*>{
             reflection, TextWatermarkPanel->pnlTextWatermarkText,
             TextWatermarkPanel->pnlTextWatermarkWatermark, ShadowPanel->pnlShadow, TexturePanel->pnlTexture})
        panel->hide();
    view.SetShadowSelection(false);
    view.SetTextureSelection(false);
    ShadowPanel->cbShadow->SetChecked(false);
    TexturePanel->cbTexture->SetChecked(false);
    TextWatermarkPanel->cbAddText->SetChecked(false);
    FReflectionToolbarForm->cbApplyReflection->SetChecked(false);
    switch (index) {
    case 0:
        reflection->show();
        FReflectionToolbarForm->cbApplyReflection->SetChecked(true);
        FReflectionToolbarForm->_tbReflectionGamma->SetPosition(
            int(std::nearbyint(view.ReflectionParameters().Gamma * 1000)));
        FReflectionToolbarForm->_tbReflectionIntensity->SetPosition(
            int(std::nearbyint(view.ReflectionParameters().Intensity * 100)));
        break;
    case 1:
        TextWatermarkPanel->pnlTextWatermarkText->setFixedHeight(
            ComponentTag(TextWatermarkPanel->pnlTextWatermarkText));
        TextWatermarkPanel->pnlTextWatermarkText->show();
        TextWatermarkPanel->cbAddText->SetChecked(true);
        break;
    case 2:
        TextWatermarkPanel->pnlTextWatermarkWatermark->setFixedHeight(
            ComponentTag(TextWatermarkPanel->pnlTextWatermarkWatermark));
        TextWatermarkPanel->pnlTextWatermarkWatermark->show();
        break;
    case 3:
        ShadowPanel->ShowParameters();
        ShadowPanel->pnlShadow->show();
        ShadowPanel->cbShadow->SetChecked(true);
        break;
    default:
        TexturePanel->DrawPreview();
        TexturePanel->ShowParameters();
        TexturePanel->pnlTexture->show();
        TexturePanel->cbTexture->SetChecked(true);
        break;
    }
    SetComponentTag(_btnExtraFeature, index == 0 || index == 3 || index == 4 ? 1 : 0);
    _btnExtraFeature->SetCaption(pmExtraFeatures->actions().at(index)->text());
    ApplyTheme(_btnExtraFeature);
}

void TForm1::bcbTotalGhostClick() {
    TTotalGhost& ghost = ImageView().Ghost();
    ghost.Disabled = !ghost.Disabled;
    CropPanel->bcbTotalGhost->SetDown(!ghost.Disabled);
    RunWithWait([this] { RefreshTotalGhost(); }, false, "Rendering Ziduv Eziri...");
    ImageView().RenderAndRepaint();
}

void TForm1::bcbAutoCropClick() {
    if (!PictureLoaded())
        return;
    Log(this, "AutoCrop");
    TVyxBGRAImageManipulation& view = ImageView();
    TRect area;
    view.GetAutoCropArea(area, Settings.AutoCrop);
    view.SetCropArea(area);
    const TRect original = view.GetCropAreaInOriginalImage();
    CropPanel->ShowCropSize(original.Width(), original.Height());
    view.RenderAndRepaint();
}

void TForm1::FImageResizeToolBarFormImageResize(int width, int height) {
    if (!PictureLoaded() || width <= 0 || height <= 0)
        return;
    TVyxBGRAImageManipulation& view = ImageView();
    const TBGRABitmap resized = view.FullPicture.Resample(width, height, TResampleMode::rmFineResample);
    const TPoint previous = PictureResolution;
    LoadPictureFromBitmap(resized, false);
    PictureResolution = TPoint{view.ImageInfo().CurrentX, view.ImageInfo().CurrentY};
    History().AddResize(TRect{0, 0, width, height}, previous, PictureResolution, false, -1);
    view.ResetZoom();
}

// --- The edit history.

void TForm1::ShowPictureSizeInFields() {
    const TVyxBGRAImageManipulation& view = ImageView();
    const int width = view.FullPicture.Width(), height = view.FullPicture.Height();
    FImageResizeToolBarForm->SetWidthValue(width, width);
    FImageResizeToolBarForm->SetHeightValue(height, height);
    FImageResizeToolBarForm->LoadImageSize(false);
    CropPanel->edtCropWidth->SetMaxValue(width);
    CropPanel->edtCropHeight->SetMaxValue(height);
}

void TForm1::FUndoRedoToolBarFormAfterUndoRedo() {
    TVyxBGRAImageManipulation& view = ImageView();
    const int width = view.FullPicture.Width(), height = view.FullPicture.Height();
    ShowPictureSizeInFields();
    const TRect area = view.GetCropAreaInOriginalImage();
    CropPanel->ShowCropSize(area.Width(), area.Height());
    BackgroundWorkBitmap.Fill(BGRAPixelTransparent);
    ImageOperations->ImageWidth = std::uint16_t(width);
    ImageOperations->ImageHeight = std::uint16_t(height);
    if (FAdjustColorsToolBarForm->pnlAdjustToolbar->isVisible())
        AdjustColors(false);
}

void TForm1::FUndoRedoToolBarFormChangeNameOfTheOpenFile(const std::string& newName) {
    SetCaption(newName);
    PicturePath = newName;
    FUndoRedoToolBarForm->SetFolder(ExtractFileFolder(newName));
    FUndoRedoToolBarForm->SetFileName(fs::path(newName).filename().string());
    RefreshImageInfo();
}

void TForm1::ImageOperationsImageUndoRedoExecute(TUndoRedoAction action, const TURCommandPtr& command,
                                                 bool undone) {
    if (!command)
        return;
    TObject* self = command->GetSelf();
    if (action == udaResize) {
        if (auto* resize = dynamic_cast<TURResizeCommand*>(self)) {
            const TPoint resolution = undone ? resize->PreviousResolution : resize->NewResolution;
            ImageView().ImageInfo().SetResolution(resolution);
            PictureResolution = TPoint{ImageView().ImageInfo().CurrentX, ImageView().ImageInfo().CurrentY};
            FImageResizeToolBarForm->SelectResolution(ImageView().ImageInfo().CurrentX);
        }
    } else if (action == udaBackgroundType && !undone) {
        if (auto* background = dynamic_cast<TURBackgroundTypeCommand*>(self))
            FRemoveBackgroundToolBarForm->SetBackgroundColor(background->Color);
    }
}
