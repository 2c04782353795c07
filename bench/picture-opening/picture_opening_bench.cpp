// Opening a picture: the time a program takes to show a large JPEG and the peak memory of its process,
// against a plain Qt load of the same file (picture_opening_qt). Every opening runs in a fresh process of
// its own (this program run again with --open NAME FILE, or the opener's own program), which prints its
// seconds and peak MiB, so each peak is that opening's alone.
#include "bench_table.h"
#include "peak_memory.h"
#include "ratio_table.hpp"
#include "core/embedded_resources.h"
#include "editor/flat_track_bar_drawer.h"
#include "editor/imprella_form.h"
#include "imaging/image_handlers_manager.h"
#include "look/theme_manager.h"

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QProcess>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// A program's way of opening a picture: makes its window (not timed), then opens the file and shows it
// (timed). A program that takes its picture at its start (Filtrano) opens it in a program of its own beside
// this one instead, which times its whole start. Each has a table of its own against the plain Qt load,
// with its targets at 24 MP (0: none).
struct TOpener {
    const char* Name;
    std::function<std::function<void(const std::string&)>()> Prepare;
    const char* Program = nullptr;
    double TimeTarget = 0;
    double MemoryTarget = 2.5;
};

std::vector<TOpener> Openers() {
    return {
        {"Imprella", [] {
             InitThemeManager();
             RegisterEmbeddedResources();
             RegisterVyxImageHandlers();
             RegisterFlatTrackBarDrawer();
             static TForm1* form = new TForm1("Imprella", {});
             form->resize(1600, 1000);
             form->show();
             Settle();
             return [](const std::string& file) {
                 form->LoadPicture(file);
                 Settle();
                 if (!form->PictureLoaded()) {
                     std::exit(3);
                 }
             };
         }},
        {"Filtrano", nullptr, "picture_opening_filtrano", 2.5, 2.5},
    };
}

// The child: opens the file with the opener and prints the seconds and the peak MiB.
int OpenInThisProcess(int argc, char* argv[], const std::string& name, const std::string& file) {
    QApplication app(argc, argv);
    for (const TOpener& opener : Openers()) {
        if (name == opener.Name && opener.Prepare) {
            const auto open = opener.Prepare();
            const auto start = std::chrono::steady_clock::now();
            open(file);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%.4f %.1f\n", seconds, PeakResidentMiB());
            std::fflush(stdout);
            std::_Exit(0); // the figures are out; tearing the window down is not measured
        }
    }
    return 2;
}

struct TOpening {
    double Seconds = -1, PeakMiB = -1;
};

// The median of Runs openings, each in a new process: the program and its arguments.
TOpening Measure(const std::string& program, const QStringList& arguments, int runs) {
    std::vector<double> seconds, peaks;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(QString::fromStdString(program), arguments);
        if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "%s %s failed\n", program.c_str(), arguments.join(' ').toLocal8Bit().constData());
            return {};
        }
        double s = 0, p = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &s, &p) == 2) {
            seconds.push_back(s);
            peaks.push_back(p);
        }
    }
    if (seconds.empty()) {
        return {};
    }
    return {TBenchTable::Median(seconds), TBenchTable::Median(peaks)};
}

// A photograph-like JPEG: a lit backdrop, a textured object and grain.
void WritePicture(const fs::path& file, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    unsigned seed = 1;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) - 4;
            const int dx = x - width / 2, dy = y - height / 2;
            const bool inside = dx * dx + dy * dy < height * height / 9;
            const int texture = int(25 * std::sin(x * 0.02) * std::cos(y * 0.017));
            auto level = [&](int object, int backdrop) {
                return std::clamp((inside ? object + texture : backdrop - 40 * y / height) + grain, 0, 255);
            };
            row[x] = qRgb(level(60, 235), level(90, 232), level(170, 228));
        }
    }
    QImageWriter writer(QString::fromStdString(file.string()), "jpeg");
    writer.setQuality(92);
    writer.write(image);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--open") == 0) {
        return OpenInThisProcess(argc, argv, argv[2], argv[3]);
    }
    bool quick = false;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: picture_opening_bench [--quick] [--runs N]\n");
            return 2;
        }
    }
    QApplication app(argc, argv);
    const std::string self = QApplication::applicationFilePath().toStdString();
    const fs::path work = fs::temp_directory_path() / ("kavenda-picture-opening-" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::vector<TSize> sizes{{3000, 2000}};
    if (!quick) {
        sizes.push_back({6000, 4000});
    }
    for (const TSize& size : sizes) {
        const fs::path file = work / ("picture-" + std::to_string(size.cx) + ".jpg");
        WritePicture(file, size.cx, size.cy);
        const std::string megapixels = std::to_string(size.cx * size.cy / 1000000) + " MP";
        const QString path = QString::fromStdString(file.string());
        const TOpening qt = Measure((fs::path(self).parent_path() / "picture_opening_qt").string(), {path}, runs);
        for (const TOpener& opener : Openers()) {
            const TOpening ours =
                opener.Program != nullptr
                    ? Measure((fs::path(self).parent_path() / opener.Program).string(), {path}, runs)
                    : Measure(self, {"--open", opener.Name, path}, runs);
            const bool targets = size.cx * size.cy >= 24000000;
            bench::RatioTable table(std::string(opener.Name) + " opening a " + megapixels + " JPEG (" +
                                        std::to_string(size.cx) + " x " + std::to_string(size.cy) +
                                        ") against a plain Qt load (lower is better)",
                                    opener.Name, "Qt");
            // The targets hold at 24 MP; on smaller pictures the program's own start-up weighs more.
            table.add("time to show, s", ours.Seconds, qt.Seconds, 3,
                      targets && opener.TimeTarget > 0 ? bench::Target::ratioAtMost(opener.TimeTarget)
                                                       : bench::Target{});
            table.add("peak memory, MiB", ours.PeakMiB, qt.PeakMiB, 0,
                      targets && opener.MemoryTarget > 0 ? bench::Target::ratioAtMost(opener.MemoryTarget)
                                                         : bench::Target{});
            table.print();
        }
    }
    fs::remove_all(work);
    return 0;
}
