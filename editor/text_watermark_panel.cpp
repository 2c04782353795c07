#include "editor/text_watermark_panel.h"

#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "editor/imprella_form.h"
#include "imageview/image_view.h"
#include "imageview/image_view_widget.h"
#include "imageview/text_watermark_widget.h"
#include "look/components.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr TResourceString rsAlignLeft{"textwatermarkpanel.rsalignleft", "Left"};
constexpr TResourceString rsAlignCenter{"textwatermarkpanel.rsaligncenter", "Center"};
constexpr TResourceString rsAlignRight{"textwatermarkpanel.rsalignright", "Right"};

} // namespace

TTextWatermarkPanel::TTextWatermarkPanel(TForm1& form, QWidget* featureArea) : QObject(&form), form_(form) {
    Font.setFamily("DejaVu Sans");
    Font.setPointSize(24);

    pnlTextWatermarkText = MakePanel(featureArea, "pnlTextWatermarkText");
    SetComponentTag(pnlTextWatermarkText, 466);
    cbAddText = MakeCheckBox(pnlTextWatermarkText, "cbAddText", "Add Text");
    mmoText = new QPlainTextEdit(pnlTextWatermarkText);
    mmoText->setObjectName("mmoText");
    mmoText->setPlainText("Kavenda\nImprella");
    mmoText->setFixedHeight(70);
    AddToParentLayout(mmoText);
    btnFontSelect = MakeButton(pnlTextWatermarkText, "btnFontSelect", Font.family());
    TPanel* fontRow = MakePanel(pnlTextWatermarkText, "pnlFontRow", false, 4, 0);
    edtFontSize = MakeSpinEdit(fontRow, "edtFontSize", 1, 500, Font.pointSize());
    pnlFontColor = MakePanel(fontRow, "pnlFontColor");
    pnlFontColor->setFixedHeight(24);
    cbTextAlign = new QComboBox(pnlTextWatermarkText);
    cbTextAlign->setObjectName("cbTextAlign");
    cbTextAlign->addItems({QString::fromStdString(rsAlignLeft.Text()), QString::fromStdString(rsAlignCenter.Text()),
                          QString::fromStdString(rsAlignRight.Text())});
    cbTextAlign->setCurrentIndex(1);
    AddToParentLayout(cbTextAlign);
    MakeLabel(pnlTextWatermarkText, "lblTextOpacity", "Text Opacity");
    tbTextOpacity = MakeTrackBar(pnlTextWatermarkText, "tbTextOpacity", 0, 255, 255);
    MakeLabel(pnlTextWatermarkText, "lblTextRotation", "Text Rotation");
    tbTextRotation = MakeTrackBar(pnlTextWatermarkText, "tbTextRotation", -180, 180, 0);
    lblTextApply = MakeButton(pnlTextWatermarkText, "lblTextApply", "Apply");
    lblTextApply->hide();
    static_cast<QBoxLayout*>(pnlTextWatermarkText->layout())->addStretch();
    pnlTextWatermarkText->hide();

    pnlTextWatermarkWatermark = MakePanel(featureArea, "pnlTextWatermarkWatermark");
    SetComponentTag(pnlTextWatermarkWatermark, 386);
    TPanel* selectRow = MakePanel(pnlTextWatermarkWatermark, "pnlSelectWatermark", false, 2, 0);
    btnSelectWatermark =
        MakeButton(selectRow, "btnSelectWatermark", "<select watermark>", "Select watermark");
    btnRemoveWatermark = MakeButton(selectRow, "btnRemoveWatermark", " X", "Remove watermark");
    btnRemoveWatermark->setFixedWidth(28);
    MakeLabel(pnlTextWatermarkWatermark, "lblWatermerkOpacity", "Watermerk Opacity");
    _tbWatermerkOpacity = MakeTrackBar(pnlTextWatermarkWatermark, "_tbWatermerkOpacity", 0, 255, 255);
    MakeLabel(pnlTextWatermarkWatermark, "lblWatermarkRotation", "Watermark Rotation");
    _tbWatermerkRotation = MakeTrackBar(pnlTextWatermarkWatermark, "_tbWatermerkRotation", -180, 180, 0);
    cbGreyscale = MakeCheckBox(pnlTextWatermarkWatermark, "cbGreyscale", "Greyscale");
    lblWatermarkApply = MakeButton(pnlTextWatermarkWatermark, "lblWatermarkApply", "Apply");
    lblWatermarkApply->hide();
    cbAddWatermark = MakeCheckBox(pnlTextWatermarkWatermark, "cbAddWatermark", "Add Watermark");
    cbAddWatermark->hide();
    btnShowTextSettings = MakeButton(pnlTextWatermarkWatermark, "btnShowTextSettings", "Text");
    btnShowWatermarkSettings = MakeButton(pnlTextWatermarkWatermark, "btnShowWatermarkSettings", "Watermark");
    btnShowTextSettings->hide();
    btnShowWatermarkSettings->hide();
    static_cast<QBoxLayout*>(pnlTextWatermarkWatermark->layout())->addStretch();
    pnlTextWatermarkWatermark->hide();
    UpdateWatermarkActions();

    cbAddText->OnChange = [this](TCDButtonControl*) { cbAddTextChange(); };
    connect(mmoText, &QPlainTextEdit::textChanged, this, [this] { UpdateTextOverlay(); });
    btnFontSelect->OnClick = [this](TBCButton*) { btnFontSelectClick(); };
    OnWidgetClick(pnlFontColor, [this] { pnlFontColorClick(); });
    edtFontSize->OnChange = [this](TCDControl*) {
        Font.setPointSize(std::max(1, int(std::nearbyint(edtFontSize->Value()))));
        UpdateTextOverlay();
    };
    connect(cbTextAlign, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { cbTextAlignChange(); });
    tbTextOpacity->OnChange = [this](TCDControl*) { UpdateTextOverlay(); };
    tbTextRotation->OnChange = [this](TCDControl*) { UpdateTextOverlay(); };
    lblTextApply->OnClick = [this](TBCButton*) { ApplyOverlay(TextOverlayID, true); };
    btnSelectWatermark->OnClick = [this](TBCButton*) { actAddWatermarkExecute(); };
    btnRemoveWatermark->OnClick = [this](TBCButton*) { actRemoveWatermarkExecute(); };
    cbGreyscale->OnChange = [this](TCDButtonControl*) { UpdateWatermarkOverlay(false); };
    _tbWatermerkOpacity->OnChange = [this](TCDControl*) { UpdateWatermarkOverlay(false); };
    _tbWatermerkRotation->OnChange = [this](TCDControl*) { UpdateWatermarkOverlay(false); };
    lblWatermarkApply->OnClick = [this](TBCButton*) { ApplyOverlay(WatermarkOverlayID, false); };
    for (TBCButton* page : {btnShowTextSettings, btnShowWatermarkSettings})
        page->OnClick = [this](TBCButton* sender) { btnShowTextWatermarkSettingsClick(sender); };
    ShowFont();
}

