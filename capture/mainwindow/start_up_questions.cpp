#include "mainwindow/start_up_questions.h"

#include "core/check_new_version.h"
#include "core/ui/kavenda_form.h"
#include "mainwindow/application_settings_form.h"
#include "mainwindow/select_pictures_path_form.h"

bool TStartUpQuestions::AskPicturesPath(QWidget* owner, std::string& folder) {
    auto form = CreateForm<TSelectApplicationPicturesPathForm>(owner);
    if (form->exec() != QDialog::Accepted) {
        return false;
    }
    folder = form->GetFolder();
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
