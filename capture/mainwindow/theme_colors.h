// The theme's colours as the main window reads them: a missing theme or key gives the fallback.
#pragma once

#include "imaging/picture_colors.h"

#include <QColor>

#include <string>

TColor ThemeColor(const std::string& key, TColor fallback);
QColor ThemeQColor(const std::string& key, TColor fallback);
// Re-applies the theme to a control and its children, when there is a theme.
class QWidget;
void ApplyTheme(QWidget* control);
