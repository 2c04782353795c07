#include "look/please_wait_form.h"

#include "core/ui/form_translator.h"
#include "look/bgra_controls.h"
#include "look/components.h"
#include "ui_please_wait_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QProgressBar>

TPleaseWaitForm::TPleaseWaitForm(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::TPleaseWaitForm>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(200.0 / 255.0);
    lblMessage = ui_->lblMessage;
    lblMessage2 = ui_->lblMessage2;
    ProgressBar1 = ui_->ProgressBar1;
    ExitStandbyButton = ui_->ExitStandbyButton;
    TranslateComponent(this);
    for (QLabel* label : {lblMessage, lblMessage2}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        SetFontColor(label, clWhite);
    }
    lblMessage2->hide();
    ExitStandbyButton->hide();
    ExitStandbyButton->setEnabled(false);
    ExitStandbyButton->OnClick = [this](TBCButton*) { ExitStandbyButtonChange(); };

    tmrBringToFront.setInterval(100);
    tmrAutoClose.setInterval(5000);
    tmrAutoClose.setSingleShot(false);
    QObject::connect(&tmrBringToFront, &QTimer::timeout, this, [this] { tmrBringToFrontTimer(); });
    QObject::connect(&tmrAutoClose, &QTimer::timeout, this, [this] { tmrAutoCloseTimer(); });
    QObject::connect(&tmrAutoProgress, &QTimer::timeout, this, [this] { tmrAutoProgressTimer(); });
    tmrBringToFront.start();
}

TPleaseWaitForm::~TPleaseWaitForm() = default;

void TPleaseWaitForm::ShowMessage(const QString& text, int line) {
    if (line == 0) {
        lblMessage->setText(text);
    } else if (line == 1) {
        lblMessage2->setText(text);
        lblMessage2->show();
    }
    repaint();
}

void TPleaseWaitForm::HideProgress() {
    ProgressBar1->hide();
    lblMessage2->move(lblMessage2->x(), ProgressBar1->y());
}

void TPleaseWaitForm::SetProgress(int position) {
    if (ProgressBar1->isHidden()) {
        return;
    }
    ProgressBar1->setValue(position);
    repaint();
}

void TPleaseWaitForm::ShowForTime(int milliseconds, int step) {
    if (step < 1) {
        ProgressBar1->hide();
    } else {
        tmrAutoProgress.setInterval(step);
        ProgressBar1->setMinimum(0);
        ProgressBar1->setMaximum(milliseconds / step - 1);
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        tmrAutoProgress.start();
    }
    tmrAutoClose.setInterval(milliseconds);
    tmrAutoClose.start();
    show();
}

void TPleaseWaitForm::tmrAutoProgressTimer() {
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void TPleaseWaitForm::tmrAutoCloseTimer() {
    tmrAutoClose.stop();
    close();
}

void TPleaseWaitForm::tmrBringToFrontTimer() {
    if (isVisible() && QApplication::activeWindow() != this) {
        activateWindow();
        raise();
    }
}

void TPleaseWaitForm::ExitStandbyButtonChange() {
    close();
}

void TPleaseWaitForm::FormClose() {
    if (closed_) {
        return;
    }
    closed_ = true;
    tmrBringToFront.stop();
    tmrAutoClose.stop();
    tmrAutoProgress.stop();
    if (OnClosed) {
        OnClosed(this);
    }
}

void TPleaseWaitForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TPleaseWaitForm::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
    QWidget::showEvent(event);
}

void TPleaseWaitForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QWidget::paintEvent(event);
}
