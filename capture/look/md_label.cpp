#include "look/md_label.h"

TMDLabel::TMDLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    linkFontNormal_ = {font(), QColor(0x00, 0x00, 0xFF)};
    linkFontHover_ = {font(), QColor(0xFF, 0x00, 0x00)};
    linkFontHover_.Font.setUnderline(true);
    UpdateSizePolicy();
}

void TMDLabel::SetCaptionUTF8(const std::string& text) {
    if (text == captionUTF8_) {
        return;
    }
    captionUTF8_ = text;
    setText(QString::fromStdString(text));
}

void TMDLabel::SetAutoSizeHeight(bool value) {
    autoSizeHeight_ = value;
    UpdateSizePolicy();
}

void TMDLabel::SetAutoSizeWidth(bool value) {
    autoSizeWidth_ = value;
    UpdateSizePolicy();
}

void TMDLabel::SetLinkFontNormal(const TMDLinkFont& font) {
    linkFontNormal_ = font;
    QPalette colours = palette();
    colours.setColor(QPalette::Link, font.Color);
    setPalette(colours);
}

void TMDLabel::UpdateSizePolicy() {
    // A label of fixed width wraps its text in the width its parent gives it.
    setWordWrap(!autoSizeWidth_);
    setSizePolicy(QSizePolicy::Preferred, autoSizeHeight_ ? QSizePolicy::Minimum : QSizePolicy::Ignored);
}
