// A control that draws a caption of its own rather than through a label, such as a picture tile's
// name: it tells what it shows, where, and the whole text the caption stands for, so that a look at
// the window can tell a caption cut short.
#pragma once

#include <QRect>
#include <QString>

class IDrawnCaption {
public:
    virtual ~IDrawnCaption() = default;
    // The caption as drawn: the whole text, or the text shortened with an ellipsis.
    virtual QString ShownCaption() const = 0;
    virtual QString WholeCaption() const = 0;
    // Where the caption is drawn, in the control's coordinates.
    virtual QRect CaptionRect() const = 0;
};
