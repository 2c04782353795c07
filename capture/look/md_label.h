// TMDLabel: a label that shows a text with markup ("<br>" breaks a line, "<a>" marks a link).
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

#include <string>

// A link font: the font and the colour links are drawn in.
struct TMDLinkFont {
    QFont Font;
    QColor Color;
};

class TMDLabel : public QLabel {
    Q_OBJECT

public:
    explicit TMDLabel(QWidget* parent = nullptr);

    // The markup text as UTF-8.
    const std::string& CaptionUTF8() const { return captionUTF8_; }
    void SetCaptionUTF8(const std::string& text);

    // On: the height follows the text. On: the width follows the text.
    bool AutoSizeHeight() const { return autoSizeHeight_; }
    void SetAutoSizeHeight(bool value);
    bool AutoSizeWidth() const { return autoSizeWidth_; }
    void SetAutoSizeWidth(bool value);

    const TMDLinkFont& LinkFontNormal() const { return linkFontNormal_; }
    void SetLinkFontNormal(const TMDLinkFont& font);
    const TMDLinkFont& LinkFontHover() const { return linkFontHover_; }
    void SetLinkFontHover(const TMDLinkFont& font) { linkFontHover_ = font; }

private:
    void UpdateSizePolicy();

    std::string captionUTF8_;
    bool autoSizeHeight_ = true;
    bool autoSizeWidth_ = true;
    TMDLinkFont linkFontNormal_;
    TMDLinkFont linkFontHover_;
};
