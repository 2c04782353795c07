#include "programs/ui/picture_preview_form.h"

#include "bgra/qt/bgra_qimage.h"
#include "core/camera_access.h"
#include "core/message_box.h"
#include "core/ui/form_translator.h"
#include "core/ui_model.h"
#include "imaging/picture_compositing.h"
#include "look/form_support.h"
#include "look/theme_manager.h"
#include "programs/ui/please_wait_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int CheckerCell = 10;
constexpr int MagnifierSize = 200;

// The magnifier: 1:1 the part of the shown picture under the mouse.
class TMagnifierWindow : public QWidget {
public:
    TMagnifierWindow(TPicturePreviewForm& form, std::function<void()> onClosed)
        : QWidget(&form,
                  Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
          form_(form), onClosed_(std::move(onClosed)) {
        setAttribute(Qt::WA_DeleteOnClose);
        resize(MagnifierSize, MagnifierSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const TBGRABitmap& shown = form_.ShownBitmap();
        if (shown.Empty()) {
            return;
        }
        const TRect region =
            MagnifierRegion(form_.pnlInfo->MouseX, form_.pnlInfo->MouseY, form_.pnlInfo->Drawn, shown.Width(),
                            shown.Height(), width(), height());
        painter.drawImage(
            QPoint(0, 0), BitmapAsQImage(shown),
            QRect(region.Left, region.Top, region.Right - region.Left, region.Bottom - region.Top));
    }
    void closeEvent(QCloseEvent* event) override {
        if (onClosed_) {
            onClosed_();
        }
        QWidget::closeEvent(event);
    }

private:
    TPicturePreviewForm& form_;
    std::function<void()> onClosed_;
};

QSpinBox* Spin(QWidget* parent, QBoxLayout* layout, const char* name, const char* caption, int minimum,
               int maximum) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString("lbl") + name);
    layout->addWidget(label);
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    layout->addWidget(spin);
    return spin;
}

} // namespace

TPreviewArea::TPreviewArea(TPicturePreviewForm& form) : QWidget(&form), form_(form) {
    setObjectName("pnlInfo");
    setMouseTracking(true);
    setMinimumSize(200, 150);
}

void TPreviewArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TBGRABitmap& shown = form_.ShownBitmap();
    if (shown.Empty()) {
        return;
    }
    DisplayBitmap.SetSize(width(), height());
    DrawCheckerboard(DisplayBitmap, TRect{0, 0, width(), height()}, CheckerCell);
    Drawn = FitPictureInArea(shown.Width(), shown.Height(), width(), height());
    {
        QImage display = BitmapAsQImage(DisplayBitmap);
        QPainter onDisplay(&display);
        onDisplay.setRenderHint(QPainter::SmoothPixmapTransform);
        onDisplay.drawImage(QRect(Drawn.Left, Drawn.Top, Drawn.Width, Drawn.Height), BitmapAsQImage(shown));
    }
    painter.drawImage(0, 0, BitmapAsQImage(static_cast<const TBGRABitmap&>(DisplayBitmap)));
}

void TPreviewArea::mouseMoveEvent(QMouseEvent* event) {
    MouseX = event->pos().x();
    MouseY = event->pos().y();
    if (form_.Magnifier()) {
        form_.Magnifier()->update();
    }
}

void TPreviewArea::leaveEvent(QEvent*) {
    MouseX = MouseY = -1;
    if (form_.Magnifier()) {
        form_.Magnifier()->update();
    }
}

