// Helpers of the program's forms: border lines along a control's sides, text measuring, the form-show hook.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class QFont;
class QWidget;

// Sides of AddBorderShape.
inline constexpr int BorderTop = 1;
inline constexpr int BorderBottom = 2;
inline constexpr int BorderLeft = 3;
inline constexpr int BorderRight = 4;
inline constexpr int BorderAround = 5;

// Adds a 1-pixel line in Color along one side of Control (5: an outline around its whole client area),
// owned by the control, drawn above its children and kept in place when the control is resized.
// Returns the line's widget.
QWidget* AddBorderShape(QWidget* control, int side, const QColor& color);
// The left, right, top and bottom lines, in this order.
void AddBorderShapes(QWidget* control, const QColor& color);

// The width and height of Text in Font, in pixels.
QSize GetTextSize(const QFont& font, const QString& text);

// Called by the forms when they are shown; it does nothing.
inline void FormShowHook(QWidget* /*form*/, const QColor& /*color*/) {}
