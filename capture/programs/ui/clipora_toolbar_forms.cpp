#include "programs/ui/clipora_toolbar_forms.h"

#include "core/json_config.h"
#include "core/ui_model.h"
#include "look/components.h"
#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/theme_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QComboBox>
#include <QEvent>

namespace {

QLabel* InfoLabel(QWidget* parent, const char* name, const char* text) {
    QLabel* label = MakeLabel(parent, name, text);
    label->setWordWrap(true);
    return label;
}

} // namespace

TCliporaToolbarForm::TCliporaToolbarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                                         TUIModel* uiModel)
    : TBaseToolBarForm(owner, imageManipulation), uiModel_(uiModel) {
    pnlCliporaToolbar = MakePanel(pnlContainer, "pnlCliporaToolbar");
    SetComponentTag(pnlCliporaToolbar, 700);
    MakeTitle(pnlCliporaToolbar, "lblCliporaTitle", "Old CLIPORA");
    InfoLabel(pnlCliporaToolbar, "lblCliporaInfo",
              "Use the switch below to activate the advanced Old BackGround Removal (Old CLIPORA) mode. This "
              "function removes the background in fully automated way and requires additional pictures to be "
              "taken with different lighting. ");
    _chbClipora = MakeCheckBox(pnlCliporaToolbar, "_chbClipora", "Old CLIPORA Mode On/Off");
    _chbCliporaNew = MakeCheckBox(pnlCliporaToolbar, "_chbCliporaNew", "CLIPORA Mode On/Off");
    _chbCliporaNew->hide();
    _chbClipora->OnChange = [this](TCDButtonControl*) { _chbCliporaChange(); };
}

void TCliporaToolbarForm::_chbCliporaChange() {
    if (!uiModel_) {
        return;
    }
    const bool on = _chbClipora->GetChecked();
    try {
        SwitchBackgroundRemoval(*uiModel_, on, brtQev);
    } catch (...) {
        _chbClipora->SetChecked(uiModel_->BackgroundRemoval() && uiModel_->BackgroundRemovalType() == brtQev);
        throw;
    }
}

TCliporaNewToolbarForm::TCliporaNewToolbarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                                               TUIModel* uiModel)
    : TBaseToolBarForm(owner, imageManipulation),
      logic_(uiModel ? std::make_unique<TCliporaNewToolbar>(*uiModel) : nullptr) {
    pnlCliporaToolbar = MakePanel(pnlContainer, "pnlCliporaToolbar");
    SetComponentTag(pnlCliporaToolbar, 700);
    MakeTitle(pnlCliporaToolbar, "lblCliporaTitle", "CLIPORA");
    InfoLabel(pnlCliporaToolbar, "lblCliporaInfo",
              "Use the switch below to activate the advanced New BackGround Removal (NEW CLIPORA) mode. This "
              "function removes the background in fully automated way and requires additional pictures to be "
              "taken with different lighting. ");
    _chbCliporaNew = MakeCheckBox(pnlCliporaToolbar, "_chbCliporaNew", "CLIPORA Mode On/Off");

    MakeLabel(pnlCliporaToolbar, "lblProduct", "Product");
    cbProduct = new QComboBox(pnlCliporaToolbar);
    cbProduct->setObjectName("cbProduct");
    AddToParentLayout(cbProduct);
    MakeLabel(pnlCliporaToolbar, "lblParams", "Parameters");
    rbDefault = MakeRadioButton(pnlCliporaToolbar, "rbDefault", "Default", 31);
    rbCustom = MakeRadioButton(pnlCliporaToolbar, "rbCustom", "Custom", 31);
    cbPresets = new QComboBox(pnlCliporaToolbar);
    cbPresets->setObjectName("cbPresets");
    AddToParentLayout(cbPresets);
    lblParameters = MakeLabel(pnlCliporaToolbar, "lblParameters", "");
    lblParameters->setWordWrap(true);
    MakeLabel(pnlCliporaToolbar, "lblMode", "Mode");
    rbFast = MakeRadioButton(pnlCliporaToolbar, "rbFast", "Fast", 32);
    rbStandard = MakeRadioButton(pnlCliporaToolbar, "rbStandard", "Standard", 32);
    chbHDetector = MakeCheckBox(pnlCliporaToolbar, "chbHDetector", "H-Detector");
    MakeLabel(pnlCliporaToolbar, "lblTurntable", "Turntable");
    rbMat = MakeRadioButton(pnlCliporaToolbar, "rbMat", "Mat", 33);
    rbGlass = MakeRadioButton(pnlCliporaToolbar, "rbGlass", "Glass", 33);
    rbShadow = MakeRadioButton(pnlCliporaToolbar, "rbShadow", "Shadow", 33);
    chbShadow = MakeCheckBox(pnlCliporaToolbar, "chbShadow", "Shadow On/Off");
    if (!logic_) {
        return;
    }
    for (const TPropertyListItem& item : logic_->Controls().Products) {
        cbProduct->addItem(QString::fromStdString(item.Text), QVariant::fromValue<qlonglong>(item.Value));
    }
    logic_->OnChanged = [this] { ShowControls(); };
    // The handlers hear the user only: showing the state sets the controls without them.
    const auto guarded = [this](auto action) {
        return [this, action](TCDButtonControl* sender) {
            if (!showing_) {
                action(sender);
            }
        };
    };
    _chbCliporaNew->OnChange = guarded([this](TCDButtonControl* s) { logic_->SwitchClicked(s->GetChecked()); });
    chbHDetector->OnChange = guarded([this](TCDButtonControl* s) { logic_->HDetectorChanged(s->GetChecked()); });
    rbDefault->OnChange = guarded([this](TCDButtonControl* s) {
        if (s->GetChecked()) {
            logic_->DefaultChanged(true);
        }
    });
    rbCustom->OnChange = guarded([this](TCDButtonControl* s) {
        if (s->GetChecked()) {
            logic_->DefaultChanged(false);
        }
    });
    rbFast->OnChange = guarded([this](TCDButtonControl* s) {
        if (s->GetChecked()) {
            logic_->ModeChanged(true);
        }
    });
    rbStandard->OnChange = guarded([this](TCDButtonControl* s) {
        if (s->GetChecked()) {
            logic_->ModeChanged(false);
        }
    });
    const std::pair<TCDRadioButton*, TBackgroundRemovalTurntable> kinds[] = {
        {rbMat, brtDefault}, {rbGlass, brtGlass}, {rbShadow, brtShadow}};
    for (const auto& [button, kind] : kinds) {
        const TBackgroundRemovalTurntable turntable = kind;
        button->OnChange = guarded([this, turntable](TCDButtonControl* s) {
            if (s->GetChecked()) {
                logic_->TurntableChanged(turntable);
            }
        });
    }
    chbShadow->OnChange = guarded([this](TCDButtonControl* s) { logic_->ShadowSwitchChanged(s->GetChecked()); });
    connect(cbProduct, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { logic_->ProductChanged(index); });
    connect(cbPresets, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { logic_->PresetChosen(cbPresets->itemText(index).toStdString()); });
}

