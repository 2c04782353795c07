#include "editor/flat_track_bar_drawer.h"

#include "look/components.h"

#include <QPainter>

#include <cmath>
#include <memory>

TRect FlatTrackBarThumb(int width, int height, bool vertical, int positionCount, int position) {
    const int thickness = vertical ? width : height;
    const int travel = vertical ? height - width : width - height;
    const double factor = positionCount == 1 ? 1.0 : double(positionCount) / (positionCount - 1);
    const int offset =
        positionCount == 0 ? 0 : int(std::trunc((position * factor) * (double(travel) / positionCount)));
    if (vertical) {
        const int y = travel - offset;
        return TRect{0, y, thickness, y + thickness};
    }
    return TRect{offset, 0, offset + thickness, thickness};
}

int TCDDrawerExtra3::GetMeasures(int measureId) {
    if (measureId == TCDTRACKBAR_LEFT_SPACING || measureId == TCDTRACKBAR_RIGHT_SPACING)
        return 9;
    return TCDDrawerCommon::GetMeasures(measureId);
}

void TCDDrawerExtra3::DrawTrackBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                   const TCDPositionedCStateEx& stateEx) {
    canvas.save();
    canvas.translate(position.x, position.y);
    canvas.setRenderHint(QPainter::Antialiasing, true);
    const QColor parent = ToQColor(stateEx.ParentRGBColor);
    canvas.setPen(parent);
    canvas.setBrush(parent);
    canvas.fillRect(QRect(0, 0, size.cx, size.cy), parent);
    const TRect thumb = FlatTrackBarThumb(size.cx, size.cy, (state & csfVertical) != 0, stateEx.PosCount,
                                          stateEx.PosRelativeToMin);
    canvas.fillRect(QRect(thumb.Left, thumb.Top, thumb.Width(), thumb.Height()), ToQColor(0x3E22F7));
    canvas.restore();
}

void RegisterFlatTrackBarDrawer() {
    RegisterDrawer(std::make_unique<TCDDrawerExtra3>(), dsExtra3);
}
