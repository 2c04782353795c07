// The super-focus toolbar: the focus buttons, the near and far points, the number of shots and the start
// and stop of the series.
#pragma once

#include "programs/super_focus_toolbar.h"
#include "toolbars/base_tool_bar_form.h"

#include <QLabel>

#include <array>
#include <memory>

class TBCButton;
class TCDTrackBar;
class TImage;
class TImageProcessor;
class TImageOperations;
class TUIModel;

class TSuperFocusToolBarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TSuperFocusToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation, TUIModel* uiModel,
                           TImageProcessor* imageProcessor, TImageOperations* imageOperations,
                           std::shared_ptr<TBackgroundRemovalRunner> backgroundRemoval);
    // Shows logic that the caller owns; the logic may outlive the form, which unhooks itself when it goes.
    TSuperFocusToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                           TSuperFocusToolbar& logic, TImageProcessor* imageProcessor,
                           TImageOperations* imageOperations);
    ~TSuperFocusToolBarForm() override;

    void ResetTool() override;
    TSuperFocusToolbar& Logic() { return *logic_; }

    TPanel* pnlSuperFocusToolbar = nullptr;
    std::array<TBCButton*, 3> NearButtons{}; // "<<<", "<<", "<"
    std::array<TBCButton*, 3> FarButtons{};  // ">", ">>", ">>>"
    TBCButton* bcbSuperFocusAuto = nullptr;
    TBCButton* bcbSuperFocusReset = nullptr;
    TBCButton* _bcbSuperFocusA = nullptr;
    TBCButton* _bcbSuperFocusB = nullptr;
    QLabel* _lblSFDistance = nullptr;
    TCDTrackBar* tbSFShots = nullptr;
    TImage* imgSuperFocusStart = nullptr;
    TImage* imgSuperFocusStop = nullptr;

    // Shows the logic's state: the button looks, the distance, the shots and the two image buttons.
    void ShowState();

protected:
    // The Auto Focus button focuses while it is held down.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetButtonLook(TBCButton* button, TSuperFocusToolbar::TLook look);
    void SetImageButtonEnabled(TImage* image, bool enabled);

    TSuperFocusToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                           std::unique_ptr<TSuperFocusToolbar> owned, TSuperFocusToolbar* logic,
                           TImageProcessor* imageProcessor, TImageOperations* imageOperations);

    std::unique_ptr<TSuperFocusToolbar> ownedLogic_;
    TSuperFocusToolbar* logic_ = nullptr;
    bool showing_ = false;
};