TTextWatermarkPanel::~TTextWatermarkPanel() {
    form_.ImageOperations->Objects.clear();
    overlays_.clear();
}

void TTextWatermarkPanel::UpdateWatermarkActions() {
    btnSelectWatermark->setEnabled(AddWatermarkEnabled);
    btnSelectWatermark->setToolTip(!AddWatermarkEnabled    ? QString()
                                   : WatermarkFile.empty() ? QString("Add watermark")
                                                           : QString::fromStdString(WatermarkFile));
    btnRemoveWatermark->setEnabled(RemoveWatermarkEnabled);
    btnRemoveWatermark->setToolTip(RemoveWatermarkEnabled ? "Remove watermark" : "");
}

void TTextWatermarkPanel::PictureLoaded() {
    AddWatermarkEnabled = true;
    UpdateWatermarkActions();
}

TTextAndWatermarkWidget* TTextWatermarkPanel::FindOverlay(const std::string& id) const {
    const auto found = id.empty() ? overlays_.end() : overlays_.find(id);
    return found == overlays_.end() ? nullptr : found->second.get();
}

void TTextWatermarkPanel::ShowFont() {
    btnFontSelect->SetCaption(Font.family());
    edtFontSize->SetValue(Font.pointSize());
    SetControlColor(pnlFontColor, RGBToColor(FontColor.red, FontColor.green, FontColor.blue));
    pnlFontColor->setToolTip(RGBCaption(FontColor.red, FontColor.green, FontColor.blue));
}

