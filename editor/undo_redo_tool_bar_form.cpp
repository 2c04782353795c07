#include "editor/undo_redo_tool_bar_form.h"

#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/ui_utils.h"
#include "editor/editor_image_operations.h"
#include "editor/select_multi_pictures_folder_form.h"
#include "imageview/image_view.h"
#include "look/multirename_form.h"
#include "look/theme_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr TResourceString rsNothingToApply{
    "undoredotoolbarformunit.rsnothingtoapply",
    "There is no operation to apply to the other pictures: edit the picture first, or check an "
    "operation of the list."};
constexpr TResourceString rsApplyToAllSummary{
    "undoredotoolbarformunit.rsapplytoallsummary",
    "%d picture(s) written: %d of them converted to PNG because their own format cannot be written, %d "
    "renamed because their name was taken; %d skipped."};

} // namespace

TUndoRedoToolBarForm::TUndoRedoToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                                           TEditorImageOperations& operations)
    : TBaseToolBarForm(owner, imageManipulation), operations_(operations) {
    pnlUndoRedoToolbar = MakePanel(pnlContainer, "pnlUndoRedoToolbar", true, 4, 0);
    pnlUndoRedoHeader = MakePanel(pnlUndoRedoToolbar, "pnlUndoRedoHeader");
    lblUndoRedoTitle = MakeTitle(pnlUndoRedoHeader, "lblUndoRedoTitle", "UNDO/REDO");

    pnlUndoRedo = MakePanel(pnlUndoRedoToolbar, "pnlUndoRedo");
    lblUndoRedoInfo =
        MakeLabel(pnlUndoRedo, "lblUndoRedoInfo",
                  "Use \"Undo\" button to revert recent changes or \"Redo\" to repeat the last changes ");
    TPanel* buttons = MakePanel(pnlUndoRedo, "pnlUndoRedoButtons", false, 4, 0);
    bcbUndo = MakeButton(buttons, "bcbUndo", "Undo", "Undo");
    bcbRedo = MakeButton(buttons, "bcbRedo", "Redo", "Redo");
    for (auto [button, picture] : {std::pair{bcbUndo, "Undo"}, std::pair{bcbRedo, "Redo"}}) {
        QPixmap glyph;
        if (LoadThemeImage(glyph, picture))
            button->Glyph = glyph;
    }
    pnlUndoRedoBack = MakePanel(pnlUndoRedo, "pnlUndoRedoBack", true, 0, 0);
    lboOperationList = new QListWidget(pnlUndoRedoBack);
    lboOperationList->setObjectName("lboOperationList");
    AddToParentLayout(lboOperationList);
    bcbUndoRedoClearAll =
        MakeButton(pnlUndoRedo, "bcbUndoRedoClearAll", "Clear All", "Clear all historical operations");

    pnlMultiPictures = MakePanel(pnlUndoRedoToolbar, "pnlMultiPictures");
    lblMultioperationTitle = MakeTitle(pnlMultiPictures, "lblMultioperationTitle", "APPLY TO ALL");
    lblMultiPicturesInfo =
        MakeLabel(pnlMultiPictures, "lblMultiPicturesInfo",
                  "All operations listed below will be apply to all pictures (with the same size) "
                  "in the same folder");
    pnlMultiPicturesBack = MakePanel(pnlMultiPictures, "pnlMultiPicturesBack", true, 0, 0);
    lboMultiPicturesOperationList = new QListWidget(pnlMultiPicturesBack);
    lboMultiPicturesOperationList->setObjectName("lboMultiPicturesOperationList");
    AddToParentLayout(lboMultiPicturesOperationList);
    bcbApplyToAllImages = MakeButton(pnlMultiPictures, "bcbApplyToAllImages", "Apply to all Images",
                                     "Apply image operations to all images in the specified directory");
    btnShowFolderForMultiPictures = MakeButton(pnlMultiPictures, "btnShowFolderForMultiPictures",
                                               "Show folder", "Show pictures in folder");
    btnRenamingFiles =
        MakeButton(pnlMultiPictures, "btnRenamingFiles", "Rename Multiple Files", "Rename multiple files");
    pnlContainer->layout()->addWidget(pnlUndoRedoToolbar);
    pnlMultiPictures->hide();

    TUndoRedo& history = operations_.UndoRedo();
    history.ShowOriginalEntry = true;
    history.OnStateChange = [this](TUndoRedo&, TUndoRedoAction action, const TURCommandPtr& command) {
        TImageOperationsImageUndoRedoStateChange(action, command);
    };
    SetPictureHistory(&history);
    AddOriginalEntry();

    bcbUndo->OnClick = [this](TBCButton*) { bcbUndoClick(); };
    bcbRedo->OnClick = [this](TBCButton*) { bcbRedoClick(); };
    bcbUndoRedoClearAll->OnClick = [this](TBCButton*) { bcbUndoRedoClearAllClick(); };
    connect(lboOperationList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lboOperationListClick(lboOperationList->row(item)); });
    connect(lboMultiPicturesOperationList, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { lboMultiPicturesOperationListClickCheck(item); });
    bcbApplyToAllImages->OnClick = [this](TBCButton*) { bcbApplyToAllImagesClick(); };
    btnShowFolderForMultiPictures->OnClick = [this](TBCButton*) { btnShowFolderForMultiPicturesClick(); };
    btnRenamingFiles->OnClick = [this](TBCButton*) { btnRenamingFilesClick(); };
    ChooseMultiPicturesFolder = [this](int& saveFormat) {
        // The history replays on every picture from its unedited state: the pictures that qualify have
        // the size the open picture had when it was opened, whatever its edits made of it since.
        const TBGRABitmap* original = operations_.UndoRedo().OriginalBitmap.get();
        const std::int32_t width = original ? std::uint16_t(original->Width()) : operations_.ImageWidth;
        const std::int32_t height = original ? std::uint16_t(original->Height()) : operations_.ImageHeight;
        // Over the editor's window, which holds this form's panel.
        TSelectMultiPicturesFolderForm chooser(pnlMultiPictures->window(), width, height, folder_, OutputFolder,
                                               FileList);
        if (chooser.exec() != QDialog::Accepted)
            return false;
        saveFormat = chooser.GetSaveFormat();
        return true;
    };
}

