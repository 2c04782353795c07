#include "imaging/image_program.h"

#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "imaging/edit_commands.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/picture_files.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_transparency.h"

#include <cmath>
#include <mutex>
#include <stdexcept>

namespace {

namespace T = ImageOperationsTexts;

std::mutex cutOutLock;
TMaskAndPictureCutOut maskAndPictureCutOut;

std::int32_t Rnd(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

TPoint ResolutionOrDefault(TPoint resolution) {
    return TPoint{resolution.x == 0 ? 72 : resolution.x, resolution.y == 0 ? 72 : resolution.y};
}

template <class T> const T* As(const TURCommandPtr& command) {
    return dynamic_cast<const T*>(command->GetSelf());
}

// One replay: the working picture, the sizes at the start of the steps (W0, H0) and now (W, H).
class TReplay {
public:
    TReplay(TImageOperations& operations, TBytes& stream, TImageProgramCommandAdditionalInfo& info,
            IPleaseWaitForm* pleaseWait)
        : operations_(operations), stream_(stream), info_(info), pleaseWait_(pleaseWait) {}

    void Show(const TResourceString& text) const { Show(text.Text(), 1); }
    void Show(const std::string& text, int line) const {
        if (pleaseWait_) {
            pleaseWait_->ShowMessage(text, line);
        }
    }

    // Decodes the picture the first time a step needs pixels: the tool's output file when there is one,
    // otherwise the stream, which stays until the result replaces it.
    void Load() {
        if (loaded_ || !bitmap.Empty()) {
            return;
        }
        const std::string& output = info_.BackgroundRemovalInfo.OutputFile;
        if (!output.empty() && IsFile(output)) {
            TPoint resolution;
            LoadPictureWithResolution(output, bitmap, resolution);
            Log(&operations_, FORMAT("Image loaded from `%s`.", output));
        } else {
            std::unique_ptr<TImageReader> reader =
                ImageHandlers().CreateReaderForData(stream_.data(), stream_.size());
            if (!reader) {
                throw TImageCodecException(WrongImageFormatText);
            }
            reader->ImageRead(stream_, bitmap);
            Log(&operations_, "Image loaded from stream.");
        }
        loaded_ = true;
        SetSize();
    }

    // Whether the picture was decoded: a step ran on its pixels.
    bool Loaded() const { return loaded_; }

    void SetSize() {
        W = bitmap.Width();
        H = bitmap.Height();
    }

    // A rectangle recorded on the picture as the steps began, mapped onto the current picture.
    TRect MapToCurrent(const TRect& rect) const {
        if (W0 <= 0 || H0 <= 0) {
            return rect;
        }
        const double sx = W / W0, sy = H / H0;
        return TRect{Rnd(rect.Left * sx), Rnd(rect.Top * sy), Rnd(rect.Right * sx), Rnd(rect.Bottom * sy)};
    }

    TBGRABitmap bitmap;
    double W = 0, H = 0, W0 = 0, H0 = 0;

private:
    TImageOperations& operations_;
    TBytes& stream_;
    TImageProgramCommandAdditionalInfo& info_;
    IPleaseWaitForm* pleaseWait_;
    bool loaded_ = false;
};

TAdjustValue Adjust(std::int32_t value, std::int32_t extra1, std::int32_t extra2) {
    return TAdjustValue{value, extra1, extra2};
}

void DrawOverlay(TReplay& replay, const TURTextAndWatermarkCommand& command, TSize displaySize) {
    if (command.Overlay.Empty()) {
        return;
    }
    TBGRABitmap& bitmap = replay.bitmap;
    const double displayWidth = displaySize.cx > 0 ? displaySize.cx : replay.W0;
    const double displayHeight = displaySize.cy > 0 ? displaySize.cy : replay.H0;
    const double sx = bitmap.Width() / displayWidth, sy = bitmap.Height() / displayHeight;
    const int width = Rnd(bitmap.Width() * static_cast<double>(command.Overlay.Width()) / replay.W0);
    const int height = Rnd(bitmap.Height() * static_cast<double>(command.Overlay.Height()) / replay.H0);
    if (width < 1 || height < 1) {
        return;
    }
    const TBGRABitmap overlay = command.Overlay.Resample(width, height, TResampleMode::rmFineResample);
    bitmap.PutImage(Rnd(command.Position.x * sx), Rnd(command.Position.y * sy), overlay,
                    TDrawMode::dmLinearBlend);
}

} // namespace

TImageProgram TakeImageProgram(const TImageOperations& operations, std::vector<TURCommandPtr> sortedCommands,
                               TSize displaySize, TPoint resolution) {
    TImageProgram program;
    program.Commands = std::move(sortedCommands);
    program.DisplaySize = displaySize;
    program.Resolution = ResolutionOrDefault(resolution);
    program.PictureBackgroundColor = operations.PictureBackgroundColor;
    program.JPGCompressionQuality = operations.JPGCompressionQuality;
    program.PNGCompressionLevel = operations.PNGCompressionLevel;
    return program;
}

void SetMaskAndPictureCutOut(TMaskAndPictureCutOut cutOut) {
    std::lock_guard<std::mutex> guard(cutOutLock);
    maskAndPictureCutOut = std::move(cutOut);
}

void PreEditOperations(TImageOperations& operations, TObject*, TBytes& pictureStream,
                       TPictureInfo& pictureInfo, TBytes* maskStream, const TPictureInfo& maskInfo,
                       TImageProgramCommandAdditionalInfo& additionalInfo, IPleaseWaitForm* pleaseWait,
                       TImageProgram& program) {
    const std::vector<TURCommandPtr>& commands = program.Commands;
    TBackgroundRemovalInfo& removal = additionalInfo.BackgroundRemovalInfo;
    Log(&operations, FORMAT("PreEdit operations [%d] - begin", static_cast<std::int32_t>(commands.size())));
    TReplay replay(operations, pictureStream, additionalInfo, pleaseWait);
    replay.Show(T::rspleasewait.Text() + " - " + T::rsapplyingpreeditoperations.Text(), 0);
    replay.Show(T::rsoperationloading);

    bool hasRemoval = false;
    for (const TURCommandPtr& command : commands) {
        hasRemoval = hasRemoval || command->GetAction() == udaBackgroundRemoval;
    }
    const bool delegated = hasRemoval && removal.ToolType == brtNew;
    if (delegated) {
        replay.W = pictureInfo.Width;
        replay.H = pictureInfo.Height;
    } else if (!commands.empty()) {
        replay.Load();
        if (additionalInfo.CameraRotation != 0) {
            TImageOperations::TurnByCameraRotation(replay.bitmap, additionalInfo.CameraRotation);
            replay.SetSize();
        }
    }
    replay.W0 = replay.W;
    replay.H0 = replay.H;

    const TURRotateCommand* rotate = nullptr;
    const TURCropCommand* crop = nullptr;
    const TURAdjustCommand* adjust = nullptr;
    const TBGRAPixel background = program.PictureBackgroundColor;
    for (const TURCommandPtr& command : commands) {
        Log(&operations, FORMAT("PreEdit operations - Command: %s", command->GetName()));
        switch (command->GetAction()) {
        case udaRotate:
            replay.Show(T::rsoperationrotate);
            rotate = As<TURRotateCommand>(command);
            if (delegated) {
                Log(&operations, "  ...passed to CLIPORA2");
            } else if (rotate) {
                replay.Load();
                replay.bitmap = RotateImage(replay.bitmap, rotate->Angle, false);
                replay.SetSize();
            }
            break;
        case udaTransparent:
            replay.Show(T::rsoperationbackground);
            if (const auto* transparent = As<TURTransparentCommand>(command)) {
                replay.Load();
                TBGRAPixel color = transparent->Color;
                color.alpha = 255;
                ChangeColorToTransparent(replay.bitmap, transparent->Tolerance, color,
                                         transparent->BackgroundColor);
            }
            break;
        case udaObjectDetection:
            replay.Show(T::rsoperationbackground);
            if (const auto* detection = As<TURObjectDetectionCommand>(command)) {
                replay.Load();
                const TBGRAPixel c = detection->BackgroundColor;
                TImageOperations::ApplyObjectDetection(replay.bitmap, detection->Points,
                                                       detection->KeepTransparency, c.red, c.green, c.blue,
                                                       c.alpha, false, nullptr);
            }
            break;
        case udaAdjust:
            replay.Show(T::rsoperationadjust);
            adjust = As<TURAdjustCommand>(command);
            if (delegated) {
                Log(&operations, "  ...passed to CLIPORA2");
            } else if (adjust) {
                replay.Load();
                AdjustColorsInReplayOrder(replay.bitmap, adjust->Adjust);
            }
            break;
        case udaCrop:
            replay.Show(T::rsoperationcrop);
            crop = As<TURCropCommand>(command);
            if (crop)
                CheckCropRect(replay.MapToCurrent(crop->Rect), replay.W, replay.H);
            if (delegated) {
                Log(&operations, "  ...passed to CLIPORA2");
            } else if (crop) {
                replay.Load();
                CropImage(replay.bitmap, replay.MapToCurrent(crop->Rect), crop->RemoveBackgroundOnly);
                replay.SetSize();
            }
            break;
        case udaResize:
            if (const auto* resize = As<TURResizeCommand>(command)) {
                replay.Load();
                replay.Show(T::rsoperationresize);
                program.Resolution = ResolutionOrDefault(resize->NewResolution);
                const int width = resize->Target.Right - resize->Target.Left;
                const int height = resize->Target.Bottom - resize->Target.Top;
                if (width > 0 && height > 0) {
                    replay.bitmap = replay.bitmap.Resample(width, height, TResampleMode::rmFineResample);
                    replay.SetSize();
                }
            }
            break;
        case udaTextAndWatermark:
            replay.Show(T::rsoperationtextwatermark);
            if (const auto* text = As<TURTextAndWatermarkCommand>(command)) {
                replay.Load();
                DrawOverlay(replay, *text, program.DisplaySize);
            }
            break;
        case udaMaskAndPicture:
            replay.Show(T::rsoperationmaskandpicture);
            if (const auto* mask = As<TURMaskAndPictureCommand>(command);
                mask && maskStream && !maskStream->empty()) {
                replay.Load();
                TMaskAndPictureCutOut cutOut;
                {
                    std::lock_guard<std::mutex> guard(cutOutLock);
                    cutOut = maskAndPictureCutOut;
                }
                if (!cutOut) {
                    throw std::runtime_error("The Mask & Photo cut-out is not available.");
                }
                TBGRABitmap result = cutOut(*maskStream, maskInfo, replay.bitmap, mask->Mode);
                maskStream->clear();
                replay.bitmap = std::move(result);
            }
            break;
        case udaBackgroundRemoval: {
            replay.Show(T::rsoperationbackground);
            removal.BackgroundColor =
                TColorBGRA{background.blue, background.green, background.red, background.alpha};
            removal.CameraRotation = additionalInfo.CameraRotation;
            if (rotate) {
                removal.RotationAngle =
                    static_cast<std::int64_t>(std::nearbyint(double(rotate->Angle) * 10000.0));
            }
            if (crop) {
                removal.CropRect = replay.MapToCurrent(crop->Rect);
                removal.CropKeepSize = crop->RemoveBackgroundOnly;
            }
            if (adjust) {
                const TColorAdjustRecord& a = adjust->Adjust;
                removal.Saturation = Adjust(a.Saturation, a.SaturationMin, a.SaturationMax);
                removal.Brightness = Adjust(a.Brightness, a.BrightnessMin, a.BrightnessMax);
                removal.Contrast = Adjust(a.Contrast, 0, 0);
                removal.Sharpen = Adjust(a.Sharpen, 0, 0);
                removal.GammaRed = Adjust(a.GammaRed, a.GammaMin, a.GammaMax);
                removal.GammaGreen = Adjust(a.GammaGreen, a.GammaMin, a.GammaMax);
                removal.GammaBlue = Adjust(a.GammaBlue, a.GammaMin, a.GammaMax);
            }
            if (auto* tool = dynamic_cast<TURBackgroundRemovalCommand*>(command->GetSelf())) {
                tool->ExecuteWithAdditionalPArametrs(replay.bitmap, removal);
            }
            break;
        }
        default:
            break;
        }
    }

    if (!replay.Loaded()) {
        // No step decoded the picture: either the second tool's output file is the result, or no step
        // touched the pixels and the stream stays as it was.
        if (delegated) {
            Log(&operations, "all operations Delegated To CLIPORA2");
            if (background.alpha == 0) {
                pictureInfo.PictureType = PictureTypePng;
            }
            pictureStream.clear();
        }
    } else if (replay.bitmap.Empty()) {
        throw std::runtime_error("The edited picture has no pixels left.");
    } else {
        bool transparent = HasTransparency(replay.bitmap);
        if (transparent && background.alpha != 0) {
            replay.Show(T::rsoperationbackgroundcolor);
            Log(&operations, "ChangeTransparentPictureBackgroundToColorBackground");
            ChangeTransparentPictureBackgroundToColorBackground(replay.bitmap, background);
            transparent = false;
        }
        replay.Show(T::rsoperationsaving);
        Log(&operations, "Saving to stream");
        pictureStream = SaveImageToBytes(
            replay.bitmap,
            static_cast<int>(transparent ? TImageStreamFormat::isfPNG : TImageStreamFormat::isfJPEG),
            program.JPGCompressionQuality, program.PNGCompressionLevel, program.Resolution.x,
            program.Resolution.y);
        pictureInfo.PictureType = transparent ? PictureTypePng : PictureTypeJpeg;
    }
    Log(&operations, "PreEdit operations - end");
}
