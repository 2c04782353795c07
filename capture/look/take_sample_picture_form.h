// TTakeSamplePictureForm: tells why a sample picture is needed and asks whether to take it now
// (OK: take it).
#pragma once

#include "core/resource_strings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TTakeSamplePictureForm;
}

class QLabel;
class TCDButton;

// "%s" stands for the program that must recognise the camera.
inline constexpr TResourceString rsTakeSamplePictureInfo{
    "takesamplepictureformunit.rstakesamplepictureinfo",
    "This function requires an information about current camera picture dimensions. To detect it, the "
    "sample picture must be taken.\r\n"
    "\r\n"
    "To ensure the sample picture may be taken without problems please check the following:\r\n"
    "\r\n"
    "1) Camera have to be turned on and connected do this computer,\r\n"
    "2) Camera have to be recognized by %s,\r\n"
    "3) Auto Focus function should be turned OFF on the camera.\r\n"
    "\r\n"
    "Use the button below to take sample picture."};

class TTakeSamplePictureForm : public QDialog {
    Q_OBJECT

public:
    explicit TTakeSamplePictureForm(QWidget* owner);
    ~TTakeSamplePictureForm() override;

    void FormShow();
    void stApplyClick();
    void stCancelClick();
    void reject() override { stCancelClick(); }

    QLabel* lblInfo = nullptr;
    TCDButton* stApply = nullptr;
    TCDButton* stCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter and Space take the picture, Escape cancels, wherever the focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool FormKeyDown(int key);
    std::unique_ptr<Ui::TTakeSamplePictureForm> ui_;
};
