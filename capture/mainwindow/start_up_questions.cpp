#include "mainwindow/start_up_questions.h"

#include "core/check_new_version.h"
#include "core/picture_files.h"
#include "core/ui/kavenda_form.h"
#include "look/form_support.h"
#include "look/select_application_pictures_path.h"
#include "mainwindow/application_settings_form.h"

#include <QLineEdit>

bool TStartUpQuestions::AskPicturesPath(QWidget* owner, std::string& folder) {
    TSelectApplicationPicturesPathForm form(owner);
    if (form.exec() != mrOk) {
        return false;
    }
    folder = ExcludeTrailingPathDelimiter(form.edtApplicationPicturePath->text().toStdString());
    return !folder.empty();
}

bool TStartUpQuestions::AskCameraVendor(QWidget* owner, TUIModel& model) {
    auto form = CreateForm<TApplicationSettingsForm>(nullptr);
    (void)owner;
    form->LoadFromUIModel(nullptr, model);
    form->ShowCameraPageOnly();
    if (form->exec() != QDialog::Accepted) {
        return false;
    }
    form->SaveToUIModel(model);
    return true;
}

void TStartUpQuestions::StartUpdateCheck(TUIModel& model) {
    TCheckNewVersionThread::Create(&model);
}

void TStartUpQuestions::RunUpdateCheck(TUIModel& model) {
    TCheckNewVersionThread::RunCheck(&model);
}
