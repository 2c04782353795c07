// The preset windows: the groups manager and the import and export window.
#pragma once

#include "programs/preset_export.h"
#include "programs/preset_groups.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TPresetsManager;

class TPresetGroupsManagerForm : public QDialog {
    Q_OBJECT

public:
    TPresetGroupsManagerForm(QWidget* owner, TPresetGroupsEditor& editor);

    // Fills the grid from the editor's table.
    void ShowRows();

    QTableWidget* Grid = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void reject() override;

private:
    TPresetGroupsEditor& editor_;
    bool filling_ = false;
};

// Runs the groups manager over the manager's groups (ManagePresetGroups with this window).
void ShowPresetGroupsManager(QWidget* owner, TPresetsManager& manager);

class TPresetsImportExportForm : public QDialog {
    Q_OBJECT

public:
    TPresetsImportExportForm(QWidget* owner, TPresetsManager& manager, bool importMode);

    TPresetsImportExport& Logic() { return logic_; }
    void ShowTables();

    QTabWidget* Tabs = nullptr;
    QTableWidget* ExportGrid = nullptr;
    QTableWidget* ImportGrid = nullptr;
    QCheckBox* chbAll = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnSelectFile = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TPresetsImportExport logic_;
    bool filling_ = false;
};

// The manager's import or export window, modal.
void ShowImportExport(QWidget* owner, TPresetsManager& manager, bool importMode);