TUndoRedoToolBarForm::~TUndoRedoToolBarForm() {
    operations_.UndoRedo().OnStateChange = nullptr;
}

void TUndoRedoToolBarForm::SetFileName(const std::string& fileName) {
    if (fileName != fileName_)
        fileName_ = fileName;
}

void TUndoRedoToolBarForm::SetFolder(const std::string& folder) {
    if (folder != folder_)
        folder_ = folder;
}

void TUndoRedoToolBarForm::UndoOrRedo(bool undo) {
    if (!operations_.ImageLoaded)
        return;
    {
        const std::unique_ptr<IWaitWindow> window =
            WaitWindowFactory ? WaitWindowFactory() : CreateSilentWaitWindow();
        window->SetMessage(PleaseWaitMessage);
        window->HideProgress();
        window->Show();
        window->ProcessMessages();
        if (undo)
            operations_.UndoRedo().Undo();
        else
            operations_.UndoRedo().Redo();
        if (RefreshTotalGhost)
            RefreshTotalGhost();
    }
    if (ImageManipulation())
        ImageManipulation()->ReloadFromUndoRedo();
    const TSenderEvent& event = undo ? OnUndo : OnRedo;
    if (event)
        event(this);
    if (OnAfterUndoRedo)
        OnAfterUndoRedo(this);
    if (FitToWindow)
        FitToWindow();
}

void TUndoRedoToolBarForm::bcbUndoClick() {
    UndoOrRedo(true);
}

void TUndoRedoToolBarForm::bcbRedoClick() {
    UndoOrRedo(false);
}

void TUndoRedoToolBarForm::bcbUndoRedoClearAllClick() {
    operations_.UndoRedo().Clear();
    if (ImageManipulation())
        ImageManipulation()->ReloadFromUndoRedo();
    if (OnAfterUndoRedo)
        OnAfterUndoRedo(this);
    if (FitToWindow)
        FitToWindow();
}

void TUndoRedoToolBarForm::lboOperationListClick(int row) {
    if (!operations_.ImageLoaded || row < 0)
        return;
    TUndoRedo& history = operations_.UndoRedo();
    {
        const std::unique_ptr<IWaitWindow> window =
            WaitWindowFactory ? WaitWindowFactory() : CreateSilentWaitWindow();
        window->SetMessage(PleaseWaitMessage);
        window->HideProgress();
        window->Show();
        window->ProcessMessages();
        if (history.ShowOriginalEntry) {
            if (row == 0) {
                if (history.GetUndoCount() > 1)
                    history.SetUndoLevel(1);
                if (history.GetUndoCount() > 0)
                    history.Undo();
            } else {
                history.SetUndoLevel(row);
            }
        } else {
            history.SetUndoLevel(row + 1);
        }
        if (RefreshTotalGhost)
            RefreshTotalGhost();
    }
    if (ImageManipulation())
        ImageManipulation()->ReloadFromUndoRedo();
    if (OnOperationListClick)
        OnOperationListClick(this);
}

void TUndoRedoToolBarForm::AddOriginalEntry() {
    const TUndoRedo& history = operations_.UndoRedo();
    if (history.ShowOriginalEntry)
        lboOperationList->addItem(QString::fromStdString(history.OriginalName()));
}