TTextAndWatermarkWidget* TTextWatermarkPanel::CreateOverlay(std::string& idField) {
    auto overlay = std::make_unique<TTextAndWatermarkWidget>(*form_.ImageViewWidget, 0, 0);
    const std::string id = NewGUIDString();
    overlay->Box().Id = id;
    overlay->OnClick = [&idField, id](TTextAndWatermarkWidget*) { idField = id; };
    overlay->OnMouseUp = [this](TTextAndWatermarkWidget* sender) {
        const TPoint position = OverlayPosition(*sender);
        form_.ImageView().LiveViewOperations().AddTextAndWatermark(position, sender->Box().GetResultBitmap(),
                                                                   false, sender->Box().Id, -1);
    };
    TTextAndWatermarkWidget* widget = overlay.get();
    form_.ImageOperations->Objects.push_back(TImageOperationsObject{id, widget});
    overlays_[id] = std::move(overlay);
    idField = id;
    widget->show();
    widget->raise();
    return widget;
}

void TTextWatermarkPanel::RemoveOverlay(const std::string& id) {
    auto& objects = form_.ImageOperations->Objects;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const TImageOperationsObject& object) { return object.Name == id; }),
                  objects.end());
    overlays_.erase(id);
}

void TTextWatermarkPanel::UpdateTextOverlay() {
    TTextAndWatermarkWidget* overlay = FindOverlay(TextOverlayID);
    if (!overlay)
        return;
    TTextAndWatermarkObject& box = overlay->Box();
    box.Font.Name = Font.family().toStdString();
    box.Font.Height = int(std::trunc(edtFontSize->Value()));
    box.Font.Bold = Font.bold();
    box.Font.Italic = Font.italic();
    box.FontColor = FontColor;
    box.TextStyle.Alignment = cbTextAlign->currentIndex() == 0   ? TTextAlignment::taLeftJustify
                              : cbTextAlign->currentIndex() == 2 ? TTextAlignment::taRightJustify
                                                                 : TTextAlignment::taCenter;
    box.SetTextOpacity(std::uint8_t(tbTextOpacity->Position()));
    box.SetRotation(tbTextRotation->Position());
    box.Caption = mmoText->toPlainText().toStdString();
    overlay->SyncGeometry();
}

void TTextWatermarkPanel::UpdateWatermarkOverlay(bool resize) {
    TTextAndWatermarkWidget* overlay = FindOverlay(WatermarkOverlayID);
    if (!overlay || WatermarkFile.empty())
        return;
    TTextAndWatermarkObject& box = overlay->Box();
    box.LoadWatermarkFile(WatermarkFile, resize);
    box.SetWatermarkOpacity(std::uint8_t(_tbWatermerkOpacity->Position()));
    box.SetWatermarkGreyscale(cbGreyscale->GetChecked());
    box.SetRotation(_tbWatermerkRotation->Position());
    overlay->SyncGeometry();
}

void TTextWatermarkPanel::cbAddTextChange() {
    if (!form_.PictureLoaded())
        return;
    if (cbAddText->GetChecked()) {
        CreateOverlay(TextOverlayID);
        UpdateTextOverlay();
    } else if (FindOverlay(TextOverlayID)) {
        RemoveOverlay(TextOverlayID);
    }
    lblTextApply->setVisible(cbAddText->GetChecked());
}

void TTextWatermarkPanel::btnFontSelectClick() {
    QFont font = Font;
    if (!form_.Dialogs.ChooseFont || !form_.Dialogs.ChooseFont(font))
        return;
    Font = font;
    btnFontSelect->SetCaption(Font.family());
    edtFontSize->SetValue(Font.pointSize());
    mmoText->setFocus();
    UpdateTextOverlay();
}

void TTextWatermarkPanel::pnlFontColorClick() {
    TBGRAPixel color = FontColor;
    if (!form_.Dialogs.ChooseColor || !form_.Dialogs.ChooseColor(color))
        return;
    FontColor = color;
    ShowFont();
    UpdateTextOverlay();
}

void TTextWatermarkPanel::cbTextAlignChange() {
    const Qt::Alignment alignment = cbTextAlign->currentIndex() == 0   ? Qt::AlignLeft
                                    : cbTextAlign->currentIndex() == 2 ? Qt::AlignRight
                                                                       : Qt::AlignHCenter;
    QTextOption option = mmoText->document()->defaultTextOption();
    option.setAlignment(alignment);
    mmoText->document()->setDefaultTextOption(option);
    UpdateTextOverlay();
}

