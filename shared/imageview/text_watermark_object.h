// TTextAndWatermarkObject: the movable, resizable box of a text and a watermark picture over the image
// view, without its widget: its bounds, scales, moves and handle drags, its look and its content at
// the picture's own scale for the text-and-watermark command.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"
#include "bgra/qt/bgra_canvas.h"
#include "core/object.h"

#include <cstdint>
#include <string>

class TVyxBGRAImageManipulation;

class TTextAndWatermarkObject : public TObject {
public:
    // Handle tags.
    static constexpr int HandleTop = 1, HandleRight = 2, HandleBottom = 3, HandleLeft = 4;
    static constexpr int HandleSize = 10;
    static constexpr int MinimumSide = 10;

    std::uint8_t WatermarkOpacity = 255;
    bool WatermarkGreyscale = false;
    std::string Id;
    std::int32_t Rotation = 0; // degrees
    TBGRABitmap WatermarkBitmap{300, 300};
    std::string WatermarkFile;
    std::uint8_t TextOpacity = 255;
    // Picture pixels per displayed pixel.
    double ScaleX = 1;
    double ScaleY = 1;
    TBGRATextStyle TextStyle;
    std::string Caption;
    TBGRAFont Font;
    TBGRAPixel FontColor = BGRABlack;

    // Placed at (x + 100, y + 100) in the view's parent, the size of the watermark in displayed pixels.
    TTextAndWatermarkObject(TVyxBGRAImageManipulation& view, int x, int y);

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    // Left, top, right, bottom over the view's parent.
    TRect BoundsRect() const { return bounds_; }
    void SetBounds(int left, int top, int width, int height);

    void SetTextOpacity(std::uint8_t value);
    void SetWatermarkOpacity(std::uint8_t value);
    void SetWatermarkGreyscale(bool value);
    void SetRotation(std::int32_t value);

    // Nothing when the file does not exist; with resizeBox the box takes the watermark's displayed size.
    void LoadWatermarkFile(const std::string& fileName, bool resizeBox);
    // The scales, then the box sized to the watermark in displayed pixels.
    void UpdateScale();
    void ComputeScales();
    // The view moved or changed size: the box keeps its place and size relative to it.
    void ViewBoundsChanged();

    // Mouse, in the parent's coordinates.
    void BeginMove(TPoint mouse);
    void BeginHandleDrag(int tag, TPoint mouse);
    // Follows the mouse while a move or a handle drag runs.
    void DragTo(TPoint mouse);
    void EndDrag();
    bool Dragging() const { return dragging_ || handleDragging_; }
    // The 10 x 10 handle centred on the middle of its side.
    TRect HandleRect(int tag) const;

    // The box's content at its displayed size: the text, then the watermark stretched over it.
    TBGRABitmap RenderContent() const;
    // The content at the picture's own scale, for the text-and-watermark command.
    TBGRABitmap GetResultBitmap() const;

private:
    // The text on a transparent bitmap of the given size, scaled to picture pixels or not.
    void DrawText(TBGRABitmap& bitmap, bool scaled) const;
    TBGRABitmap PreparedWatermark() const;
    double ResizeRatio() const;

    TVyxBGRAImageManipulation& view_;
    TRect bounds_;
    TRect viewBounds_; // the view's left, top, right, bottom when last seen
    bool dragging_ = false;
    bool handleDragging_ = false;
    int handle_ = 0;
    TPoint dragMouse_;
    TRect dragBounds_;
    double dragRatio_ = 1;
};
