#include "mainwindow/text_watermark_tool_panel.h"

#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "imageview/image_view.h"
#include "imageview/image_view_widget.h"
#include "imageview/text_watermark_widget.h"
#include "imageview/undo_redo.h"
#include "imaging/image_operations.h"
#include "look/form_support.h"
#include "look/standard_controls.h"
#include "mainwindow/live_view_timer_pause.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr TResourceString rsAlignLeft{"textwatermarktoolpanel.rsalignleft", "Left"};
constexpr TResourceString rsAlignCenter{"textwatermarktoolpanel.rsaligncenter", "Center"};
constexpr TResourceString rsAlignRight{"textwatermarktoolpanel.rsalignright", "Right"};

TBGRAPixel PixelOfColor(const QColor& color) {
    return TBGRAPixel{static_cast<std::uint8_t>(color.blue()), static_cast<std::uint8_t>(color.green()),
                      static_cast<std::uint8_t>(color.red()), 255};
}

QColor ColorOfPixel(const TBGRAPixel& pixel) {
    return QColor(pixel.red, pixel.green, pixel.blue);
}

} // namespace

TTextWatermarkToolPanel::TTextWatermarkToolPanel(QWidget* toolArea, TImageViewWidget& view,
                                                 TImageOperations& operations, TUIModel& model,
                                                 TCameraManager& cameras)
    : view_(view), operations_(operations), model_(model), cameras_(cameras) {
    pnlTextWatermarkToolbar = MakePanel(toolArea, "pnlTextWatermarkToolbar");
    SetComponentTag(pnlTextWatermarkToolbar, 466);
    MakeTitle(pnlTextWatermarkToolbar, "lblTextWatermarkTitle", tr("TEXT AND WATERMARK"));
    MakeLabel(pnlTextWatermarkToolbar, "lblTextWatermarkInfo",
              tr("Use controls below to add text or watermark to the image"))
        ->setWordWrap(true);
    cbAddText = MakeCheckBox(pnlTextWatermarkToolbar, "cbAddText", tr("Add Text"));
    mmoText = new QPlainTextEdit(pnlTextWatermarkToolbar);
    mmoText->setObjectName("mmoText");
    mmoText->setPlainText("Kavenda\nSoftware");
    mmoText->setFixedHeight(60);
    AddToParentLayout(mmoText);
    btnFontSelect = MakeButton(pnlTextWatermarkToolbar, "btnFontSelect", Font.family());
    edtFontSize = MakeSpinEdit(pnlTextWatermarkToolbar, "edtFontSize", 0, 100, Font.pointSize());
    pnlFontColor = new QWidget(pnlTextWatermarkToolbar);
    pnlFontColor->setObjectName("pnlFontColor");
    pnlFontColor->setFixedHeight(22);
    pnlFontColor->setAutoFillBackground(true);
    AddToParentLayout(pnlFontColor);
    cbTextAlign = new QComboBox(pnlTextWatermarkToolbar);
    cbTextAlign->setObjectName("cbTextAlign");
    cbTextAlign->addItems({QString::fromStdString(rsAlignLeft.Text()), QString::fromStdString(rsAlignCenter.Text()),
                          QString::fromStdString(rsAlignRight.Text())});
    cbTextAlign->setCurrentIndex(1);
    AddToParentLayout(cbTextAlign);
    MakeLabel(pnlTextWatermarkToolbar, "lblTextOpacity", tr("Opacity"));
    tbTextOpacity = MakeTrackBar(pnlTextWatermarkToolbar, "tbTextOpacity", 0, 255, 255);
    MakeLabel(pnlTextWatermarkToolbar, "lblTextRotation", tr("Rotation"));
    edtTextRotation = MakeSpinEdit(pnlTextWatermarkToolbar, "edtTextRotation", 0, 359, 0);
    cbAddWatermark = MakeCheckBox(pnlTextWatermarkToolbar, "cbAddWatermark", tr("Add Watermark"));
    // The chosen file, and beside it the small button that takes it away.
    TPanel* watermarkRow = MakePanel(pnlTextWatermarkToolbar, "pnlWatermarkFile", false, 2, 0);
    btnWatermerk = MakeButton(watermarkRow, "btnWatermerk", tr("<select watermark>"));
    btnRemoveWatermark =
        MakeButton(watermarkRow, "btnRemoveWatermark", tr("Remove Watermark"), tr("Remove Watermark"));
    btnRemoveWatermark->setFixedWidth(28);
    btnRemoveWatermark->setEnabled(false);
    MakeLabel(pnlTextWatermarkToolbar, "lblWatermarkOpacity", tr("Opacity"));
    tbWatermarkOpacity = MakeTrackBar(pnlTextWatermarkToolbar, "tbWatermarkOpacity", 0, 255, 255);
    cbGreyscale = MakeCheckBox(pnlTextWatermarkToolbar, "cbGreyscale", tr("Greyscale"));
    MakeLabel(pnlTextWatermarkToolbar, "lblWatermarkRotation", tr("Rotation"));
    edtWatermarkRotation = MakeSpinEdit(pnlTextWatermarkToolbar, "edtWatermarkRotation", 0, 359, 0);
    static_cast<QBoxLayout*>(pnlTextWatermarkToolbar->layout())->addStretch();
    pnlTextWatermarkToolbar->hide();
    ShowFont();

    const auto guarded = [](auto handler) { return [handler](auto&&...) { RunGuarded(handler); }; };
    cbAddText->OnChange = guarded([this] { cbAddTextChange(); });
    cbAddWatermark->OnChange = guarded([this] { cbAddWatermarkChange(); });
    btnWatermerk->OnClick = guarded([this] { actAddWatermarkExecute(); });
    btnRemoveWatermark->OnClick = guarded([this] { actRemoveWatermarkExecute(); });
    btnFontSelect->OnClick = guarded([this] { btnFontSelectClick(); });
    OnWidgetClick(pnlFontColor, [this] { RunGuarded([this] { pnlFontColorClick(); }); });
    connect(mmoText, &QPlainTextEdit::textChanged, this,
            [this] { RunGuarded([this] { UpdateTextObject(); }); });
    edtFontSize->OnChange = guarded([this] {
        Font.setPointSize(std::max(1, static_cast<int>(std::nearbyint(edtFontSize->Value()))));
        UpdateTextObject();
    });
    connect(cbTextAlign, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        QTextOption option = mmoText->document()->defaultTextOption();
        option.setAlignment(index == 0 ? Qt::AlignLeft : index == 2 ? Qt::AlignRight : Qt::AlignHCenter);
        mmoText->document()->setDefaultTextOption(option);
        RunGuarded([this] { UpdateTextObject(); });
    });
    tbTextOpacity->OnChange = guarded([this] { UpdateTextObject(); });
    edtTextRotation->OnChange = guarded([this] { UpdateTextObject(); });
    tbWatermarkOpacity->OnChange = guarded([this] { UpdateWatermarkObject(); });
    cbGreyscale->OnChange = guarded([this] { UpdateWatermarkObject(); });
    edtWatermarkRotation->OnChange = guarded([this] { UpdateWatermarkObject(); });

    ChooseFont = [this](QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, pnlTextWatermarkToolbar->window());
        if (ok) {
            font = chosen;
        }
        return ok;
    };
    ChooseColor = [this](TBGRAPixel& color) {
        const QColor chosen = QColorDialog::getColor(ColorOfPixel(color), pnlTextWatermarkToolbar->window());
        if (chosen.isValid()) {
            color = PixelOfColor(chosen);
        }
        return chosen.isValid();
    };
    OpenPictureFile = [this](std::string& fileName) {
        const QString chosen =
            QFileDialog::getOpenFileName(pnlTextWatermarkToolbar->window(), QString(), QString(),
                                         tr("Pictures (*.png *.jpg *.jpeg *.bmp)"));
        fileName = chosen.toStdString();
        return !chosen.isEmpty();
    };
}