void TTextWatermarkPanel::actAddWatermarkExecute() {
    if (!form_.PictureLoaded())
        return;
    std::string fileName;
    if (!form_.Dialogs.OpenPictureFile || !form_.Dialogs.OpenPictureFile(fileName))
        return;
    btnSelectWatermark->SetCaption(
        QString::fromStdString(std::filesystem::path(fileName).filename().string()));
    WatermarkFile = fileName;
    CreateOverlay(WatermarkOverlayID);
    UpdateWatermarkOverlay(true);
    RemoveWatermarkEnabled = true;
    UpdateWatermarkActions();
    lblWatermarkApply->show();
}

void TTextWatermarkPanel::actRemoveWatermarkExecute() {
    if (!FindOverlay(WatermarkOverlayID))
        return;
    RemoveOverlay(WatermarkOverlayID);
    RemoveWatermarkEnabled = false;
    btnSelectWatermark->SetCaption("<select watermark>");
    WatermarkFile.clear();
    UpdateWatermarkActions();
    lblWatermarkApply->hide();
}

void TTextWatermarkPanel::btnShowTextWatermarkSettingsClick(TBCButton* sender) {
    btnShowTextSettings->SetDown(sender->objectName() == btnShowTextSettings->objectName());
    btnShowWatermarkSettings->SetDown(sender->objectName() == btnShowWatermarkSettings->objectName());
    pnlTextWatermarkText->setVisible(btnShowTextSettings->Down());
    pnlTextWatermarkWatermark->setVisible(btnShowWatermarkSettings->Down());
    pnlTextWatermarkText->setFixedHeight(ComponentTag(pnlTextWatermarkText));
    pnlTextWatermarkWatermark->setFixedHeight(ComponentTag(pnlTextWatermarkWatermark));
}

TPoint TTextWatermarkPanel::OverlayPosition(const TTextAndWatermarkWidget& overlay) const {
    const TVyxBGRAImageManipulation& view = form_.ImageView();
    const TRect work = view.GetWorkRect();
    const TTextAndWatermarkObject& box = const_cast<TTextAndWatermarkWidget&>(overlay).Box();
    return TPoint{box.Left() - view.Left() - work.Left, box.Top() - view.Top() - work.Top};
}

void TTextWatermarkPanel::ApplyOverlay(const std::string& id, bool text) {
    TTextAndWatermarkWidget* overlay = FindOverlay(id);
    if (!overlay)
        return;
    TVyxBGRAImageManipulation& view = form_.ImageView();
    const TBGRABitmap rendering = overlay->Box().GetResultBitmap();
    TBGRABitmap picture = view.FullPicture;
    const TPoint onView = OverlayPosition(*overlay);
    const TRect work = view.GetWorkRect();
    const TPoint position =
        view.BitmapToOriginalPoint(view.ViewToBitmapPoint(TPoint{onView.x + work.Left, onView.y + work.Top}));
    picture.PutImage(position.x, position.y, rendering, TDrawMode::dmLinearBlend);
    form_.ShowEditedPicture(picture);
    form_.History().AddTextAndWatermark(position, rendering, false, id, -1);
    if (text) {
        cbAddText->SetChecked(false);
    } else {
        cbAddWatermark->SetChecked(false);
        actRemoveWatermarkExecute();
    }
}

void TTextWatermarkPanel::RenderOverlay(TBGRABitmap& target, const std::string& id) const {
    TTextAndWatermarkWidget* overlay = FindOverlay(id);
    const TBGRABitmap& shown = form_.ImageView().ResampledBitmap;
    if (!overlay || shown.Width() <= 0 || shown.Height() <= 0)
        return;
    const TPoint position = OverlayPosition(*overlay);
    const int x = int(std::nearbyint(double(position.x) * target.Width() / shown.Width()));
    const int y = int(std::nearbyint(double(position.y) * target.Height() / shown.Height()));
    target.PutImage(x, y, overlay->Box().GetResultBitmap(), TDrawMode::dmLinearBlend);
}

void TTextWatermarkPanel::OpenTool() {
    ShowFont();
    pnlTextWatermarkText->setFixedHeight(ComponentTag(pnlTextWatermarkText));
}
