// The program's own drawer style (dsExtra2): rounded, antialiased edits, check boxes, radio buttons,
// track bars and arrow buttons, every option read from the control's Params.
#pragma once

#include "look/custom_drawn_drawers.h"

class TCDDrawerExtra2 : public TCDDrawerCommon {
public:
    TCDDrawStyle GetDrawStyle() const override { return dsExtra2; }

    int GetMeasures(int measureId) override;
    void DrawEditBackground(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                            const TCDEditStateEx& stateEx) override;
    void DrawEditFrame(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                       const TCDEditStateEx& stateEx) override;
    void DrawCheckBox(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                      const TCDControlStateEx& stateEx) override;
    void DrawRadioButtonCircle(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                               const TCDControlStateEx& stateEx) override;
    void DrawRadioButton(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                         const TCDControlStateEx& stateEx) override;
    void DrawTrackBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                      const TCDPositionedCStateEx& stateEx) override;
    void DrawSpinEditBackground(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                const TCDSpinStateEx& stateEx) override;
    void DrawSpinEditArrow(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                           const TCDSpinStateEx& stateEx) override;

    // The arrow button of the track bar and the spin edit at Position: "-" for the left or up arrow,
    // "+" for the right or down arrow, pressed while State holds csfSunken.
    void DrawArrowButton(QPainter& canvas, TPoint position, TCDControlState state,
                         const TCDControlStateEx& stateEx);
    // The focus mark: a light solid outline under a dark dotted one.
    static void DrawFocusMark(QPainter& canvas, const QRect& rect);
};