void TUndoRedoToolBarForm::FillLists() {
    const TUndoRedo& history = operations_.UndoRedo();
    TOperationList operations;
    history.FillOperationList(operations, true);
    lboOperationList->clear();
    for (const TOperationListItem& entry : operations) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Name), lboOperationList);
        item->setData(Qt::UserRole, QString::fromStdString(entry.ID));
    }
    TOperationList multi;
    history.FillMultiPicturesOperationList(multi, true);
    const QSignalBlocker block(lboMultiPicturesOperationList);
    lboMultiPicturesOperationList->clear();
    for (const TOperationListItem& entry : multi) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Name), lboMultiPicturesOperationList);
        item->setData(Qt::UserRole, QString::fromStdString(entry.ID));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TUndoRedoToolBarForm::TImageOperationsImageUndoRedoStateChange(TUndoRedoAction action,
                                                                    const TURCommandPtr& command) {
    const TUndoRedo& history = operations_.UndoRedo();
    const bool commandKind = (action >= udaRotate && action <= udaBackgroundType) || action == udaShadow ||
                             action == udaTexture || action == udaReflection;
    if (commandKind && command) {
        auto* item = new QListWidgetItem(QString::fromStdString(command->GetDisplayName()), lboOperationList);
        item->setData(Qt::UserRole, QString::fromStdString(command->GetID()));
        if (command->IsMultiPicturesActive()) {
            const QSignalBlocker block(lboMultiPicturesOperationList);
            auto* multi = new QListWidgetItem(QString::fromStdString(command->GetDisplayName()),
                                              lboMultiPicturesOperationList);
            multi->setData(Qt::UserRole, QString::fromStdString(command->GetID()));
            multi->setFlags(multi->flags() | Qt::ItemIsUserCheckable);
            multi->setCheckState(Qt::Checked);
        }
        OperationsSaved = false;
    } else if (action == udaUndo) {
        if (OnUndo)
            OnUndo(this);
    } else if (action == udaRedo) {
        if (OnRedo)
            OnRedo(this);
    } else if (action == udaClear || action == udaAddOriginalBitmap) {
        lboOperationList->clear();
        AddOriginalEntry();
        const QSignalBlocker block(lboMultiPicturesOperationList);
        lboMultiPicturesOperationList->clear();
        if (action == udaAddOriginalBitmap)
            OperationsSaved = true;
    } else if (action == udaReloadCommandsDescription) {
        FillLists();
    }
    const int applied = history.GetUndoCount();
    lboOperationList->setCurrentRow(history.ShowOriginalEntry ? applied : applied - 1);
    Log(this, std::string("UndoRedoStateChange - Action: ") + UndoRedoActionName(action));
}

void TUndoRedoToolBarForm::lboMultiPicturesOperationListClickCheck(QListWidgetItem* item) {
    if (!item)
        return;
    operations_.UndoRedo().SetMultiPicturesExcluded(item->data(Qt::UserRole).toString().toStdString(),
                                                    item->checkState() != Qt::Checked);
}

void TUndoRedoToolBarForm::bcbApplyToAllImagesClick() {
    if (!operations_.ImageLoaded)
        return;
    TURCommandList commands;
    operations_.UndoRedo().GetMultiPicturesCommands(commands);
    if (commands.empty()) {
        AppMessageBox(rsNothingToApply.Text(), std::string(), MB_ICONINFORMATION, false);
        return;
    }
    int saveFormat = msfOriginal;
    if (!ChooseMultiPicturesFolder || !ChooseMultiPicturesFolder(saveFormat))
        return;
    const TMultiImageRunSummary summary =
        operations_.RunMultiImageOperations(OutputFolder, FileList, operations_.UndoRedo(), saveFormat);
    AppMessageBox(FORMAT(rsApplyToAllSummary.Text(), summary.Written, summary.Converted, summary.Renamed,
                         summary.Skipped),
                  std::string(), MB_ICONINFORMATION, false);
    // The open picture's result is shown, when the run made one.
    const std::string result = summary.OutputOf(IncludeTrailingPathDelimiter(folder_) + fileName_);
    if (OnApplyToAll && !result.empty() && IsFile(result))
        OnApplyToAll(this, result);
}

void TUndoRedoToolBarForm::btnRenamingFilesClick() {
    if (folder_.empty())
        return;
    TMultirenameForm rename(this, IncludeTrailingPathDelimiter(folder_) + fileName_);
    rename.OnSelectedFileRenamed = [this](TMultirenameForm*, const std::string& newName) {
        if (OnChangeNameOfTheOpenFile)
            OnChangeNameOfTheOpenFile(this, newName);
    };
    rename.DoCreate();
    rename.exec();
}

void TUndoRedoToolBarForm::btnShowFolderForMultiPicturesClick() {
    if (!folder_.empty())
        ShowInExplorer(folder_, false);
}

void TUndoRedoToolBarForm::ButtonsClick(const std::string& senderName) {
    if (senderName == "bcbUndoRedo") {
        pnlUndoRedo->show();
        pnlMultiPictures->hide();
    } else if (senderName == "bcbMultiPictures") {
        pnlUndoRedo->hide();
        pnlMultiPictures->show();
    }
}
