#include "tintafilter/tintafilter_model.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <opencv2/imgproc.hpp>

namespace {
const QString SectionKey = QStringLiteral("colorizeSettings");
}

void TintafilterModel::setSettings(QJsonObject* settings) {
    settings_ = settings;
    colorPresets_.clear();
    groupNames_.clear();
    colorNames_.clear();
    groupWriteFlags_.clear();
    colorWriteFlags_.clear();
    if (settings_ == nullptr) {
        return;
    }
    const QJsonValue section = settings_->value(SectionKey);
    if (!section.isObject() || !section.toObject().value("colorGroups").isArray()) {
        return;
    }
    for (const QJsonValue& entry : section.toObject().value("colorGroups").toArray()) {
        const QJsonObject group = entry.toObject();
        if (!group.value("name").isString()) {
            continue;
        }
        groupNames_.append(group.value("name").toString());
        groupWriteFlags_.append(group.value("writeFlag").toInt(0));
        QStringList names;
        QList<int> flags;
        QList<QList<int>> colors;
        for (const QJsonValue& colorEntry : group.value("colors").toArray()) {
            const QJsonObject color = colorEntry.toObject();
            if (!color.value("name").isString()) {
                continue;
            }
            names.append(color.value("name").toString());
            flags.append(color.value("writeFlag").toInt(0));
            const auto component = [&color](const char* key) {
                return color.value(key).isDouble() ? color.value(key).toInt(0) : 0;
            };
            colors.append({component("red"), component("green"), component("blue")});
        }
        colorPresets_.append(colors);
        colorNames_.append(names);
        colorWriteFlags_.append(flags);
    }
}

void TintafilterModel::saveSettings() {
    savedColorPresets_ = colorPresets_;
    savedGroupNames_ = groupNames_;
    savedColorNames_ = colorNames_;
    savedGroupWriteFlags_ = groupWriteFlags_;
    savedColorWriteFlags_ = colorWriteFlags_;
    if (settings_ == nullptr) {
        return;
    }
    QJsonArray groups;
    for (int g = 0; g < groupNames_.size(); ++g) {
        QJsonArray colors;
        for (int c = 0; c < colorNames_[g].size(); ++c) {
            const QList<int>& rgb = colorPresets_[g][c];
            colors.append(QJsonObject{{"writeFlag", colorWriteFlags_[g][c]},
                                      {"name", colorNames_[g][c]},
                                      {"red", rgb.value(0)},
                                      {"green", rgb.value(1)},
                                      {"blue", rgb.value(2)}});
        }
        groups.append(QJsonObject{{"writeFlag", groupWriteFlags_[g]}, {"name", groupNames_[g]}, {"colors", colors}});
    }
    settings_->remove(SectionKey);
    settings_->insert(SectionKey, QJsonObject{{"colorGroups", groups}});
}

void TintafilterModel::addElement(int groupIndex, int colorIndex, int type, QString name, int red, int green,
                                  int blue) {
    if (type == 0) {
        const int at = qBound(0, groupIndex, static_cast<int>(groupNames_.size()));
        colorPresets_.insert(at, {});
        colorNames_.insert(at, {});
        colorWriteFlags_.insert(at, {});
        groupNames_.insert(at, name);
        groupWriteFlags_.insert(at, 1);
    } else {
        if (!validGroup(groupIndex)) {
            return;
        }
        const int at = qBound(0, colorIndex, static_cast<int>(colorNames_[groupIndex].size()));
        colorPresets_[groupIndex].insert(at, {red, green, blue});
        colorNames_[groupIndex].insert(at, name);
        colorWriteFlags_[groupIndex].insert(at, 1);
    }
    saveSettings();
}

