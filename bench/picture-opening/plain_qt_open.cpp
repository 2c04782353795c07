// The peer of the picture-opening benchmark: a plain Qt load of the file, in a process of its own.
// Prints the seconds the load took and the process's peak memory in MiB.
#include "peak_memory.h"

#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_opening_qt FILE\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const QImage image(QString::fromLocal8Bit(argv[1]));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (image.isNull()) {
        return 3;
    }
    std::printf("%.4f %.1f\n", seconds, PeakResidentMiB());
    return 0;
}
