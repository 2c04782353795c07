// The mask and shadow presets: records of the settings section "maskEditSettings".
#include "interface/project_data.h"
#include "umbrafilter/mask_config_parser.h"
#include "umbrafilter/shadow_properties.h"

#include <QDebug>
#include <QJsonArray>

const QString MaskConfigParser::SectionKey = QStringLiteral("maskEditSettings");

namespace {

const QString PresetsKey = QStringLiteral("presets");
const QString NameKey = QStringLiteral("name");
const QString ShadowKey = QStringLiteral("shadow");

// Reads the key as an integer and calls the setter; a value that is not a number is reported.
template <typename Setter>
void readInteger(const QJsonObject& record, const QString& key, const QString& preset, bool shadow, Setter set) {
    if (!record.contains(key)) {
        return;
    }
    const QJsonValue value = record.value(key);
    const int number = value.toInt(-300);
    if (number == -300) {
        if (shadow) {
            qWarning() << "Strange value -shadow- (preset:field:value):" << preset << ":" << key << ":"
                       << value.toVariant().toString();
        } else {
            qWarning() << "Strange value (preset:field:value):" << preset << ":" << key << ":" << value;
        }
        return;
    }
    set(number);
}

} // namespace

QJsonObject MaskConfigParser::buildPreset(const QString& name) const {
    QJsonObject shadow{{"enabled", project_->isShadowEnabled()},
                       {"opacity", shadow_->opacity()},
                       {"density", shadow_->density()},
                       {"desaturation", shadow_->desaturation()},
                       {"smooth", shadow_->smooth()},
                       {"feather", shadow_->feather()},
                       {"intensity", shadow_->intensity()}};
    return QJsonObject{
        {NameKey, name},
        {"bgrColor", project_->backgroundColor().name(QColor::HexRgb)},
        {"transparency", project_->backgroundStyle() == Background::Style::Transparent ? 1 : 0},
        {"productId", static_cast<int>(project_->productType())},
        {"hDetector", project_->hDetector() ? 1 : 0},
        {"opacity", project_->opacity()},
        {"density", project_->density()},
        {"recoverEdge", project_->recoverEdge()},
        {"smooth", project_->smoothEdge()},
        {"writeFlag", 1},
        {ShadowKey, shadow},
    };
}

QJsonObject MaskConfigParser::sectionWithPresets(const QJsonObject& settings) {
    const QJsonValue section = settings.value(SectionKey);
    if (section.isObject() && section.toObject().value(PresetsKey).isArray()) {
        return section.toObject();
    }
    return QJsonObject();
}

void MaskConfigParser::storePreset(QJsonObject& settings, const QString& name) const {
    const QJsonObject record = buildPreset(name);
    if (!settings.contains(SectionKey)) {
        settings.insert(SectionKey, QJsonObject());
    }
    QJsonObject section = sectionWithPresets(settings);
    QJsonArray presets = section.value(PresetsKey).toArray();
    bool replaced = false;
    for (int k = 0; k < presets.size(); ++k) {
        if (presets.at(k).toObject().value(NameKey) == QJsonValue(name)) {
            presets.replace(k, record);
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        presets.append(record);
    }
    section.insert(PresetsKey, presets);
    settings.insert(SectionKey, section);
}

void MaskConfigParser::applyPreset(const QJsonObject& settings, const QString& name) {
    const QJsonArray presets = sectionWithPresets(settings).value(PresetsKey).toArray();
    for (const QJsonValue& entry : presets) {
        const QJsonObject record = entry.toObject();
        const QJsonValue recordName = record.value(NameKey);
        if (recordName.isString() && recordName.toString() == name) {
            applyRecord(record, name);
        }
    }
}

void MaskConfigParser::applyRecord(const QJsonObject& record, const QString& name) {
    ProjectData* p = project_;
    ShadowProperties* s = shadow_;
    if (record.value("bgrColor").isString()) {
        p->setBackgroundColor(QColor(record.value("bgrColor").toString()));
    }
    if (record.contains("transparency")) {
        p->setBackgroundStyle(record.value("transparency").toInt(0) <= 0 ? Background::Style::Solid
                                                                         : Background::Style::Transparent);
    }
    if (record.contains("productId")) {
        const int product = record.value("productId").toInt(-1);
        if (product >= 0 && product <= 4) {
            p->setProductType(static_cast<Product::Type>(product));
        }
    }
    if (record.contains("hDetector")) {
        p->setHDetector(record.value("hDetector").toInt(0) == 1);
    }
    readInteger(record, "opacity", name, false, [p](int v) { p->setOpacity(v); });
    readInteger(record, "density", name, false, [p](int v) { p->setDensity(v); });
    readInteger(record, "recoverEdge", name, false, [p](int v) { p->setRecoverEdge(v); });
    readInteger(record, "smooth", name, false, [p](int v) { p->setSmoothEdge(v); });

    if (!record.contains(ShadowKey)) {
        return;
    }
    const QJsonObject shadow = record.value(ShadowKey).toObject();
    if (shadow.value("enabled").isBool()) {
        p->setIsShadowEnabled(shadow.value("enabled").toBool());
    }
    readInteger(shadow, "opacity", name, true, [s](int v) { s->setOpacity(v); });
    readInteger(shadow, "density", name, true, [s](int v) { s->setDensity(v); });
    readInteger(shadow, "desaturation", name, true, [s](int v) { s->setDesaturation(v); });
    readInteger(shadow, "smooth", name, true, [s](int v) { s->setSmooth(v); });
    readInteger(shadow, "feather", name, true, [s](int v) { s->setFeather(v); });
    readInteger(shadow, "intensity", name, true, [s](int v) { s->setIntensity(v); });
}

void MaskConfigParser::saveCurrent(QJsonObject& settings) const {
    QJsonObject section = settings.value(SectionKey).toObject();
    section.insert(QStringLiteral("current"), buildPreset(QStringLiteral("current")));
    settings.insert(SectionKey, section);
}

bool MaskConfigParser::deletePresetFromSettings(QJsonObject& settings, const QString& name) {
    QJsonObject section = sectionWithPresets(settings);
    QJsonArray presets = section.value(PresetsKey).toArray();
    for (int k = 0; k < presets.size(); ++k) {
        if (presets.at(k).toObject().value(NameKey) == QJsonValue(name)) {
            presets.removeAt(k);
            section.insert(PresetsKey, presets);
            settings.insert(SectionKey, section);
            return true;
        }
    }
    return false;
}

QMap<QString, bool> MaskConfigParser::presetWriteFlags(const QJsonObject& settings) {
    QMap<QString, bool> flags;
    const QJsonArray presets = sectionWithPresets(settings).value(PresetsKey).toArray();
    for (const QJsonValue& entry : presets) {
        const QJsonObject record = entry.toObject();
        const QJsonValue nameValue = record.value(NameKey);
        const QString name = nameValue.isString() ? nameValue.toString() : QString();
        if (!record.contains("writeFlag")) {
            flags.insert(name, true);
            continue;
        }
        const QJsonValue value = record.value("writeFlag");
        const int flag = value.toInt(-100);
        if (flag == -100) {
            qDebug() << "Wrong 'writFlag' (" << value.toVariant().toString() << ")"
                     << "in" << SectionKey << "preset:" << name;
            flags.insert(name, false);
        } else {
            flags.insert(name, flag == 1);
        }
    }
    return flags;
}
