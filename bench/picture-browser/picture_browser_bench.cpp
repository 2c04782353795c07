// The picture browser against its former self: a 24-megapixel capture's thumbnail decoded at full size
// and resized (as every tile was made before) beside the tile the browser renders now.
#include "bench_table.h"
#include "ratio_table.hpp"
#include "bgra/bgra_bitmap.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/jpeg_codec.h"
#include "imaging/opencv_bridge.h"
#include "mainwindow/picture_browser.h"
#include "mainwindow/thumbnail_list.h"

#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The tile as it was made before: the whole picture decoded, then resized to the tile.
TBGRABitmap FullSizeTile(const std::string& path, int width, int height) {
    TIplImagePtr source = LoadIplImageFile(path, -1);
    TIplImagePtr resized = CreateIplImage(width, height, source->depth, source->nChannels);
    ResizeIplImage(source.get(), resized.get(), CV_INTER_LINEAR);
    TBGRABitmap bitmap;
    IplImageToBGRABitmap(*resized, bitmap);
    return bitmap;
}

template <class Work> double Median(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(Seconds(start));
    }
    return TBenchTable::Median(times);
}

// The main window's stall when a capture lands in a folder of Count pictures: the two incremental
// scans a saved picture triggers.
double CaptureStall(const fs::path& folder, const std::vector<uint8_t>& small, int count) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto write = [&](int number) {
        std::ofstream(folder / ("Photo" + std::to_string(100000 + number) + ".jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(small.data()), static_cast<std::streamsize>(small.size()));
    };
    for (int i = 0; i < count; ++i) {
        write(i);
    }
    TThumbnailList list(nullptr);
    list.resize(1200, 300);
    TPictureBrowser browser(false);
    browser.SetThumbnailList(&list);
    browser.SetActive(true);
    browser.SetFolder(folder.string());
    std::vector<double> stalls;
    for (int capture = 0; capture < 5; ++capture) {
        write(count + capture);
        const auto start = std::chrono::steady_clock::now();
        browser.RefreshThumbnails(true);
        browser.RefreshThumbnails(true);
        stalls.push_back(Seconds(start));
        browser.CreatorThread().ClearJobs();
    }
    browser.SetThumbnailList(nullptr);
    return TBenchTable::Median(stalls);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterVyxImageHandlers();
    const fs::path work = fs::temp_directory_path() / ("kavenda-browser-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path capture = work / "IMG_0001.JPG";
    {
        TBGRABitmap picture(6000, 4000);
        for (int y = 0; y < picture.Height(); ++y) {
            TBGRAPixel* row = picture.ScanLine(y);
            for (int x = 0; x < picture.Width(); ++x) {
                row[x] = BGRA(uint8_t(x * 255 / 6000), uint8_t((x ^ y) & 255), uint8_t(y * 255 / 4000));
            }
        }
        TVyxWriterJPEG writer;
        writer.CompressionQuality = 94;
        const std::vector<uint8_t> bytes = writer.ImageWrite(picture);
        std::ofstream(capture, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
    }
    constexpr int Runs = 5;
    const double before = Median(Runs, [&] { FullSizeTile(capture.string(), 132, 150); });
    const double now = Median(Runs, [&] { RenderThumbnail(capture.string(), 132, 150); });

    TBGRABitmap tiny(160, 120, BGRA(90, 120, 200));
    TVyxWriterJPEG tinyWriter;
    const std::vector<uint8_t> small = tinyWriter.ImageWrite(tiny);
    const double stall1000 = CaptureStall(work / "folder", small, 1000);
    const double stall4000 = CaptureStall(work / "folder", small, 4000);

    bench::RatioTable tile("picture browser: a 24 MP capture's tile, seconds (lower is better)", "Kavenda",
                           "full decode + resize");
    tile.add("24 MP thumbnail", now, before, 4, bench::Target::ratioAtMost(0.30));
    tile.print();
    bench::RatioTable stall("picture browser: the stall when a capture lands, seconds (lower is better)",
                            "4000 files", "1000 files");
    stall.add("capture stall", stall4000, stall1000, 4, bench::Target::atMost(0.020, " s"));
    stall.print();
    fs::remove_all(work);
    return 0;
}
