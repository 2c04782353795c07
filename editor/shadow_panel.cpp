#include "editor/shadow_panel.h"

#include "editor/imprella_form.h"
#include "imageview/image_view.h"
#include "look/components.h"
#include "look/form_theme.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int PadSize = 156;

// The pad's mouse, handed to the panel.
class TPadMouse : public QObject {
public:
    TPadMouse(QWidget* pad, TShadowPanel& panel) : QObject(pad), panel_(panel) {
        pad->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            panel_.PadMouseDown(mouse->x(), mouse->y(), mouse->button() == Qt::LeftButton);
            return true;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            panel_.PadMouseMove(mouse->x(), mouse->y());
            return true;
        }
        case QEvent::MouseButtonRelease:
            panel_.PadMouseUp();
            return true;
        default:
            return false;
        }
    }

private:
    TShadowPanel& panel_;
};

} // namespace

TPoint ShadowPadPoint(const TShadowParameters& parameters, bool coarse, int width, int height) {
    const double w = width, h = height;
    if (!coarse)
        return TPoint{int(std::nearbyint(parameters.OffsetX + w * 0.5)),
                      int(std::nearbyint(parameters.OffsetY + h * 0.5))};
    return TPoint{int(std::nearbyint(w * 0.5 / 50 * (parameters.OffsetPercentX / 10000.0) + w * 0.5)),
                  int(std::nearbyint(h * 0.5 / 50 * (parameters.OffsetPercentY / 10000.0) + h * 0.5))};
}

void ShadowOffsetFromPadPoint(TShadowParameters& parameters, bool coarse, int x, int y, int width,
                              int height) {
    const double w = width, h = height;
    if (coarse) {
        parameters.OffsetPercentX = std::int64_t(std::nearbyint((50 / (w * 0.5)) * (x - w * 0.5) * 10000));
        parameters.OffsetPercentY = std::int64_t(std::nearbyint((50 / (h * 0.5)) * (y - h * 0.5) * 10000));
    } else {
        parameters.OffsetX = int(std::trunc(x - w * 0.5));
        parameters.OffsetY = int(std::trunc(y - h * 0.5));
    }
}

