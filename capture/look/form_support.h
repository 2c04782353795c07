// What the look's dialogs share: their handlers' failures go to the application's handler, the theme
// is put on a form when it is shown, the modal results the dialogs answer with.
#pragma once

#include <functional>

class QEvent;
class QObject;
class QLineEdit;
class QWidget;

// Modal results, as the dialogs answer them.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;
inline constexpr int mrClose = 11;

// Runs an event handler; an exception it throws reaches the application's exception handler instead
// of the event loop.
void RunGuarded(const std::function<void()>& handler);

// The theme on a form being shown: the show hook with the theme colour "BTN_GRADIENT1_END_COLOR", and
// the restyling of the form and all its controls (in that order, or the other way round). Throws when
// the program has no theme manager or the theme lacks the colour.
void ThemeFormOnShow(QWidget* form, bool hookFirst = true);

// Places a window in the middle of the screen it is on.
void CentreOnDesktop(QWidget* window);

// Keeps a one-line field to the characters of a file name (IsValidFileNameChar): a typed character it
// rejects is dropped, pasting by key takes only the clipboard's valid characters, and nothing is dropped
// into it. Call from the field's event filter; true when the event was handled here.
bool FilterFileNameInput(QLineEdit* field, QEvent* event);
// Installs Watcher as Field's event filter (which calls FilterFileNameInput) and refuses drops.
void KeepToFileNameChars(QLineEdit* field, QObject* watcher);
