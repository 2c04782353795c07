// The quick buttons of the coloured presets of one group: which presets get a button and how each looks.
// The buttons' controls are made by a view factory (the presets panel's widgets).
#pragma once

#include "programs/mem_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPresetButton;

// How a quick button looks.
struct TPresetButtonLook {
    std::string Hint;
    bool ShowHint = true;
    std::string Caption;     // the first character of the name in upper case
    std::uint32_t Color = 0; // the background, a colour number (0x00BBGGRR)
    bool HasBorder = false;  // a border is drawn in every button state when set
    std::uint32_t BorderColor = 0;
};

// The control of one button.
class IPresetButtonView {
public:
    virtual ~IPresetButtonView() = default;
    virtual void SetLook(const TPresetButtonLook& look) = 0;
};

class TPresetButton {
public:
    std::string PresetID;
    int RecNo = 0; // the preset's record in the saved presets table
    bool Selected = false;
    bool Default = false;
    TPresetButtonLook Look;
    std::unique_ptr<IPresetButtonView> View;
};

class TPresetButtonList : public TMemTableLink {
public:
    using TButtonEvent = std::function<void(TPresetButtonList& sender, TPresetButton& button)>;
    using TViewFactory = std::function<std::unique_ptr<IPresetButtonView>(TPresetButton& button)>;

    static constexpr std::uint32_t DefaultBorderColor = 0x008000;  // green
    static constexpr std::uint32_t SelectedBorderColor = 0xFFFFFF; // white
    static constexpr std::uint32_t BothBorderColor = 0x00FF00;     // lime

    explicit TPresetButtonList(TViewFactory createView = nullptr);
    ~TPresetButtonList() override;
    TPresetButtonList(const TPresetButtonList&) = delete;
    TPresetButtonList& operator=(const TPresetButtonList&) = delete;

    // How the buttons' controls are made (none: buttons without controls).
    void SetViewFactory(TViewFactory createView) { createView_ = std::move(createView); }
    // Binds the list to the saved presets table (it rebuilds the buttons after a delete).
    void SetDataSource(TMemTable* table);
    // The shown group whose presets get buttons ("all presets": every preset).
    void SetGroup(const std::string& shownGroup);
    const std::string& Group() const { return group_; }
    void SetSelectedPresetID(const std::string& id);
    const std::string& SelectedPresetID() const { return selectedID_; }
    const std::string& DefaultPresetID() const { return defaultID_; }
    int GetCount() const { return static_cast<int>(buttons_.size()); }
    // The buttons in the order they were made.
    const std::vector<std::unique_ptr<TPresetButton>>& Buttons() const { return buttons_; }
    TPresetButton* FindButton(const std::string& id) const;
    // Frees every button and makes them again from the table.
    void RebuildButtons();
    // A click: moves the table to the button's preset, then OnButtonClick.
    void ButtonClicked(TPresetButton& button);

    // The border of a button with those marks: green for the default, white for the selected, lime for both.
    static void SetMarks(TPresetButtonLook& look, bool selected, bool isDefault);
    // The hint of a preset's button.
    static std::string ButtonHint(const std::string& name, const std::string& description,
                                  const std::string& shownGroup);

    std::function<void(TPresetButtonList& sender)> OnButtonClick;
    TButtonEvent OnButtonCreated;
    TButtonEvent OnButtonUpdated;
    // -1: buttons as high as their parent.
    int ButtonWidth = -1;
    int ButtonHeight = -1;

    // TMemTableLink
    void ActiveChanged(TMemTable& table) override;
    void RecordChanged(TMemTable& table, int fieldIndex) override;

private:
    void UpdateCurrentRecord();
    void SetButtonLook(TPresetButton& button, const std::string& name, const std::string& hint,
                       const std::string& color);
    void MarkSelected(TPresetButton& button) const;
    void Remove(const std::string& id);

    TViewFactory createView_;
    TMemTable* table_ = nullptr;
    std::string group_ = "default";
    std::string selectedID_;
    std::string defaultID_;
    std::vector<std::unique_ptr<TPresetButton>> buttons_;
};
