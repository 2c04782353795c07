#include "toolbars/base_tool_bar_form.h"

#include "imageview/image_view.h"
#include "look/form_theme.h"
#include "look/standard_controls.h"

#include <QVBoxLayout>

TBaseToolBarForm::TBaseToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation)
    : QWidget(nullptr), owner_(owner), imageManipulation_(imageManipulation) {
    setAttribute(Qt::WA_DontShowOnScreen);
    pnlContainer = new TPanel(this);
    pnlContainer->setObjectName("pnlContainer");
    pnlContainer->SetBevelOuter(bvNone);
    pnlContainer->setMaximumSize(168, 760);
    auto* layout = new QVBoxLayout(pnlContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

TBaseToolBarForm::~TBaseToolBarForm() = default;

TUndoRedo* TBaseToolBarForm::History() const {
    if (kind_ == ToolBarKindApply)
        return pictureHistory_;
    return imageManipulation_ ? &imageManipulation_->LiveViewOperations() : nullptr;
}

void TBaseToolBarForm::SetPresetsSource(IPresetRecord* source) {
    if (source == presetsSource_)
        return;
    presetsSource_ = source;
    if (presetsSource_)
        AddPresetFieldDefs();
}

void TBaseToolBarForm::ApplyFormTheme() {
    ApplyThemeToControls(this);
}
