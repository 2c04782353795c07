#include "mainwindow/platform_calibration_form.h"

#include "core/message_box.h"
#include "core/resource_strings.h"
#include "mainwindow/theme_colors.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr TResourceString rsCalibrating{"platformcalibrationformunit.rscalibrating", "Calibrating..."};
constexpr TResourceString rsCalibrationStartFailed{"platformcalibrationformunit.rscalibrationstartfailed",
                                                   "Calibration start failed! Please try again."};
constexpr TResourceString rsCalibrationCancelled{"platformcalibrationformunit.rscalibrationcancelled",
                                                 "Calibration cancelled!"};
constexpr TResourceString rsCalibrationDone{
    "platformcalibrationformunit.rscalibrationdone",
    "Calibration done. Please close this window and restart platform device."};
constexpr TResourceString rsNoCalibration{"platformcalibrationformunit.rsnocalibration",
                                          "This platform does not support calibration!"};
constexpr TResourceString rsLaserSteps{
    "platformcalibrationformunit.rslasersteps",
    "1. Put the laser inside the platform.\r\n\r\n2. Turn on the laser.\r\n\r\n3. Close all covers."};
constexpr TResourceString rsMagnetSteps{"platformcalibrationformunit.rsmagnetsteps",
                                        "Put the magnet inside the platform over the red light."};

} // namespace

TPlatformCalibrationForm::TPlatformCalibrationForm(QWidget* owner, TPlatformManager& platforms)
    : TKavendaForm(owner), actDoCalibrate(tr("Next")), actCancelCalibration(tr("Cancel")),
      actCloseCalibrationForm(tr("Close")), platforms_(platforms) {
    setObjectName("PlatformCalibrationForm");
    setWindowTitle(tr("Platform Calibration"));
    // Named and owned by the window, so that their captions follow the language.
    for (auto [action, name] : {std::pair{&actDoCalibrate, "actDoCalibrate"},
                                std::pair{&actCancelCalibration, "actCancelCalibration"},
                                std::pair{&actCloseCalibrationForm, "actCloseCalibrationForm"}}) {
        action->setObjectName(name);
        action->setParent(this);
    }
    resize(380, 240);
    auto* layout = new QVBoxLayout(this);
    pnlPage1 = new QWidget(this);
    pnlPage1->setObjectName("pnlPage1");
    auto* page1 = new QVBoxLayout(pnlPage1);
    lblCalibrationStepsInfo = new QLabel(tr("Please do the following and click Next when you ready:"), pnlPage1);
    lblCalibrationStepsInfo->setObjectName("lblCalibrationStepsInfo");
    lblCalibrationSteps = new QLabel(pnlPage1);
    lblCalibrationSteps->setObjectName("lblCalibrationSteps");
    lblCalibrationSteps->setWordWrap(true);
    page1->addWidget(lblCalibrationStepsInfo);
    page1->addWidget(lblCalibrationSteps, 1);
    pnlPage2 = new QWidget(this);
    pnlPage2->setObjectName("pnlPage2");
    auto* page2 = new QVBoxLayout(pnlPage2);
    lblCalibrationProcessInfo = new QLabel(QString::fromStdString(rsCalibrating.Text()), pnlPage2);
    lblCalibrationProcessInfo->setObjectName("lblCalibrationProcessInfo");
    lblCalibrationProcessInfo->setWordWrap(true);
    page2->addWidget(lblCalibrationProcessInfo, 1);
    layout->addWidget(pnlPage1, 1);
    layout->addWidget(pnlPage2, 1);
    auto* bottom = new QWidget(this);
    bottom->setObjectName("pnlBottom");
    auto* buttons = new QHBoxLayout(bottom);
    btnCancel = new QPushButton(bottom);
    btnCancel->setObjectName("btnCancel");
    btnNext = new QPushButton(bottom);
    btnNext->setObjectName("btnNext");
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnNext);
    layout->addWidget(bottom);
    connect(&actDoCalibrate, &QAction::triggered, this, [this] { actDoCalibrateExecute(); });
    connect(&actCancelCalibration, &QAction::triggered, this, [this] { actCancelCalibrationExecute(); });
    connect(&actCloseCalibrationForm, &QAction::triggered, this, [this] { actCloseCalibrationFormExecute(); });
    connect(btnNext, &QPushButton::clicked, this, [this] {
        if (QAction* action = btnNext->property("Action").value<QAction*>()) {
            action->trigger();
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (QAction* action = btnCancel->property("Action").value<QAction*>()) {
            action->trigger();
        }
    });
    pnlPage2->hide();
}

void TPlatformCalibrationForm::Bind(QPushButton* button, QAction& action) {
    button->setProperty("Action", QVariant::fromValue(&action));
    button->setText(action.text());
    button->setEnabled(action.isEnabled());
    connect(&action, &QAction::changed, button, [button, &action] {
        if (button->property("Action").value<QAction*>() == &action) {
            button->setText(action.text());
            button->setEnabled(action.isEnabled());
        }
    });
}

void TPlatformCalibrationForm::ShowPage(int page) {
    pnlPage1->setVisible(page == 1);
    pnlPage2->setVisible(page == 2);
}

void TPlatformCalibrationForm::showEvent(QShowEvent* event) {
    TKavendaForm::showEvent(event);
    FormShow();
}

void TPlatformCalibrationForm::FormShow() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeQColor("BTN_GRADIENT1_END_COLOR", 0x404040));
    setPalette(palette);
    ApplyTheme(this);
    const TPlatform* platform = platforms_.ConnectedPlatform();
    const int method = platform ? platform->GetExtendedFunctionValue() : -1;
    if (method == 0) {
        lblCalibrationSteps->setText(QString::fromStdString(rsLaserSteps.Text()));
    } else if (method == 1) {
        lblCalibrationSteps->setText(QString::fromStdString(rsMagnetSteps.Text()));
    }
    Bind(btnNext, actDoCalibrate);
    Bind(btnCancel, actCloseCalibrationForm);
    if (method == -1) {
        ShowPage(2);
        actDoCalibrate.setEnabled(false);
        lblCalibrationProcessInfo->setText(QString::fromStdString(rsNoCalibration.Text()));
        return;
    }
    actDoCalibrate.setEnabled(true);
    ShowPage(1);
    platforms_.StartCalibration();
}

void TPlatformCalibrationForm::actDoCalibrateExecute() {
    if (!platforms_.DoCalibrate()) {
        AppMessageBox(rsCalibrationStartFailed.Text(), std::string(), MB_ICONERROR, false);
        return;
    }
    ShowPage(2);
    actDoCalibrate.setEnabled(false);
    Bind(btnCancel, actCancelCalibration);
    lblCalibrationProcessInfo->setText(QString::fromStdString(rsCalibrating.Text()));
}

void TPlatformCalibrationForm::actCancelCalibrationExecute() {
    if (platforms_.CancelCalibration()) {
        lblCalibrationProcessInfo->setText(QString::fromStdString(rsCalibrationCancelled.Text()));
        Bind(btnCancel, actCloseCalibrationForm);
    }
}

void TPlatformCalibrationForm::OnCalibrationDone() {
    lblCalibrationProcessInfo->setText(QString::fromStdString(rsCalibrationDone.Text()));
    Bind(btnCancel, actCloseCalibrationForm);
}

void TPlatformCalibrationForm::actCloseCalibrationFormExecute() {
    platforms_.EndCalibration();
    done(QDialog::Rejected);
}
