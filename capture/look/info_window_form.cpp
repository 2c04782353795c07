#include "look/info_window_form.h"

#include "look/form_theme.h"
#include "look/md_label.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame* MakePanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

std::string WithLineBreakTags(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            result += "<br>";
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

TInfoWindowForm::TInfoWindowForm(QWidget* owner, TSettingsList* settings, std::string settingName)
    : TKavendaForm(owner), Settings(settings), SettingName(std::move(settingName)) {
    setObjectName("InfoWindowForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSizeConstraint(QLayout::SetFixedSize);
    pnlBackground = MakePanel(this, "pnlBackground");
    pnlBackground->setAutoFillBackground(true);
    QPalette black = pnlBackground->palette();
    black.setColor(QPalette::Window, Qt::black);
    pnlBackground->setPalette(black);
    formLayout->addWidget(pnlBackground);

    auto* backgroundLayout = new QVBoxLayout(pnlBackground);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    backgroundLayout->setSpacing(0);
    pnlInfo = MakePanel(pnlBackground, "pnlInfo");
    pnlInfo->setAutoFillBackground(true);
    backgroundLayout->addWidget(pnlInfo, 1);
    pnlBottom = MakePanel(pnlBackground, "pnlBottom");
    pnlBottom->setAutoFillBackground(true);
    pnlBottom->setFocusPolicy(Qt::StrongFocus);
    backgroundLayout->addWidget(pnlBottom);

    auto* infoLayout = new QHBoxLayout(pnlInfo);
    infoLayout->setContentsMargins(10, 10, 10, 10);
    lblInfo = new QLabel(pnlInfo);
    lblInfo->setObjectName("lblInfo");
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblInfo->setMinimumWidth(320);
    infoLayout->addWidget(lblInfo, 1);

    auto* bottomLayout = new QHBoxLayout(pnlBottom);
    chbDoNotDisplayAgain = new QCheckBox(QStringLiteral("Do not show this window again"), pnlBottom);
    chbDoNotDisplayAgain->setObjectName("chbDoNotDisplayAgain");
    bottomLayout->addWidget(chbDoNotDisplayAgain);
    bottomLayout->addStretch(1);
    btnOK = MakeButton(pnlBottom, "btnOK", "OK");
    btnCancel = MakeButton(pnlBottom, "btnCancel", "Cancel");
    bottomLayout->addWidget(btnOK);
    bottomLayout->addWidget(btnCancel);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // The window sees the key presses before its controls.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

TInfoWindowForm::TInfoWindowForm(QWidget* owner, TSettingsList* settings, std::string settingName,
                                 TWithMarkup)
    : TInfoWindowForm(owner, settings, std::move(settingName)) {
    lblInfoMD = new TMDLabel(pnlInfo);
    lblInfoMD->setObjectName("lblInfoMD");
    lblInfoMD->move(10, 10);
    lblInfoMD->SetAutoSizeHeight(true);
    lblInfoMD->SetAutoSizeWidth(false);
    const QColor cherry = ThemeColor("CHERRY_COLOR", lblInfoMD->LinkFontNormal().Color);
    lblInfoMD->SetLinkFontNormal({lblInfoMD->font(), cherry});
    TMDLinkFont hover = lblInfoMD->LinkFontHover();
    hover.Color = cherry;
    lblInfoMD->SetLinkFontHover(hover);
    pnlInfo->layout()->addWidget(lblInfoMD);
    lblInfoMD->installEventFilter(this);
}

TInfoWindowForm::~TInfoWindowForm() = default;

std::string TInfoWindowForm::GetPropStorageProperties() const {
    return TKavendaForm::GetPropStorageProperties() + ";" + chbDoNotDisplayAgain->objectName().toStdString() +
           ".Checked";
}

void TInfoWindowForm::UpdateDoNotShowAgainBox() {
    if (!Settings || GetSettingName().empty()) {
        chbDoNotDisplayAgain->setChecked(false);
        chbDoNotDisplayAgain->hide();
    }
}

void TInfoWindowForm::FormShow() {
    CallFormShowHook(this);
    UpdateDoNotShowAgainBox();
    if (windowTitle().isEmpty()) {
        setWindowTitle(QString::fromStdString(GetDefaultCaption()));
    }
    if (lblInfoMD) {
        lblInfoMD->SetCaptionUTF8(WithLineBreakTags(lblInfo->text().toStdString()));
        lblInfo->hide();
    }
    if (OnInfoShow) {
        OnInfoShow(this);
    }
    pnlBottom->setFocus();
    ApplyThemeToControls(this);
}

void TInfoWindowForm::FormClose() {
    if (Settings && !GetSettingName().empty() && chbDoNotDisplayAgain->isVisibleTo(this)) {
        SetSettingValue(*Settings, GetSettingName(), chbDoNotDisplayAgain->isChecked() ? "0" : "-1");
    }
}

void TInfoWindowForm::btnOKClick() {
    if (OnOKClick) {
        OnOKClick();
    }
    if (isModal()) {
        done(ResultOK);
    } else {
        close();
    }
}

void TInfoWindowForm::btnCancelClick() {
    close();
}

void TInfoWindowForm::FormKeyUp(int key) {
    if (key == Qt::Key_Escape) {
        close();
    }
}

void TInfoWindowForm::chbDoNotDisplayAgainKeyUp(int key) {
    FormKeyUp(key);
}

void TInfoWindowForm::showEvent(QShowEvent* event) {
    TKavendaForm::showEvent(event);
    FormShow();
}

void TInfoWindowForm::done(int result) {
    FormClose();
    TKavendaForm::done(result);
}

// Closing the window (its close button, Cancel, Escape) answers Cancel.
void TInfoWindowForm::reject() {
    done(ResultCancel);
}

// Escape closes on its release, as the window's key handler sees it.
void TInfoWindowForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TKavendaForm::keyPressEvent(event);
}

bool TInfoWindowForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == chbDoNotDisplayAgain) {
            chbDoNotDisplayAgainKeyUp(key);
        } else {
            FormKeyUp(key);
        }
        return key == Qt::Key_Escape;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        return true;
    }
    return TKavendaForm::eventFilter(watched, event);
}

void TInfoWindowForm::keyReleaseEvent(QKeyEvent* event) {
    FormKeyUp(event->key());
    TKavendaForm::keyReleaseEvent(event);
}
