// The image program replay: applies the editing program to one captured picture in replay order and
// writes the result back into the picture's stream as JPEG or PNG.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"
#include "core/records.h"
#include "core/resource_strings.h"
#include "imaging/edit_command.h"
#include "imaging/image_operations.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The progress window of a replay in the foreground (GUI thread only).
class IPleaseWaitForm {
public:
    virtual ~IPleaseWaitForm() = default;
    // Shows Text in line 0 or 1.
    virtual void ShowMessage(const std::string& text, int line) = 0;
};

// The progress texts, in the current language.
namespace ImageOperationsTexts {
inline constexpr TResourceString rspleasewait{"imageoperations.rspleasewait", "Please Wait"};
inline constexpr TResourceString rsapplyingpreeditoperations{"imageoperations.rsapplyingpreeditoperations", "applying operations:"};
inline constexpr TResourceString rsoperationloading{"imageoperations.rsoperationloading", "loading original picture"};
inline constexpr TResourceString rsoperationrotate{"imageoperations.rsoperationrotate", "rotating"};
inline constexpr TResourceString rsoperationbackground{"imageoperations.rsoperationbackground", "removing background"};
inline constexpr TResourceString rsoperationmaskandpicture{"imageoperations.rsoperationmaskandpicture", "removing background"};
inline constexpr TResourceString rsoperationadjust{"imageoperations.rsoperationadjust", "adjusting colors"};
inline constexpr TResourceString rsoperationcrop{"imageoperations.rsoperationcrop", "cropping"};
inline constexpr TResourceString rsoperationresize{"imageoperations.rsoperationresize", "resizing"};
inline constexpr TResourceString rsoperationtextwatermark{"imageoperations.rsoperationtextwatermark", "adding text/watermark"};
inline constexpr TResourceString rsoperationbackgroundcolor{"imageoperations.rsoperationbackgroundcolor", "changing background color"};
inline constexpr TResourceString rsoperationsaving{"imageoperations.rsoperationsaving", "saving changes"};
} // namespace ImageOperationsTexts

// Everything a replay reads of the image view and the image operations, copied on the GUI thread when the
// picture is queued, so the view may change meanwhile. The Resize step changes Resolution.
struct TImageProgram {
    std::vector<TURCommandPtr> Commands; // the edit history's commands in replay (sorted) order
    TSize DisplaySize;                   // the view's display picture: the reference of overlay positions
    TPoint Resolution{72, 72};           // saving resolution, pixels per inch, horizontal in x
    TBGRAPixel PictureBackgroundColor = BGRAPixelTransparent;
    std::int32_t JPGCompressionQuality = 90;
    std::string PNGCompressionLevel = "default";
};

// The snapshot of Operations' saving settings with the view's sorted commands, display size and saving
// resolution (a component 0 becomes 72).
TImageProgram TakeImageProgram(const TImageOperations& operations, std::vector<TURCommandPtr> sortedCommands,
                               TSize displaySize, TPoint resolution);

// The mask-and-photo cut-out: the picture shot (file bytes with its information) and the mask shot in
// which the backdrop is lit from behind give the cut-out picture. Registered by the mask-and-photo code.
using TMaskAndPictureCutOut =
    std::function<TBGRABitmap(const TBytes& pictureShot, const TPictureInfo& pictureInfo,
                              const TBGRABitmap& maskShot, std::int32_t mode)>;
void SetMaskAndPictureCutOut(TMaskAndPictureCutOut cutOut);

// Replays Program on the picture. The stream is read and then holds the result: JPEG (PictureType 5) or,
// when transparency stays, PNG (PictureType 6). With a background-removal command and the second tool,
// rotation, crop and colour adjustment are handed to the tool; when so nothing was decoded the stream is
// left empty and the tool's output file is the result. A program whose steps never touch the pixels, like
// an empty one, leaves stream and information untouched. A crop of no area, inverted or outside the
// picture is refused (std::invalid_argument). Camera is not used. Exceptions of the steps propagate and
// leave the stream as it was.
void PreEditOperations(TImageOperations& operations, TObject* camera, TBytes& pictureStream,
                       TPictureInfo& pictureInfo, TBytes* maskStream, const TPictureInfo& maskInfo,
                       TImageProgramCommandAdditionalInfo& additionalInfo, IPleaseWaitForm* pleaseWait,
                       TImageProgram& program);
