// The hue and saturation panel's current settings and its named presets in the settings object.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

class HueSatTintafilterModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList presetNames READ presetNames WRITE setPresetNames NOTIFY presetNamesChanged)
    Q_PROPERTY(QList<int> writeFlags READ writeFlags WRITE setWriteFlags NOTIFY writeFlagsChanged)
    Q_PROPERTY(int hue READ hue WRITE setHue NOTIFY hueChanged)
    Q_PROPERTY(int saturation READ saturation WRITE setSaturation NOTIFY saturationChanged)
    Q_PROPERTY(int brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex NOTIFY groupIndexChanged)
    Q_PROPERTY(int colorIndex READ colorIndex WRITE setColorIndex NOTIFY colorIndexChanged)
    Q_PROPERTY(int buttonIndex READ buttonIndex WRITE setButtonIndex NOTIFY buttonIndexChanged)
    Q_PROPERTY(QList<int> lowRange READ lowRange WRITE setLowRange NOTIFY lowRangeChanged)
    Q_PROPERTY(QList<int> highRange READ highRange WRITE setHighRange NOTIFY highRangeChanged)
    Q_PROPERTY(QList<int> lowRangeBlending READ lowRangeBlending WRITE setLowRangeBlending NOTIFY lowRangeBlendingChanged)
    Q_PROPERTY(QList<int> highRangeBlending READ highRangeBlending WRITE setHighRangeBlending NOTIFY highRangeBlendingChanged)
    Q_PROPERTY(bool jsonLoaded READ jsonLoaded NOTIFY jsonLoadedChanged)
public:
    explicit HueSatTintafilterModel(QObject* parent = nullptr) : QObject(parent) {}

    // "colorizePresets" also starts the group and colour indices at 1.
    void setSectionName(const QString& name);
    // Keeps the settings object (not owned) and reads its presets, without signals.
    void setSettings(QJsonObject* settings);

    Q_INVOKABLE void addElement(QString presetName);
    Q_INVOKABLE void changeElement(int index, QString presetName);
    Q_INVOKABLE void removeElement(int index);
    Q_INVOKABLE bool readElement(int index);

    const QStringList& presetNames() const { return presetNames_; }
    void setPresetNames(const QStringList& v) { set(presetNames_, v, &HueSatTintafilterModel::presetNamesChanged); }
    const QList<int>& writeFlags() const { return writeFlags_; }
    void setWriteFlags(const QList<int>& v) { set(writeFlags_, v, &HueSatTintafilterModel::writeFlagsChanged); }
    int hue() const { return hue_; }
    void setHue(int v) { set(hue_, v, &HueSatTintafilterModel::hueChanged); }
    int saturation() const { return saturation_; }
    void setSaturation(int v) { set(saturation_, v, &HueSatTintafilterModel::saturationChanged); }
    int brightness() const { return brightness_; }
    void setBrightness(int v) { set(brightness_, v, &HueSatTintafilterModel::brightnessChanged); }
    int groupIndex() const { return groupIndex_; }
    void setGroupIndex(int v) { set(groupIndex_, v, &HueSatTintafilterModel::groupIndexChanged); }
    int colorIndex() const { return colorIndex_; }
    void setColorIndex(int v) { set(colorIndex_, v, &HueSatTintafilterModel::colorIndexChanged); }
    int buttonIndex() const { return buttonIndex_; }
    void setButtonIndex(int v) { set(buttonIndex_, v, &HueSatTintafilterModel::buttonIndexChanged); }
    const QList<int>& lowRange() const { return lowRange_; }
    void setLowRange(const QList<int>& v) { set(lowRange_, v, &HueSatTintafilterModel::lowRangeChanged); }
    const QList<int>& highRange() const { return highRange_; }
    void setHighRange(const QList<int>& v) { set(highRange_, v, &HueSatTintafilterModel::highRangeChanged); }
    const QList<int>& lowRangeBlending() const { return lowRangeBlending_; }
    void setLowRangeBlending(const QList<int>& v) {
        set(lowRangeBlending_, v, &HueSatTintafilterModel::lowRangeBlendingChanged);
    }
    const QList<int>& highRangeBlending() const { return highRangeBlending_; }
    void setHighRangeBlending(const QList<int>& v) {
        set(highRangeBlending_, v, &HueSatTintafilterModel::highRangeBlendingChanged);
    }
    bool jsonLoaded() const { return true; }

signals:
    void presetNamesChanged();
    void writeFlagsChanged();
    void hueChanged();
    void saturationChanged();
    void brightnessChanged();
    void groupIndexChanged();
    void colorIndexChanged();
    void buttonIndexChanged();
    void lowRangeChanged();
    void highRangeChanged();
    void lowRangeBlendingChanged();
    void highRangeBlendingChanged();
    void jsonLoadedChanged();

private:
    template <typename T> void set(T& member, const T& value, void (HueSatTintafilterModel::*signal)()) {
        if (member == value) {
            return;
        }
        member = value;
        emit(this->*signal)();
    }
    void load();
    void save();
    // Stores the current settings at index; past the end of a list they are appended.
    void storeCurrent(int index);

    QStringList presetNames_;
    QList<int> writeFlags_;
    int hue_ = 0;
    int saturation_ = 0;
    int brightness_ = 0;
    int groupIndex_ = -1;
    int colorIndex_ = -1;
    int buttonIndex_ = -1;
    QList<int> lowRange_, highRange_, lowRangeBlending_, highRangeBlending_;

    QList<int> hues_, saturations_, brightnesses_, groupIndices_, colorIndices_, buttonIndices_;
    QList<QList<int>> lowRanges_, highRanges_, lowBlendings_, highBlendings_;
    QString sectionName_;
    QJsonObject* settings_ = nullptr;
};