TPicturePreviewForm::TPicturePreviewForm(QWidget* owner, TUIModel& model, TSettingsList* settings)
    : QDialog(owner), logic_(model), settings_(settings) {
    setWindowTitle(QString::fromStdString(logic_.Caption()));
    auto* layout = new QVBoxLayout(this);
    pnlInfo = new TPreviewArea(*this);
    layout->addWidget(pnlInfo, 1);

    // The mask-edit panel, under its overlay.
    pnlMaskEdit = new QWidget(this);
    pnlMaskEdit->setObjectName("pnlMaskEdit");
    auto* maskLayout = new QHBoxLayout(pnlMaskEdit);
    const char* presetNames[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < PresetButtons.size(); ++i) {
        const QString name = presetNames[i];
        auto* button = new QToolButton(pnlMaskEdit);
        button->setObjectName("_btnPreset" + name);
        button->setText(name);
        button->setToolTip(QString("Restore/Save Preset %1").arg(name));
        button->setPopupMode(QToolButton::MenuButtonPopup);
        auto* menu = new QMenu(button);
        menu->setObjectName("pmPresetABC");
        menu->addAction(QString("Restore Preset %1").arg(name))->setData(static_cast<int>(i) + 1);
        menu->addAction(QString("Save Preset %1").arg(name))->setData(static_cast<int>(i) + 1);
        button->setMenu(menu);
        maskLayout->addWidget(button);
        PresetButtons[i] = button;
    }
    cbProduct = new QComboBox(pnlMaskEdit);
    cbProduct->setObjectName("cbProduct");
    for (const TPropertyListItem& item : logic_.MaskEdit.Products) {
        cbProduct->addItem(QString::fromStdString(item.Text), QVariant::fromValue<qlonglong>(item.Value));
    }
    auto* product = new QLabel("Product", pnlMaskEdit);
    product->setObjectName("lblProduct");
    maskLayout->addWidget(product);
    maskLayout->addWidget(cbProduct);
    rbBackgroundTransparent = new QRadioButton("Transparent", pnlMaskEdit);
    rbBackgroundTransparent->setObjectName("rbBackgroundTransparent");
    rbBackgroundColor = new QRadioButton("Color", pnlMaskEdit);
    rbBackgroundColor->setObjectName("rbBackgroundColor");
    rbBackgroundColor->setChecked(true);
    maskLayout->addWidget(rbBackgroundTransparent);
    maskLayout->addWidget(rbBackgroundColor);
    pnlBackgroundColor = new QPushButton(pnlMaskEdit);
    pnlBackgroundColor->setObjectName("pnlBackgroundColor");
    pnlBackgroundColor->setFixedSize(24, 18);
    pnlBackgroundColor->setFlat(true);
    pnlBackgroundColor->setAutoFillBackground(true);
    maskLayout->addWidget(pnlBackgroundColor);
    cbCliporaHDetector = new QCheckBox("H-Detector", pnlMaskEdit);
    cbCliporaHDetector->setObjectName("cbCliporaHDetector");
    cbCliporaHDetector->setChecked(true);
    maskLayout->addWidget(cbCliporaHDetector);
    tbOpacity = Spin(pnlMaskEdit, maskLayout, "tbOpacity", "Opacity", -1, 100);
    tbDensity = Spin(pnlMaskEdit, maskLayout, "tbDensity", "Density", -1, 254);
    tbSmooth = Spin(pnlMaskEdit, maskLayout, "tbSmooth", "Smooth", 0, 20);
    rbImage = new QRadioButton("Image", pnlMaskEdit);
    rbImage->setObjectName("rbImage");
    rbMask = new QRadioButton("Mask", pnlMaskEdit);
    rbMask->setObjectName("rbMask");
    rbImage->setChecked(true);
    // Two choices in one panel: the background kind and what the picture area shows.
    auto* backgroundKind = new QButtonGroup(pnlMaskEdit);
    backgroundKind->addButton(rbBackgroundTransparent);
    backgroundKind->addButton(rbBackgroundColor);
    auto* shownResult = new QButtonGroup(pnlMaskEdit);
    shownResult->addButton(rbImage);
    shownResult->addButton(rbMask);
    maskLayout->addWidget(rbImage);
    maskLayout->addWidget(rbMask);
    btnSaveToDisk = new QPushButton("Save to Disk", pnlMaskEdit);
    btnSaveToDisk->setObjectName("btnSaveToDisk");
    btnSaveToDisk->setToolTip("Save modified image and mask to disk");
    btnApplyToDirectory = new QPushButton("Apply to Directory", pnlMaskEdit);
    btnApplyToDirectory->setObjectName("btnApplyToDirectory");
    btnApplyToDirectory->setToolTip("Apply changed parameters to all images in current directory");
    maskLayout->addWidget(btnSaveToDisk);
    maskLayout->addWidget(btnApplyToDirectory);
    pnlMaskEditOverlay = new QWidget(pnlMaskEdit);
    pnlMaskEditOverlay->setObjectName("pnlMaskEditOverlay");
    pnlMaskEditOverlay->setAutoFillBackground(true);
    QPalette black = pnlMaskEditOverlay->palette();
    black.setColor(QPalette::Window, Qt::black);
    pnlMaskEditOverlay->setPalette(black);
    auto* overlayLayout = new QVBoxLayout(pnlMaskEditOverlay);
    auto* moved =
        new QLabel("Mask Edititing function has been moved to Filtrano.\r\n\r\nUse the below button to open "
                   "image and edit mask in Filtrano",
                   pnlMaskEditOverlay);
    moved->setObjectName("lblMaskEditMoved");
    moved->setAlignment(Qt::AlignCenter);
    moved->setStyleSheet("color: white; font-weight: bold;");
    overlayLayout->addWidget(moved);
    btnFiltrano = new QPushButton("Filtrano", pnlMaskEditOverlay);
    btnFiltrano->setObjectName("btnFiltrano");
    overlayLayout->addWidget(btnFiltrano, 0, Qt::AlignCenter);
    // Room for the overlay's text and button, whatever the font.
    pnlMaskEdit->setMinimumHeight(std::max(110, overlayLayout->totalMinimumSize().height()));
    pnlMaskEdit->hide();
    layout->addWidget(pnlMaskEdit);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    stClose = new QPushButton("Close", this);
    stClose->setObjectName("stClose");
    stClose->setToolTip("Close this preview");
    stDelete = new QPushButton("Delete", this);
    stDelete->setObjectName("stDelete");
    stDelete->setToolTip("Delete picture");
    stEdit = new QPushButton("Edit", this);
    stEdit->setObjectName("stEdit");
    stEdit->setToolTip("Edit Picture");
    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName("edtFileName");
    _lblFileExt = new QLabel(".jpg", this);
    stChangeName = new QPushButton("Change Name", this);
    stChangeName->setObjectName("stChangeName");
    chbMagnifier = new QCheckBox("Show Magnifier", this);
    chbMagnifier->setObjectName("chbMagnifier");
    chbDoNotShowAgain = new QCheckBox("Do not show this window again", this);
    chbDoNotShowAgain->setObjectName("chbDoNotShowAgain");
    chbDoNotShowAgain->setVisible(settings_ != nullptr);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{stClose, stDelete, stEdit, edtFileName, _lblFileExt, stChangeName,
                                         chbMagnifier, chbDoNotShowAgain}) {
        bottom->addWidget(widget);
    }
    TranslateComponent(this);
    tmrMaskEdit.setInterval(TMaskEdit::ChangeWait);
    tmrMaskEdit.setSingleShot(true);

    logic_.OnPictureChanged = [this] {
        FitToPicture();
        pnlInfo->update();
    };
    logic_.OnClose = [this] { close(); };
    logic_.MaskEdit.OnRepaint = [this] { pnlInfo->update(); };
    logic_.MaskEdit.CreateWaitWindow = [this] { return std::make_unique<TPleaseWaitWindow>(this); };
    logic_.MaskEdit.ShiftHeld = [] {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    };
    ChooseColor = [this](std::uint32_t& color) {
        const QColor initial((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
        const TLiveViewPause pause(true);
        const QColor chosen = QColorDialog::getColor(initial, this);
        if (!chosen.isValid()) {
            return false;
        }
        color = static_cast<std::uint32_t>(chosen.rgb() & 0xFFFFFF);
        return true;
    };
    connect(stClose, &QPushButton::clicked, this, &QWidget::close);
    connect(stDelete, &QPushButton::clicked, this, [this] { logic_.DeletePicture(); });
    connect(stEdit, &QPushButton::clicked, this, [this] { logic_.EditPicture(); });
    connect(btnFiltrano, &QPushButton::clicked, this, [this] { logic_.OpenImageTools(); });
    const auto rename = [this] {
        logic_.EditedName = edtFileName->text().toStdString();
        logic_.ChangeName();
        setWindowTitle(QString::fromStdString(logic_.Caption()));
        edtFileName->setText(QString::fromStdString(logic_.EditedName));
    };
    connect(stChangeName, &QPushButton::clicked, this, rename);
    connect(edtFileName, &QLineEdit::returnPressed, this, rename);
    connect(edtFileName, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString kept;
        for (const QChar ch : text) {
            if (ch.unicode() < 128 && TPicturePreview::AcceptNameKey(static_cast<char>(ch.unicode()))) {
                kept += ch;
            }
        }
        if (kept != text) {
            edtFileName->setText(kept);
        }
    });
    connect(chbMagnifier, &QCheckBox::clicked, this, [this] { MagnifierClick(); });
    connect(chbDoNotShowAgain, &QCheckBox::toggled, this, [this](bool checked) {
        if (settings_) {
            SetSettingValue(*settings_, "OpenPicturePreview", checked ? "0" : "-1");
        }
    });
    const auto changed = [this] {
        if (!showing_) {
            ControlsToLogic();
            logic_.MaskEdit.ControlChanged();
            if (logic_.MaskEdit.TimerEnabled()) {
                tmrMaskEdit.start();
            }
        }
    };
    connect(tbOpacity, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(tbDensity, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(tbSmooth, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(cbCliporaHDetector, &QCheckBox::toggled, this, changed);
    connect(rbBackgroundTransparent, &QRadioButton::toggled, this, changed);
    connect(pnlBackgroundColor, &QPushButton::clicked, this, [this, changed] {
        RunGuarded([this, changed] {
            BackgroundColorClick();
            changed();
        });
    });
    connect(cbProduct, QOverload<int>::of(&QComboBox::activated), this, [this, changed] {
        ControlsToLogic();
        logic_.MaskEdit.UpdateProductControls();
        ShowMaskEdit();
        changed();
    });
    connect(rbImage, &QRadioButton::toggled, this, [this] {
        logic_.MaskEdit.ShowImage = rbImage->isChecked();
        pnlInfo->update();
    });
    connect(&tmrMaskEdit, &QTimer::timeout, this, [this] { logic_.MaskEdit.TimerTick(); });
    connect(btnSaveToDisk, &QPushButton::clicked, this, [this] { logic_.MaskEdit.SaveToDisk(); });
    connect(btnApplyToDirectory, &QPushButton::clicked, this,
            [this] { logic_.MaskEdit.ApplyToDirectory(""); });
    resize(800, 600);
}

TPicturePreviewForm::~TPicturePreviewForm() {
    delete magnifier_.data();
}

const TBGRABitmap& TPicturePreviewForm::ShownBitmap() {
    return logic_.MaskEdit.ShowImage ? logic_.PictureBitmap : logic_.MaskEdit.MaskBitmap();
}

void TPicturePreviewForm::SetPictureFileName(const std::string& fileName) {
    logic_.SetPictureFileName(fileName);
    setWindowTitle(QString::fromStdString(logic_.Caption()));
    _lblFileExt->setText(QString::fromStdString(logic_.Extension));
    edtFileName->setText(QString::fromStdString(logic_.EditedName));
    edtFileName->selectAll();
    ShowMaskEdit();
}

void TPicturePreviewForm::FitToPicture() {
    const TBGRABitmap& picture = logic_.PictureBitmap;
    if (picture.Width() <= 0) {
        return;
    }
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1920, 1080);
    const int bottom = height() - pnlInfo->height();
    const TSize size = FitPreviewWindow(picture.Width(), picture.Height(), pnlInfo->width(), width(), bottom,
                                        screen.width(), screen.height());
    resize(size.cx, size.cy);
}

void TPicturePreviewForm::ShowMaskEdit() {
    const TMaskEdit& edit = logic_.MaskEdit;
    showing_ = true;
    pnlMaskEdit->setVisible(edit.PanelVisible);
    pnlMaskEditOverlay->setGeometry(pnlMaskEdit->rect());
    pnlMaskEditOverlay->raise();
    for (int i = 0; i < cbProduct->count(); ++i) {
        if (cbProduct->itemData(i).toLongLong() == edit.ProductId) {
            cbProduct->setCurrentIndex(i);
        }
    }
    tbOpacity->setValue(edit.Opacity);
    tbOpacity->setEnabled(edit.OpacityEnabled);
    tbDensity->setValue(edit.Density);
    tbSmooth->setValue(edit.Smooth);
    cbCliporaHDetector->setChecked(edit.HDetector);
    (edit.TransparentBackground ? rbBackgroundTransparent : rbBackgroundColor)->setChecked(true);
    rbBackgroundTransparent->setEnabled(edit.TransparentEnabled);
    QPalette palette = pnlBackgroundColor->palette();
    palette.setColor(QPalette::Button, QColor::fromRgb(edit.BackgroundColor & 0xFFFFFF));
    pnlBackgroundColor->setPalette(palette);
    showing_ = false;
}

void TPicturePreviewForm::BackgroundColorClick() {
    std::uint32_t color = logic_.MaskEdit.BackgroundColor;
    if (ChooseColor && ChooseColor(color)) {
        logic_.MaskEdit.BackgroundColor = color;
        ShowMaskEdit();
    }
}

void TPicturePreviewForm::ControlsToLogic() {
    TMaskEdit& edit = logic_.MaskEdit;
    edit.ProductId = static_cast<std::int32_t>(cbProduct->currentData().toLongLong());
    edit.Opacity = tbOpacity->value();
    edit.Density = tbDensity->value();
    edit.Smooth = tbSmooth->value();
    edit.HDetector = cbCliporaHDetector->isChecked();
    edit.TransparentBackground = rbBackgroundTransparent->isChecked();
}

void TPicturePreviewForm::MagnifierClick() {
    if (!chbMagnifier->isChecked() && magnifier_) {
        magnifier_->close();
        return;
    }
    if (chbMagnifier->isChecked() && !magnifier_) {
        pnlInfo->MouseX = pnlInfo->MouseY = -1;
        auto* window = new TMagnifierWindow(*this, [this] { chbMagnifier->setChecked(false); });
        window->setWindowTitle(QString::fromStdString(
            QFileInfo(QString::fromStdString(logic_.FileName())).fileName().toStdString() + " - Magnifier"));
        // Left at the preview's width less the magnifier's (not at the preview's right edge), top at its top.
        window->move(width() - MagnifierSize, pos().y());
        magnifier_ = window;
        window->show();
    }
}

void TPicturePreviewForm::closeEvent(QCloseEvent* event) {
    if (!logic_.MaskEdit.CloseQuery()) {
        event->ignore();
        return;
    }
    if (magnifier_) {
        magnifier_->close();
    }
    QDialog::closeEvent(event);
}

void TPicturePreviewForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
