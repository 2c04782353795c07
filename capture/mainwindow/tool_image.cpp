#include "mainwindow/tool_image.h"

#include <QMouseEvent>

TToolImage::TToolImage(QWidget* parent, const char* name) : TImage(parent) {
    if (name) {
        setObjectName(name);
    }
}

void TToolImage::ShowPicture(const std::string& name) {
    LoadFromResource(name);
}

void TToolImage::mousePressEvent(QMouseEvent* event) {
    if (isEnabled() && OnMouseDown) {
        OnMouseDown(this, event->button(), event->modifiers());
    }
    TImage::mousePressEvent(event);
}

void TToolImage::mouseReleaseEvent(QMouseEvent* event) {
    if (isEnabled() && OnMouseUp) {
        OnMouseUp(this, event->button());
    }
    TImage::mouseReleaseEvent(event);
}

void TToolImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isEnabled() && OnDblClick) {
        OnDblClick(this);
    }
    TImage::mouseDoubleClickEvent(event);
}

void TToolImage::enterEvent(QEvent* event) {
    if (OnMouseEnter) {
        OnMouseEnter(this);
    }
    TImage::enterEvent(event);
}

void TToolImage::leaveEvent(QEvent* event) {
    if (OnMouseLeave) {
        OnMouseLeave(this);
    }
    TImage::leaveEvent(event);
}
