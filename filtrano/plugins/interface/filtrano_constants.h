// Constants shared by the image-tools host and every filter plug-in; each module compiles its own copy.
#pragma once

#include <QString>
#include <QStringList>

namespace Filtrano {

inline const QString MaskEditorId = QStringLiteral("maskEditor");
inline const QString MaskShadowEditorId = QStringLiteral("maskShadowEditor");
inline const QString HueSatId = QStringLiteral("hueSat");
inline const QString ColorizeId = QStringLiteral("colorize");
inline const QString BeautifyId = QStringLiteral("beautify");
inline const QString LevelsId = QStringLiteral("levels");

// Picture file extensions the host opens and saves, dot included, in this order.
inline const QStringList SupportedExtensions = {".bmp", ".jpg",  ".jpeg", ".jpe",
                                                ".jfif", ".png", ".tif", ".tiff"};
// Suffixes of the formats that keep transparency (compared case-sensitively).
inline const QStringList TransparentFormats = {"png", "tif", "tiff"};

inline const QString MaskFolderSuffix = QStringLiteral(".mask");
inline const QString MaskConfigSuffix = QStringLiteral("par");
inline const QString TemporaryFolderName = QStringLiteral("tmp");
inline const char TranslationPathVariable[] = "TRANSLATION_PATH";
inline const QString TranslationPathDefault = QStringLiteral("languages");
inline const QString HostTranslationPrefix = QStringLiteral("Filtrano_");

constexpr int InterfaceMajorVersion = 3;
constexpr int InterfaceMinorVersion = 0;

// The version text from its parts: "%1.%2" with a stage text, a build part and a suffix part; the build
// number 0 counts as absent.
inline QString assembleInterfaceVersion(int major, int minor, const QString& stage, const QString& buildText,
                                        int buildNumber, const QString& suffix) {
    QString build;
    if (!buildText.isEmpty() && buildNumber != 0) {
        build = QStringLiteral(" %1 %2").arg(buildText).arg(buildNumber);
    } else if (!buildText.isEmpty()) {
        build = QStringLiteral(" %1").arg(buildText);
    } else if (buildNumber != 0) {
        build = QStringLiteral(".%1").arg(buildNumber);
    }
    const QString suffixPart = suffix.isEmpty() ? QString() : QStringLiteral(" - %1").arg(suffix);
    return QStringLiteral("%1.%2%3%4%5").arg(major).arg(minor).arg(stage, build, suffixPart);
}

// This module's plug-in interface version text: "3.0".
inline const QString& interfaceVersion() {
    static const QString version =
        assembleInterfaceVersion(InterfaceMajorVersion, InterfaceMinorVersion, QString(), QString(), 0, QString());
    return version;
}

} // namespace Filtrano