TTextWatermarkToolPanel::~TTextWatermarkToolPanel() {
    for (const auto& [name, object] : objects_) {
        RemoveObject(name);
    }
    objects_.clear();
}

template <class Dialog> bool TTextWatermarkToolPanel::WithLiveViewStopped(Dialog&& dialog) {
    const TLiveViewTimerPause pause(cameras_);
    return dialog();
}

void TTextWatermarkToolPanel::ShowFont() {
    btnFontSelect->SetCaption(Font.family());
    QPalette palette = pnlFontColor->palette();
    palette.setColor(QPalette::Window, ColorOfPixel(FontColor));
    pnlFontColor->setPalette(palette);
    pnlFontColor->setToolTip(RGBCaption(FontColor.red, FontColor.green, FontColor.blue));
}

TTextAndWatermarkWidget* TTextWatermarkToolPanel::FindObject(const std::string& name) const {
    const auto found = objects_.find(name);
    return found == objects_.end() ? nullptr : found->second.get();
}

TPoint TTextWatermarkToolPanel::ObjectPosition(TTextAndWatermarkWidget& object) const {
    const TVyxBGRAImageManipulation& view = view_.View();
    const TRect work = view.GetWorkRect();
    return TPoint{object.Box().Left() - view.Left() - work.Left, object.Box().Top() - view.Top() - work.Top};
}

