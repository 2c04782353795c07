// TUndoRedoToolBarForm: the editor's history panel (undo, redo, clear, the operation list with a jump to
// any level) and its apply-to-all panel (the operations used on the other pictures of the folder, the
// batch run, the folder and the multiple renaming).
#pragma once

#include "editor/wait_window.h"
#include "imageview/undo_redo.h"
#include "toolbars/base_tool_bar_form.h"

#include <QLabel>
#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

class TBCButton;
class TEditorImageOperations;

class TUndoRedoToolBarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    using TSenderEvent = std::function<void(TUndoRedoToolBarForm* sender)>;
    using TFileNameEvent = std::function<void(TUndoRedoToolBarForm* sender, const std::string& fileName)>;

    TUndoRedoToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                         TEditorImageOperations& operations);
    ~TUndoRedoToolBarForm() override;

    TPanel* pnlUndoRedoToolbar = nullptr;
    TPanel* pnlUndoRedoHeader = nullptr;
    QLabel* lblUndoRedoTitle = nullptr;
    TPanel* pnlUndoRedo = nullptr;
    QLabel* lblUndoRedoInfo = nullptr;
    TBCButton* bcbUndo = nullptr;
    TBCButton* bcbRedo = nullptr;
    TPanel* pnlUndoRedoBack = nullptr;
    QListWidget* lboOperationList = nullptr;
    TBCButton* bcbUndoRedoClearAll = nullptr;
    TPanel* pnlMultiPictures = nullptr;
    QLabel* lblMultioperationTitle = nullptr;
    QLabel* lblMultiPicturesInfo = nullptr;
    TPanel* pnlMultiPicturesBack = nullptr;
    QListWidget* lboMultiPicturesOperationList = nullptr;
    TBCButton* bcbApplyToAllImages = nullptr;
    TBCButton* btnShowFolderForMultiPictures = nullptr;
    TBCButton* btnRenamingFiles = nullptr;

    // True while nothing in the history still needs saving.
    bool OperationsSaved = true;
    const std::string& FileName() const { return fileName_; }
    const std::string& Folder() const { return folder_; }
    void SetFileName(const std::string& fileName);
    void SetFolder(const std::string& folder);
    std::string OutputFolder;
    std::vector<std::string> FileList;

    TSenderEvent OnUndo;
    TSenderEvent OnRedo;
    TSenderEvent OnAfterUndoRedo;
    TFileNameEvent OnApplyToAll;
    TFileNameEvent OnChangeNameOfTheOpenFile;
    TSenderEvent OnOperationListClick;
    // The main form's routines the panel calls.
    std::function<void()> FitToWindow;
    std::function<void()> RefreshTotalGhost;
    TWaitWindowFactory WaitWindowFactory;
    // Opens the folder choice of the batch run modally: true with OutputFolder and FileList filled and
    // the save format, false when cancelled. The dialog of the editor unless replaced.
    std::function<bool(int& saveFormat)> ChooseMultiPicturesFolder;

    void bcbUndoClick();
    void bcbRedoClick();
    void bcbUndoRedoClearAllClick();
    void lboOperationListClick(int row);
    void TImageOperationsImageUndoRedoStateChange(TUndoRedoAction action, const TURCommandPtr& command);
    void lboMultiPicturesOperationListClickCheck(QListWidgetItem* item);
    void bcbApplyToAllImagesClick();
    void btnRenamingFilesClick();
    void btnShowFolderForMultiPicturesClick();
    void ButtonsClick(const std::string& senderName);

    void ResetTool() override {}

private:
    void UndoOrRedo(bool undo);
    void AddOriginalEntry();
    void FillLists();
    TEditorImageOperations& operations_;
    std::string fileName_;
    std::string folder_;
};
