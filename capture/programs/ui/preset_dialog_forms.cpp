#include "programs/ui/preset_dialog_forms.h"

#include "core/file_utils.h"
#include "core/resource_strings.h"
#include "programs/presets_manager.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr TResourceString rsGroupsManagerTitle{"presetdialogforms.rsgroupsmanagertitle", "Preset Group Manager"};
constexpr TResourceString rsPresetGroupColumn{"presetdialogforms.rspresetgroupcolumn", "Preset Group"};
constexpr TResourceString rsPresetsColumn{"presetdialogforms.rspresetscolumn", "Presets"};
constexpr TResourceString rsPresetNameColumn{"presetdialogforms.rspresetnamecolumn", "Preset Name"};
constexpr TResourceString rsActionColumn{"presetdialogforms.rsactioncolumn", "Action"};
constexpr TResourceString rsAdd{"presetdialogforms.rsadd", "Add"};
constexpr TResourceString rsDelete{"presetdialogforms.rsdelete", "Delete"};
constexpr TResourceString rsSave{"presetdialogforms.rssave", "Save"};
constexpr TResourceString rsCancel{"presetdialogforms.rscancel", "Cancel"};
constexpr TResourceString rsClose{"presetdialogforms.rsclose", "Close"};
constexpr TResourceString rsAll{"presetdialogforms.rsall", "All"};
constexpr TResourceString rsExportPresets{"presetdialogforms.rsexportpresets", "Export Presets"};
constexpr TResourceString rsImportPresets{"presetdialogforms.rsimportpresets", "Import Presets"};
constexpr TResourceString rsSelectFile{"presetdialogforms.rsselectfile", "Select File"};
constexpr TResourceString rsExportTab{"presetdialogforms.rsexporttab", "Export"};
constexpr TResourceString rsImportTab{"presetdialogforms.rsimporttab", "Import"};
constexpr TResourceString rsPresetExportFiles{"presetdialogforms.rspresetexportfiles", "Preset export file (*.pex)"};

QString Q(const TResourceString& text) {
    return QString::fromStdString(text.Text());
}

QPushButton* Button(QWidget* parent, QBoxLayout* layout, const char* name, const TResourceString& caption) {
    auto* button = new QPushButton(Q(caption), parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& titles) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setColumnCount(titles.size());
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

QTableWidgetItem* Cell(const std::string& text, bool editable) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    if (!editable) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    return item;
}

std::string Text(const TMemTable& table, int record, const char* field) {
    return table.RecordFieldText(record, table.FindField(field));
}

// Every column as wide as its texts, the last one also over what is left of the grid: names and groups
// are never cut, a grid too narrow for them scrolls.
void FitColumns(QTableWidget* grid) {
    grid->resizeColumnsToContents();
    const int last = grid->columnCount() - 1;
    int used = 0;
    for (int c = 0; c < last; ++c) {
        used += grid->columnWidth(c);
    }
    grid->setColumnWidth(last, std::max(grid->columnWidth(last), grid->viewport()->width() - used));
}

} // namespace

TPresetGroupsManagerForm::TPresetGroupsManagerForm(QWidget* owner, TPresetGroupsEditor& editor)
    : QDialog(owner), editor_(editor) {
    setWindowTitle(Q(rsGroupsManagerTitle));
    auto* layout = new QVBoxLayout(this);
    Grid = ::Grid(this, "dbgPresetGroups", {Q(rsPresetGroupColumn), Q(rsPresetsColumn)});
    layout->addWidget(Grid);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btnAdd = Button(this, buttons, "btnAdd", rsAdd);
    btnDelete = Button(this, buttons, "btnDelete", rsDelete);
    buttons->addStretch();
    btnSave = Button(this, buttons, "btnSave", rsSave);
    btnCancel = Button(this, buttons, "btnCancel", rsCancel);
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        editor_.AddRow();
        ShowRows();
        Grid->setCurrentCell(Grid->rowCount() - 1, 0);
        Grid->editItem(Grid->item(Grid->rowCount() - 1, 0));
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        if (Grid->currentRow() >= 0) {
            editor_.DeleteRow(Grid->currentRow() + 1);
            ShowRows();
        }
    });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        editor_.Save();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(Grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (filling_ || column != 0) {
            return;
        }
        editor_.SetRowName(row + 1, Grid->item(row, 0)->text().toStdString());
        ShowRows();
    });
    ShowRows();
    resize(360, 300);
}

void TPresetGroupsManagerForm::ShowRows() {
    filling_ = true;
    const TMemTable& table = editor_.Table();
    Grid->setRowCount(table.RecordCount());
    for (int r = 0; r < table.RecordCount(); ++r) {
        Grid->setItem(r, 0, Cell(Text(table, r, TPresetGroupsEditor::NameField), true));
        Grid->setItem(r, 1, Cell(Text(table, r, TPresetGroupsEditor::PresetsNumberField), false));
    }
    filling_ = false;
}

// Cancel, Escape and the title bar's close all come here (a dialog's close runs reject), so unsaved changes
// are asked about once.
void TPresetGroupsManagerForm::reject() {
    if (editor_.CanClose()) {
        QDialog::reject();
    }
}

void ShowPresetGroupsManager(QWidget* owner, TPresetsManager& manager) {
    ManagePresetGroups(manager, [owner](TPresetGroupsEditor& editor) {
        TPresetGroupsManagerForm window(owner, editor);
        window.exec();
    });
}

