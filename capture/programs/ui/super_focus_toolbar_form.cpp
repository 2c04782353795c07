#include "programs/ui/super_focus_toolbar_form.h"

#include "imageview/image_program_snapshot.h"
#include "imageview/image_view.h"
#include "look/bgra_controls.h"
#include "look/components.h"
#include "look/custom_drawn_controls.h"
#include "look/standard_controls.h"
#include "look/theme_manager.h"
#include "programs/super_focus_runner.h"
#include "programs/ui/please_wait_window.h"
#include "toolbars/tool_bar_controls.h"

#include <QMouseEvent>

namespace {

TColor ThemeColor(const char* key, TColor fallback) {
    try {
        return ThemeManager() ? ThemeManager()->GetColor(key) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

TSuperFocusToolBarForm::TSuperFocusToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                                               TUIModel* uiModel, TImageProcessor* imageProcessor,
                                               TImageOperations* imageOperations,
                                               std::shared_ptr<TBackgroundRemovalRunner> backgroundRemoval)
    : TSuperFocusToolBarForm(
          owner, imageManipulation,
          uiModel ? std::make_unique<TSuperFocusToolbar>(*uiModel, std::move(backgroundRemoval)) : nullptr,
          nullptr, imageProcessor, imageOperations) {}

TSuperFocusToolBarForm::TSuperFocusToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                                               TSuperFocusToolbar& logic, TImageProcessor* imageProcessor,
                                               TImageOperations* imageOperations)
    : TSuperFocusToolBarForm(owner, imageManipulation, nullptr, &logic, imageProcessor, imageOperations) {}

TSuperFocusToolBarForm::TSuperFocusToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                                               std::unique_ptr<TSuperFocusToolbar> owned,
                                               TSuperFocusToolbar* logic, TImageProcessor* imageProcessor,
                                               TImageOperations* imageOperations)
    : TBaseToolBarForm(owner, imageManipulation), ownedLogic_(std::move(owned)),
      logic_(logic ? logic : ownedLogic_.get()) {
    pnlSuperFocusToolbar = MakePanel(pnlContainer, "pnlSuperFocusToolbar");
    SetComponentTag(pnlSuperFocusToolbar, 550);
    MakeTitle(pnlSuperFocusToolbar, "lblSuperFocusTitle", "SUPER FOCUS");
    QLabel* info = MakeLabel(pnlSuperFocusToolbar, "lblSuperFocusInfo",
                             "Use the focus controls below to find the nearest area on the photo and save it "
                             "with 'A' button, then use "
                             "the same controls to find the farest area and save it with 'B' button. When "
                             "finnished, press \"Start\" "
                             "button to begin the process. ");
    info->setWordWrap(true);
    MakeLabel(pnlSuperFocusToolbar, "lblSFFocusControls", "FOCUS CONTROLS");
    TPanel* focus = MakePanel(pnlSuperFocusToolbar, "pnlSFFocus", false, 2, 0);
    const char* nearNames[] = {"_bcbSuperFocusNear3", "_bcbSuperFocusNear2", "_bcbSuperFocusNear1"};
    const char* nearCaptions[] = {"<<<", "<<", "<"};
    const char* farNames[] = {"_bcbSuperFocusFar1", "_bcbSuperFocusFar2", "_bcbSuperFocusFar3"};
    const char* farCaptions[] = {">", ">>", ">>>"};
    for (int i = 0; i < 3; ++i) {
        NearButtons[i] = MakeButton(focus, nearNames[i], nearCaptions[i]);
    }
    for (int i = 0; i < 3; ++i) {
        FarButtons[i] = MakeButton(focus, farNames[i], farCaptions[i]);
    }
    TPanel* autoRow = MakePanel(pnlSuperFocusToolbar, "pnlSFAuto", false, 2, 0);
    bcbSuperFocusAuto = MakeButton(autoRow, "bcbSuperFocusAuto", "Auto Focus");
    bcbSuperFocusReset = MakeButton(autoRow, "bcbSuperFocusReset", "Reset");
    MakeLabel(pnlSuperFocusToolbar, "lblSFAB", "NEAR [A] AND FAR [B] POINTS");
    TPanel* points = MakePanel(pnlSuperFocusToolbar, "pnlSFPoints", false, 2, 0);
    _bcbSuperFocusA = MakeButton(points, "_bcbSuperFocusA", "A");
    _lblSFDistance = MakeLabel(points, "_lblSFDistance", "???");
    _bcbSuperFocusB = MakeButton(points, "_bcbSuperFocusB", "B");
    MakeLabel(pnlSuperFocusToolbar, "lblSFProgram", "SUPER FOCUS PROGRAM");
    MakeLabel(pnlSuperFocusToolbar, "lblSFShots", "SHOTS");
    tbSFShots = MakeTrackBar(pnlSuperFocusToolbar, "tbSFShots", TSuperFocusToolbar::ShotsMinimum,
                             TSuperFocusToolbar::ShotsMaximum, 5);
    TPanel* program = MakePanel(pnlSuperFocusToolbar, "pnlSFProgram", false, 8, 0);
    imgSuperFocusStart = new TImage(program);
    imgSuperFocusStart->setObjectName("imgSuperFocusStart");
    imgSuperFocusStart->setFixedSize(48, 48);
    imgSuperFocusStart->setToolTip("Click to start Super Focus program");
    AddToParentLayout(imgSuperFocusStart);
    imgSuperFocusStop = new TImage(program);
    imgSuperFocusStop->setObjectName("imgSuperFocusStop");
    imgSuperFocusStop->setFixedSize(48, 48);
    imgSuperFocusStop->setToolTip("Click to stop Super Focus program");
    AddToParentLayout(imgSuperFocusStop);
    if (!logic_) {
        return;
    }
    TSuperFocusStacking& stacking = logic_->Stacking();
    stacking.ImageProcessor = imageProcessor;
    stacking.ImageOperations = imageOperations;
    stacking.CreateWaitWindow = [owner] { return std::make_unique<TPleaseWaitWindow>(owner); };
    if (imageManipulation && imageOperations) {
        // The background-removal job gets the editing program of the view at the time it is queued.
        stacking.TakeProgram = [imageManipulation, imageOperations] {
            const TVyxImageInfo& resolution = imageManipulation->ImageInfo();
            return TakeImageProgram(*imageOperations, imageManipulation->LiveViewOperations(),
                                    imageManipulation->GetResampledSize(),
                                    TPoint{resolution.CurrentX, resolution.CurrentY});
        };
    }
    logic_->StartDialog = [owner](TSuperFocusStartRequest& request) {
        return RunSuperFocusStartDialog(owner, request);
    };
    logic_->OnChanged = [this] { ShowState(); };
    const int steps[] = {20, 10, 1};
    for (int i = 0; i < 3; ++i) {
        const int step = steps[i];
        NearButtons[i]->OnClick = [this, step](TBCButton*) { logic_->MoveFocus(-step); };
        FarButtons[2 - i]->OnClick = [this, step](TBCButton*) { logic_->MoveFocus(step); };
    }
    bcbSuperFocusAuto->installEventFilter(this);
    bcbSuperFocusAuto->OnClick = [this](TBCButton*) { logic_->ResetToolbar(); };
    bcbSuperFocusReset->OnClick = [this](TBCButton*) { logic_->ResetToolbar(); };
    _bcbSuperFocusA->OnClick = [this](TBCButton*) { logic_->SetPointA(); };
    _bcbSuperFocusB->OnClick = [this](TBCButton*) { logic_->SetPointB(); };
    tbSFShots->OnChange = [this](TCDControl*) {
        if (!showing_) {
            logic_->SetShots(tbSFShots->Position());
        }
    };
    imgSuperFocusStart->OnClick = [this](TImage* image) {
        if (ComponentTag(image) == 1) {
            tbSFShots->setFocus();
            logic_->StartClick();
        }
    };
    imgSuperFocusStop->OnClick = [this](TImage* image) {
        if (ComponentTag(image) == 1) {
            logic_->StopClick();
        }
    };
    ShowState();
}

