// The platform's plain controls the forms and the theme rely on: the bevelled panel, the picture and the
// shape.
#pragma once

#include "look/components.h"

#include <QFrame>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>

// A control that paints on its parent and holds no other controls (the look leaves it to its parent).
void MarkAsGraphicControl(QWidget* control);
bool IsGraphicControl(const QWidget* control);
// A platform widget whose child widgets are its own inner parts (an edit, a list, a spin box, ...), not
// controls placed on it.
bool IsLeafControl(const QWidget* control);
// The control's own enabled flag, whatever its parents say.
bool OwnEnabled(const QWidget* control);

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A container filled with its colour and framed by an outer and an inner bevel.
class TPanel : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);

    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel bevel);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel bevel);
    TColor BevelColor() const { return bevelColor_; }
    void SetBevelColor(TColor color);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMargins();
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    TColor bevelColor_ = clDefault;
    int bevelWidth_ = 1;
};

// A picture, shown at its own size (centred or not) or stretched.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    // Loads the PNG resource Name into the picture; false (and the picture kept) when there is none.
    bool LoadFromResource(const std::string& name);
    // The name of the resource the picture was last loaded from.
    const std::string& PictureName() const { return pictureName_; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Center() const { return center_; }
    void SetCenter(bool center);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

public:
    std::function<void(TImage* sender)> OnClick;

private:
    QPixmap picture_;
    std::string pictureName_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
};

// A rectangle outlined by its pen and filled by its brush.
class TShape : public QWidget {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent = nullptr);

    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor color);
    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor penColor_ = clBlack;
    TColor brushColor_ = clWhite;
};