TPresetsImportExportForm::TPresetsImportExportForm(QWidget* owner, TPresetsManager& manager, bool importMode)
    : QDialog(owner), logic_(manager) {
    logic_.ImportMode = importMode;
    setWindowTitle(QString::fromStdString(logic_.Caption()));
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    layout->addWidget(Tabs);

    auto* exportPage = new QWidget;
    auto* exportLayout = new QVBoxLayout(exportPage);
    ExportGrid = Grid(exportPage, "dbgExport", {"", Q(rsPresetNameColumn), Q(rsPresetGroupColumn)});
    exportLayout->addWidget(ExportGrid);
    auto* exportButtons = new QHBoxLayout;
    exportLayout->addLayout(exportButtons);
    chbAll = new QCheckBox(Q(rsAll), exportPage);
    chbAll->setObjectName("chbAll");
    exportButtons->addWidget(chbAll);
    exportButtons->addStretch();
    btnExport = Button(exportPage, exportButtons, "btnExport", rsExportPresets);
    Tabs->addTab(exportPage, Q(rsExportTab));

    auto* importPage = new QWidget;
    auto* importLayout = new QVBoxLayout(importPage);
    ImportGrid = Grid(importPage, "dbgImport", {Q(rsActionColumn), Q(rsPresetNameColumn), Q(rsPresetGroupColumn)});
    ImportGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    importLayout->addWidget(ImportGrid);
    auto* importButtons = new QHBoxLayout;
    importLayout->addLayout(importButtons);
    btnSelectFile = Button(importPage, importButtons, "btnSelectFile", rsSelectFile);
    importButtons->addStretch();
    btnImport = Button(importPage, importButtons, "btnImport", rsImportPresets);
    Tabs->addTab(importPage, Q(rsImportTab));

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    bottom->addStretch();
    btnClose = Button(this, bottom, "btnClose", rsClose);
    Tabs->setCurrentIndex(importMode ? 1 : 0);

    logic_.SaveDialog = [this](const TPresetsFileDialog& dialog) {
        const std::string chosen = QFileDialog::getSaveFileName(this, QString::fromStdString(dialog.Title),
                                                          QString::fromStdString(dialog.InitialFolder + dialog.FileName +
                                                                                 dialog.DefaultExtension),
                                                          Q(rsPresetExportFiles))
                                 .toStdString();
        return WithDefaultExtension(chosen, dialog.DefaultExtension);
    };
    logic_.OpenDialog = [this](const TPresetsFileDialog& dialog) {
        return QFileDialog::getOpenFileName(this, QString::fromStdString(dialog.Title), QString(),
                                            Q(rsPresetExportFiles))
            .toStdString();
    };
    connect(chbAll, &QCheckBox::toggled, this, [this](bool checked) {
        logic_.SetAllChecked(checked);
        ShowTables();
    });
    connect(ExportGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (filling_ || column != 0) {
            return;
        }
        TMemTable& table = logic_.ExportTable();
        table.SetRecNo(row + 1);
        table.Edit();
        table.SetFieldText(TPresetsImportExport::CheckField,
                           ExportGrid->item(row, 0)->checkState() == Qt::Checked ? "True" : "False");
        table.Post();
    });
    connect(btnExport, &QPushButton::clicked, this, [this] { logic_.ExportPresets(); });
    connect(btnSelectFile, &QPushButton::clicked, this, [this] {
        logic_.SelectImportFile();
        ShowTables();
    });
    connect(btnImport, &QPushButton::clicked, this, [this] {
        logic_.ImportPresets();
        ShowTables();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    ShowTables();
    btnImport->setEnabled(false);
    resize(520, 380);
}

void TPresetsImportExportForm::ShowTables() {
    filling_ = true;
    const TMemTable& exports = logic_.ExportTable();
    ExportGrid->setRowCount(exports.RecordCount());
    for (int r = 0; r < exports.RecordCount(); ++r) {
        auto* check = Cell("", false);
        check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
        check->setCheckState(Text(exports, r, TPresetsImportExport::CheckField) == "True" ? Qt::Checked
                                                                                          : Qt::Unchecked);
        ExportGrid->setItem(r, 0, check);
        for (int c = 1; c <= 2; ++c) {
            auto* item = Cell(Text(exports, r, c == 1 ? PresetField::Name : PresetField::Group), false);
            item->setToolTip(QString::fromStdString(Text(exports, r, PresetField::Description)));
            ExportGrid->setItem(r, c, item);
        }
    }
    const TMemTable& imports = logic_.ImportTable();
    ImportGrid->setRowCount(imports.RecordCount());
    for (int r = 0; r < imports.RecordCount(); ++r) {
        ImportGrid->setItem(r, 0, Cell(Text(imports, r, TPresetsImportExport::ActionField), false));
        ImportGrid->setItem(r, 1, Cell(Text(imports, r, PresetField::Name), false));
        ImportGrid->setItem(r, 2, Cell(Text(imports, r, PresetField::Group), false));
    }
    btnImport->setEnabled(logic_.ImportEnabled());
    FitColumns(ExportGrid);
    FitColumns(ImportGrid);
    filling_ = false;
}

void TPresetsImportExportForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FitColumns(ExportGrid);
    FitColumns(ImportGrid);
}

void ShowImportExport(QWidget* owner, TPresetsManager& manager, bool importMode) {
    TPresetsImportExportForm window(owner, manager, importMode);
    window.exec();
}
