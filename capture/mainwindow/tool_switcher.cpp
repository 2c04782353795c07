#include "mainwindow/tool_switcher.h"

#include "core/ui_model.h"
#include "look/components.h"
#include "look/standard_controls.h"
#include "mainwindow/theme_colors.h"
#include "mainwindow/tool_image.h"
#include "toolbars/tool_bar_controls.h"

#include <QBoxLayout>

TToolSwitcher::TToolSwitcher(TUIModel& model, QWidget* leftIcons, QWidget* rightIcons, QWidget* leftToolbar,
                             QWidget* rightToolbar)
    : QObject(leftIcons), model_(model), leftIcons_(leftIcons), rightIcons_(rightIcons), leftToolbar_(leftToolbar),
      rightToolbar_(rightToolbar) {}

TToolSwitcher::TTool& TToolSwitcher::AddTool(const char* name, const char* panelName, bool left, QWidget* content,
                                             const QString& hint) {
    TPanel* panel = MakePanel(left ? leftIcons_ : rightIcons_, panelName, true, 0, 4);
    panel->setFixedHeight(48);
    auto* icon = new TToolImage(panel, name);
    icon->setFixedSize(40, 40);
    icon->setToolTip(hint);
    icon->SetCenter(true);
    SetComponentTag(icon, left ? 1 : 0);
    AddToParentLayout(icon);
    icon->ShowPicture(name);
    icon->OnClick = [this](TImage* sender) { imgToolClick(static_cast<TToolImage*>(sender)); };
    icon->OnMouseEnter = [this](TToolImage* sender) {
        if (TTool* tool = FindTool(sender); tool && !IsOpen(*tool)) {
            SetControlColor(tool->ToolPanel, ThemeColor("ACTIVE_TOOL_PANEL_COLOR", 0xF2F2F2));
        }
    };
    icon->OnMouseLeave = [this](TToolImage* sender) {
        if (TTool* tool = FindTool(sender); tool && !IsOpen(*tool)) {
            SetControlColor(tool->ToolPanel, ThemeColor("INACTIVE_TOOL_PANEL_COLOR", 0xC0C0C0));
        }
    };
    if (content) {
        content->setParent(left ? leftToolbar_ : rightToolbar_);
        if (auto* layout = qobject_cast<QBoxLayout*>((left ? leftToolbar_ : rightToolbar_)->layout())) {
            layout->addWidget(content);
        }
        content->hide();
    }
    TTool tool;
    tool.Icon = icon;
    tool.ToolPanel = panel;
    tool.Left = left;
    tool.Content = content;
    tools_.push_back(tool);
    return tools_.back();
}

TToolSwitcher::TTool* TToolSwitcher::FindTool(const TToolImage* icon) {
    for (TTool& tool : tools_) {
        if (tool.Icon == icon) {
            return &tool;
        }
    }
    return nullptr;
}

TToolSwitcher::TTool* TToolSwitcher::FindTool(const std::string& iconName) {
    for (TTool& tool : tools_) {
        if (tool.Icon->objectName().toStdString() == iconName) {
            return &tool;
        }
    }
    return nullptr;
}

bool TToolSwitcher::IsOpen(const TTool& tool) const {
    return ComponentTag(tool.ToolPanel) == 1;
}

bool TToolSwitcher::IsOpen(const TToolImage* icon) {
    const TTool* tool = FindTool(icon);
    return tool && IsOpen(*tool);
}

void TToolSwitcher::Repaint(TTool& tool) {
    const bool open = IsOpen(tool);
    tool.Icon->ShowPicture(tool.Icon->objectName().toStdString() + (open ? "Active" : ""));
    SetControlColor(tool.ToolPanel, open ? ThemeColor("ACTIVE_TOOL_PANEL_COLOR", 0xF2F2F2)
                                         : ThemeColor("INACTIVE_TOOL_PANEL_COLOR", 0xC0C0C0));
    ApplyTheme(tool.ToolPanel);
}

void TToolSwitcher::imgToolClick(TToolImage* icon) {
    TTool* tool = FindTool(icon);
    if (!tool) {
        return;
    }
    const bool right = !tool->Left;
    if (!IsOpen(*tool)) {
        ActivateTool(icon, right);
        return;
    }
    (right ? ActiveRightTool : ActiveLeftTool) = nullptr;
    ShowSideToolbar(false, nullptr, right);
}

void TToolSwitcher::ActivateTool(TToolImage* icon, bool right) {
    if (Blocked && Blocked()) {
        return;
    }
    TTool* tool = FindTool(icon);
    if (right) {
        ActiveRightTool = icon;
    } else if (tool && !tool->Information) {
        ActiveLeftTool = icon;
    }
    if (BeforeActivate && !BeforeActivate(tool, right)) {
        return;
    }
    if (tool && tool->Information) {
        if (OnShowInformation) {
            OnShowInformation();
        }
        if (ActiveLeftTool && ActiveLeftTool != icon) {
            TToolImage* previous = ActiveLeftTool;
            DeactivateSideTools(false);
            ActivateTool(previous, false);
        }
        return;
    }
    DeactivateSideTools(right);
    if (!tool) {
        (right ? rightToolbar_ : leftToolbar_)->show();
        return;
    }
    SetComponentTag(tool->ToolPanel, 1);
    Repaint(*tool);
    if (!right) {
        model_.OpenToolPanel = tool->LeftMode;
    }
    if (tool->Content) {
        tool->Content->show();
    }
    if (tool->OnOpen) {
        tool->OnOpen();
    }
    (right ? rightToolbar_ : leftToolbar_)->show();
}

void TToolSwitcher::DeactivateSideTools(bool right) {
    if (!right) {
        PreviousLeftMode = model_.OpenToolPanel;
        model_.OpenToolPanel = 0;
    }
    for (TTool& tool : tools_) {
        if (tool.Left == right || tool.Information) {
            continue;
        }
        const bool wasOpen = IsOpen(tool);
        SetComponentTag(tool.ToolPanel, 0);
        Repaint(tool);
        if (tool.Content) {
            tool.Content->hide();
        }
        if (wasOpen && tool.OnClose) {
            tool.OnClose();
        }
    }
}

void TToolSwitcher::ShowSideToolbar(bool show, TToolImage* icon, bool right) {
    (right ? rightToolbar_ : leftToolbar_)->setVisible(show);
    if (show && icon) {
        ActivateTool(icon, right);
    } else {
        DeactivateSideTools(right);
    }
}
