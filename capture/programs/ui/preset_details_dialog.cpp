#include "programs/ui/preset_details_dialog.h"

#include "look/bgra_controls.h"
#include "look/form_support.h"
#include "look/theme_manager.h"
#include "programs/mem_table.h"
#include "programs/presets_manager.h"
#include "programs/ui/preset_button_view.h"
#include "programs/ui/preset_dialog_forms.h"

#include <QString>

#include <stdexcept>

std::string TMemTablePresetRecord::FieldValue(const std::string& field) const {
    return Table.HasField(field) ? Table.FieldText(field) : std::string();
}

void TMemTablePresetRecord::SetFieldValue(const std::string& field, const std::string& value) {
    if (Table.HasField(field)) {
        // Renaming groups from the dialog posts the record; like a data-aware control, editing goes on.
        if (Table.State() == mtsBrowse && !Table.IsEmpty()) {
            Table.Edit();
        }
        Table.SetFieldText(field, value);
    }
}

int TPresetDetailsDialog::Execute(TPresetsManager& manager, const std::string& title, bool editing) {
    TMemTable* presets = manager.PresetsStorage();
    if (!presets) {
        throw std::logic_error("The presets manager has no presets table");
    }
    manager_ = &manager;
    TMemTablePresetRecord record(*presets);
    TPresetDetailsForm form(*this);
    form.setParent(owner_, form.windowFlags() | Qt::Dialog);
    form.Record = &record;
    std::unique_ptr<TMemTablePresetRecord> settings;
    if (TMemTable* current = manager.CurrentStorage()) {
        settings = std::make_unique<TMemTablePresetRecord>(*current);
        form.SettingsSource = settings.get();
    }
    form.setWindowTitle(QString::fromStdString(title));
    form.btnUpdateSettings->setVisible(editing);
    const int result = Run ? Run(form) : form.exec();
    manager_ = nullptr;
    return result == mrOk ? IDOK : IDCANCEL;
}

void TPresetDetailsDialog::ManagePresetGroups() {
    if (manager_) {
        ShowPresetGroupsManager(owner_, *manager_);
    }
}

std::vector<std::string> TPresetDetailsDialog::GroupNames() const {
    return manager_ ? manager_->GroupList() : std::vector<std::string>();
}

std::string TPresetDetailsDialog::GetPresetSettingsText(const IPresetDetailsRecord& settings) const {
    if (const auto* record = dynamic_cast<const TMemTablePresetRecord*>(&settings)) {
        return TPresetsManager::GetPresetSettingsText(record->Table);
    }
    throw std::logic_error("The preset settings come from no table");
}

TBCButton* TPresetDetailsDialog::CreatePresetButton(QWidget* parent) {
    auto* button = new TBCButton(parent);
    button->setObjectName("PresetButton");
    if (ThemeManager()) {
        ThemeManager()->ApplyTheme(button);
    }
    return button;
}

void TPresetDetailsDialog::SetPresetInfo(TBCButton* button, const std::string& name, TColor color,
                                         bool selected, bool isDefault) {
    TPresetButtonLook look;
    look.Hint = name;
    look.ShowHint = !name.empty();
    look.Color = static_cast<std::uint32_t>(color);
    TPresetButtonList::SetMarks(look, selected, isDefault);
    ApplyPresetButtonLook(button, look);
}

void ShowPresetDetails(QWidget* owner, TPresetsManager& manager, int mode, const std::string& group) {
    TPresetDetailsDialog dialog(owner);
    ShowPresetDetailsForm(manager, mode, group, dialog);
}
