#include "editor/texture_panel.h"

#include "bgra/qt/bgra_qimage.h"
#include "editor/imprella_form.h"
#include "imageview/effect_commands.h"
#include "imageview/image_view.h"
#include "imaging/picture_compositing.h"
#include "look/components.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QPainter>

#include <cmath>
#include <filesystem>

namespace {

constexpr int PreviewSize = 154;

int Rnd(double value) {
    return int(std::nearbyint(value));
}

} // namespace

TRect TexturePreviewRect(int width, int height, int previewWidth, int previewHeight) {
    if (width <= 0 || height <= 0)
        return TRect{0, 0, previewWidth, previewHeight};
    if (height < width) {
        const int top = Rnd((previewHeight - Rnd(double(previewWidth) * height / width)) * 0.5);
        return TRect{0, top, previewWidth, previewHeight - top};
    }
    const int left = Rnd((previewWidth - Rnd(double(previewHeight) * width / height)) * 0.5);
    return TRect{left, 0, previewWidth - left, previewHeight};
}

TTexturePanel::TTexturePanel(TForm1& form, QWidget* featureArea) : QObject(&form), form_(form) {
    pnlTexture = MakePanel(featureArea, "pnlTexture");
    cbTexture = MakeCheckBox(pnlTexture, "cbTexture", "Add Texture");
    TPanel* select = MakePanel(pnlTexture, "pnlSelectTexture", false, 2, 0);
    btnSelectTexture = MakeButton(select, "btnSelectTexture", "<select texture>", "Select texture");
    btnRemoveTexture = MakeButton(select, "btnRemoveTexture", " X", "Remove texture");
    btnRemoveTexture->setFixedWidth(28);
    imgTexturePreview = new TImage(pnlTexture);
    imgTexturePreview->setObjectName("imgTexturePreview");
    imgTexturePreview->setFixedSize(PreviewSize, PreviewSize);
    AddToParentLayout(imgTexturePreview);
    MakeLabel(pnlTexture, "lblTextureArrangement", "Texture arrangement");
    rbTextureStretch = MakeRadioButton(pnlTexture, "rbTextureStretch", "Stretch", 60);
    rbTextureCenter = MakeRadioButton(pnlTexture, "rbTextureCenter", "Center", 60);
    rbTextureTile = MakeRadioButton(pnlTexture, "rbTextureTile", "Tile", 60);
    rbTextureCenter->SetChecked(true);
    cbTextureGrayscale = MakeCheckBox(pnlTexture, "cbTextureGrayscale", "Greyscale");
    MakeLabel(pnlTexture, "lblTextureBackgroundColor", "Background color");
    TPanel* colorRow = MakePanel(pnlTexture, "pnlTextureColorRow", false, 2, 0);
    _pnlTextureColor = MakePanel(colorRow, "_pnlTextureColor");
    _pnlTextureColor->setFixedSize(60, 24);
    SetComponentTag(_pnlTextureColor, 1);
    btnRemoveTextureColor = MakeButton(colorRow, "btnRemoveTextureColor", " X", "Remove texture");
    btnRemoveTextureColor->setFixedWidth(28);
    btnRemoveTextureColor->hide();
    MakeLabel(pnlTexture, "lblTextureOpacity", "Texture opacity");
    _tbTextureOpacity = MakeTrackBar(pnlTexture, "_tbTextureOpacity", 0, 255, 255);
    TextureApply = MakeButton(pnlTexture, "TextureApply", "Apply", "Apply texture");
    TextureApply->hide();
    static_cast<QBoxLayout*>(pnlTexture->layout())->addStretch();
    pnlTexture->hide();
    SetControlColor(_pnlTextureColor, clWhite);
    tmrTextureCommand.setInterval(1000);

    cbTexture->OnChange = [this](TCDButtonControl*) { cbTextureChange(); };
    btnSelectTexture->OnClick = [this](TBCButton*) { btnSelectTextureClick(); };
    btnRemoveTexture->OnClick = [this](TBCButton*) { btnRemoveTextureClick(); };
    for (TCDRadioButton* mode : {rbTextureStretch, rbTextureCenter, rbTextureTile})
        mode->OnChange = [this](TCDButtonControl* sender) {
            if (static_cast<TCDRadioButton*>(sender)->GetChecked())
                TextureParametersChange();
        };
    cbTextureGrayscale->OnChange = [this](TCDButtonControl*) { cbTextureGrayscaleChange(); };
    OnWidgetClick(_pnlTextureColor, [this] { _pnlTextureColorClick(); });
    btnRemoveTextureColor->OnClick = [this](TBCButton*) { btnRemoveTextureColorClick(); };
    _tbTextureOpacity->OnChange = [this](TCDControl*) { _tbTextureOpacityChange(); };
    connect(&tmrTextureCommand, &QTimer::timeout, this, [this] { tmrTextureCommandTimer(); });
    TextureApply->OnClick = [this](TBCButton*) { TextureApplyClick(); };
    DrawPreview();
}

void TTexturePanel::LoadTexture(const std::string& fileName) {
    form_.ImageView().LoadTextureFromFile(fileName);
    btnSelectTexture->SetCaption(QString::fromStdString(std::filesystem::path(fileName).filename().string()));
    btnSelectTexture->setToolTip(QString::fromStdString(fileName));
    TextureHint = fileName;
    DrawPreview();
}

void TTexturePanel::btnSelectTextureClick() {
    if (!form_.PictureLoaded())
        return;
    std::string fileName;
    if (form_.Dialogs.OpenPictureFile && form_.Dialogs.OpenPictureFile(fileName))
        LoadTexture(fileName);
}

