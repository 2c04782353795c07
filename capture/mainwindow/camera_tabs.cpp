#include "mainwindow/camera_tabs.h"

#include "camera/camera.h"
#include "camera/camera_manager.h"
#include "core/format.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "mainwindow/theme_colors.h"

#include <QFont>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

namespace {

constexpr TResourceString rsNoCamera{"cameratabs.rsnocamera", "no camera"};
constexpr TResourceString rsAllCameras{"cameratabs.rsallcameras", "All Cameras"};

std::string EraseFirst(std::string text, const std::string& word) {
    const std::size_t at = LowerCase(text).find(word);
    if (at != std::string::npos) {
        text.erase(at, word.size());
    }
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

TCameraTabsModel::TCameraTabsModel() {
    Update(nullptr, -1);
}

std::string TCameraTabsModel::TabName(const std::string& cameraName) {
    return Trimmed(EraseFirst(EraseFirst(cameraName, "canon"), "nikon"));
}

int TCameraTabsModel::Update(const TCameraConnected* connection, int currentPort) {
    int selected = -1;
    if (connection) {
        if (connection->Port < 1 || connection->Port > CameraTabCount) {
            throw std::runtime_error(FORMAT("Camera index out of range (1 - %d)", CameraTabCount));
        }
        TTab& tab = tabs_[static_cast<std::size_t>(connection->Port - 1)];
        if (connection->Connected) {
            tab.Name = TabName(connection->Name);
            tab.Connected = true;
            selected = connection->Port - 1;
        } else {
            tab.Connected = false;
        }
    }
    for (int i = 0; i < CameraTabCount; ++i) {
        TTab& tab = tabs_[static_cast<std::size_t>(i)];
        if (currentPort == i + 1 && tab.Connected) {
            selected = i;
        }
        tab.Caption = FORMAT("%d: %s", i + 1, tab.Connected ? tab.Name : rsNoCamera.Text());
    }
    TTab& all = tabs_[AllCamerasTab];
    all.Connected = true;
    all.Caption = rsAllCameras.Text();
    return selected;
}

bool TCameraTabsModel::CanChangeTo(int index) const {
    return index >= 0 && index <= AllCamerasTab && tabs_[static_cast<std::size_t>(index)].Connected;
}

bool TCameraTabsModel::CanDrop(int dragged, int target) {
    return dragged >= 0 && target >= 0 && dragged != AllCamerasTab && target != AllCamerasTab;
}

TCameraTabs::TCameraTabs(QWidget* parent, TCameraManager& cameras) : QTabBar(parent), cameras_(cameras) {
    setObjectName("CameraTabs");
    setMovable(true);
    setExpanding(false);
    // Captions are never shortened: the bar makes room by the empty ports' numbers, then by scrolling.
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setDrawBase(false);
    for (int i = 0; i <= TCameraTabsModel::AllCamerasTab; ++i) {
        addTab(QString());
    }
    connect(this, &QTabBar::tabMoved, this, &TCameraTabs::TabMoved);
    connect(this, &QTabBar::currentChanged, this, &TCameraTabs::CurrentChanged);
    UpdateCameraTabs(nullptr);
}

void TCameraTabs::UpdateCameraTabs(const TCameraConnected* connection) {
    TCamera* current = cameras_.AllCamerasSelected() ? nullptr : cameras_.GetCurrentCamera();
    const int selected = model_.Update(connection, current ? current->GetPortNumber() : -1);
    updating_ = true;
    const QColor connectedColor = ThemeQColor("CAMERATAB_CONNECTED_COLOR", 0xF0F0F0);
    const QColor disconnectedColor = ThemeQColor("CAMERATAB_DISCONNECTED_COLOR", 0x444444);
    for (int i = 0; i <= TCameraTabsModel::AllCamerasTab; ++i) {
        const TCameraTabsModel::TTab& tab = model_.Tab(i);
        // The hint holds the whole text of a caption that may be cut.
        setTabToolTip(i, QString::fromStdString(tab.Connected && !tab.Name.empty() ? tab.Name : tab.Caption));
        setTabEnabled(i, tab.Connected);
        // A theme colour of "none" or "default" leaves the tab's text white.
        const bool themed = connectedColor.isValid() && connectedColor.alpha() != 0;
        setTabTextColor(i, tab.Connected ? (themed ? connectedColor : QColor(Qt::white)) : disconnectedColor);
    }
    FitCaptions();
    if (selected >= 0) {
        setCurrentIndex(selected);
    }
    shownIndex_ = currentIndex();
    updating_ = false;
}

void TCameraTabs::resizeEvent(QResizeEvent* event) {
    QTabBar::resizeEvent(event);
    FitCaptions();
}

void TCameraTabs::FitCaptions() {
    const QFontMetrics metrics = fontMetrics();
    int whole = 0;
    for (int i = 0; i < count(); ++i) {
        const QString caption = QString::fromStdString(model_.Tab(i).Caption);
        whole += tabSizeHint(i).width() - metrics.horizontalAdvance(tabText(i)) + metrics.horizontalAdvance(caption);
    }
    const bool collapse = whole > width();
    for (int i = 0; i < count(); ++i) {
        const QString caption = QString::fromStdString(model_.Tab(i).Caption);
        const QString text = collapse && !model_.CanChangeTo(i) ? QString::number(i + 1) : caption;
        if (tabText(i) != text) {
            setTabText(i, text);
        }
    }
}

void TCameraTabs::TabMoved(int from, int to) {
    if (updating_) {
        return;
    }
    updating_ = true;
    // The tabs stand for ports: the move is done on the cameras, and the tabs go back to their places.
    moveTab(to, from);
    updating_ = false;
    if (TCameraTabsModel::CanDrop(from, to)) {
        cameras_.MoveCamera(from + 1, to + 1);
    }
    UpdateCameraTabs(nullptr);
}

void TCameraTabs::CurrentChanged(int index) {
    if (updating_) {
        return;
    }
    if (!model_.CanChangeTo(index)) {
        updating_ = true;
        setCurrentIndex(shownIndex_);
        updating_ = false;
        return;
    }
    shownIndex_ = index;
    if (OnTabChanged) {
        OnTabChanged(index == TCameraTabsModel::AllCamerasTab ? 0 : index + 1);
    }
}
