// The two background-removal toolbars: the first tool's switch, and the second tool's switch with its
// product, parameters, mode, turntable kind and shadow switch.
#pragma once

#include "programs/clipora_toolbars.h"
#include "toolbars/base_tool_bar_form.h"

#include <QLabel>

#include <memory>

class QComboBox;
class TCDCheckBox;
class TCDRadioButton;
class TUIModel;

class TCliporaToolbarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TCliporaToolbarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation, TUIModel* uiModel);

    void ResetTool() override {}
    void _chbCliporaChange();

    TPanel* pnlCliporaToolbar = nullptr;
    TCDCheckBox* _chbClipora = nullptr;
    TCDCheckBox* _chbCliporaNew = nullptr; // carried by the form, hidden here

private:
    TUIModel* uiModel_;
};

class TCliporaNewToolbarForm : public TBaseToolBarForm {
    Q_OBJECT

public:
    TCliporaNewToolbarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation, TUIModel* uiModel);

    void ResetTool() override {}
    // Shows the model's parameters (the main window calls it when they change and when it opens the
    // toolbar).
    void LoadSettings();
    TCliporaNewToolbar& Logic() { return *logic_; }

    TPanel* pnlCliporaToolbar = nullptr;
    TCDCheckBox* _chbCliporaNew = nullptr;
    QComboBox* cbProduct = nullptr;
    TCDRadioButton* rbDefault = nullptr;
    TCDRadioButton* rbCustom = nullptr;
    QComboBox* cbPresets = nullptr;
    QLabel* lblParameters = nullptr;
    TCDRadioButton* rbFast = nullptr;
    TCDRadioButton* rbStandard = nullptr;
    TCDCheckBox* chbHDetector = nullptr;
    TCDRadioButton* rbMat = nullptr;
    TCDRadioButton* rbGlass = nullptr;
    TCDRadioButton* rbShadow = nullptr;
    TCDCheckBox* chbShadow = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowControls();

    std::unique_ptr<TCliporaNewToolbar> logic_;
    bool showing_ = false;
};