void TCliporaNewToolbarForm::LoadSettings() {
    if (logic_) {
        logic_->LoadSettings();
    }
}

void TCliporaNewToolbarForm::changeEvent(QEvent* event) {
    TBaseToolBarForm::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !logic_) {
        return;
    }
    TPropertyList products;
    FillBackgroundRemovalProducts(products);
    for (int i = 0; i < cbProduct->count() && i < static_cast<int>(products.size()); ++i) {
        cbProduct->setItemText(i, QString::fromStdString(products[static_cast<std::size_t>(i)].Text));
    }
    logic_->RefreshControls();
    ShowControls();
}

void TCliporaNewToolbarForm::ShowControls() {
    const TCliporaNewControls& c = logic_->Controls();
    showing_ = true;
    _chbCliporaNew->SetChecked(c.SwitchOn);
    cbProduct->setCurrentIndex(c.ProductIndex);
    cbProduct->setEnabled(c.ProductEnabled);
    chbHDetector->SetChecked(c.HDetector);
    chbHDetector->setEnabled(c.HDetectorEnabled);
    (c.DefaultChecked ? rbDefault : rbCustom)->SetChecked(true);
    rbDefault->setEnabled(c.DefaultEnabled);
    rbCustom->setEnabled(c.CustomEnabled);
    if (cbPresets->count() != static_cast<int>(c.PresetNames.size())) {
        cbPresets->clear();
        for (const std::string& name : c.PresetNames) {
            cbPresets->addItem(QString::fromStdString(name));
        }
    }
    cbPresets->setEnabled(c.PresetsEnabled);
    lblParameters->setText(QString::fromStdString(c.ParameterLine));
    lblParameters->setEnabled(c.ParameterLineEnabled);
    (c.Mode == brmStandard ? rbStandard : rbFast)->SetChecked(true);
    rbFast->setEnabled(c.FastEnabled);
    rbStandard->setEnabled(c.StandardEnabled);
    (c.Turntable == brtGlass ? rbGlass : c.Turntable == brtShadow ? rbShadow : rbMat)->SetChecked(true);
    rbMat->setEnabled(c.MatEnabled);
    rbGlass->setEnabled(c.GlassEnabled);
    rbShadow->setEnabled(c.ShadowEnabled);
    chbShadow->SetChecked(c.ShadowSwitch);
    chbShadow->setEnabled(c.ShadowSwitchEnabled);
    showing_ = false;
    if (ThemeManager()) {
        ThemeManager()->ApplyThemeToControls(pnlCliporaToolbar);
    }
}
