// The background-removal parameter file of a picture's mask folder: its option table, reading it into the
// project and the shadow parameters, writing it back, the extra-parameter text for the mask library, and
// the mask and shadow presets of the settings object.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ProjectData;
class ShadowProperties;

class MaskConfigParser {
public:
    // The settings object's section of the presets.
    static const QString SectionKey;

    MaskConfigParser(ShadowProperties* shadow, ProjectData* project);

    // Reads, parses and applies the file; false (and nothing applied) when it cannot be read or parsed.
    bool loadFromFile(const QString& path);
    // "-name value" items for the mask library: detector, edge recovery, background, the picture
    // corrections and the shadow numbers.
    QString extraParameters() const;
    // Writes the current values as a parameter file (through a temporary file); false when it could not.
    bool writeParFile(const QString& path) const;

    // Presets of the section "maskEditSettings".
    QJsonObject buildPreset(const QString& name) const;
    static QJsonObject sectionWithPresets(const QJsonObject& settings);
    void storePreset(QJsonObject& settings, const QString& name) const;
    void applyPreset(const QJsonObject& settings, const QString& name);
    void saveCurrent(QJsonObject& settings) const;
    static bool deletePresetFromSettings(QJsonObject& settings, const QString& name);
    static QMap<QString, bool> presetWriteFlags(const QJsonObject& settings);

    // The file name of a path value: "\" read as "/", the text after the last "/".
    static QString fileNameOf(const QString& value);

private:
    struct Option {
        QCommandLineOption option;
        // Applies the value of the option when the file holds it; null for "not read".
        std::function<void(const QString&)> read;
        // The value line to write, or a null text for "not written".
        std::function<QString()> write;
    };

    void addOption(const QStringList& names, const QString& description, const QString& valueName,
                   std::function<void(const QString&)> read, std::function<QString()> write);
    void applyBackground(const QString* value);
    void applyRecord(const QJsonObject& record, const QString& name);
    QString colorText() const;

    ShadowProperties* shadow_;
    ProjectData* project_;
    QString path_;
    QStringList lines_;
    QString unused_;
    QCommandLineParser parser_;
    std::vector<Option> options_;
};
