// Applies the current mask and shadow settings to every other picture of the folder that has a mask folder,
// one picture at a time on the global thread pool, with progress and cancel.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

class FilterHostLibraries;
class ProjectData;
class ShadowProperties;

class BatchProcessor : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentItem READ currentItem NOTIFY currentItemChanged)
    Q_PROPERTY(int itemsCount READ itemsCount NOTIFY itemsCountChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentNameChanged)
    Q_PROPERTY(QString errorStgring READ errorStgring NOTIFY processingError)
public:
    // bridge is the address of the filter's library pointer, read whenever the mask library is called.
    BatchProcessor(FilterHostLibraries* const* bridge, QObject* parent = nullptr);

    void setProject(ProjectData* project) { project_ = project; }
    void setShadow(ShadowProperties* shadow) { shadow_ = shadow; }

    int currentItem() const { return currentItem_; }
    int itemsCount() const { return static_cast<int>(files_.size()); }
    const QString& currentName() const { return currentName_; }
    const QString& errorStgring() const { return errorStgring_; }
    bool isRunning() const { return running_; }

    Q_INVOKABLE void processDir();
    Q_INVOKABLE void cancel();

    // One picture of the run (any thread): loads the picture of the folder with its companions and its
    // parameter file, applies the record "sourcePreset" of source, runs the mask library, writes the
    // parameter file and saves the picture and its masks. host receives the picture for the preview.
    static void processPicture(const QString& folder, const QString& fileName, const QJsonObject& source,
                               FilterHostLibraries* libraries, ProjectData* host);

signals:
    void currentItemChanged();
    void itemsCountChanged();
    void currentNameChanged();
    void processingStarted();
    void processingError();
    void processingFinished();

private:
    void startNext();
    void onItemFinished();

    ProjectData* project_ = nullptr;
    ShadowProperties* shadow_ = nullptr;
    int currentItem_ = 0;
    QString currentName_;
    QString errorStgring_;
    QStringList files_;
    bool stopRequested_ = false;
    QJsonObject source_;
    FilterHostLibraries* const* bridge_;
    bool running_ = false;
};
