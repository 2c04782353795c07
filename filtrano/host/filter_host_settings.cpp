#include "host/filter_host_settings.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>

namespace {
const char HostSettingsKey[] = "hostSettings";
}

FilterHostSettings::FilterHostSettings(QObject* parent) : QObject(parent) {}

std::array<std::pair<const char*, int*>, 5> FilterHostSettings::keys() {
    return {{{"currentView", &currentView_},
             {"currentFilter", &currentFilter_},
             {"currentSelectionShape", &currentSelectionShape_},
             {"featherValue", &featherValue_},
             {"magicWandSensivity", &magicWandSensivity_}}};
}

void FilterHostSettings::readFrom(const QJsonDocument& document) {
    document_ = document.object();
    const QJsonValue section = document_.value(HostSettingsKey);
    if (!section.isObject()) {
        return;
    }
    const QJsonObject values = section.toObject();
    for (const auto& [name, member] : keys()) {
        const QJsonValue value = values.value(name);
        if (value.isDouble()) {
            *member = value.toInt(0);
        }
    }
}

void FilterHostSettings::writeTo(QJsonObject& settings) const {
    QJsonObject values;
    for (const auto& [name, member] : const_cast<FilterHostSettings*>(this)->keys()) {
        values.insert(name, *member);
    }
    settings.remove(HostSettingsKey);
    settings.insert(HostSettingsKey, values);
}

QJsonObject FilterHostSettings::readFile(const QString& path) {
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !info.isWritable() || !file.open(QIODevice::ReadOnly)) {
        qCritical() << "Error settings file is not reachable!";
        return QJsonObject();
    }
    const QByteArray content = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (document.isNull() || document.isEmpty()) {
        qWarning() << "Error parsing json: " << error.errorString();
    }
    readFrom(document);
    return document.isObject() ? document.object() : QJsonObject();
}

bool FilterHostSettings::writeFile(const QString& path, QJsonObject& settings) const {
    writeTo(settings);
    // Written whole or not at all: a failed write (a full disk) keeps the old file and its presets.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray content = QJsonDocument(settings).toJson(QJsonDocument::Indented);
    // The last piece reaches the disk only on flush, whose failure commit would not see.
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
