// The main window's two tool bars of tool icons: opening a tool closes the others of its side and shows its
// panel in the side's tool area; clicking the open tool's icon closes the side. The tools' own steps are
// their hooks.
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <deque>

class QWidget;
class TPanel;
class TToolImage;
class TUIModel;

class TToolSwitcher : public QObject {
public:
    struct TTool {
        TToolImage* Icon = nullptr;
        TPanel* ToolPanel = nullptr; // the icon's panel; its tag is 1 while the tool is open
        bool Left = false;
        QWidget* Content = nullptr; // shown in the side's tool area while open; may be null
        int LeftMode = 0;           // the UI model's open left tool: 1 camera, 2 turntable, 3 mask, 4 focus
        bool Information = false;   // the information tool opens the page and the previous left tool
        std::function<void()> OnOpen;
        std::function<void()> OnClose;
    };

    // The icons are made in LeftIcons and RightIcons; the contents go into LeftToolbar and RightToolbar.
    TToolSwitcher(TUIModel& model, QWidget* leftIcons, QWidget* rightIcons, QWidget* leftToolbar,
                  QWidget* rightToolbar);

    // Adds a tool icon named Name (its picture by that name) in a panel of its own.
    TTool& AddTool(const char* name, const char* panelName, bool left, QWidget* content, const QString& hint);
    TTool* FindTool(const TToolImage* icon);
    TTool* FindTool(const std::string& iconName);
    const std::deque<TTool>& Tools() const { return tools_; }

    // True while no tool may open (a picture download under way): opening then does nothing.
    std::function<bool()> Blocked;
    // Refusals before a tool opens (excluding modes, an unknown picture size): false
    // stops the opening. The icon is already the side's active tool then. Tool is null when the side's
    // panel is shown empty.
    std::function<bool(TTool* tool, bool right)> BeforeActivate;
    // Shows the information page.
    std::function<void()> OnShowInformation;

    void imgToolClick(TToolImage* icon);
    void ActivateTool(TToolImage* icon, bool right);
    void DeactivateSideTools(bool right);
    void ShowSideToolbar(bool show, TToolImage* icon, bool right);
    bool IsOpen(const TTool& tool) const;
    bool IsOpen(const TToolImage* icon);

    TToolImage* ActiveRightTool = nullptr;
    TToolImage* ActiveLeftTool = nullptr;
    int PreviousLeftMode = 0;

private:
    void Repaint(TTool& tool);

    TUIModel& model_;
    QWidget* leftIcons_;
    QWidget* rightIcons_;
    QWidget* leftToolbar_;
    QWidget* rightToolbar_;
    std::deque<TTool> tools_; // references to the tools stay valid
};
