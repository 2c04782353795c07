// TCDDrawerExtra3: the editor's flat track-bar style (dsExtra3): a bar in its parent's colour with a
// square thumb, and nothing else.
#pragma once

#include "bgra/geometry.h"
#include "look/custom_drawn_drawers.h"

// The thumb square of a bar of Width x Height at the zero-based position of PositionCount positions:
// horizontal bars from the left, vertical bars from the bottom.
TRect FlatTrackBarThumb(int width, int height, bool vertical, int positionCount, int position);

class TCDDrawerExtra3 : public TCDDrawerCommon {
public:
    TCDDrawStyle GetDrawStyle() const override { return dsExtra3; }
    // The track bar's left and right spacing are 9; everything else is the common drawer's.
    int GetMeasures(int measureId) override;
    void DrawTrackBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                      const TCDPositionedCStateEx& stateEx) override;
};

// Registers the drawer for dsExtra3 (the start-up of the editor).
void RegisterFlatTrackBarDrawer();
