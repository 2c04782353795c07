// TSelectApplicationPicturesPathForm: the first-run question for the folder that keeps the pictures.
#pragma once

#include "core/ui/kavenda_form.h"

#include <string>

class QLineEdit;

class TSelectApplicationPicturesPathForm : public TKavendaForm {
    Q_OBJECT

public:
    explicit TSelectApplicationPicturesPathForm(QWidget* owner = nullptr);

    // The chosen folder, without a trailing delimiter.
    std::string GetFolder() const;
    // The folder offered first: "Kavenda" in the user's pictures folder.
    static std::string DefaultFolder();

    QLineEdit* edtPicturesPath = nullptr;

private:
    void btnBrowseClick();
};
