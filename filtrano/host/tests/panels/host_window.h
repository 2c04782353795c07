// The real host window as the host's start builds it, with the built plug-ins, on a generated picture;
// mouse and key events on its QML items and the pixels read back through its image provider.
#pragma once

#include "host/filter_host_manager.h"

#include "tool_mask_folder.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <utility>

// A picture for the host: its pixels, its file name and whether a mask folder comes with it.
struct HostPicture {
    HostPicture(cv::Mat picture, QString name = "shot.jpg", bool mask = false)
        : pixels(std::move(picture)), fileName(std::move(name)), withMask(mask) {}
    cv::Mat pixels;           // BGR
    QString fileName;
    bool withMask;            // a mask folder with a parameter file, a shot and an object mask
    QString background = "0"; // the parameter file's transparency ("-tr"): 0 transparent, 1 solid
    QByteArray settings;      // the settings file's text, when there is one
    bool toolMasks = false;   // the picture and its mask folder from a run of the real tool with a shadow
    QByteArray captureSettings; // the capture program's "Kavenda.xml" beside the settings file, when there is one
};

class HostWindow {
public:
    // Starts the host on the picture in a folder of its own; the window is shown at 1395 x 810 with the
    // filter of the plug-in ID current (empty: the host's choice). One host a process.
    explicit HostWindow(const HostPicture& picture, const QString& pluginId = QString());
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // A colourful picture: a hue ramp over the columns, darker towards the bottom, of the size given.
    static cv::Mat rampPicture(int width = 64, int height = 48);
    // The mask folder of a picture: the parameter file, its shot and an object mask over the middle half.
    static void writeMaskFolder(const QString& picturePath, const HostPicture& picture);

    QQuickWindow* window() const { return window_; }
    FilterHostManager& manager() { return *manager_; }
    FilterHostModel& model() { return manager_->hostModel(); }
    ProjectData& project() { return manager_->projectData(); }
    QString folder() const { return folder_.path(); }
    QString picturePath() const { return folder_.filePath(fileName_); }
    // The tool's run, when the picture came from it.
    const ToolMaskFolder& toolMasks() const { return toolMasks_; }

    // The item of the object name under the window (or under the parent given); fails the test without one.
    QQuickItem* item(const QString& objectName, QObject* parent = nullptr) const;
    QObject* object(const QString& objectName) const;
    // The shown panel of the filter stack.
    QQuickItem* currentPanel() const;
    // Chooses the filter of the plug-in ID in the window's filter box, as the user does.
    void chooseFilter(const QString& pluginId);
    // Chooses another filter while the picture has changes and answers No to the keep-changes question.
    void dropChangesFor(const QString& pluginId);
    // Opens the combo box's list and clicks its entry of the index.
    void chooseEntry(QQuickItem* box, int index);

    // Mouse and keys, in the item's coordinates (default: its centre).
    void click(QQuickItem* item, QPointF at = QPointF(-1, -1), Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void doubleClick(QQuickItem* item, QPointF at);
    void drag(QQuickItem* item, QPointF from, QPointF to);
    void moveMouse(QQuickItem* item, QPointF at);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // One notch of the mouse wheel over the item's point (default: its centre); up for a positive delta.
    void wheel(QQuickItem* item, int delta, QPointF at = QPointF(-1, -1));
    // Opens the selection tools' bar with a right press and picks the tool of the index (0 polygon,
    // 1 rectangle, 2 ellipse, 3 product, 4 magic wand).
    void chooseSelectionTool(int index);
    // Types the text into the field (focus by click, select all, type, Return).
    void typeInto(QQuickItem* field, const QString& text);

    // The picture the image provider serves under the id ("filtered", "original", "currentInBatch", ...).
    QImage served(const QString& id) const;
    QColor filteredAt(int x, int y) const { return QColor(served("filtered").pixel(x, y)); }
    // The point of the picture's pixel in the coordinates of the active view's picture item.
    QPointF viewPoint(int x, int y) const;
    QQuickItem* activeView() const;

    // A QML message dialog of the window, by object name: whether it is shown, and answering it.
    bool dialogShown(const QString& objectName) const;
    void answerDialog(const QString& objectName, int standardButton);
    // A QML colour dialog of the window or a panel: the colour chosen and accepted.
    void acceptColorDialog(const QString& objectName, const QColor& color);

    // Runs the event loop until the condition holds (at most ten seconds).
    static bool waitFor(const std::function<bool()>& condition);
    // Lets the window settle: pending events and timers of up to the given milliseconds.
    static void settle(int milliseconds = 50);
    // The window's frame as drawn.
    QImage grab() const;
    // Saves a frame to the folder named in "FILTRANO_PANEL_SHOTS", when it is set.
    void keepShot(const QString& name) const;

private:
    QTemporaryDir folder_;
    QString fileName_;
    ToolMaskFolder toolMasks_;
    QQmlApplicationEngine* engine_ = nullptr;
    std::unique_ptr<FilterHostManager> manager_;
    QQuickWindow* window_ = nullptr;
};

// One of the panel's fields or sliders, with the value property it shows.
double numberOf(QObject* item, const char* property = "value");