TShadowPanel::TShadowPanel(TForm1& form, QWidget* featureArea) : QObject(&form), form_(form) {
    pnlShadow = MakePanel(featureArea, "pnlShadow");
    cbShadow = MakeCheckBox(pnlShadow, "cbShadow", "Add shadow");
    TPanel* sliders = MakePanel(pnlShadow, "pnlShadowSliders", false, 6, 0);
    const auto column = [&](const char* labelName, const char* caption, const char* name, int minimum,
                            int maximum, int position) {
        TPanel* box = MakePanel(sliders, (std::string("pnl") + name).c_str(), true, 2, 0);
        MakeLabel(box, labelName, caption);
        TCDTrackBar* bar = MakeTrackBar(box, name, minimum, maximum, position, true);
        bar->setMinimumHeight(120);
        return bar;
    };
    _tbShadowRadius = column("lblBlurringRadius", "Blur", "_tbShadowRadius", 0, 60, 5);
    _tbShadowMagnification =
        column("lblMagnification", "Magnification", "_tbShadowMagnification",
               int(ShadowMagnificationMin / 100), int(ShadowMagnificationMax / 100), 10);
    _tbShadowOpacity = column("lblOpacity", "Opacity", "_tbShadowOpacity", 0, 255, 100);
    TPanel* angleRow = MakePanel(pnlShadow, "pnlShadowDown", false, 6, 0);
    tbShadow = new TBGRAKnob(angleRow);
    tbShadow->setObjectName("tbShadow");
    tbShadow->MinValue = 0;
    tbShadow->MaxValue = 359;
    tbShadow->setFixedSize(64, 64);
    AddToParentLayout(tbShadow);
    MakeLabel(angleRow, "lblShadowColorLabel", "Color");
    _pnlShadowColor = MakePanel(angleRow, "_pnlShadowColor");
    _pnlShadowColor->setFixedSize(40, 24);
    MakeLabel(pnlShadow, "Label2", "Offset");
    imgShadowOffsetSetter = new TImage(pnlShadow);
    imgShadowOffsetSetter->setObjectName("imgShadowOffsetSetter");
    imgShadowOffsetSetter->setFixedSize(PadSize, PadSize);
    AddToParentLayout(imgShadowOffsetSetter);
    TPanel* modes = MakePanel(pnlShadow, "pnlShadowModes", false, 4, 0);
    rbShadowOffsetPercentMode = MakeRadioButton(modes, "rbShadowOffsetPercentMode", "Coarse mode", 50);
    rbShadowOffsetPixelMode = MakeRadioButton(modes, "rbShadowOffsetPixelMode", "Fine mode", 50);
    rbShadowOffsetPercentMode->setToolTip("Coarse Offset Selection Mode");
    rbShadowOffsetPixelMode->setToolTip("Fine Offset Selection Mode");
    rbShadowOffsetPercentMode->SetChecked(true);
    btnSetOffsetToZero = MakeButton(modes, "btnSetOffsetToZero", "X", "Set Coarse and Fine Offsets to zero");
    btnShadowApply = MakeButton(pnlShadow, "btnShadowApply", "Apply");
    btnShadowApply->hide();
    static_cast<QBoxLayout*>(pnlShadow->layout())->addStretch();
    pnlShadow->hide();
    SetControlColor(_pnlShadowColor, clBlack);
    tmrShadowCommand.setInterval(1000);

    cbShadow->OnChange = [this](TCDButtonControl*) { cbShadowChange(); };
    for (TCDTrackBar* bar : {_tbShadowRadius, _tbShadowMagnification, _tbShadowOpacity})
        bar->OnChangeByUser = [this](TCDControl*) { tbShadowRadiusChange(); };
    connect(&tmrShadowCommand, &QTimer::timeout, this, [this] { tmrShadowCommandTimer(); });
    tbShadow->OnValueChanged = [this](TBGRAKnob*, double) { ShadowParametersChange(); };
    OnWidgetClick(_pnlShadowColor, [this] { _pnlShadowColorClick(); });
    for (TCDRadioButton* mode : {rbShadowOffsetPercentMode, rbShadowOffsetPixelMode})
        mode->OnChange = [this](TCDButtonControl*) { DrawPad(); };
    new TPadMouse(imgShadowOffsetSetter, *this);
    btnSetOffsetToZero->OnClick = [this](TBCButton*) { btnSetOffsetToZeroMouseDown(); };
    btnShadowApply->OnClick = [this](TBCButton*) { form_.btnShadowApplyClick(); };
}

bool TShadowPanel::Coarse() const {
    return rbShadowOffsetPercentMode->GetChecked();
}

void TShadowPanel::cbShadowChange() {
    if (!form_.PictureLoaded())
        return;
    form_.ImageView().SetShadowSelection(cbShadow->GetChecked());
    btnShadowApply->setVisible(cbShadow->GetChecked());
}

void TShadowPanel::ShadowParametersChange() {
    form_.RunWithWait(
        [this] {
            TVyxBGRAImageManipulation& view = form_.ImageView();
            TShadowParameters parameters = view.ShadowParameters();
            parameters.Radius = _tbShadowRadius->Position();
            parameters.Magnification = std::int64_t(_tbShadowMagnification->Position()) * 100;
            parameters.Angle = std::int64_t(std::nearbyint(tbShadow->Value() * 10000));
            parameters.Opacity = _tbShadowOpacity->Position();
            parameters.Color = ShadowColor;
            view.SetShadowParameters(parameters);
        },
        true);
}

void TShadowPanel::tbShadowRadiusChange() {
    if (!tmrShadowCommand.isActive())
        tmrShadowCommand.start();
}

void TShadowPanel::tmrShadowCommandTimer() {
    if (!form_.PictureLoaded())
        return;
    ShadowParametersChange();
    tmrShadowCommand.stop();
}

