#include "programs/ui/mask_and_photo_toolbar_form.h"

#include "bgra/qt/bgra_qimage.h"
#include "core/message_box.h"
#include "imaging/picture_decoding.h"
#include "look/bgra_controls.h"
#include "look/components.h"
#include "look/custom_drawn_track_bars.h"
#include "look/standard_controls.h"
#include "look/theme_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

constexpr TColor SelectedTileColor = 118268016; // $070CA070
constexpr int TrackBarWidth = 20;

TColor ThemeColor(const char* key, TColor fallback) {
    try {
        return ThemeManager() ? ThemeManager()->GetColor(key) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

QString ModeHint() {
    return QString(
        "Choose here Mask and Photo Mode:\r\n  - \"Inactive\" turns the Mask mode off\r\n"
        "  - \"Outside/inside lasso\" removes background from holes in openwork objects or rings but "
        "may \"bite into\" silver or gray surfaces that reflect the light. \r\n"
        "  - \"Outside lasso\" works better with silver or gray surfaces, but does not remove "
        "background from holes.");
}

} // namespace

TPresetTile::TPresetTile(QWidget* parent, int index) : QWidget(parent), index_(index) {
    setFixedSize(TPresetTileLayout::TileWidth, TPresetTileLayout::TileHeight);
    setCursor(Qt::PointingHandCursor);
}

void TPresetTile::SetTile(const QImage& picture, const QString& name, bool selected,
                          const QImage& background) {
    picture_ = picture;
    name_ = name;
    selected_ = selected;
    background_ = background;
    update();
}

void TPresetTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (selected_) {
        painter.fillRect(rect(), ToQColor(ColorToRGB(SelectedTileColor)));
    } else if (!background_.isNull()) {
        painter.drawImage(rect(), background_);
    }
    painter.drawImage(QRect(4, 4, width() - 8, height() - 21), picture_);
    QFont font = painter.font();
    font.setPointSize(8);
    font.setBold(selected_);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int textWidth = painter.fontMetrics().horizontalAdvance(name_);
    const int x =
        textWidth <= TPresetTileLayout::TileWidth ? (TPresetTileLayout::TileWidth - textWidth) / 2 + 1 : 1;
    painter.drawText(x, height() - 13 + painter.fontMetrics().ascent(), name_);
}

void TPresetTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && OnClick) {
        OnClick(index_);
    }
}

TMaskAndPhotoToolbarForm::TMaskAndPhotoToolbarForm(QWidget* owner,
                                                   TVyxBGRAImageManipulation* imageManipulation,
                                                   TUIModel* uiModel, const TImageOperations* imageOperations)
    : TMaskAndPhotoToolbarForm(
          owner, imageManipulation,
          uiModel ? std::make_unique<TMaskAndPhotoToolbar>(*uiModel, imageOperations) : nullptr, nullptr) {}

TMaskAndPhotoToolbarForm::TMaskAndPhotoToolbarForm(QWidget* owner,
                                                   TVyxBGRAImageManipulation* imageManipulation,
                                                   TMaskAndPhotoToolbar& logic)
    : TMaskAndPhotoToolbarForm(owner, imageManipulation, nullptr, &logic) {}