void TintafilterModel::changeElement(int groupIndex, int colorIndex, int type, QString name, int red, int green,
                                     int blue) {
    if (type == 0) {
        if (!validGroup(groupIndex) || groupWriteFlags_[groupIndex] == 0) {
            return;
        }
        groupNames_[groupIndex] = name;
    } else {
        if (!validColor(groupIndex, colorIndex) || colorWriteFlags_[groupIndex][colorIndex] == 0) {
            return;
        }
        colorPresets_[groupIndex][colorIndex] = {red, green, blue};
        colorNames_[groupIndex][colorIndex] = name;
    }
    saveSettings();
}

void TintafilterModel::removeElement(int groupIndex, int colorIndex, int type) {
    if (type == 0) {
        if (!validGroup(groupIndex) || groupWriteFlags_[groupIndex] == 0) {
            return;
        }
        colorPresets_.removeAt(groupIndex);
        colorNames_.removeAt(groupIndex);
        groupNames_.removeAt(groupIndex);
        colorWriteFlags_.removeAt(groupIndex);
        groupWriteFlags_.removeAt(groupIndex);
    } else {
        if (!validColor(groupIndex, colorIndex) || colorWriteFlags_[groupIndex][colorIndex] == 0) {
            return;
        }
        colorPresets_[groupIndex].removeAt(colorIndex);
        colorNames_[groupIndex].removeAt(colorIndex);
        colorWriteFlags_[groupIndex].removeAt(colorIndex);
    }
    saveSettings();
}

void TintafilterModel::resetPresets() {
    colorPresets_ = savedColorPresets_;
    colorNames_ = savedColorNames_;
    groupNames_ = savedGroupNames_;
}

QList<double> TintafilterModel::getHSL(QList<double> colorsRGB) const {
    if (colorsRGB.size() != 3) {
        return {0, 0, 0};
    }
    cv::Mat pixel(1, 1, CV_32FC3,
                  cv::Scalar(colorsRGB[2] / 255.99999, colorsRGB[1] / 255.99999, colorsRGB[0] / 255.99999));
    cv::Mat hls;
    cv::cvtColor(pixel, hls, cv::COLOR_BGR2HLS_FULL);
    const cv::Vec3f v = hls.at<cv::Vec3f>(0, 0);
    const double hue = v[0] > 180 ? v[0] - 360 : v[0];
    return {hue, (v[2] * 2.0 - 1.0) * 100.0, (v[1] * 2.0 - 1.0) * 100.0};
}

QList<double> TintafilterModel::getRGB(QList<double> colorsHSL) const {
    if (colorsHSL.size() != 3) {
        return {0, 0, 0};
    }
    cv::Mat pixel(1, 1, CV_32FC3,
                  cv::Scalar(colorsHSL[0], (colorsHSL[2] + 100.0) / 200.0, (colorsHSL[1] + 100.0) / 200.0));
    cv::Mat bgr;
    cv::cvtColor(pixel, bgr, cv::COLOR_HLS2BGR_FULL);
    const cv::Vec3f v = bgr.at<cv::Vec3f>(0, 0);
    return {v[2] * 255.99999, v[1] * 255.99999, v[0] * 255.99999};
}

QColor TintafilterModel::getRGBColor(QList<double> colorsRGB) const {
    if (colorsRGB.size() != 3) {
        return QColor(0, 0, 0);
    }
    return QColor(qBound(0, static_cast<int>(colorsRGB[0]), 255), qBound(0, static_cast<int>(colorsRGB[1]), 255),
                  qBound(0, static_cast<int>(colorsRGB[2]), 255));
}

QString TintafilterModel::getDefaultName(QStringList theStringList) const {
    const QString base =
        QCoreApplication::translate("TintafilterModel", "default name", "qt.HueSatTintafilter.FilterModel.DefaultName");
    if (!theStringList.contains(base)) {
        return base;
    }
    for (int k = 1;; ++k) {
        const QString name = base + "_" + QString::number(k);
        if (!theStringList.contains(name)) {
            return name;
        }
    }
}

bool TintafilterModel::checkName(QString theName, QStringList theStringList) const {
    return !theName.isEmpty() && !theStringList.contains(theName);
}