void TTextWatermarkToolPanel::RecordCommand(TTextAndWatermarkWidget& object) {
    view_.View().LiveViewOperations().AddTextAndWatermark(
        ObjectPosition(object), object.Box().GetResultBitmap(), false, object.Box().Id, -1);
}

TTextAndWatermarkWidget* TTextWatermarkToolPanel::CreateObject(bool text) {
    auto object = std::make_unique<TTextAndWatermarkWidget>(view_, 0, 0);
    const std::string name = NewGUIDString();
    object->Box().Id = name;
    object->Box().UpdateScale();
    object->OnClick = [this, text, name](TTextAndWatermarkWidget*) {
        text ? model_.SetTextObjectName(name) : model_.SetWatermarkObjectName(name);
    };
    object->OnMouseUp = [this](TTextAndWatermarkWidget* sender) { RecordCommand(*sender); };
    TTextAndWatermarkWidget* widget = object.get();
    operations_.Objects.push_back(TImageOperationsObject{name, widget});
    objects_[name] = std::move(object);
    text ? model_.SetTextObjectName(name) : model_.SetWatermarkObjectName(name);
    widget->show();
    widget->raise();
    return widget;
}

void TTextWatermarkToolPanel::RemoveObject(const std::string& name) {
    view_.View().LiveViewOperations().DeleteCommand(udaTextAndWatermark, name);
    auto& objects = operations_.Objects;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const TImageOperationsObject& object) { return object.Name == name; }),
                  objects.end());
}

void TTextWatermarkToolPanel::cbAddTextChange() {
    if (cbAddText->GetChecked()) {
        CreateObject(true);
        UpdateTextObject();
    } else if (FindObject(model_.TextObjectName())) {
        const std::string name = model_.TextObjectName();
        RemoveObject(name);
        objects_.erase(name);
        model_.SetTextObjectName(std::string());
    }
}

void TTextWatermarkToolPanel::cbAddWatermarkChange() {
    if (cbAddWatermark->GetChecked()) {
        actAddWatermarkExecute();
    } else {
        actRemoveWatermarkExecute();
    }
}

