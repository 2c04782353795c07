// TShadowPanel: the shadow page of the extra features: blur, magnification, opacity, angle and colour,
// the offset pad with its coarse (per cent) and fine (pixel) modes, the delayed slider update, and the
// shadow burnt into the picture.
#pragma once

#include "imaging/picture_compositing.h"

#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QTimer>

class TBCButton;
class TBGRAKnob;
class TCDCheckBox;
class TCDRadioButton;
class TCDTrackBar;
class TForm1;
class TImage;
class TPanel;

// The pad point of the offsets: coarse (per cent, the pad's edges are -50 and +50) or fine (pixels
// from the centre).
TPoint ShadowPadPoint(const TShadowParameters& parameters, bool coarse, int width, int height);
// The offsets of a pad point, in the mode's pair; the other pair stays.
void ShadowOffsetFromPadPoint(TShadowParameters& parameters, bool coarse, int x, int y, int width,
                              int height);

class TShadowPanel : public QObject {
    Q_OBJECT

public:
    TShadowPanel(TForm1& form, QWidget* featureArea);

    TPanel* pnlShadow = nullptr;
    TCDCheckBox* cbShadow = nullptr;
    TCDTrackBar* _tbShadowRadius = nullptr;
    TCDTrackBar* _tbShadowMagnification = nullptr;
    TCDTrackBar* _tbShadowOpacity = nullptr;
    TBGRAKnob* tbShadow = nullptr;
    TPanel* _pnlShadowColor = nullptr;
    TImage* imgShadowOffsetSetter = nullptr;
    TCDRadioButton* rbShadowOffsetPercentMode = nullptr;
    TCDRadioButton* rbShadowOffsetPixelMode = nullptr;
    TBCButton* btnSetOffsetToZero = nullptr;
    TBCButton* btnShadowApply = nullptr;
    QTimer tmrShadowCommand;
    TBGRAPixel ShadowColor = BGRABlack;

    bool Coarse() const;
    void cbShadowChange();
    void ShadowParametersChange();
    void tbShadowRadiusChange();
    void tmrShadowCommandTimer();
    void _pnlShadowColorClick();
    void SetUpPad();
    void DrawPad();
    void SetOffsetFromPad(int x, int y);
    void PadMouseDown(int x, int y, bool left);
    void PadMouseMove(int x, int y);
    void PadMouseUp();
    void btnSetOffsetToZeroMouseDown();
    void ShowParameters();
    const QPixmap& Pad() const { return pad_; }

private:
    TForm1& form_;
    QPixmap background_;
    QPixmap pad_;
    bool dragging_ = false;
};
