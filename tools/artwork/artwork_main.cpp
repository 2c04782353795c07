// Builds the program's picture entries from the artwork table: one PNG a row, plus the resource file
// that lists them. Usage: kv_artwork TABLE BREEZE_FOLDER MDI_FONT MDI_CSS OUTPUT_FOLDER QRC_FILE
#include "artwork_painter.h"
#include "artwork_table.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: kv_artwork TABLE BREEZE_FOLDER MDI_FONT MDI_CSS OUTPUT_FOLDER QRC_FILE\n");
        return 2;
    }
    try {
        QFile table(args[1]);
        if (!table.open(QIODevice::ReadOnly)) {
            throw TArtworkTableError(("cannot read " + args[1]).toStdString());
        }
        const std::vector<TArtworkEntry> entries = ParseArtworkTable(QString::fromUtf8(table.readAll()));
        const TArtworkPainter painter(args[2], args[3], args[4]);
        QDir output(args[5]);
        if (!output.mkpath(".")) {
            throw TArtworkTableError(("cannot make " + args[5]).toStdString());
        }
        QString qrc = "<RCC>\n  <qresource prefix=\"/kavenda\">\n";
        for (const TArtworkEntry& entry : entries) {
            const QString file = output.filePath(entry.Name + ".png");
            if (!painter.Paint(entry).save(file, "PNG")) {
                throw TArtworkTableError(("cannot write " + file).toStdString());
            }
            qrc += "    <file alias=\"PNG/" + entry.Name + "\">" + file + "</file>\n";
        }
        qrc += "  </qresource>\n</RCC>\n";
        QSaveFile list(args[6]);
        if (!list.open(QIODevice::WriteOnly) || list.write(qrc.toUtf8()) < 0 || !list.commit()) {
            throw TArtworkTableError(("cannot write " + args[6]).toStdString());
        }
    } catch (const TArtworkTableError& error) {
        std::fprintf(stderr, "kv_artwork: %s: %s\n", qPrintable(args[1]), error.what());
        return 1;
    }
    return 0;
}
