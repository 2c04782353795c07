// The camera tabs above the picture: one tab per camera port 1 to 5 and the pinned last tab "All Cameras".
#pragma once

#include "core/ui_model.h"

#include <QTabBar>

#include <array>
#include <functional>
#include <string>

class TCameraManager;

// What the tabs show; the widget follows it.
class TCameraTabsModel {
public:
    static constexpr int CameraTabCount = 5;
    static constexpr int AllCamerasTab = 5;

    struct TTab {
        bool Connected = false;
        std::string Name; // the hint: the camera's name without its vendor word
        std::string Caption;
    };

    TCameraTabsModel();

    // With a report: throws "Camera index out of range (1 - 5)" for a port outside 1..5; a connect
    // marks and selects its tab. CurrentPort: the manager's current camera's port (-1 none).
    // Returns the tab to select, -1 to leave the selection.
    int Update(const TCameraConnected* connection, int currentPort);
    const TTab& Tab(int index) const { return tabs_[static_cast<std::size_t>(index)]; }
    // Changing to a tab is allowed only while it is marked connected.
    bool CanChangeTo(int index) const;
    // Dropping a tab onto another is allowed only between camera tabs.
    static bool CanDrop(int dragged, int target);
    // "Canon EOS 90D" gives "EOS 90D".
    static std::string TabName(const std::string& cameraName);

private:
    std::array<TTab, CameraTabCount + 1> tabs_;
};

class TCameraTabs : public QTabBar {
    Q_OBJECT

public:
    TCameraTabs(QWidget* parent, TCameraManager& cameras);

    TCameraTabsModel& Model() { return model_; }
    // Shows the model; the tab colours come from the theme.
    void UpdateCameraTabs(const TCameraConnected* connection);
    // Raised when a tab was selected by the user: the port (1..5), or 0 for "All Cameras".
    std::function<void(int port)> OnTabChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Every tab with its whole caption while they all fit the bar; else the empty ports show their
    // numbers alone (the hint keeps the caption), and the bar scrolls when even that does not fit.
    void FitCaptions();
    void TabMoved(int from, int to);
    void CurrentChanged(int index);

    TCameraManager& cameras_;
    TCameraTabsModel model_;
    int shownIndex_ = -1;
    bool updating_ = false;
};