TMaskAndPhotoToolbarForm::TMaskAndPhotoToolbarForm(QWidget* owner,
                                                   TVyxBGRAImageManipulation* imageManipulation,
                                                   std::unique_ptr<TMaskAndPhotoToolbar> owned,
                                                   TMaskAndPhotoToolbar* logic)
    : TBaseToolBarForm(owner, imageManipulation), ownedLogic_(std::move(owned)),
      logic_(logic ? logic : ownedLogic_.get()) {
    // The left panel: mode, New and the tiles.
    pnlMaskAndPhotoPresetsToolbar = MakePanel(pnlContainer, "pnlMaskAndPhotoPresetsToolbar");
    // The mode's help sits at the end of the title line: the drop-down takes the column's whole width,
    // and the column stays narrow enough for the smallest window.
    TPanel* titleRow = MakePanel(pnlMaskAndPhotoPresetsToolbar, "pnlMaskAndPhotoTitle", false, 2, 0);
    MakeTitle(titleRow, "lblMaskAndPhotoTitle", "MASK & PHOTO");
    imgMaskAndPictureQuestion = new TImage(titleRow);
    imgMaskAndPictureQuestion->setObjectName("imgMaskAndPictureQuestion");
    imgMaskAndPictureQuestion->setFixedSize(18, 18);
    imgMaskAndPictureQuestion->setToolTip(ModeHint());
    imgMaskAndPictureQuestion->LoadFromResource("imgQuestion");
    AddToParentLayout(imgMaskAndPictureQuestion);
    TPanel* modeRow = MakePanel(pnlMaskAndPhotoPresetsToolbar, "pnlMaskAndPictureMode", false, 2, 0);
    _cbMaskAndPictureMode = new QComboBox(modeRow);
    _cbMaskAndPictureMode->setObjectName("_cbMaskAndPictureMode");
    AddToParentLayout(_cbMaskAndPictureMode);
    for (const TMaskAndPictureModeItem& item : MaskAndPictureModeItems()) {
        _cbMaskAndPictureMode->addItem(QString::fromStdString(item.Text), item.Mode);
    }
    btnMaskAndPhotoNew = MakeButton(pnlMaskAndPhotoPresetsToolbar, "btnMaskAndPhotoNew", "New");
    pnlPresetContainer = new QWidget(pnlMaskAndPhotoPresetsToolbar);
    pnlPresetContainer->setObjectName("pnlPresetContainer");
    pnlPresetContainer->setMinimumSize(140, 360);
    AddToParentLayout(pnlPresetContainer);
    pnlPresetsPanel = new QWidget(pnlPresetContainer);
    pnlPresetsPanel->setObjectName("pnlPresetsPanel");
    _tbPresetContainerTrackBar = new TCDTrackBar(pnlPresetContainer);
    _tbPresetContainerTrackBar->setObjectName("_tbPresetContainerTrackBar");
    _tbPresetContainerTrackBar->SetOrientation(trVertical);
    TNameValueList params;
    params.SetValue("slider.color", "4072183");
    params.SetValue("editbox.visible", "false");
    params.SetValue("bar.color", "11184810");
    params.SetValue("arrow.size", "18");
    _tbPresetContainerTrackBar->SetParams(params);
    _tbPresetContainerTrackBar->hide();

    // The right panel: the current preset.
    pnlMaskAndPhotoSettingsToolbar = MakePanel(pnlContainer, "pnlMaskAndPhotoSettingsToolbar");
    MakeTitle(pnlMaskAndPhotoSettingsToolbar, "lblMaskAndPhotoSettingsTitle", "--> SETTINGS");
    pnlMaskAndPhotoFields = MakePanel(pnlMaskAndPhotoSettingsToolbar, "pnlMaskAndPhotoFields");
    MakeLabel(pnlMaskAndPhotoFields, "lblPresetName", "Preset name");
    edtPresetName = new QLineEdit(pnlMaskAndPhotoFields);
    edtPresetName->setObjectName("edtPresetName");
    AddToParentLayout(edtPresetName);
    MakeLabel(pnlMaskAndPhotoFields, "lblPresetDescription", "Preset Description");
    mmPresetDescription = new QPlainTextEdit(pnlMaskAndPhotoFields);
    mmPresetDescription->setObjectName("mmPresetDescription");
    mmPresetDescription->setFixedHeight(60);
    AddToParentLayout(mmPresetDescription);
    MakeLabel(pnlMaskAndPhotoFields, "lblImage", "Image");
    imgMaskAndPicturePresetImage = new TImage(pnlMaskAndPhotoFields);
    imgMaskAndPicturePresetImage->setObjectName("imgMaskAndPicturePresetImage");
    imgMaskAndPicturePresetImage->setFixedSize(TMaskAndPhotoToolbar::TileImageWidth,
                                               TMaskAndPhotoToolbar::TileImageHeight);
    imgMaskAndPicturePresetImage->SetStretch(true);
    AddToParentLayout(imgMaskAndPicturePresetImage);
    imgMaskAndPicturePresetImageClose = new TImage(imgMaskAndPicturePresetImage);
    imgMaskAndPicturePresetImageClose->setObjectName("imgMaskAndPicturePresetImageClose");
    imgMaskAndPicturePresetImageClose->setGeometry(TMaskAndPhotoToolbar::TileImageWidth - 18, 0, 18, 18);
    imgMaskAndPicturePresetImageClose->LoadFromResource("imgMaskAndPicturePresetImageClose");
    imgMaskAndPicturePresetImageClose->setCursor(Qt::PointingHandCursor);
    imgMaskAndPicturePresetImageClose->hide();
    imgMaskAndPicturePresetImage->installEventFilter(this);
    pnlPresetContainer->installEventFilter(this);
    TPanel* tabs = MakePanel(pnlMaskAndPhotoFields, "pnlTabs", false, 2, 0);
    btnPictureMode = MakeButton(tabs, "btnPictureMode", "Picture");
    btnMaskMode = MakeButton(tabs, "btnMaskMode", "Mask");
    btnPictureMode->SetDown(true);
    // The commands two by two, so that the shot settings below them come into view sooner.
    TPanel* commands = MakePanel(pnlMaskAndPhotoSettingsToolbar, "pnlCommands");
    TPanel* saveRow = MakePanel(commands, "pnlSaveCancel", false, 4, 0);
    btnMaskAndPhotoSave = MakeButton(saveRow, "btnMaskAndPhotoSave", "Save");
    btnMaskAndPhotoCancel = MakeButton(saveRow, "btnMaskAndPhotoCancel", "Cancel");
    TPanel* cloneRow = MakePanel(commands, "pnlCloneDelete", false, 4, 0);
    btnMaskAndPhotoClone = MakeButton(cloneRow, "btnMaskAndPhotoClone", "Clone");
    btnMaskAndPhotoDelete = MakeButton(cloneRow, "btnMaskAndPhotoDelete", "Delete");
    btnMaskAndPhotoRestore = MakeButton(commands, "btnMaskAndPhotoRestore", "Restore default");
    TPanel* exportRow = MakePanel(commands, "pnlExportImport", false, 4, 0);
    btnMaskAndPhotoExport = MakeButton(exportRow, "btnMaskAndPhotoExport", "Export");
    btnMaskAndPhotoImport = MakeButton(exportRow, "btnMaskAndPhotoImport", "Import");
    tmrHideImagePresetClose.setInterval(2000);
    tmrPictureMaskTabsDisabledWait.setSingleShot(true);

    gradient_ = QImage(TPresetTileLayout::TileWidth, TPresetTileLayout::TileHeight, QImage::Format_ARGB32);
    {
        QPainter painter(&gradient_);
        QLinearGradient fill(0, 0, gradient_.width(), 0);
        fill.setColorAt(0, ToQColor(ThemeColor("TOOLBAR_GRADIENT_START_COLOR", 0x404040)));
        fill.setColorAt(1, ToQColor(ThemeColor("TOOLBAR_GRADIENT_END_COLOR", 0x202020)));
        painter.fillRect(gradient_.rect(), fill);
    }
    if (!logic_) {
        return;
    }
    logic_->OnListChanged = [this] { RebuildTiles(); };
    logic_->OnSelectionChanged = [this](int oldIndex, int newIndex) {
        DrawTile(oldIndex, false);
        DrawTile(newIndex, true);
        ShowFields();
    };
    logic_->OnFieldsChanged = [this] { ShowFields(); };
    logic_->OnTabsChanged = [this] { ShowTabs(); };
    logic_->OnScrollToStart = [this] { ScrollPresets(_tbPresetContainerTrackBar->Max(), true); };
    logic_->OnModeChanged = [this] { _cbMaskAndPictureMode->setCurrentIndex(logic_->ModeIndex()); };
    logic_->SaveFileDialog = [this](const std::string& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(proposed),
                                            "JSON files (*.json);;All files (*)")
            .toStdString();
    };
    logic_->OpenFileDialog = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), "JSON files (*.json);;All files (*)")
            .toStdString();
    };
    logic_->OpenPictureDialog = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), "Pictures (*.png *.jpg *.jpeg)")
            .toStdString();
    };

    connect(_cbMaskAndPictureMode, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { logic_->ModeItemChosen(index); });
    OnWidgetClick(imgMaskAndPictureQuestion, [] { ShowControlHint(ModeHint().toStdString()); });
    connect(edtPresetName, &QLineEdit::textEdited, this,
            [this](const QString& text) { logic_->PresetName = text.toStdString(); });
    connect(mmPresetDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) {
            logic_->PresetDescription = mmPresetDescription->toPlainText().toStdString();
        }
    });
    btnPictureMode->OnClick = [this](TBCButton*) {
        logic_->SetPictureOrMaskMode(TMaskAndPhotoToolbar::PictureTab);
    };
    btnMaskMode->OnClick = [this](TBCButton*) {
        logic_->SetPictureOrMaskMode(TMaskAndPhotoToolbar::MaskTab);
    };
    connect(&tmrPictureMaskTabsDisabledWait, &QTimer::timeout, this,
            [this] { logic_->TabsDisabledWaitTimer(); });
    btnMaskAndPhotoNew->OnClick = [this](TBCButton*) { Run(&TMaskAndPhotoToolbar::NewClick); };
    btnMaskAndPhotoSave->OnClick = [this](TBCButton*) { Run(&TMaskAndPhotoToolbar::SaveClick); };
    btnMaskAndPhotoCancel->OnClick = [this](TBCButton*) { Run(&TMaskAndPhotoToolbar::CancelClick); };
    btnMaskAndPhotoClone->OnClick = [this](TBCButton*) { Run(&TMaskAndPhotoToolbar::CloneClick); };
    btnMaskAndPhotoDelete->OnClick = [this](TBCButton*) { Run(&TMaskAndPhotoToolbar::DeleteClick); };
    btnMaskAndPhotoRestore->OnClick = [this](TBCButton*) { Run(&TMaskAndPhotoToolbar::RestoreClick); };
    btnMaskAndPhotoExport->OnClick = [this](TBCButton*) { Run(&TMaskAndPhotoToolbar::ExportClick); };
    btnMaskAndPhotoImport->OnClick = [this](TBCButton*) { Run(&TMaskAndPhotoToolbar::ImportClick); };
    imgMaskAndPicturePresetImage->OnClick = [this](TImage*) { logic_->ImageClick(); };
    imgMaskAndPicturePresetImageClose->OnClick = [this](TImage*) {
        logic_->ImageCloseClick();
        imgMaskAndPicturePresetImageClose->hide();
    };
    connect(&tmrHideImagePresetClose, &QTimer::timeout, this, [this] {
        imgMaskAndPicturePresetImageClose->hide();
        tmrHideImagePresetClose.stop();
    });
    _tbPresetContainerTrackBar->OnChangeByUser = [this](TCDControl*) {
        ScrollPresets(_tbPresetContainerTrackBar->Position(), false);
    };
}

