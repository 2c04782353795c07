// What the look's dialogs share: their handlers' failures go to the application's handler, the theme
// is put on a form when it is shown, the modal results the dialogs answer with.
#pragma once

#include <functional>

class QWidget;

// Runs an event handler; an exception it throws reaches the application's exception handler instead
// of the event loop.
void RunGuarded(const std::function<void()>& handler);

// The theme on a form being shown: the show hook with the theme colour "BTN_GRADIENT1_END_COLOR", and
// the restyling of the form and all its controls (in that order, or the other way round). Throws when
// the program has no theme manager or the theme lacks the colour.
void ThemeFormOnShow(QWidget* form, bool hookFirst = true);

// Places a window in the middle of the screen it is on.
void CentreOnDesktop(QWidget* window);
