#include "look/vyx_input_query_form.h"

#include "core/ui/form_translator.h"
#include "look/custom_drawn_buttons.h"
#include "look/form_support.h"
#include "ui_vyx_input_query_form.h"

#include <QLabel>
#include <QLineEdit>

TVyxInputQueryForm::TVyxInputQueryForm(QWidget* owner) : TVyxInputQueryForm(owner, "", "", "") {}

TVyxInputQueryForm::TVyxInputQueryForm(QWidget* owner, const std::string& caption, const std::string& prompt,
                                       const std::string& value)
    : TVyxInputQueryForm(owner, caption, prompt, value, true) {}

TVyxInputQueryForm::TVyxInputQueryForm(QWidget* owner, const std::string& caption, const std::string& prompt,
                                       const std::string& value, bool suppressContextMenu)
    : QDialog(owner), SuppressContextMenu(suppressContextMenu),
      ui_(std::make_unique<Ui::TVyxInputQueryForm>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblPrompt = ui_->lblPrompt;
    edtValue = ui_->edtValue;
    btnOK = ui_->btnOK;
    btnCancel = ui_->btnCancel;
    TranslateComponent(this);
    if (!caption.empty()) {
        setWindowTitle(QString::fromStdString(caption));
    }
    lblPrompt->setText(QString::fromStdString(prompt));
    lblPrompt->setVisible(!prompt.empty());
    edtValue->setText(QString::fromStdString(value));
    KeepToFileNameChars(edtValue, this);
    btnOK->OnClick = [this](TCDButtonControl*) { btnOKClick(); };
    btnCancel->OnClick = [this](TCDButtonControl*) { btnCancelClick(); };
}

TVyxInputQueryForm::~TVyxInputQueryForm() = default;

std::string TVyxInputQueryForm::GetValue() const {
    return edtValue->text().toStdString();
}

void TVyxInputQueryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    RunGuarded([this] { FormShow(); });
}

void TVyxInputQueryForm::FormShow() {
    ThemeFormOnShow(this, false);
}

void TVyxInputQueryForm::btnOKClick() {
    done(mrOk);
}

void TVyxInputQueryForm::btnCancelClick() {
    done(mrCancel);
}

bool TVyxInputQueryForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtValue) {
        if (FilterFileNameInput(edtValue, event)) {
            return true;
        }
        if (event->type() == QEvent::ContextMenu && SuppressContextMenu) {
            return true; // handled: no menu, so nothing can be pasted through it
        }
    }
    return QDialog::eventFilter(watched, event);
}
