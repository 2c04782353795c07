// TPresetsPanel: the main window's presets panel: the quick preset buttons and the group button in its
// top bar, and below them the browser of the saved presets of the shown group with Create, Edit, Delete
// and Apply. Everything goes to the presets manager over the saved presets table.
#pragma once

#include "core/records.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMenu;
class QTableWidget;
class TBCButton;
class TMemTable;
class TPanel;
class TPresetButtonList;
class TPresetsManager;
class TUIModel;

class TPresetsPanel : public QObject {
    Q_OBJECT

public:
    // Current is the one-record current preset table the panels and toolbars bind to.
    TPresetsPanel(TPanel* panelPresets, TPanel* panelPresetsTop, QLabel* lblPresets, TUIModel& model,
                  TMemTable& current);
    ~TPresetsPanel() override;

    TPresetsManager& Manager() const { return *manager_; }
    TMemTable& SavedPresets() const { return *saved_; }
    TPresetButtonList& Buttons() const { return *buttons_; }
    QTableWidget* Grid() const { return dbgPresets_; }
    QMenu* GroupMenu() const { return pmPresetGroup_; }
    bool IsOpen() const;

    // False, with the warning shown, while the mask-and-photo mode is on or its toolbar is open.
    bool PresetsAvailable();
    // Handlers, callable by tests.
    void bcbApplyPresetClick();
    void bcbCreatePresetClick();
    void bcbEditPresetClick();
    void bcbDeletePresetClick();
    void pmPresetGroupPopup();
    void actOpenClosePresetsBrowserExecute();
    void PresetButtonCreated();
    // The grid's rows again from the saved presets of the shown group.
    void RefreshGrid();
    // The quick buttons again from the saved presets of the shown group.
    void RebuildButtons();
    // The hint of a settings text: one item a line, "|" shown as "/".
    static std::string PresetsCellHint(const std::string& settingsText);

    // The group list and the shown group as the settings keep them.
    void RestoreGroups(const std::string& groupListText, const std::string& shownGroup);
    std::string GroupListText() const;
    std::string ShownGroup() const;
    // A connected turntable shows its family's group, when one is known.
    void SelectPlatformFamilyGroup(TPlatformFamily family);

    // The preset dialog (mode 3 create, 2 edit) and the groups and exchange windows; tests replace them.
    std::function<void(int mode, const std::string& group)> ShowDetails;
    std::function<void()> ManageGroups;
    std::function<void(bool importMode)> ImportExport;
    // After a preset was applied.
    std::function<void()> OnPresetApplied;

    static constexpr int OpenHeight = 200;

private:
    class TGridLink;
    void ApplyBarHeight();
    void SelectGridRecord();

    TPanel* panelPresets_;
    TPanel* panelPresetsTop_;
    QLabel* lblPresets_;
    TUIModel& model_;
    std::unique_ptr<TMemTable> saved_;
    std::unique_ptr<TPresetsManager> manager_;
    std::unique_ptr<TPresetButtonList> buttons_;
    std::unique_ptr<TGridLink> gridLink_;
    TBCButton* btnPresetGroup_ = nullptr;
    QMenu* pmPresetGroup_ = nullptr;
    TPanel* browser_ = nullptr;
    QTableWidget* dbgPresets_ = nullptr;
    std::vector<int> gridRecords_;
    bool filling_ = false;
};
