// The live-view picture of the image view: one camera's frame, or a grid of the frames of up to five
// cameras with their captions.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"
#include "core/records.h"
#include "core/resource_strings.h"

#include <array>
#include <cstdint>

// The captions, in the current language.
inline constexpr TResourceString rsnocamera{"imageoperations.rsnocamera", "No Camera"};
inline constexpr TResourceString rscameranumber{"imageoperations.rscameranumber", "Camera #"};

using TLiveViewFrames = std::array<const TBytes*, 5>; // cameras 1 to 5; null or empty: none

// Single mode: the frame of CameraNumber (1 to 5), decoded and turned by the camera rotation. Grid mode:
// a picture of ViewSize with the frames decoded at half scale, cameras 1 and 2 side by side in the upper
// half and 3 to 5 in the lower half, each cut to its band around its centre and captioned "Camera #<n>" in
// CaptionColor; a camera without a frame shows black with "No Camera" in white. Quality decodes for best
// quality with smoothing instead of for speed. Needs a QGuiApplication for the captions.
TBGRABitmap ComposeLiveViewImages(const TLiveViewFrames& frames, std::int32_t cameraNumber, bool quality,
                                  std::int32_t cameraRotation, bool grid, TSize viewSize,
                                  TBGRAPixel captionColor);