void TTexturePanel::btnRemoveTextureClick() {
    btnSelectTexture->SetCaption("<select texture>");
    btnSelectTexture->setToolTip("Add texture");
    TextureHint = "Add texture";
    form_.ImageView().ClearTexture();
    DrawPreview();
}

void TTexturePanel::DrawPreview() {
    TBGRABitmap preview(PreviewSize, PreviewSize, BGRABlack);
    const TBGRABitmap* texture = form_.ImageView().TextureBitmap.get();
    if (!texture || texture->Empty()) {
        QImage image = BitmapAsQImage(preview);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.drawLine(0, 0, PreviewSize - 1, PreviewSize - 1);
        painter.drawLine(PreviewSize - 1, 0, 0, PreviewSize - 1);
    } else {
        const TRect rect = TexturePreviewRect(texture->Width(), texture->Height(), PreviewSize, PreviewSize);
        const TBGRABitmap stretched =
            texture->Resample(rect.Width(), rect.Height(), TResampleMode::rmFineResample);
        preview.PutImage(rect.Left, rect.Top, stretched, TDrawMode::dmDrawWithTransparency);
        if (cbTextureGrayscale->GetChecked())
            MakeGrayscale(preview);
    }
    imgTexturePreview->SetPicture(QPixmap::fromImage(BitmapToQImage(preview)));
}

void TTexturePanel::cbTextureChange() {
    if (!form_.PictureLoaded())
        return;
    form_.ImageView().SetTextureSelection(cbTexture->GetChecked());
    TextureApply->setVisible(cbTexture->GetChecked());
}

void TTexturePanel::cbTextureGrayscaleChange() {
    TVyxBGRAImageManipulation& view = form_.ImageView();
    TTextureParameters parameters = view.TextureParameters();
    parameters.Grey = cbTextureGrayscale->GetChecked();
    view.SetTextureParameters(parameters);
    DrawPreview();
}

void TTexturePanel::TextureParametersChange() {
    if (showing_)
        return;
    TTextureParametersMode mode;
    if (rbTextureCenter->GetChecked())
        mode = TTextureParametersMode::tpCenter;
    else if (rbTextureStretch->GetChecked())
        mode = TTextureParametersMode::tpStretch;
    else if (rbTextureTile->GetChecked())
        mode = TTextureParametersMode::tpTile;
    else
        return;
    form_.RunWithWait(
        [this, mode] {
            TVyxBGRAImageManipulation& view = form_.ImageView();
            TTextureParameters parameters = view.TextureParameters();
            parameters.Mode = mode;
            if (ComponentTag(_pnlTextureColor) == 1) {
                parameters.BackgroundColor = BGRAPixelTransparent;
                SetControlColor(_pnlTextureColor, clBlack);
            } else {
                parameters.BackgroundColor = TextureColor;
            }
            parameters.Opacity = std::uint8_t(_tbTextureOpacity->Position());
            view.SetTextureParameters(parameters);
        },
        true);
}

void TTexturePanel::_pnlTextureColorClick() {
    TBGRAPixel color = TextureColor;
    if (!form_.Dialogs.ChooseColor || !form_.Dialogs.ChooseColor(color))
        return;
    TextureColor = BGRA(color.red, color.green, color.blue);
    SetControlColor(_pnlTextureColor, RGBToColor(color.red, color.green, color.blue));
    _pnlTextureColor->setToolTip(RGBCaption(color.red, color.green, color.blue));
    SetComponentTag(_pnlTextureColor, 0);
    btnRemoveTextureColor->show();
    TextureParametersChange();
}

void TTexturePanel::btnRemoveTextureColorClick() {
    SetComponentTag(_pnlTextureColor, 1);
    TextureParametersChange();
}

void TTexturePanel::_tbTextureOpacityChange() {
    if (!showing_ && !tmrTextureCommand.isActive())
        tmrTextureCommand.start();
}

void TTexturePanel::tmrTextureCommandTimer() {
    if (!form_.PictureLoaded())
        return;
    TextureParametersChange();
    tmrTextureCommand.stop();
}

void TTexturePanel::ShowParameters() {
    const TTextureParameters parameters = form_.ImageView().TextureParameters();
    showing_ = true;
    switch (parameters.Mode) {
    case TTextureParametersMode::tpStretch:
        rbTextureStretch->SetChecked(true);
        break;
    case TTextureParametersMode::tpCenter:
        rbTextureCenter->SetChecked(true);
        break;
    case TTextureParametersMode::tpTile:
        rbTextureTile->SetChecked(true);
        break;
    }
    if (parameters.BackgroundColor.alpha == 0) {
        SetComponentTag(_pnlTextureColor, 1);
        SetControlColor(_pnlTextureColor, clBlack);
    } else {
        SetComponentTag(_pnlTextureColor, 0);
        TextureColor = parameters.BackgroundColor;
        SetControlColor(_pnlTextureColor,
                        RGBToColor(TextureColor.red, TextureColor.green, TextureColor.blue));
    }
    cbTextureGrayscale->SetChecked(parameters.Grey);
    _tbTextureOpacity->SetPosition(parameters.Opacity);
    showing_ = false;
}

void TTexturePanel::TextureApplyClick() {
    form_.RunWithWait(
        [this] {
            TVyxBGRAImageManipulation& view = form_.ImageView();
            const TBGRABitmap composite = TextureUnderPicture(view.FullPicture, view.TextureBitmap.get(),
                                                              view.TextureParameters(), true, 10000, 10000);
            form_.ShowEditedPicture(composite);
            form_.History().AddTexture(view.TextureBitmap.get(), view.TextureParameters(), false, -1);
        },
        true);
    cbTexture->SetChecked(false);
}