void TShadowPanel::_pnlShadowColorClick() {
    TBGRAPixel color = ShadowColor;
    if (!form_.Dialogs.ChooseColor || !form_.Dialogs.ChooseColor(color))
        return;
    ShadowColor = BGRA(color.red, color.green, color.blue);
    SetControlColor(_pnlShadowColor, RGBToColor(color.red, color.green, color.blue));
    _pnlShadowColor->setToolTip(RGBCaption(color.red, color.green, color.blue));
    ShadowParametersChange();
}

void TShadowPanel::SetUpPad() {
    background_ = QPixmap(PadSize, PadSize);
    QPainter painter(&background_);
    QRadialGradient gradient(PadSize / 2.0, PadSize / 2.0, PadSize / 2.0);
    gradient.setColorAt(0, ThemeColor("TOOLBAR_GRADIENT_START_COLOR", QColor(0xF2, 0xF2, 0xF2)));
    gradient.setColorAt(1, ThemeColor("TOOLBAR_GRADIENT_END_COLOR", QColor(0xC1, 0xBE, 0xBE)));
    painter.fillRect(background_.rect(), gradient);
    painter.end();
    DrawPad();
}

void TShadowPanel::DrawPad() {
    if (background_.isNull())
        return;
    pad_ = background_;
    const TPoint point = ShadowPadPoint(form_.ImageView().ShadowParameters(), Coarse(), PadSize, PadSize);
    QPainter painter(&pad_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(PadSize / 2.0, PadSize / 2.0);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(centre, QPointF(point.x, point.y));
    painter.setPen(QPen(ThemeColor("CHERRY_COLOR", QColor(0xEB, 0x8D, 0x36)), 1));
    painter.drawLine(centre, QPointF(point.x, point.y));
    painter.drawEllipse(QRect(point.x - 4, point.y - 4, 8, 8));
    painter.end();
    imgShadowOffsetSetter->SetPicture(pad_);
}

void TShadowPanel::SetOffsetFromPad(int x, int y) {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    TShadowParameters parameters = view.ShadowParameters();
    ShadowOffsetFromPadPoint(parameters, Coarse(), x, y, PadSize, PadSize);
    view.SetShadowParameters(parameters);
    DrawPad();
}

void TShadowPanel::PadMouseDown(int x, int y, bool left) {
    if (!left)
        return;
    form_.ImageView().ShadowCacheDirty = false;
    dragging_ = true;
    SetOffsetFromPad(x, y);
}

void TShadowPanel::PadMouseMove(int x, int y) {
    if (dragging_)
        SetOffsetFromPad(x, y);
}

void TShadowPanel::PadMouseUp() {
    form_.ImageView().ShadowCacheDirty = true;
    dragging_ = false;
}

void TShadowPanel::btnSetOffsetToZeroMouseDown() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    view.ShadowCacheDirty = false;
    TShadowParameters parameters = view.ShadowParameters();
    parameters.OffsetPercentX = parameters.OffsetPercentY = 0;
    parameters.OffsetX = parameters.OffsetY = 0;
    view.SetShadowParameters(parameters);
    DrawPad();
    view.ShadowCacheDirty = true;
}

void TShadowPanel::ShowParameters() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    const TShadowParameters parameters = view.ShadowParameters();
    const QSignalBlocker block(this);
    _tbShadowRadius->SetPosition(parameters.Radius);
    const auto knob = tbShadow->OnValueChanged;
    tbShadow->OnValueChanged = nullptr;
    tbShadow->SetValue(parameters.Angle / 10000.0);
    tbShadow->OnValueChanged = knob;
    _tbShadowOpacity->SetPosition(parameters.Opacity);
    _tbShadowMagnification->SetPosition(int(std::nearbyint(parameters.Magnification / 100.0)));
    ShadowColor = BGRA(parameters.Color.red, parameters.Color.green, parameters.Color.blue);
    SetControlColor(_pnlShadowColor, RGBToColor(ShadowColor.red, ShadowColor.green, ShadowColor.blue));
    _pnlShadowColor->setToolTip(RGBCaption(ShadowColor.red, ShadowColor.green, ShadowColor.blue));
    DrawPad();
    view.SetShadowParameters(parameters);
}
