// How the look reaches the controls of a form: class and component names, owners, tags, and the
// colours and fonts of the platform's controls as the theme writes them.
#pragma once

#include "imaging/picture_colors.h"

#include <QColor>

#include <cstdint>
#include <string>

class QObject;
class QWidget;

// Special colour values of the platform's layout $00BBGGRR.
inline constexpr TColor clNone = 0x1FFFFFFF;    // no colour (a transparent control)
inline constexpr TColor clDefault = 0x20000000; // the control's own default
inline constexpr TColor SysColorBase = 0x80000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The RGB of a system colour number 0..31 in the default desktop scheme.
TColor SystemColorRGB(int index);
// A plain RGB colour: system colours resolved, special values and the high byte dropped.
TColor ColorToRGB(TColor color);
// clNone gives a transparent colour; clDefault an invalid one.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The class name by which the look knows a component: our own classes give theirs, the platform's
// widgets the name of the control they stand for (QLabel is "TLabel", QLineEdit "TEdit", ...).
std::string ComponentClassName(const QObject* component);
// The component name (the object name).
std::string ComponentName(const QObject* component);
// The form or frame the component was designed on: its nearest window ancestor, or an ancestor marked
// as a frame with the property "IsFrame"; null when it has none.
QObject* ComponentOwner(const QObject* component);
// The integer every component carries for its owner's use; 0 until set.
std::int32_t ComponentTag(const QObject* component);
void SetComponentTag(QObject* component, std::int32_t tag);

// Colour, font colour and font height of a control. The colour and the font colour are kept with the
// control (clDefault until set) and given to its palette; the font height follows the platform's
// rule: negative the character height in pixels, 0 the default size, positive the cell height.
TColor ControlColor(const QWidget* control);
void SetControlColor(QWidget* control, TColor color);
// The control's font colour; a control without its own takes its parent's (clDefault at the top).
TColor FontColor(const QWidget* control);
void SetFontColor(QWidget* control, TColor color);
void SetFontHeight(QWidget* control, int height);
void SetFontSize(QWidget* control, int points);
void SetFontBold(QWidget* control, bool bold);
void SetFontItalic(QWidget* control, bool italic);
