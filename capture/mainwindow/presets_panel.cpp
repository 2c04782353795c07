#include "mainwindow/presets_panel.h"

#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/tool_run.h"
#include "core/ui_model.h"
#include "look/form_support.h"
#include "programs/mem_table.h"
#include "programs/preset_buttons.h"
#include "programs/presets_manager.h"
#include "programs/ui/preset_button_view.h"
#include "programs/ui/preset_details_dialog.h"
#include "programs/ui/preset_dialog_forms.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>

#include <algorithm>
#include <iterator>

namespace {

constexpr TResourceString rsApplyPreset{"mainunit.rsapplypreset",
                                        "Applying selected preset will overwrite all current settings."};
constexpr TResourceString rsPleaseConfirm{"mainunit.rspleaseconfirm", "Please Confirm"};
constexpr TResourceString rsApplyPresetTitle{"mainunit.rsapplypresettitle", "Apply Preset"};
constexpr TResourceString rsDeletePreset{"mainunit.rsdeletepreset", "Delete selected preset?"};
constexpr TResourceString rsDeletePresetTitle{"mainunit.rsdeletepresettitle", "Delete Preset"};
constexpr TResourceString rsPresetsNotAvailable{"mainunit.rspresetsnotavailable",
                                                "Presets are not available with Mask&Photo mode"};
constexpr int MaskAndPhotoToolPanel = 3;
constexpr int LowBarHeight = 36;
constexpr int HighBarHeight = 50;
constexpr int ButtonsForHighBar = 8;

// The grid's columns and the saved presets' fields they show.
struct TColumn {
    const char* Caption;
    const char* Field;
    int Width;
};
constexpr TColumn Columns[] = {
    {"Preset Name", PresetField::Name, 150},        {"Preset Group", PresetField::Group, 120},
    {"Description", PresetField::Description, 250}, {"Hot Key", PresetField::HotKey, 0},
    {"Presets", PresetField::Presets, 400},         {"Color", PresetField::Color, 60},
};
constexpr int ColorColumn = 5;
constexpr int PresetsColumn = 4;
constexpr int HotKeyColumn = 3;

bool ReadsAsTrue(const std::string& text) {
    try {
        return SettingToBool(text);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// Follows the saved presets table: rebuilds the grid when its records change.
class TPresetsPanel::TGridLink : public TMemTableLink {
public:
    explicit TGridLink(TPresetsPanel& panel) : panel_(panel) {}
    void ActiveChanged(TMemTable&) override { panel_.RefreshGrid(); }
    void DataSetChanged(TMemTable&) override { panel_.RefreshGrid(); }

private:
    TPresetsPanel& panel_;
};

TPresetsPanel::TPresetsPanel(TPanel* panelPresets, TPanel* panelPresetsTop, QLabel* lblPresets,
                             TUIModel& model, TMemTable& current)
    : panelPresets_(panelPresets), panelPresetsTop_(panelPresetsTop), lblPresets_(lblPresets), model_(model),
      saved_(std::make_unique<TMemTable>()) {
    DefineSavedPresetsFields(*saved_);
    manager_ = std::make_unique<TPresetsManager>();
    manager_->InitStorages(current, *saved_);

    // The top bar: the quick buttons' strip, scrolling when they do not all fit, then the group button.
    auto* stripView = new QScrollArea(panelPresetsTop_);
    stripView->setObjectName("sbPresetButtons");
    stripView->setFrameShape(QFrame::NoFrame);
    stripView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripView->viewport()->setAutoFillBackground(false);
    // The bar's height is its own: the view takes what it leaves.
    stripView->setMinimumSize(1, 1);
    stripView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto* strip = new QWidget;
    strip->setObjectName("pnlPresetButtons");
    stripView->setWidget(strip);
    strip->setAutoFillBackground(false);
    static_cast<QBoxLayout*>(panelPresetsTop_->layout())->addWidget(stripView, 1);
    btnPresetGroup_ = MakeButton(panelPresetsTop_, "btnPresetGroup", QString(), tr("Select Presets Group"));
    btnPresetGroup_->setMinimumWidth(120);
    pmPresetGroup_ = new QMenu(btnPresetGroup_);
    pmPresetGroup_->setObjectName("pmPresetGroup");
    connect(pmPresetGroup_, &QMenu::aboutToShow, this,
            [this] { RunGuarded([this] { pmPresetGroupPopup(); }); });
    btnPresetGroup_->OnClick = [this](TBCButton*) {
        pmPresetGroupPopup();
        pmPresetGroup_->popup(btnPresetGroup_->mapToGlobal(QPoint(0, btnPresetGroup_->height())));
    };
    OnWidgetClick(panelPresetsTop_, [this] { RunGuarded([this] { actOpenClosePresetsBrowserExecute(); }); });

    buttons_ = std::make_unique<TPresetButtonList>();
    buttons_->ButtonHeight = LowBarHeight;
    buttons_->SetViewFactory(PresetButtonFactory(strip, *buttons_));
    buttons_->OnButtonClick = [this](TPresetButtonList&) { RunGuarded([this] { bcbApplyPresetClick(); }); };
    buttons_->OnButtonCreated = [this](TPresetButtonList&, TPresetButton&) { PresetButtonCreated(); };
    buttons_->SetDataSource(saved_.get());

    // The browser below the bar.
    browser_ = MakePanel(panelPresets_, "pnlPresetsBrowser", false, 4, 4);
    dbgPresets_ = new QTableWidget(browser_);
    dbgPresets_->setObjectName("dbgPresets");
    dbgPresets_->setColumnCount(static_cast<int>(std::size(Columns)));
    QStringList captions;
    for (const TColumn& column : Columns) {
        captions << tr(column.Caption);
    }
    dbgPresets_->setHorizontalHeaderLabels(captions);
    for (int i = 0; i < static_cast<int>(std::size(Columns)); ++i) {
        dbgPresets_->setColumnWidth(i, Columns[i].Width);
    }
    dbgPresets_->setColumnHidden(HotKeyColumn, true);
    dbgPresets_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPresets_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPresets_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPresets_->verticalHeader()->hide();
    AddToParentLayout(dbgPresets_);
    static_cast<QBoxLayout*>(browser_->layout())->setStretch(0, 1);
    connect(dbgPresets_, &QTableWidget::currentCellChanged, this, [this] { SelectGridRecord(); });
    connect(dbgPresets_, &QTableWidget::cellDoubleClicked, this,
            [this] { RunGuarded([this] { bcbEditPresetClick(); }); });
    TPanel* commands = MakePanel(browser_, "pnlPresetsCommands", true, 4, 0);
    const std::pair<const char*, std::pair<const char*, void (TPresetsPanel::*)()>> buttons[] = {
        {"bcbCreatePreset", {"Create", &TPresetsPanel::bcbCreatePresetClick}},
        {"bcbEditPreset", {"Edit", &TPresetsPanel::bcbEditPresetClick}},
        {"bcbDeletePreset", {"Delete", &TPresetsPanel::bcbDeletePresetClick}},
        {"bcbApplyPreset", {"Apply", &TPresetsPanel::bcbApplyPresetClick}},
    };
    for (const auto& [name, command] : buttons) {
        TBCButton* button = MakeButton(commands, name, tr(command.first));
        button->setMinimumWidth(90);
        const auto handler = command.second;
        button->OnClick = [this, handler](TBCButton*) {
            RunGuarded([this, handler] { (this->*handler)(); });
        };
    }
    static_cast<QBoxLayout*>(commands->layout())->addStretch(1);
    browser_->hide();

    gridLink_ = std::make_unique<TGridLink>(*this);
    saved_->AddLink(gridLink_.get());
    manager_->OnCurrentGroupChange = [this](TPresetsManager& m) {
        const std::string shown = m.GetCurrentGroupDisplayName();
        btnPresetGroup_->SetCaption(QString::fromStdString(shown));
        buttons_->SetGroup(shown);
        RefreshGrid();
    };
    ShowDetails = [this](int mode, const std::string& group) {
        ShowPresetDetails(panelPresets_->window(), *manager_, mode, group);
    };
    ManageGroups = [this] { ShowPresetGroupsManager(panelPresets_->window(), *manager_); };
    ImportExport = [this](bool importMode) {
        ShowImportExport(panelPresets_->window(), *manager_, importMode);
    };
    manager_->SetCurrentGroup(PresetGroup::AllPresets);
    ApplyBarHeight();
}

TPresetsPanel::~TPresetsPanel() {
    saved_->RemoveLink(gridLink_.get());
    buttons_->SetDataSource(nullptr);
    manager_->OnCurrentGroupChange = nullptr;
    manager_.reset();
}

bool TPresetsPanel::IsOpen() const {
    return panelPresets_->height() > panelPresetsTop_->height() || browser_->isVisible();
}

bool TPresetsPanel::PresetsAvailable() {
    if (model_.MaskAndPictureMode() != 0 || model_.OpenToolPanel == MaskAndPhotoToolPanel) {
        AppMessageBox(rsPresetsNotAvailable.Text(), std::string(), MB_ICONEXCLAMATION, true);
        return false;
    }
    return true;
}

void TPresetsPanel::bcbApplyPresetClick() {
    if (!PresetsAvailable() || saved_->IsEmpty()) {
        return;
    }
    if (AppMessageBox(rsApplyPreset.Text() + "\r\n" + rsPleaseConfirm.Text(), rsApplyPresetTitle.Text(),
                      MB_YESNO | MB_ICONQUESTION, true) != IDYES) {
        return;
    }
    manager_->ApplyPreset();
    buttons_->SetSelectedPresetID(manager_->CurrentPresetID());
    if (OnPresetApplied) {
        OnPresetApplied();
    }
}

void TPresetsPanel::RebuildButtons() {
    buttons_->RebuildButtons();
}

void TPresetsPanel::bcbCreatePresetClick() {
    std::string group = TPresetsManager::DisplayNameToGroupName(buttons_->Group());
    if (group == PresetGroup::AllPresets) {
        group = PresetGroup::MyPresets;
    }
    ShowDetails(PresetDetailsCreate, group);
    buttons_->RebuildButtons();
    RefreshGrid();
}

void TPresetsPanel::bcbEditPresetClick() {
    ShowDetails(PresetDetailsEdit, std::string());
    buttons_->RebuildButtons();
    RefreshGrid();
}

void TPresetsPanel::bcbDeletePresetClick() {
    if (saved_->IsEmpty()) {
        return;
    }
    if (AppMessageBox(rsDeletePreset.Text(), rsDeletePresetTitle.Text(), MB_YESNO | MB_ICONQUESTION, true) !=
        IDYES) {
        return;
    }
    manager_->DeletePreset();
    buttons_->RebuildButtons();
    RefreshGrid();
}

void TPresetsPanel::pmPresetGroupPopup() {
    pmPresetGroup_->clear();
    const auto addGroup = [this](const std::string& group) {
        const QString caption = QString::fromStdString(TPresetsManager::GroupNameToDisplayName(group));
        QAction* item = pmPresetGroup_->addAction(caption);
        connect(item, &QAction::triggered, this, [this, caption] {
            RunGuarded([this, caption] {
                manager_->SetCurrentGroup(TPresetsManager::DisplayNameToGroupName(caption.toStdString()));
            });
        });
    };
    for (const std::string& group : manager_->GroupList()) {
        addGroup(group);
    }
    addGroup(PresetGroup::AllPresets);
    pmPresetGroup_->addSeparator();
    connect(pmPresetGroup_->addAction(tr("Preset Group Manager")), &QAction::triggered, this,
            [this] { RunGuarded([this] { ManageGroups(); }); });
    connect(pmPresetGroup_->addAction(tr("Presets Import")), &QAction::triggered, this, [this] {
        RunGuarded([this] {
            ImportExport(true);
            buttons_->RebuildButtons();
        });
    });
    connect(pmPresetGroup_->addAction(tr("Presets Export")), &QAction::triggered, this,
            [this] { RunGuarded([this] { ImportExport(false); }); });
}

void TPresetsPanel::actOpenClosePresetsBrowserExecute() {
    if (!PresetsAvailable()) {
        return;
    }
    if (!IsOpen()) {
        panelPresets_->setFixedHeight(OpenHeight);
        browser_->show();
        if (!saved_->IsEmpty()) {
            saved_->First();
        }
        RefreshGrid();
    } else {
        browser_->hide();
        panelPresets_->setFixedHeight(panelPresetsTop_->height());
    }
}

void TPresetsPanel::PresetButtonCreated() {
    ApplyBarHeight();
}

void TPresetsPanel::ApplyBarHeight() {
    const bool wasOpen = IsOpen();
    const bool high = buttons_->GetCount() >= ButtonsForHighBar;
    panelPresetsTop_->setFixedHeight(high ? HighBarHeight : LowBarHeight);
    lblPresets_->setVisible(high);
    if (high) {
        lblPresets_->setText(panelPresetsTop_->windowTitle());
    }
    if (!wasOpen) {
        panelPresets_->setFixedHeight(panelPresetsTop_->height());
    }
}

void TPresetsPanel::RefreshGrid() {
    if (filling_ || !saved_->Active()) {
        return;
    }
    filling_ = true;
    gridRecords_.clear();
    dbgPresets_->setRowCount(0);
    const std::string group = TPresetsManager::DisplayNameToGroupName(buttons_->Group());
    const int current = saved_->RecNo();
    int currentRow = -1;
    for (int record = 0; record < saved_->RecordCount(); ++record) {
        const auto text = [this, record](const char* field) {
            return saved_->RecordFieldText(record, saved_->FindField(field));
        };
        if (group != PresetGroup::AllPresets && text(PresetField::Group) != group) {
            continue;
        }
        const int row = dbgPresets_->rowCount();
        dbgPresets_->insertRow(row);
        gridRecords_.push_back(record + 1);
        for (int column = 0; column < static_cast<int>(std::size(Columns)); ++column) {
            std::string value = text(Columns[column].Field);
            if (column == 1) {
                value = TPresetsManager::GroupNameToDisplayName(value);
            }
            auto* item =
                new QTableWidgetItem(column == ColorColumn ? QString() : QString::fromStdString(value));
            if (column == PresetsColumn) {
                item->setToolTip(QString::fromStdString(PresetsCellHint(value)));
            }
            if (column == ColorColumn) {
                bool number = false;
                const long color = QString::fromStdString(value).toLong(&number);
                if (number) {
                    // A colour number holds blue in its high byte, red in its low one.
                    const QColor fill(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                                      static_cast<int>((color >> 16) & 0xFF));
                    item->setBackground(fill);
                    if (ReadsAsTrue(text(PresetField::IsDefault))) {
                        item->setText("*");
                        item->setForeground(fill.lightness() * 100 / 255 < 60 ? QColor(Qt::white)
                                                                              : QColor(Qt::black));
                    }
                } else {
                    item->setText("X");
                }
            }
            dbgPresets_->setItem(row, column, item);
        }
        if (record + 1 == current) {
            currentRow = row;
        }
    }
    if (currentRow >= 0) {
        dbgPresets_->setCurrentCell(currentRow, 0);
    }
    filling_ = false;
}

void TPresetsPanel::SelectGridRecord() {
    const int row = dbgPresets_->currentRow();
    if (filling_ || row < 0 || row >= static_cast<int>(gridRecords_.size())) {
        return;
    }
    filling_ = true;
    saved_->SetRecNo(gridRecords_[static_cast<std::size_t>(row)]);
    filling_ = false;
}

std::string TPresetsPanel::PresetsCellHint(const std::string& settingsText) {
    std::string hint;
    for (std::string item : SplitCommaText(settingsText)) {
        std::replace(item.begin(), item.end(), '|', '/');
        hint += (hint.empty() ? "" : "\n") + item;
    }
    return hint;
}

void TPresetsPanel::RestoreGroups(const std::string& groupListText, const std::string& shownGroup) {
    if (!groupListText.empty()) {
        manager_->SetGroupListText(groupListText);
    }
    if (!shownGroup.empty()) {
        manager_->SetCurrentGroup(TPresetsManager::DisplayNameToGroupName(shownGroup));
    }
}

std::string TPresetsPanel::GroupListText() const {
    return manager_->GroupListText();
}

std::string TPresetsPanel::ShownGroup() const {
    return manager_->GetCurrentGroupDisplayName();
}

void TPresetsPanel::SelectPlatformFamilyGroup(TPlatformFamily family) {
    manager_->SetCurrentGroup(TPresetsManager::PlatformFamilyGroupName(family));
}