TSuperFocusToolBarForm::~TSuperFocusToolBarForm() {
    if (logic_ && !ownedLogic_) {
        logic_->OnChanged = nullptr; // the logic stays with its owner
    }
}

bool TSuperFocusToolBarForm::eventFilter(QObject* watched, QEvent* event) {
    if (logic_ && watched == bcbSuperFocusAuto) {
        if (event->type() == QEvent::MouseButtonPress) {
            logic_->AutoFocusDown();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            logic_->AutoFocusUp();
        }
    }
    return TBaseToolBarForm::eventFilter(watched, event);
}

void TSuperFocusToolBarForm::ResetTool() {
    if (logic_) {
        logic_->ResetToolbar();
    }
}

void TSuperFocusToolBarForm::SetButtonLook(TBCButton* button, TSuperFocusToolbar::TLook look) {
    const TColor color = look == TSuperFocusToolbar::lkNormal     ? ThemeColor("FONT_COLOR", clWhite)
                         : look == TSuperFocusToolbar::lkInactive ? ThemeColor("FONT_SHADOW_COLOR", 0x808080)
                                                                  : TColor(0x00FF00);
    for (TBCButtonState* state : {&button->StateNormal, &button->StateHover, &button->StateClicked}) {
        state->FontEx.Color = color;
        state->FontEx.Italic = look != TSuperFocusToolbar::lkNormal;
    }
    button->setEnabled(look != TSuperFocusToolbar::lkInactive);
    // A set point does not react to the mouse.
    button->setAttribute(Qt::WA_TransparentForMouseEvents, look == TSuperFocusToolbar::lkPointSet);
    button->UpdateControl();
}

void TSuperFocusToolBarForm::SetImageButtonEnabled(TImage* image, bool enabled) {
    image->setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    image->setEnabled(enabled);
    SetComponentTag(image, enabled ? 1 : 0);
    if (ThemeManager()) {
        ThemeManager()->ApplyTheme(image);
    }
}

void TSuperFocusToolBarForm::ShowState() {
    const TSuperFocusToolbar& t = *logic_;
    showing_ = true;
    SetButtonLook(bcbSuperFocusAuto, t.AutoFocusLook);
    for (TBCButton* button : NearButtons) {
        SetButtonLook(button, t.FocusButtonsLook);
    }
    for (TBCButton* button : FarButtons) {
        SetButtonLook(button, t.FocusButtonsLook);
    }
    SetButtonLook(_bcbSuperFocusA, t.ALook);
    SetButtonLook(_bcbSuperFocusB, t.BLook);
    _lblSFDistance->setText(QString::fromStdString(t.DistanceText()));
    tbSFShots->SetMax(t.ShotsMax);
    tbSFShots->SetPosition(t.ShotsPosition);
    SetImageButtonEnabled(imgSuperFocusStart, t.StartEnabled);
    SetImageButtonEnabled(imgSuperFocusStop, t.StopEnabled);
    showing_ = false;
}
