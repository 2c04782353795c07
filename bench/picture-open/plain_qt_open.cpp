// The peer of the opening benchmark: a Qt program that reads the picture file into a QImage with Qt's own
// reader, says "shown" with its peak memory on standard output and ends.
#include "shown_line.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QImage image;
    if (!reader.read(&image)) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    SayShown();
}
