// TMDLabel: a label showing a caption in the program's markup (bold, italic, underline, strike-out,
// colours, sizes, links, tabs, digit spaces, line breaks), wrapped into its width, with clickable links.
#pragma once

#include "look/md_label_markup.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class TMDLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    using TLinkClickedEvent = std::function<void(TMDLabel* sender, int linkIndex, const QString& linkText)>;
    using TGetLinkStyleEvent =
        std::function<void(TMDLabel* sender, int linkIndex, const std::string& linkText,
                           TMDLinkFont& fontNormal, TMDLinkFont& fontHover)>;
    using TPaintBackgroundEvent =
        std::function<void(TMDLabel* sender, QPainter& canvas, int width, int height)>;
    using TNotifyEvent = std::function<void(TMDLabel* sender)>;

    explicit TMDLabel(QWidget* parent = nullptr);
    ~TMDLabel() override;

    // The markup text, as text and as UTF-8; a UTF-8 text that does not decode shows "invalid UTF8".
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    const std::string& CaptionUTF8() const { return captionUTF8_; }
    void SetCaptionUTF8(const std::string& text);

    bool AutoSizeWidth() const { return options_.AutoSizeWidth; }
    void SetAutoSizeWidth(bool value);
    bool AutoSizeHeight() const { return autoSizeHeight_; }
    void SetAutoSizeHeight(bool value);
    int MaxWidth() const { return options_.MaxWidth; }
    void SetMaxWidth(int value);
    TAlignment TextAlignment() const { return options_.Alignment; }
    void SetTextAlignment(TAlignment value);
    bool CompressSpaces() const { return options_.CompressSpaces; }
    void SetCompressSpaces(bool value);
    // How many spaces a tab character stands for.
    int TabWidth() const { return options_.TabWidth; }
    void SetTabWidth(int value);
    // The laid-out text height, kept while the height follows the text.
    int TextHeight() const { return textHeight_; }

    const TMDLinkFont& LinkFontNormal() const { return linkFontNormal_; }
    void SetLinkFontNormal(const TMDLinkFont& font);
    const TMDLinkFont& LinkFontHover() const { return linkFontHover_; }
    void SetLinkFontHover(const TMDLinkFont& font);

    // The parsed caption and its layout, for the owner's and the tests' eyes.
    const std::vector<TWordInfo>& Words() const { return words_; }
    const std::vector<TLineInfo>& Lines() const { return lines_; }
    const std::vector<TLink>& Links() const { return links_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    TLinkClickedEvent OnLinkClicked;
    TGetLinkStyleEvent OnGetLinkStyle;
    TPaintBackgroundEvent OnPaintBackground;
    TNotifyEvent OnHeightChanged;
    TNotifyEvent OnWidthChanged;
    TNotifyEvent OnMouseLeave;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct TLinkRect {
        TRect Rect;
        bool Hovered = false;
        int LinkId = 0;
    };
    class TMeasurer;

    void Rebuild();
    void LayOut();
    TLink* FindLink(int id);
    QFont WordFont(const TWordInfo& word) const;
    bool LinkHovered(int id) const;
    void SetHover(const QPoint& point, bool inside);

    QString caption_;
    std::string captionUTF8_;
    TMDLayoutOptions options_;
    bool autoSizeHeight_ = true;
    int textHeight_ = 0;
    TMDLinkFont linkFontNormal_;
    TMDLinkFont linkFontHover_;
    std::vector<TWordInfo> words_;
    std::vector<TLineInfo> lines_;
    std::vector<TLink> links_;
    std::vector<TLinkRect> linkRects_;
    int pressedRect_ = -1;
    bool mouseDown_ = false;
    std::size_t lastLinkIndex_ = 0;
    bool ready_ = false;
    bool rebuilding_ = false;
    bool layingOut_ = false;
    bool layoutPending_ = false;
};
