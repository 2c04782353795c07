// The host model between the QML window, the filter plug-ins and the project: the plug-in registry and the
// filter list, the current filter, the edited and dirty state, applying and reverting filter results, the
// selection entry points with their undo stack, the colour picker, the pixel ratio, saving and the
// background recomposition.
#pragma once

#include "host/hue_picker.h"
#include "host/selection_engine.h"
#include "host/selection_tools.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>

class FilterHostLibraries;
class PluginInterface;
class ProjectData;
class QFileInfo;
class QUndoStack;
class QUndoView;

class FilterHostModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList filterList READ filterList NOTIFY filterListChanged)
    Q_PROPERTY(int filterWidth READ filterWidth NOTIFY filterWidthChanged)
    Q_PROPERTY(QPoint point READ point WRITE setPoint NOTIFY pointChanged)
    Q_PROPERTY(QPoint position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(QPoint magicPoint READ magicPoint WRITE setMagicPoint NOTIFY magicPointChanged)
    Q_PROPERTY(QPoint colorPickerPoint WRITE setColorPickerPoint)
    Q_PROPERTY(int colorPickerGapSize READ colorPickerGapSize WRITE setColorPickerGapSize NOTIFY
                   colorPickerGapSizeChanged)
    Q_PROPERTY(int colorPickerRadius MEMBER colorPickerRadius_)
    Q_PROPERTY(QList<int> colorPickerRange READ colorPickerRange NOTIFY colorPickerRangeChanged)
    Q_PROPERTY(QVariantList selectionList READ selectionList NOTIFY selectionUpdated)
    Q_PROPERTY(int sensivity READ sensivity WRITE setSensivity)
    Q_PROPERTY(SelectionTools::ToolType type MEMBER type_)
    Q_PROPERTY(SelectionTools::MergeMode mergeMode MEMBER mergeMode_)
    Q_PROPERTY(SelectionTools::ShapeModifier shapeModifier MEMBER shapeModifier_)
    Q_PROPERTY(int feather READ feather WRITE setFeather NOTIFY featherChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(bool edited READ edited WRITE setEdited NOTIFY editedChanged)
    Q_PROPERTY(bool dirty READ dirty WRITE setDirty NOTIFY dirtyChanged)
    Q_PROPERTY(bool selectionActive READ selectionActive WRITE setSelectionActive NOTIFY selectionActiveChanged)
    Q_PROPERTY(double pixelRatio READ pixelRatio WRITE setPixelRatio NOTIFY pixelRatioChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(int transparency READ transparency WRITE setTransparency NOTIFY transparencyChanged)
    Q_PROPERTY(bool isShadowEnabled READ isShadowEnabled WRITE setIsShadowEnabled NOTIFY isShadowEnabledChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)
    Q_PROPERTY(bool isDebugMode READ isDebugMode NOTIFY isDebugModeChanged)

public:
    // What a save does to the originals.
    enum Update { UpdateOriginal = 0, KeepOriginal = 1 };
    Q_ENUM(Update)

    explicit FilterHostModel(QObject* parent = nullptr);
    ~FilterHostModel() override;

    QStringList filterList() const { return filterList_; }
    int filterWidth() const { return filterWidth_; }
    QPoint point() const { return point_; }
    void setPoint(const QPoint& value);
    QPoint position() const { return position_; }
    void setPosition(const QPoint& value);
    QPoint magicPoint() const { return QPoint(); }
    void setMagicPoint(const QPoint& value);
    void setColorPickerPoint(const QPoint& value);
    int colorPickerGapSize() const { return colorPickerGapSize_; }
    void setColorPickerGapSize(int value);
    QList<int> colorPickerRange() const { return colorPickerRange_; }
    QVariantList selectionList() const { return outline_; }
    int sensivity() const { return engine_.lowerDifference; }
    void setSensivity(int value);
    int feather() const;
    void setFeather(int value);
    QString version() const { return version_; }
    bool edited() const { return edited_; }
    void setEdited(bool value);
    bool dirty() const { return dirty_; }
    void setDirty(bool value);
    bool selectionActive() const { return selectionActive_; }
    void setSelectionActive(bool value);
    double pixelRatio() const { return pixelRatio_; }
    void setPixelRatio(double value);
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& value);
    int transparency() const;
    void setTransparency(int value);
    bool isShadowEnabled() const;
    void setIsShadowEnabled(bool value);
    bool canUndo() const;
    bool canRedo() const;
    bool isDebugMode() const { return false; }

    // The pixel ratio for a screen whose available height is this many pixels.
    static double pixelRatioForHeight(int height);
    // The name the save dialog proposes for a copy of the file: "<base>_copy(NNNN).<suffix>", the first free.
    static QString copyName(const QFileInfo& file);
    // True when the name ends in one of the supported picture extensions (any case).
    static bool hasSupportedExtension(const QString& name);
    // Copies the files of the old picture's mask folder into the new picture's; returns the new folder.
    static QString copyMaskDirectory(const QString& oldPicture, const QString& newPicture);

    Q_INVOKABLE void addSelection();
    Q_INVOKABLE void clearSelections();
    Q_INVOKABLE void invertSelections();
    Q_INVOKABLE void productSelection();
    Q_INVOKABLE void breakSelections();
    Q_INVOKABLE void storeSelection();
    Q_INVOKABLE void restoreSelection();
    Q_INVOKABLE void saveFile();
    Q_INVOKABLE bool saveCopy();
    Q_INVOKABLE bool saveFileAs(bool isCopy, FilterHostModel::Update updateMode);
    Q_INVOKABLE bool saveFileAs(bool isCopy);
    Q_INVOKABLE void saveCopyWithBackground();
    Q_INVOKABLE bool addFilterPlugin(PluginInterface* thePluginPointer);
    Q_INVOKABLE void removeFilterPlugin(QString theIndex);
    Q_INVOKABLE void restoreFileOriginalImage();
    Q_INVOKABLE void restoreFilteredToOriginal();
    Q_INVOKABLE void updateOriginal();
    Q_INVOKABLE void reloadImage();
    Q_INVOKABLE void updateWindowPosition(int theX, int theY);

    // For the plug-in manager.
    void setProjectData(ProjectData* project);
    void setRootWindow(QObject* window) { window_ = window; }
    void setBridge(FilterHostLibraries* bridge) { bridge_ = bridge; }
    void setSelectionMask(cv::Mat* mask);
    // The selection engine's picture; the colour picker takes the HSV form of the project's working picture
    // when it picks.
    void setWorkImages(cv::Mat* filtered);
    void rebuildFilterList();
    PluginInterface* pluginById(const QString& id) const;
    PluginInterface* pluginAt(int index) const;
    int indexOfPlugin(const QString& id) const;
    bool hasPlugin(const QString& name) const;
    const QMap<QString, PluginInterface*>& plugins() const { return plugins_; }
    QUndoStack* undoStack() const { return undoStack_; }
    QUndoView* historyWindow() const { return historyWindow_.get(); }

    // The dialogs of saving, replaceable for tests: the chosen file name (empty: cancelled) and the
    // transparency warning.
    std::function<QString(const QString& proposed, const QString& filter)> askSaveFileName;
    std::function<void(const QString& title, const QString& text)> showWarning;

signals:
    void pixelRatioChanged();
    void filterListChanged();
    void filterWidthChanged();
    void pointChanged();
    void positionChanged();
    void editedChanged();
    void magicPointChanged();
    void selectionActiveChanged();
    void colorPickerRangeChanged();
    void saveProject(QString fileName, bool copy);
    void changesApplyed();
    void changesReverted();
    void currentIndexChanged();
    void backgroundColorChanged();
    void transparencyChanged();
    void isShadowEnabledChanged();
    void colorPickerGapSizeChanged();
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void selectionUpdated();
    void featherChanged();
    void versionChanged();
    void dirtyChanged();
    void isDebugModeChanged();

public slots:
    void onFilterCalled();
    void onFilterApplied(bool changed, bool maskChanged);
    void onViewChanged();
    void onSaveRequested();
    void changeBackground();
    void undoSlot();
    void redoSlot();
    void showHistoryWindow();
    void hideHistoryWindow();

private:
    void callWindow(const char* method);
    void transparencyWarning(QString suffix);
    // A warning box, or showWarning when it is set.
    void warn(const QString& title, const QString& text);
    // Tells that the file at path was not written.
    void pictureNotSaved(const QString& path);
    // Runs the change with the current plug-in deactivated around it.
    template <typename Change> void outsideCurrentPlugin(Change change);
    std::function<void()> selectionCallback();

    int filterWidth_ = 0;
    QMap<QString, PluginInterface*> plugins_;
    QStringList filterList_;
    FilterHostLibraries* bridge_ = nullptr;

    QVariantList points_;
    QVariantList outline_;
    cv::Mat* selectionMask_ = nullptr;
    QList<cv::Mat> storedSelections_;
    SelectionEngine engine_;
    SelectionTools::ToolType type_ = SelectionTools::Polygon;
    SelectionTools::MergeMode mergeMode_ = SelectionTools::Replace;
    SelectionTools::ShapeModifier shapeModifier_ = SelectionTools::Free;
    bool selectionActive_ = false;

    QPoint colorPickerPoint_;
    int colorPickerRadius_ = 50;
    int colorPickerGapSize_ = 2;
    QList<int> colorPickerRange_;
    HuePicker huePicker_;

    double pixelRatio_ = 1.0;
    QString version_;
    QPoint point_;
    QPoint position_;
    bool edited_ = false;
    bool dirty_ = false;
    int currentIndex_ = -1;
    QPointer<QObject> window_;
    ProjectData* project_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    std::unique_ptr<QUndoView> historyWindow_;
    cv::Mat fullMask_;
    // The full mask (all 255) of the selection mask's size, made when first needed.
    const cv::Mat& fullMask();
    // Whether there is a selection mask, made first when the project has it still to make.
    bool selectionMaskMade();
};
