// Looks at a shown window as a user does and lists what would look broken: a button with neither
// picture nor caption, a picture control without its picture, a text too faint to read, a check box
// square that does not stand out, a track bar too cramped for its slider, a scroll bar partly hidden or
// with a slider that does not stand out from its groove, a panel squeezed below its controls' room
// (Faults), and texts cut: single lines and list items wider than their control or running over a
// parent's edge, wrapped texts longer than their control, a drawn caption (IDrawnCaption) shortened
// without an ellipsis or running over an edge (CutTexts).
// When the environment variable KAVENDA_SCREENSHOTS names a folder, each visited window is also
// written there as "<name>.png".
#pragma once

#include <QColor>

#include <string>
#include <vector>

class QImage;
class QWidget;

// The contrast ratio of two colours by their relative luminance: 1 (same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The contrast between a text and its background measured on a picture of it: the commonest colour is
// taken for the background, and the result is the contrast to it that at least three pixels reach
// (1 when the picture shows nothing but its background).
double MeasuredTextContrast(const QImage& picture);

class TLookCheck {
public:
    // The least contrast a text needs.
    static constexpr double MinimumContrast = 4.5;
    // The least contrast of a control's parts, such as the square of a check box, to the window.
    static constexpr double MinimumControlContrast = 3.0;

    // Shows Window when hidden, lets it lay out and paint, writes its picture when asked for, and adds
    // what it finds to Faults, each prefixed by Name.
    void Visit(QWidget* window, const std::string& name);

    std::vector<std::string> Faults;
    std::vector<std::string> CutTexts;
    // The faults and the cut texts, one a line.
    std::string Report() const;
    std::string CutTextReport() const;
};
