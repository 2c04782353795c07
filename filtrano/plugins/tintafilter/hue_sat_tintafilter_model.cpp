#include "tintafilter/hue_sat_tintafilter_model.h"

#include <QJsonArray>

#include <limits>

namespace {

QList<int> intList(const QJsonArray& array) {
    QList<int> list;
    for (const QJsonValue& value : array) {
        list.append(value.toInt(0));
    }
    return list;
}

QJsonArray jsonArray(const QList<int>& list) {
    QJsonArray array;
    for (const int value : list) {
        array.append(value);
    }
    return array;
}

template <typename T> void replaceOrAppend(QList<T>& list, int index, const T& value) {
    if (index < list.size()) {
        list[index] = value;
    } else {
        list.append(value);
    }
}

} // namespace

void HueSatTintafilterModel::setSectionName(const QString& name) {
    sectionName_ = name;
    if (name == QLatin1String("colorizePresets")) {
        groupIndex_ = 1;
        colorIndex_ = 1;
    }
}

void HueSatTintafilterModel::setSettings(QJsonObject* settings) {
    settings_ = settings;
    load();
}

void HueSatTintafilterModel::load() {
    if (settings_ == nullptr) {
        return;
    }
    const QJsonValue section = settings_->value(sectionName_);
    if (!section.isObject() || !section.toObject().value("presets").isArray()) {
        return;
    }
    for (const QJsonValue& entry : section.toObject().value("presets").toArray()) {
        const QJsonObject p = entry.toObject();
        if (p.value("name").isString()) {
            presetNames_.append(p.value("name").toString());
        }
        if (p.contains("writeFlag")) {
            writeFlags_.append(p.value("writeFlag").toInt(0));
        }
        const std::pair<const char*, QList<int>*> numbers[] = {
            {"hue", &hues_}, {"sat", &saturations_}, {"brightness", &brightnesses_}};
        for (const auto& [key, list] : numbers) {
            if (p.value(key).isDouble()) {
                list->append(p.value(key).toInt(0));
            }
        }
        const std::pair<const char*, QList<QList<int>>*> ranges[] = {{"lowRanges", &lowRanges_},
                                                                     {"highRanges", &highRanges_},
                                                                     {"lowBlendingRanges", &lowBlendings_},
                                                                     {"highBlendingRanges", &highBlendings_}};
        for (const auto& [key, list] : ranges) {
            if (p.value(key).isArray()) {
                list->append(intList(p.value(key).toArray()));
            }
        }
        const std::pair<const char*, QList<int>*> indices[] = {
            {"groupIndex", &groupIndices_}, {"colorIndex", &colorIndices_}, {"buttonIndex", &buttonIndices_}};
        for (const auto& [key, list] : indices) {
            if (p.contains(key)) {
                list->append(p.value(key).toInt(0));
            }
        }
    }
}

void HueSatTintafilterModel::save() {
    if (settings_ == nullptr) {
        return;
    }
    QJsonArray presets;
    for (int k = 0; k < presetNames_.size(); ++k) {
        const auto at = [k](const QList<int>& list) { return k < list.size() ? list[k] : 0; };
        const auto rangeAt = [k](const QList<QList<int>>& list) {
            return jsonArray(k < list.size() ? list[k] : QList<int>());
        };
        presets.append(QJsonObject{{"name", presetNames_[k]},
                                   {"writeFlag", at(writeFlags_)},
                                   {"hue", at(hues_)},
                                   {"sat", at(saturations_)},
                                   {"brightness", at(brightnesses_)},
                                   {"lowRanges", rangeAt(lowRanges_)},
                                   {"highRanges", rangeAt(highRanges_)},
                                   {"lowBlendingRanges", rangeAt(lowBlendings_)},
                                   {"highBlendingRanges", rangeAt(highBlendings_)},
                                   {"groupIndex", at(groupIndices_)},
                                   {"colorIndex", at(colorIndices_)},
                                   {"buttonIndex", at(buttonIndices_)}});
    }
    settings_->remove(sectionName_);
    settings_->insert(sectionName_, QJsonObject{{"presets", presets}});
}

void HueSatTintafilterModel::storeCurrent(int index) {
    replaceOrAppend(groupIndices_, index, groupIndex_);
    replaceOrAppend(colorIndices_, index, colorIndex_);
    replaceOrAppend(hues_, index, hue_);
    replaceOrAppend(saturations_, index, saturation_);
    replaceOrAppend(brightnesses_, index, brightness_);
    replaceOrAppend(lowRanges_, index, lowRange_);
    replaceOrAppend(highRanges_, index, highRange_);
    replaceOrAppend(lowBlendings_, index, lowRangeBlending_);
    replaceOrAppend(highBlendings_, index, highRangeBlending_);
    replaceOrAppend(buttonIndices_, index, buttonIndex_);
}

void HueSatTintafilterModel::addElement(QString presetName) {
    presetNames_.append(presetName);
    storeCurrent(std::numeric_limits<int>::max());
    writeFlags_.append(1);
    emit presetNamesChanged();
    emit writeFlagsChanged();
    save();
}

void HueSatTintafilterModel::changeElement(int index, QString presetName) {
    if (index < 0 || index >= presetNames_.size()) {
        return;
    }
    presetNames_[index] = presetName;
    storeCurrent(index);
    emit presetNamesChanged();
    emit writeFlagsChanged();
    save();
}

void HueSatTintafilterModel::removeElement(int index) {
    const auto drop = [index](auto& list) {
        if (index >= 0 && index < list.size()) {
            list.removeAt(index);
        }
    };
    drop(presetNames_);
    drop(writeFlags_);
    drop(hues_);
    drop(saturations_);
    drop(brightnesses_);
    drop(groupIndices_);
    drop(colorIndices_);
    drop(buttonIndices_);
    drop(lowRanges_);
    drop(highRanges_);
    drop(lowBlendings_);
    drop(highBlendings_);
    emit presetNamesChanged();
    emit writeFlagsChanged();
    save();
}

bool HueSatTintafilterModel::readElement(int index) {
    if (groupIndices_.isEmpty()) {
        return false;
    }
    // A preset that lacked keys has shorter lists: its missing values are skipped.
    const auto read = [index](const auto& list, auto setter) {
        if (index >= 0 && index < list.size()) {
            setter(list[index]);
        }
    };
    read(groupIndices_, [this](int v) { setGroupIndex(v); });
    read(colorIndices_, [this](int v) { setColorIndex(v); });
    read(hues_, [this](int v) { setHue(v); });
    read(saturations_, [this](int v) { setSaturation(v); });
    read(brightnesses_, [this](int v) { setBrightness(v); });
    read(lowRanges_, [this](const QList<int>& v) { setLowRange(v); });
    read(highRanges_, [this](const QList<int>& v) { setHighRange(v); });
    read(lowBlendings_, [this](const QList<int>& v) { setLowRangeBlending(v); });
    read(highBlendings_, [this](const QList<int>& v) { setHighRangeBlending(v); });
    read(buttonIndices_, [this](int v) { setButtonIndex(v); });
    return true;
}
