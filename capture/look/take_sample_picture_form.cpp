#include "look/take_sample_picture_form.h"

#include "core/format.h"
#include "core/ui/form_translator.h"
#include "core/version.h"
#include "look/custom_drawn_buttons.h"
#include "look/form_support.h"
#include "ui_take_sample_picture_form.h"

#include <QKeyEvent>
#include <QLabel>

TTakeSamplePictureForm::TTakeSamplePictureForm(QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::TTakeSamplePictureForm>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblInfo = ui_->lblInfo;
    stApply = ui_->stApply;
    stCancel = ui_->stCancel;
    TranslateComponent(this);
    stApply->OnClick = [this](TCDButtonControl*) { stApplyClick(); };
    stCancel->OnClick = [this](TCDButtonControl*) { stCancelClick(); };
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

TTakeSamplePictureForm::~TTakeSamplePictureForm() = default;

void TTakeSamplePictureForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] { FormShow(); });
}

void TTakeSamplePictureForm::FormShow() {
    // The text first, then the hook and the theme over everything.
    lblInfo->setText(QString::fromStdString(FORMAT(rsTakeSamplePictureInfo.Text(), KavendaApplicationTitle)));
    ThemeFormOnShow(this, true);
}

void TTakeSamplePictureForm::stApplyClick() {
    done(mrOk);
}

void TTakeSamplePictureForm::stCancelClick() {
    done(mrCancel);
}

bool TTakeSamplePictureForm::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        stApplyClick();
        return true;
    case Qt::Key_Escape:
        stCancelClick();
        return true;
    default:
        return false;
    }
}

bool TTakeSamplePictureForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTakeSamplePictureForm::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event->key())) {
        QDialog::keyPressEvent(event);
    }
}
