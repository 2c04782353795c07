// The preset dialog on the presets store: the look's preset details window bound to the saved presets
// table's edited record and to the current preset table, with the groups manager and the colour preview.
#pragma once

#include "look/preset_details_form.h"
#include "programs/preset_details.h"

class QWidget;
class TMemTable;

// A preset record as the dialog sees it: the table's current (edited) record. Fields the table lacks read
// as empty and are not written.
class TMemTablePresetRecord : public IPresetDetailsRecord {
public:
    explicit TMemTablePresetRecord(TMemTable& table) : Table(table) {}
    std::string FieldValue(const std::string& field) const override;
    void SetFieldValue(const std::string& field, const std::string& value) override;

    TMemTable& Table;
};

class TPresetDetailsDialog : public IPresetDetailsDialog, public IPresetDetailsManager {
public:
    explicit TPresetDetailsDialog(QWidget* owner = nullptr) : owner_(owner) {}

    // IPresetDetailsDialog: runs the window modally on the manager's tables.
    int Execute(TPresetsManager& manager, const std::string& title, bool editing) override;

    // Called with the window before it is shown (tests answer it from here).
    std::function<int(TPresetDetailsForm& form)> Run;

    // IPresetDetailsManager
    void ManagePresetGroups() override;
    std::vector<std::string> GroupNames() const override;
    std::string GetPresetSettingsText(const IPresetDetailsRecord& settings) const override;
    TBCButton* CreatePresetButton(QWidget* parent) override;
    void SetPresetInfo(TBCButton* button, const std::string& name, TColor color, bool selected,
                       bool isDefault) override;

private:
    QWidget* owner_;
    TPresetsManager* manager_ = nullptr;
};

// Creates (mode PresetDetailsCreate, in Group) or edits (PresetDetailsEdit) a preset in the preset dialog.
void ShowPresetDetails(QWidget* owner, TPresetsManager& manager, int mode, const std::string& group);
