// The colorize filter's palette of named colours in named groups, the conversions between RGB and the
// panel's hue, saturation and lightness, and the name proposal and check of the name boxes.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

class TintafilterModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QList<QList<int>>> colorPresets MEMBER colorPresets_ NOTIFY colorPresetsChanged)
    Q_PROPERTY(QStringList groupNames MEMBER groupNames_ NOTIFY groupNamesChanged)
    Q_PROPERTY(QList<QStringList> colorNames MEMBER colorNames_ NOTIFY colorNamesChanged)
    Q_PROPERTY(QList<int> groupWriteFlags MEMBER groupWriteFlags_ NOTIFY groupWriteFlagsChanged)
    Q_PROPERTY(QList<QList<int>> colorWriteFlags MEMBER colorWriteFlags_ NOTIFY colorWriteFlagsChanged)
    Q_PROPERTY(bool jsonLoaded READ jsonLoaded NOTIFY jsonLoadedChanged)
public:
    explicit TintafilterModel(QObject* parent = nullptr) : QObject(parent) {}

    // Keeps the settings object (not owned) and reads the palette of "colorizeSettings".
    void setSettings(QJsonObject* settings);

    // type 0 addresses a group, any other value a colour.
    Q_INVOKABLE void addElement(int groupIndex, int colorIndex, int type, QString name, int red, int green, int blue);
    Q_INVOKABLE void removeElement(int groupIndex, int colorIndex, int type);
    Q_INVOKABLE void changeElement(int groupIndex, int colorIndex, int type, QString name, int red, int green,
                                   int blue);
    Q_INVOKABLE void saveSettings();
    Q_INVOKABLE void loadSettings(QString fileName) { Q_UNUSED(fileName) }
    Q_INVOKABLE void resetPresets();
    Q_INVOKABLE QList<double> getHSL(QList<double> colorsRGB) const;
    Q_INVOKABLE QList<double> getRGB(QList<double> colorsHSL) const;
    Q_INVOKABLE QColor getRGBColor(QList<double> colorsRGB) const;
    Q_INVOKABLE QString getDefaultName(QStringList theStringList) const;
    Q_INVOKABLE bool checkName(QString theName, QStringList theStringList) const;

    const QList<QList<QList<int>>>& colorPresets() const { return colorPresets_; }
    const QStringList& groupNames() const { return groupNames_; }
    const QList<QStringList>& colorNames() const { return colorNames_; }
    const QList<int>& groupWriteFlags() const { return groupWriteFlags_; }
    const QList<QList<int>>& colorWriteFlags() const { return colorWriteFlags_; }
    bool jsonLoaded() const { return true; }

signals:
    void colorPresetsChanged();
    void groupNamesChanged();
    void colorNamesChanged();
    void groupWriteFlagsChanged();
    void colorWriteFlagsChanged();
    void jsonLoadedChanged();

private:
    bool validGroup(int groupIndex) const { return groupIndex >= 0 && groupIndex < groupNames_.size(); }
    bool validColor(int groupIndex, int colorIndex) const {
        return validGroup(groupIndex) && colorIndex >= 0 && colorIndex < colorNames_[groupIndex].size();
    }

    QList<QList<QList<int>>> colorPresets_;
    QStringList groupNames_;
    QList<QStringList> colorNames_;
    QList<int> groupWriteFlags_;
    QList<QList<int>> colorWriteFlags_;
    QList<QList<QList<int>>> savedColorPresets_;
    QStringList savedGroupNames_;
    QList<QStringList> savedColorNames_;
    QList<int> savedGroupWriteFlags_;
    QList<QList<int>> savedColorWriteFlags_;
    QJsonObject* settings_ = nullptr;
};