TMaskAndPhotoToolbarForm::~TMaskAndPhotoToolbarForm() {
    if (logic_ && !ownedLogic_) {
        // The logic stays with its owner: it no longer reaches this form.
        logic_->OnListChanged = nullptr;
        logic_->OnSelectionChanged = nullptr;
        logic_->OnFieldsChanged = nullptr;
        logic_->OnTabsChanged = nullptr;
        logic_->OnScrollToStart = nullptr;
        logic_->OnModeChanged = nullptr;
        logic_->SaveFileDialog = nullptr;
        logic_->OpenFileDialog = nullptr;
        logic_->OpenPictureDialog = nullptr;
    }
}

void TMaskAndPhotoToolbarForm::changeEvent(QEvent* event) {
    TBaseToolBarForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        const std::vector<TMaskAndPictureModeItem> items = MaskAndPictureModeItems();
        for (int i = 0; i < _cbMaskAndPictureMode->count() && i < static_cast<int>(items.size()); ++i) {
            _cbMaskAndPictureMode->setItemText(i, QString::fromStdString(items[static_cast<std::size_t>(i)].Text));
        }
    }
}

bool TMaskAndPhotoToolbarForm::eventFilter(QObject* watched, QEvent* event) {
    if (logic_ && watched == imgMaskAndPicturePresetImage) {
        if (event->type() == QEvent::Enter) {
            ImageMouseEnter();
        } else if (event->type() == QEvent::Leave) {
            ImageMouseLeave();
        }
    } else if (logic_ && watched == pnlPresetContainer && event->type() == QEvent::Resize) {
        RebuildTiles();
        ScrollPresets(_tbPresetContainerTrackBar->Max(), true);
    }
    return TBaseToolBarForm::eventFilter(watched, event);
}

