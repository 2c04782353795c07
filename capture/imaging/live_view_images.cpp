#include "imaging/live_view_images.h"

#include "bgra/fitting.h"
#include "bgra/qt/bgra_canvas.h"
#include "core/format.h"
#include "imaging/image_operations.h"
#include "imaging/jpeg_codec.h"

#include <algorithm>

namespace {

TVyxReaderJPEG Reader(bool quality, bool grid) {
    TVyxReaderJPEG reader;
    reader.Performance = quality ? TJPEGPerformance::jpBestQuality : TJPEGPerformance::jpBestSpeed;
    reader.Smoothing = quality;
    reader.Scale = grid ? TJPEGScale::jsHalf : TJPEGScale::jsFullSize;
    // A frame cut short is still shown; the next one replaces it.
    reader.AcceptDataEndingEarly = true;
    return reader;
}

bool HasFrame(const TBytes* frame) {
    return frame && !frame->empty();
}

} // namespace

TBGRABitmap ComposeLiveViewImages(const TLiveViewFrames& frames, std::int32_t cameraNumber, bool quality,
                                  std::int32_t cameraRotation, bool grid, TSize viewSize,
                                  TBGRAPixel captionColor) {
    TVyxReaderJPEG reader = Reader(quality, grid);
    TBGRABitmap result(std::max(viewSize.cx, 0), std::max(viewSize.cy, 0));
    if (!grid) {
        if (cameraNumber >= 1 && cameraNumber <= 5 && HasFrame(frames[cameraNumber - 1])) {
            reader.ImageRead(*frames[cameraNumber - 1], result);
        }
        TImageOperations::TurnByCameraRotation(result, cameraRotation);
        return result;
    }
    const int halfW = viewSize.cx / 2, halfH = viewSize.cy / 2, thirdW = viewSize.cx / 3;
    const TPoint places[5] = {{0, 0}, {halfW, 0}, {0, halfH}, {thirdW, halfH}, {2 * thirdW, halfH}};
    TBGRAFont font;
    font.Height = 16;
    for (int camera = 1; camera <= 5; ++camera) {
        // Each camera's band, black, with its frame scaled into it whole and its caption at the top left.
        const int band = camera <= 2 ? halfW : thirdW;
        if (band <= 0 || halfH <= 0) {
            continue;
        }
        TBGRABitmap cell(band, halfH, BGRABlack);
        std::string caption = rsnocamera.Text();
        TBGRAPixel color = BGRAWhite;
        if (HasFrame(frames[camera - 1])) {
            TBGRABitmap frame;
            reader.ImageRead(*frames[camera - 1], frame);
            if (!frame.Empty()) {
                const TSize fitted = FitInto(TSize{frame.Width(), frame.Height()}, TSize{band, halfH});
                const TBGRABitmap scaled = frame.Resample(
                    fitted.cx, fitted.cy, quality ? TResampleMode::rmFineResample : TResampleMode::rmSimpleStretch);
                cell.PutImage((band - fitted.cx) / 2, (halfH - fitted.cy) / 2, scaled, TDrawMode::dmSet);
            }
            caption = FORMAT("%s%d", rscameranumber.Text(), camera);
            color = captionColor;
        }
        TBGRACanvas canvas(cell);
        canvas.TextOut(10, 10, caption, font, color);
        result.PutImage(places[camera - 1].x, places[camera - 1].y, cell, TDrawMode::dmSet);
    }
    return result;
}
