// TInfoWindowForm: the information window with OK, Cancel and "Do not show this window again".
#pragma once

#include "core/message_box.h"
#include "core/ui/kavenda_form.h"

#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TMDLabel;

// The window frees itself when it closes (Qt::WA_DeleteOnClose); a caller that keeps it in a
// std::unique_ptr switches that off first. Shown modally it answers 1 for OK and 2 otherwise.
class TInfoWindowForm : public TKavendaForm {
    Q_OBJECT

public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    struct TWithMarkup {};

    // The answer of the check box goes into Settings (not owned, may be null) under SettingName.
    TInfoWindowForm(QWidget* owner, TSettingsList* settings, std::string settingName);
    // The same, with the text shown through the markup label lblInfoMD.
    TInfoWindowForm(QWidget* owner, TSettingsList* settings, std::string settingName, TWithMarkup);
    ~TInfoWindowForm() override;

    std::string GetPropStorageProperties() const override;
    // Without settings list or setting name the check box is unticked and hidden.
    virtual void UpdateDoNotShowAgainBox();
    // The caption used when the window has none.
    virtual std::string GetDefaultCaption() const { return std::string(); }
    virtual std::string GetSettingName() const { return SettingName; }

    void btnOKClick();
    void btnCancelClick();
    // Escape closes the window.
    void FormKeyUp(int key);
    void chbDoNotDisplayAgainKeyUp(int key);

    TSettingsList* Settings = nullptr;
    std::string SettingName;
    std::function<void(TInfoWindowForm* sender)> OnInfoShow;
    std::function<void()> OnOKClick;

    // The designed controls; the window owns them.
    QFrame* pnlBackground = nullptr;
    QFrame* pnlInfo = nullptr;
    QFrame* pnlBottom = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QCheckBox* chbDoNotDisplayAgain = nullptr;
    TMDLabel* lblInfoMD = nullptr; // only with markup

protected:
    void FormShow();
    void FormClose();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