void TMaskAndPhotoToolbarForm::ImageMouseEnter() {
    if (!logic_->Current().Image.empty() && imgMaskAndPicturePresetImageClose->isHidden()) {
        imgMaskAndPicturePresetImageClose->raise();
        imgMaskAndPicturePresetImageClose->show();
        tmrHideImagePresetClose.start();
    }
}

void TMaskAndPhotoToolbarForm::ImageMouseLeave() {
    tmrHideImagePresetClose.start();
}

void TMaskAndPhotoToolbarForm::Run(void (TMaskAndPhotoToolbar::*command)()) {
    logic_->PresetName = edtPresetName->text().toStdString();
    logic_->PresetDescription = mmPresetDescription->toPlainText().toStdString();
    ((*logic_).*command)();
    btnMaskAndPhotoRestore->setEnabled(logic_->RestoreEnabled());
}

QImage TMaskAndPhotoToolbarForm::TilePicture(const std::string& base64) const {
    QImage picture;
    if (!base64.empty()) {
        const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(base64));
        try {
            picture = BitmapToQImage(
                DecodePictureData(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size()), "PNG"));
        } catch (const std::exception&) {
            picture = QImage(); // the preset's own picture cannot be shown: the stand-in is
        }
    }
    if (picture.isNull()) {
        TImage fallback;
        if (fallback.LoadFromResource("imgMaskAndPicturePresetImage")) {
            picture = fallback.Picture().toImage();
        }
    }
    return picture;
}

