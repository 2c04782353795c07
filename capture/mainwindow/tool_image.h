// A themed picture control that also reports presses, releases, double clicks and the mouse entering and
// leaving; the look knows it as a plain picture.
#pragma once

#include "look/standard_controls.h"

#include <functional>

class QMouseEvent;

class TToolImage : public TImage {
public:
    explicit TToolImage(QWidget* parent = nullptr, const char* name = nullptr);

    std::function<void(TToolImage* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)> OnMouseDown;
    std::function<void(TToolImage* sender, Qt::MouseButton button)> OnMouseUp;
    std::function<void(TToolImage* sender)> OnDblClick;
    std::function<void(TToolImage* sender)> OnMouseEnter;
    std::function<void(TToolImage* sender)> OnMouseLeave;

    // Loads the resource picture and remembers its name (the overlays switch between pictures).
    void ShowPicture(const std::string& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
