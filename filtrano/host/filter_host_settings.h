// The host's own settings ("hostSettings" of the settings file) and the reading and writing of the file.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <array>
#include <utility>

class FilterHostSettings : public QObject {
    Q_OBJECT
    // No change signals: the window reads them when its boxes are made and writes them when they go.
    Q_PROPERTY(int currentView READ currentView WRITE setCurrentView)
    Q_PROPERTY(int currentFilter READ currentFilter WRITE setCurrentFilter)
    Q_PROPERTY(int currentSelectionShape READ currentSelectionShape WRITE setCurrentSelectionShape)
    Q_PROPERTY(int featherValue READ featherValue WRITE setFeatherValue)
    Q_PROPERTY(int magicWandSensivity READ magicWandSensivity WRITE setMagicWandSensivity)

public:
    explicit FilterHostSettings(QObject* parent = nullptr);

    int currentView() const { return currentView_; }
    void setCurrentView(int value) { currentView_ = value; }
    int currentFilter() const { return currentFilter_; }
    void setCurrentFilter(int value) { currentFilter_ = value; }
    int currentSelectionShape() const { return currentSelectionShape_; }
    void setCurrentSelectionShape(int value) { currentSelectionShape_ = value; }
    int featherValue() const { return featherValue_; }
    void setFeatherValue(int value) { featherValue_ = value; }
    int magicWandSensivity() const { return magicWandSensivity_; }
    void setMagicWandSensivity(int value) { magicWandSensivity_ = value; }

    // Keeps the document's object and takes the numbers of its "hostSettings" object.
    void readFrom(const QJsonDocument& document);
    // Replaces "hostSettings" in the object with the current values.
    void writeTo(QJsonObject& settings) const;

    // Reads the settings file into the settings and returns its whole object (empty when the file is not
    // reachable or not valid JSON; then the settings keep their values).
    QJsonObject readFile(const QString& path);
    // Writes "hostSettings" into the object and the object to the file, indented; false when the file
    // cannot be written.
    bool writeFile(const QString& path, QJsonObject& settings) const;

private:
    // The keys of "hostSettings" with their members, in file order.
    std::array<std::pair<const char*, int*>, 5> keys();

    int currentView_ = 0;
    int currentFilter_ = 1;
    int currentSelectionShape_ = 0;
    int featherValue_ = 0;
    int magicWandSensivity_ = 20;
    QJsonObject document_;
};
