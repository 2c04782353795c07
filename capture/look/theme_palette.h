// The application palette made from the theme's colour set, so that every window, also a standard
// dialog or message box the look does not restyle, takes the main window's colours.
#pragma once

#include <QPalette>

class TThemeManager;

// The palette of the colour set: window, fields, buttons, texts (disabled ones dimmed), selection.
QPalette ThemePalette(const TThemeManager& theme);

// Makes ThemePalette the application's palette, frames the squares of check boxes and circles of
// radio buttons in the theme's inactive text colour and draws scroll bars' grooves and sliders in
// shades between the window and the text; RestoreStandardPalette undoes it. Both do nothing without a
// widget application.
void ApplyThemePalette(const TThemeManager& theme);
void RestoreStandardPalette();
