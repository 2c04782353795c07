// TSelectApplicationPicturesPathForm: the dialog the capture program shows at start while no pictures
// folder is set: it proposes one in the user's home folder and answers the chosen folder.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TSelectApplicationPicturesPathForm;
}

class QLineEdit;
class TBCButton;

class TSelectApplicationPicturesPathForm : public QDialog {
    Q_OBJECT

public:
    explicit TSelectApplicationPicturesPathForm(QWidget* owner = nullptr);
    ~TSelectApplicationPicturesPathForm() override;

    // The handlers; the caller reads edtApplicationPicturePath after OK.
    void FormShow();
    void edtApplicationPicturePathChange();
    void bcbChangeFolderClick();
    void btnOKClick();
    void btnCancelClick();
    void reject() override { btnCancelClick(); }

    QLineEdit* edtApplicationPicturePath = nullptr;
    TBCButton* bcbChangeFolder = nullptr;
    TBCButton* btnOk = nullptr;
    TBCButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TSelectApplicationPicturesPathForm> ui_;
};
