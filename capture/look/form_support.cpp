#include "look/form_support.h"

#include "core/application_exception.h"
#include "core/picture_files.h"
#include "look/form_helpers.h"
#include "look/theme_manager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <stdexcept>

namespace {

TThemeManager& Theme() {
    TThemeManager* theme = ThemeManager();
    if (!theme) {
        throw std::logic_error("The theme manager does not exist");
    }
    return *theme;
}

bool IsFileNameChar(QChar c) {
    return c.unicode() <= 127 && IsValidFileNameChar(static_cast<char>(c.unicode()));
}

} // namespace

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        RouteApplicationException(std::current_exception());
    }
}

void ThemeFormOnShow(QWidget* form, bool hookFirst) {
    TThemeManager& theme = Theme();
    if (!hookFirst) {
        theme.ApplyThemeToControls(form);
    }
    FormShowHook(form, ToQColor(theme.GetColor("BTN_GRADIENT1_END_COLOR")));
    if (hookFirst) {
        theme.ApplyThemeToControls(form);
    }
}

void CentreOnDesktop(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    window->move(area.center() - window->rect().center());
}

bool FilterFileNameInput(QLineEdit* field, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste)) {
        if (!field->isReadOnly()) {
            QString valid;
            for (const QChar c : QGuiApplication::clipboard()->text()) {
                if (IsFileNameChar(c)) {
                    valid += c;
                }
            }
            field->insert(valid);
        }
        return true;
    }
    const QString text = key->text();
    const ushort c = text.isEmpty() ? 0 : text[0].unicode();
    return c > 31 && c != 127 && !IsFileNameChar(text[0]);
}

void KeepToFileNameChars(QLineEdit* field, QObject* watcher) {
    field->setAcceptDrops(false);
    field->installEventFilter(watcher);
}