void TMaskAndPhotoToolbarForm::DrawTile(int index, bool selected) {
    for (TPresetTile* tile : tiles_) {
        if (tile->Index() == index && index >= 0 && index < static_cast<int>(logic_->Names().size())) {
            tile->SetTile(TilePicture(logic_->Images()[static_cast<std::size_t>(index)].first),
                          QString::fromStdString(logic_->Names()[static_cast<std::size_t>(index)].first),
                          selected, gradient_);
        }
    }
}

void TMaskAndPhotoToolbarForm::RebuildTiles() {
    // A tile may be the one whose click led here: it goes once its handler has returned.
    for (TPresetTile* tile : tiles_) {
        tile->hide();
        tile->deleteLater();
    }
    tiles_.clear();
    const TPresetTileLayout layout{static_cast<int>(logic_->Names().size()), pnlPresetContainer->width(),
                                   pnlPresetContainer->height(), TrackBarWidth};
    pnlPresetsPanel->setGeometry(0, 0, pnlPresetContainer->width() - TrackBarWidth, layout.PanelHeight());
    for (int i = 0; i < layout.Count; ++i) {
        auto* tile = new TPresetTile(pnlPresetsPanel, layout.TileIndex(i));
        tile->move(layout.TileLeft(), layout.TileTop(i));
        tile->OnClick = [this](int index) {
            logic_->PresetName = edtPresetName->text().toStdString();
            logic_->TileClick(index);
            btnMaskAndPhotoRestore->setEnabled(logic_->RestoreEnabled());
        };
        tile->show();
        tiles_.push_back(tile);
    }
    for (TPresetTile* tile : tiles_) {
        DrawTile(tile->Index(), tile->Index() == logic_->SelectedIndex());
    }
    _tbPresetContainerTrackBar->setGeometry(pnlPresetContainer->width() - TrackBarWidth, 0, TrackBarWidth,
                                            pnlPresetContainer->height());
    ScrollPresets(_tbPresetContainerTrackBar->Position(), false);
}

void TMaskAndPhotoToolbarForm::ScrollPresets(int position, bool setTrackBar) {
    const TPresetTileLayout layout{static_cast<int>(logic_ ? logic_->Names().size() : 0),
                                   pnlPresetContainer->width(), pnlPresetContainer->height(), TrackBarWidth};
    _tbPresetContainerTrackBar->setVisible(layout.TrackBarVisible());
    _tbPresetContainerTrackBar->SetMax(layout.ScrollMaximum());
    if (setTrackBar) {
        _tbPresetContainerTrackBar->SetPosition(position);
    }
    pnlPresetsPanel->move(0, layout.PanelTop(position));
}

void TMaskAndPhotoToolbarForm::ShowFields() {
    showing_ = true;
    edtPresetName->setText(QString::fromStdString(logic_->PresetName));
    mmPresetDescription->setPlainText(QString::fromStdString(logic_->PresetDescription));
    imgMaskAndPicturePresetImage->SetPicture(QPixmap::fromImage(TilePicture(logic_->Current().Image)));
    btnMaskAndPhotoRestore->setEnabled(logic_->RestoreEnabled());
    showing_ = false;
}

void TMaskAndPhotoToolbarForm::ShowTabs() {
    const bool picture = logic_->ShownTab() == TMaskAndPhotoToolbar::PictureTab;
    btnPictureMode->SetDown(picture);
    btnMaskMode->SetDown(!picture);
    btnPictureMode->setEnabled(logic_->TabsEnabled());
    btnMaskMode->setEnabled(logic_->TabsEnabled());
    pnlMaskAndPhotoFields->setCursor(logic_->TabsEnabled() ? Qt::ArrowCursor : Qt::WaitCursor);
    if (!logic_->TabsEnabled()) {
        tmrPictureMaskTabsDisabledWait.start(TMaskAndPhotoToolbar::TabsDisabledWait);
    }
    if (ThemeManager()) {
        ThemeManager()->ApplyTheme(btnPictureMode);
        ThemeManager()->ApplyTheme(btnMaskMode);
    }
}