void TTextWatermarkToolPanel::actAddWatermarkExecute() {
    std::string fileName;
    if (!WithLiveViewStopped([this, &fileName] { return OpenPictureFile(fileName); })) {
        return;
    }
    btnWatermerk->SetCaption(QString::fromStdString(std::filesystem::path(fileName).filename().string()));
    btnWatermerk->setToolTip(QString::fromStdString(fileName));
    WatermarkFile = fileName;
    if (TTextAndWatermarkWidget* old = FindObject(model_.WatermarkObjectName())) {
        const std::string name = old->Box().Id;
        RemoveObject(name);
        objects_.erase(name);
    }
    CreateObject(false);
    UpdateWatermarkObject();
    btnRemoveWatermark->setEnabled(true);
}

void TTextWatermarkToolPanel::actRemoveWatermarkExecute() {
    const std::string name = model_.WatermarkObjectName();
    if (!FindObject(name)) {
        return;
    }
    RemoveObject(name);
    objects_.erase(name);
    model_.SetWatermarkObjectName(std::string());
    btnRemoveWatermark->setEnabled(false);
    btnWatermerk->SetCaption(tr("<select watermark>"));
    btnWatermerk->setToolTip(QString());
    WatermarkFile.clear();
}

void TTextWatermarkToolPanel::Reset() {
    cbAddText->SetChecked(false);
    cbAddWatermark->SetChecked(false);
    cbAddTextChange();
    actRemoveWatermarkExecute();
}

void TTextWatermarkToolPanel::SetObjectsVisible(bool visible) {
    for (const auto& [name, object] : objects_) {
        object->setVisible(visible);
    }
}

void TTextWatermarkToolPanel::btnFontSelectClick() {
    QFont font = Font;
    if (!WithLiveViewStopped([this, &font] { return ChooseFont(font); })) {
        return;
    }
    Font = font;
    edtFontSize->SetValue(Font.pointSize());
    ShowFont();
    UpdateTextObject();
}

void TTextWatermarkToolPanel::pnlFontColorClick() {
    TBGRAPixel color = FontColor;
    if (!WithLiveViewStopped([this, &color] { return ChooseColor(color); })) {
        return;
    }
    FontColor = color;
    ShowFont();
    UpdateTextObject();
}

void TTextWatermarkToolPanel::UpdateTextObject() {
    TTextAndWatermarkWidget* object = FindObject(model_.TextObjectName());
    if (!object) {
        return;
    }
    TTextAndWatermarkObject& box = object->Box();
    box.Font.Name = Font.family().toStdString();
    const int size = static_cast<int>(std::trunc(edtFontSize->Value()));
    box.Font.Height = size > 0 ? size : 10;
    box.Font.Bold = Font.bold();
    box.Font.Italic = Font.italic();
    box.FontColor = FontColor;
    const int align = cbTextAlign->currentIndex();
    box.TextStyle.Alignment = align == 0   ? TTextAlignment::taLeftJustify
                              : align == 2 ? TTextAlignment::taRightJustify
                                           : TTextAlignment::taCenter;
    box.SetTextOpacity(static_cast<std::uint8_t>(tbTextOpacity->Position()));
    box.SetRotation(static_cast<int>(std::trunc(edtTextRotation->Value())));
    box.Caption = mmoText->toPlainText().toStdString();
    object->SyncGeometry();
    object->update();
    RecordCommand(*object);
}

void TTextWatermarkToolPanel::UpdateWatermarkObject() {
    TTextAndWatermarkWidget* object = FindObject(model_.WatermarkObjectName());
    if (!object) {
        return;
    }
    TTextAndWatermarkObject& box = object->Box();
    if (box.WatermarkFile != WatermarkFile) {
        box.LoadWatermarkFile(WatermarkFile, true);
    }
    box.SetWatermarkOpacity(static_cast<std::uint8_t>(tbWatermarkOpacity->Position()));
    box.SetWatermarkGreyscale(cbGreyscale->GetChecked());
    box.SetRotation(static_cast<int>(std::trunc(edtWatermarkRotation->Value())));
    object->SyncGeometry();
    object->update();
    RecordCommand(*object);
}
