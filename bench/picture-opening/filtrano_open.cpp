// Filtrano's opening for the picture-opening benchmark, in a process of its own (so the editor's libraries
// weigh nothing here): the host started as its program starts it, without a default filter, on a fresh copy
// of the shipped settings. The picture is shown once a frame holds both pictures of the split view. Prints
// the seconds from the start of the process's work to that frame and the process's peak memory in MiB.
#include "peak_memory.h"

#include "host/filter_host.h"
#include "host/filter_host_manager.h"

#include <QApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[]) {
    const auto start = std::chrono::steady_clock::now();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_opening_filtrano FILE\n");
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
    QApplication application(argc, argv);
    FilterHost::useSoftwareRenderingWithoutOpenGl();
    QTemporaryDir configuration;
    QFile::copy(KAVENDA_PROGRAM_DIR "/Filtrano.json", configuration.filePath("Filtrano.json"));
    qputenv("PLUGINS_PATH", KAVENDA_PROGRAM_DIR "/Plugins");
    qputenv("GRAPHICS_PATH", KAVENDA_PROGRAM_DIR);
    qputenv("CLIPORA_MODULE_PATH", KAVENDA_PROGRAM_DIR);
    auto* engine = new QQmlApplicationEngine;
    const std::unique_ptr<FilterHostManager> manager = FilterHost::startHost(
        &application, engine, "en", configuration.filePath("Filtrano.json"), QString::fromLocal8Bit(argv[1]), QString());
    auto* window = qobject_cast<QQuickWindow*>(manager->rootWindow());
    if (window == nullptr) {
        return 3;
    }
    const auto hasPicture = [window](const char* name) {
        auto* view = window->findChild<QQuickItem*>(name);
        return view != nullptr && view->property("hasPicture").toBool();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (hasPicture("splitFilteredView") && hasPicture("splitOriginalView")) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%.4f %.1f\n", seconds, PeakResidentMiB());
            std::fflush(stdout);
            std::_Exit(0); // the figures are out; tearing the window down is not measured
        }
    });
    // Frames are asked for while the pictures come in.
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, window, &QQuickWindow::update);
    frames.start(10);
    return application.exec();
}
