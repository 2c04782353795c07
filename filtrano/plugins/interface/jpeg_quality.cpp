#include "interface/jpeg_quality.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

int Filtrano::jpegQualityIn(const QString& configurationFolder) {
    QFile file(QDir(configurationFolder).filePath(QStringLiteral("Kavenda.xml")));
    if (!file.open(QIODevice::ReadOnly)) {
        return DefaultJpegQuality;
    }
    // CONFIG / Settings / JPGCompressionQuality with its "Value", the names in any letter case.
    static const QStringList path = {"config", "settings", "jpgcompressionquality"};
    QXmlStreamReader reader(&file);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth < path.size() && reader.name().toString().toLower() == path.at(depth)) {
                ++depth;
                if (depth == path.size()) {
                    bool number = false;
                    const int value = reader.attributes().value(QStringLiteral("Value")).toInt(&number);
                    return number ? std::clamp(value, 0, 100) : DefaultJpegQuality;
                }
            } else {
                reader.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return DefaultJpegQuality;
}
