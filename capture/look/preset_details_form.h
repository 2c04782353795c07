// TPresetDetailsForm: edits one record of the presets store: name, description, group, button colour, the
// default flag and the settings text. The presets side reaches it through two small interfaces.
#pragma once

#include "core/resource_strings.h"
#include "look/components.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TPresetDetailsForm;
}

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TBCButton;
class TCDCheckBox;
class TImage;

inline constexpr TResourceString rsChangePresetButtonColor{"presetdetailsformunit.rschangepresetbuttoncolor",
                                                           "Change preset button color"};
inline constexpr TResourceString rsUpdateSettingsQuestionPart1{
    "presetdetailsformunit.rsupdatesettingsquestionpart1", "Update selected preset with current settings?"};
inline constexpr TResourceString rsUpdateSettingsQuestionPart2{
    "presetdetailsformunit.rsupdatesettingsquestionpart2", "Please Confirm"};
inline constexpr TResourceString rsUpdateSettingsQuestionTitle{
    "presetdetailsformunit.rsupdatesettingsquestiontitle", "Update Preset"};

// The fields of a preset record that the dialog touches.
inline constexpr const char* PresetNameField = "memdsPresetsStorageName";
inline constexpr const char* PresetDescriptionField = "memdsPresetsStorageDescription";
inline constexpr const char* PresetGroupField = "memdsPresetsStorageGroup";
inline constexpr const char* PresetSettingsField = "memdsPresetsStoragePresets";
inline constexpr const char* PresetIsDefaultField = "memdsPresetsStorageIsDefault"; // "True" or "False"
inline constexpr const char* PresetColorField = "memdsPresetsStorageColor";         // decimal, or empty

// A record of the presets store being edited (or the current settings, read).
class IPresetDetailsRecord {
public:
    virtual ~IPresetDetailsRecord() = default;
    virtual std::string FieldValue(const std::string& field) const = 0;
    virtual void SetFieldValue(const std::string& field, const std::string& value) = 0;
};

// What the dialog needs of the presets manager.
class IPresetDetailsManager {
public:
    virtual ~IPresetDetailsManager() = default;
    // Runs the preset groups editor modally.
    virtual void ManagePresetGroups() = 0;
    virtual std::vector<std::string> GroupNames() const = 0;
    // The record's fields, one "name=value" line each.
    virtual std::string GetPresetSettingsText(const IPresetDetailsRecord& settings) const = 0;
    // A preset button in Parent (owned by it): the colour preview; null for none.
    virtual TBCButton* CreatePresetButton(QWidget* parent) = 0;
    // The button's hint, first-letter caption, colour and marks.
    virtual void SetPresetInfo(TBCButton* button, const std::string& name, TColor color, bool selected,
                               bool isDefault) = 0;
};

// Shows a modal colour dialog; true with Chosen set when the user picked a colour.
using TColorChooser = std::function<bool(QWidget* owner, TColor initial, TColor& chosen)>;
// Replaces the platform's colour dialog (tests); null restores it.
void SetColorChooser(TColorChooser chooser);

// "True" or "False" in any case, or a number (true unless 0); any other text is false.
bool PresetFlagValue(const std::string& text);

class TPresetDetailsForm : public QDialog {
    Q_OBJECT

public:
    // The record to edit must be set (Record) before the dialog is shown; the manager outlives it.
    explicit TPresetDetailsForm(IPresetDetailsManager& manager);
    ~TPresetDetailsForm() override;

    void FillGroupList();
    void UpdateColorPreview();

    void FormShow();
    void imgColorImageClick();
    void btnRemoveColorClick();
    void cbIsDefaultChange();
    void bcbPresetGroupsParametersClick();
    void btnUpdateSettingsClick();
    void stSaveClick();
    void stCancelClick();
    void reject() override { stCancelClick(); }

    IPresetDetailsManager& Manager;
    IPresetDetailsRecord* Record = nullptr;         // the preset being edited; not owned
    IPresetDetailsRecord* SettingsSource = nullptr; // the current capture settings; not owned
    TBCButton* PreviewButton = nullptr;             // owned by the detail panel

    QLineEdit* dbedName = nullptr;
    QPlainTextEdit* dbedDescription = nullptr;
    QComboBox* dbcbGroup = nullptr;
    QPlainTextEdit* dbedSettings = nullptr;
    TCDCheckBox* cbIsDefault = nullptr;
    TImage* imgColorImage = nullptr;
    TBCButton* btnRemoveColor = nullptr;
    TBCButton* bcbPresetGroupsParameters = nullptr;
    TBCButton* btnUpdateSettings = nullptr;
    TBCButton* stSave = nullptr;
    TBCButton* stCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlacePreviewButton();
    void PaintNoColorCross();
    std::string Field(const char* name) const;
    void SetField(const char* name, const std::string& value);

    std::unique_ptr<Ui::TPresetDetailsForm> ui_;
    bool loading_ = false;
};
