// What the themed windows do when they are shown: the show hook and the restyling by the program's theme.
#pragma once

#include <QColor>

#include <cstdint>
#include <string>

class QObject;
class QWidget;

// Calls FormShowHook with the theme colour "BTN_GRADIENT1_END_COLOR"; a theme without the key throws.
void CallFormShowHook(QWidget* form);
// The program's theme manager restyles the control and everything below it, or the one component.
void ApplyThemeToControls(QWidget* control);
void ApplyTheme(QObject* component);
// The theme colour under Key (stored as 0x00BBGGRR); Fallback without a theme manager.
QColor ThemeColor(const std::string& key, const QColor& fallback);
