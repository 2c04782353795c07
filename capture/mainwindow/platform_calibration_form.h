// TPlatformCalibrationForm: guides the user through the calibration of the connected turntable by the
// laser or the magnet method; the turntable calibrates itself after the start command.
#pragma once

#include "core/ui/kavenda_form.h"

#include <QAction>

class QLabel;
class QPushButton;
class QWidget;
class TPlatformManager;

class TPlatformCalibrationForm : public TKavendaForm {
    Q_OBJECT

public:
    TPlatformCalibrationForm(QWidget* owner, TPlatformManager& platforms);

    // The UI model's calibration-done event.
    void OnCalibrationDone();

    void FormShow();
    void actDoCalibrateExecute();
    void actCancelCalibrationExecute();
    void actCloseCalibrationFormExecute();

    QWidget* pnlPage1 = nullptr;
    QWidget* pnlPage2 = nullptr;
    QLabel* lblCalibrationStepsInfo = nullptr;
    QLabel* lblCalibrationSteps = nullptr;
    QLabel* lblCalibrationProcessInfo = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnNext = nullptr;
    QAction actDoCalibrate;
    QAction actCancelCalibration;
    QAction actCloseCalibrationForm;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { actCloseCalibrationFormExecute(); }

private:
    void ShowPage(int page);
    // The button shows and runs Action.
    void Bind(QPushButton* button, QAction& action);

    TPlatformManager& platforms_;
};
