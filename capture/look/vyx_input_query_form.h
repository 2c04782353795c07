// TVyxInputQueryForm: asks for one line of text that must be usable as (part of) a file name.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TVyxInputQueryForm;
}

class QLabel;
class QLineEdit;
class TCDButton;

class TVyxInputQueryForm : public QDialog {
    Q_OBJECT

public:
    // An empty caption keeps "Input Query"; an empty prompt hides the prompt. Without SuppressContextMenu
    // the field has its standard context menu; the shorter constructors suppress it.
    explicit TVyxInputQueryForm(QWidget* owner);
    TVyxInputQueryForm(QWidget* owner, const std::string& caption, const std::string& prompt,
                       const std::string& value);
    TVyxInputQueryForm(QWidget* owner, const std::string& caption, const std::string& prompt,
                       const std::string& value, bool suppressContextMenu);
    ~TVyxInputQueryForm() override;

    // The field's current text.
    std::string GetValue() const;

    void FormShow();
    void btnOKClick();
    void btnCancelClick();
    void reject() override { btnCancelClick(); }

    bool SuppressContextMenu = true;
    QLabel* lblPrompt = nullptr;
    QLineEdit* edtValue = nullptr;
    TCDButton* btnOK = nullptr;
    TCDButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // The field takes only file-name characters and shows its context menu only when allowed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TVyxInputQueryForm> ui_;
};
