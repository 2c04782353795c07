#include "look/form_support.h"

#include "core/application_exception.h"
#include "look/form_helpers.h"
#include "look/theme_manager.h"

#include <QGuiApplication>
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
