// The image view's companion types: resolution info, ratios, change kinds, mouse and cursor codes,
// event signatures, the errors its setters raise and the host it draws into.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "bgra/geometry.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TVyxBGRAImageManipulation;

// A setter's value outside its range.
class ERangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
// A value of the right range that is still not acceptable.
class EInvalidArgument : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
// A text that should hold an integer and does not.
class EConvertError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Resolution of the shown picture in dots per inch, with the pair it replaced.
class TVyxImageInfo {
public:
    std::int32_t CurrentX = 72;
    std::int32_t CurrentY = 72;
    std::int32_t PreviousX = 72;
    std::int32_t PreviousY = 72;

    // Nothing when the pair is the current one; otherwise the current pair becomes the previous one
    // and the new one, a zero component taken as 72, becomes current.
    void SetResolution(TPoint resolution);
};

// Width ratio, then height ratio.
struct TPrecisionRatio {
    double Width = 1;
    double Height = 1;
};

enum TCropAreaChangeType : std::int32_t { cactAnchor, cactResize, cactSetBitmap, cactNoSpecify };
enum TZoomType : std::int32_t { ztZoomIn, ztZoomOut, ztPercent };

enum TMouseButton : std::int32_t { mbLeft, mbRight, mbMiddle };
// Bits of the keys and buttons held during a mouse event.
using TShiftState = std::uint32_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;

// Cursor codes of the widget toolkit the design was written for; the host maps them to its own.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0, crCross = -3, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9,
                  crHandPoint = -21, crSizeAll = -22;

// Events of the view; each is called only when assigned.
using TNotifyEvent = std::function<void(TVyxBGRAImageManipulation& sender)>;
using TDoubleStateChangeEvent = std::function<void(TVyxBGRAImageManipulation& sender, double state)>;
using TCropAreaChangeEvent = std::function<void(TVyxBGRAImageManipulation& sender, TRect cropArea,
                                                TCropAreaChangeType cropAreaChangeType)>;
using TResizeCropEvent =
    std::function<void(TVyxBGRAImageManipulation& sender, TRect cropArea, TPoint cropSizeInOriginalScale)>;
using TCropStatusChangeEvent =
    std::function<void(TVyxBGRAImageManipulation& sender, bool cropStatus, TRect cropArea)>;
using TImageResizeEvent = std::function<void(TVyxBGRAImageManipulation& sender, TPrecisionRatio sizeRatio)>;
using TImageZoomEvent = std::function<void(TVyxBGRAImageManipulation& sender, TRect zoomRect)>;
using TSetBitmap = std::function<void(TVyxBGRAImageManipulation& sender, bool liveViewMode)>;
using TMouseEvent = std::function<void(TVyxBGRAImageManipulation& sender, TMouseButton button,
                                       TShiftState shift, int x, int y)>;
using TMouseMoveEvent =
    std::function<void(TVyxBGRAImageManipulation& sender, TShiftState shift, int x, int y)>;
using TMouseWheelEvent = std::function<void(TVyxBGRAImageManipulation& sender, TShiftState shift,
                                            int wheelDelta, TPoint mousePos, bool& handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TVyxBGRAImageManipulation& sender, TShiftState shift, TPoint mousePos, bool& handled)>;
// Hooks: a render hook may draw into the display picture for this composition only; a mouse-move
// hook may ask for a repaint.
using TVyxBGRARenderEvent =
    std::function<void(TVyxBGRAImageManipulation& sender, TBGRABitmap& bitmap, bool leftMouseDown)>;
using TVyxBGRAMouseMoveEvent = std::function<void(TVyxBGRAImageManipulation& sender, TShiftState shift, int x,
                                                  int y, bool& needRepaint)>;
// Handlers in call order; they are appended and never removed.
template <class THandler> using TEventList = std::vector<THandler>;

// What the view needs of the control it is shown in. The view keeps its own bounds, cursor and
// visibility and tells the host when they change.
class IImageViewHost {
public:
    virtual ~IImageViewHost() = default;
    virtual void BoundsChanged(int left, int top, int width, int height) = 0;
    // The client size of the windowed parent; false when the control has none.
    virtual bool GetParentSize(int& width, int& height) const = 0;
    virtual void CursorChanged(TCursor cursor) = 0;
    virtual void VisibleChanged(bool visible) = 0;
    // Paint later / paint now.
    virtual void Invalidate() = 0;
    virtual void Repaint() = 0;
    // The controls placed over the picture are to be hidden or shown again.
    virtual void ObjectsShownChanged(bool shown) { (void)shown; }
};
