#include "programs/preset_buttons.h"

#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "programs/presets_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr TResourceString rsGroup{"presetbuttons.rsgroup", "Group"};

std::size_t Utf8Length(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

std::string FirstCharacterUpper(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    std::string first = text.substr(0, length);
    if (length == 1) {
        first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
    }
    return first;
}

std::uint32_t ColorNumber(const std::string& text) {
    std::uint32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : 0;
}

} // namespace

TPresetButtonList::TPresetButtonList(TViewFactory createView) : createView_(std::move(createView)) {}

TPresetButtonList::~TPresetButtonList() {
    if (table_) {
        table_->RemoveLink(this);
        table_->AfterDelete = nullptr;
    }
}

void TPresetButtonList::SetDataSource(TMemTable* table) {
    if (table_) {
        table_->RemoveLink(this);
        table_->AfterDelete = nullptr;
    }
    table_ = table;
    if (table_) {
        table_->AddLink(this);
        table_->AfterDelete = [this](TMemTable&) { RebuildButtons(); };
    }
}

void TPresetButtonList::SetGroup(const std::string& shownGroup) {
    if (shownGroup == group_) {
        return;
    }
    group_ = shownGroup;
    RebuildButtons();
}

TPresetButton* TPresetButtonList::FindButton(const std::string& id) const {
    for (const auto& button : buttons_) {
        if (button->PresetID == id) {
            return button.get();
        }
    }
    return nullptr;
}

void TPresetButtonList::Remove(const std::string& id) {
    buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                  [&](const std::unique_ptr<TPresetButton>& b) { return b->PresetID == id; }),
                   buttons_.end());
}

std::string TPresetButtonList::ButtonHint(const std::string& name, const std::string& description,
                                          const std::string& shownGroup) {
    if (TrimText(description).empty()) {
        return name;
    }
    return name + " (" + rsGroup.Text() + ": " + shownGroup + ")\n" + std::string(Utf8Length(name), '-') +
           "\n\n" + description;
}

void TPresetButtonList::SetButtonLook(TPresetButton& button, const std::string& name, const std::string& hint,
                                      const std::string& color) {
    TPresetButtonLook& look = button.Look;
    if (name.empty()) {
        look.ShowHint = false;
    } else {
        look.ShowHint = true;
        look.Hint = hint;
        look.Caption = FirstCharacterUpper(name);
    }
    look.Color = ColorNumber(color);
    button.Default = button.PresetID == defaultID_;
    MarkSelected(button);
}

void TPresetButtonList::SetMarks(TPresetButtonLook& look, bool selected, bool isDefault) {
    look.HasBorder = selected || isDefault;
    look.BorderColor = selected && isDefault ? BothBorderColor
                       : isDefault           ? DefaultBorderColor
                       : selected            ? SelectedBorderColor
                                             : 0;
}

void TPresetButtonList::MarkSelected(TPresetButton& button) const {
    button.Selected = button.PresetID == selectedID_;
    SetMarks(button.Look, button.Selected, button.Default);
    if (button.View) {
        button.View->SetLook(button.Look);
    }
}

void TPresetButtonList::UpdateCurrentRecord() {
    if (!table_ || table_->IsEmpty()) {
        return;
    }
    const std::string id = table_->FieldText(PresetField::ID);
    const std::string name = table_->FieldText(PresetField::Name);
    const std::string color = table_->FieldText(PresetField::Color);
    const std::string description = table_->FieldText(PresetField::Description);
    const std::string group = table_->FieldText(PresetField::Group);
    const std::string listGroup = TPresetsManager::DisplayNameToGroupName(group_);
    const bool shown = listGroup == PresetGroup::AllPresets || listGroup == group;
    if (table_->FieldText(PresetField::IsDefault) == "True") {
        // One default: the button of an earlier one loses its mark.
        TPresetButton* previous = defaultID_ != id ? FindButton(defaultID_) : nullptr;
        defaultID_ = id;
        if (previous) {
            previous->Default = false;
            MarkSelected(*previous);
        }
    } else if (defaultID_ == id) {
        defaultID_.clear();
    }
    const std::string hint = ButtonHint(name, description, TPresetsManager::GroupNameToDisplayName(group));
    TPresetButton* button = FindButton(id);
    if (!button) {
        if (color.empty() || !shown) {
            return;
        }
        auto made = std::make_unique<TPresetButton>();
        made->PresetID = id;
        made->RecNo = table_->RecNo();
        button = made.get();
        buttons_.push_back(std::move(made));
        if (createView_) {
            button->View = createView_(*button);
        }
        if (OnButtonCreated) {
            OnButtonCreated(*this, *button);
        }
    }
    if (!color.empty() && shown) {
        button->RecNo = table_->RecNo();
        SetButtonLook(*button, name, hint, color);
        if (OnButtonUpdated) {
            OnButtonUpdated(*this, *button);
        }
    } else {
        Remove(id);
    }
}

void TPresetButtonList::RebuildButtons() {
    buttons_.clear();
    defaultID_.clear();
    if (!table_ || !table_->Active()) {
        return;
    }
    table_->Post();
    const int recNo = table_->RecNo();
    table_->DisableControls();
    for (int r = 1; r <= table_->RecordCount(); ++r) {
        table_->SetRecNo(r);
        UpdateCurrentRecord();
    }
    table_->SetRecNo(recNo > 0 ? recNo : 1);
    table_->EnableControls();
}

void TPresetButtonList::SetSelectedPresetID(const std::string& id) {
    if (id == selectedID_) {
        return;
    }
    TPresetButton* old = FindButton(selectedID_);
    selectedID_ = id;
    for (TPresetButton* button : {old, FindButton(id)}) {
        if (button) {
            MarkSelected(*button);
        }
    }
}

void TPresetButtonList::ButtonClicked(TPresetButton& button) {
    if (table_) {
        table_->SetRecNo(button.RecNo);
    }
    if (OnButtonClick) {
        OnButtonClick(*this);
    }
}

void TPresetButtonList::ActiveChanged(TMemTable& table) {
    if (table.Active()) {
        RebuildButtons();
    }
}

void TPresetButtonList::RecordChanged(TMemTable& table, int /*fieldIndex*/) {
    if (table.State() != mtsEdit && table.State() != mtsInsert) {
        UpdateCurrentRecord();
    }
}
