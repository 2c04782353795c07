// The capture queue against its floor: captured JPEGs pushed through the image processor with 1, 3 and 8
// workers at 6 and 24 megapixels, beside libjpeg-turbo's own decode and re-encode of the same files on as
// many threads and a plain copy that, like a saved capture, is flushed to the disk.
#include "bench_table.h"
#include "ratio_table.hpp"
#include "bgra/bgra_bitmap.h"
#include "core/picture_files.h"
#include "core/records.h"
#include "imaging/colour_adjustment.h"
#include "imaging/edit_commands.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/image_operations.h"
#include "imaging/image_processor.h"
#include "imaging/image_program.h"
#include "imaging/jpeg_codec.h"

#include <fcntl.h>
#include <unistd.h>

#include <jpeglib.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One set of captures: their size and how many.
struct TScene {
    int Width, Height, Count;
};

struct TOptions {
    std::vector<TScene> Scenes{{3000, 2000, 48}, {6000, 4000, 24}};
    std::vector<int> Workers{1, 3, 8};
    int Runs = 1;
    std::string Only; // for a profiler: only the "empty" or the "edited" program
};

TBytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    TBytes bytes(static_cast<std::size_t>(fs::file_size(file)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteFile(const fs::path& file, const unsigned char* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A copy as durable as a saved capture: written and flushed to the disk before it counts.
void WriteFileFlushed(const fs::path& file, const unsigned char* data, std::size_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (std::size_t done = 0; fd >= 0 && done < size;) {
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A photograph-like capture: a lit backdrop, a coloured object with texture, and sensor noise.
TBytes MakeCapture(int width, int height, unsigned seed) {
    TBGRABitmap picture(width, height);
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 3.0f);
    const float cx = width * (0.4f + 0.2f * (seed % 5) / 4.0f), cy = height * 0.55f;
    const float radius = std::min(width, height) * 0.3f;
    for (int y = 0; y < height; ++y) {
        TBGRAPixel* row = picture.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const float dx = x - cx, dy = y - cy;
            const float inside = dx * dx + dy * dy < radius * radius ? 1.0f : 0.0f;
            const float backdrop = 235.0f - 40.0f * y / height;
            const float texture = 25.0f * std::sin(x * 0.02f + seed) * std::cos(y * 0.017f);
            auto channel = [&](float object) {
                const float v = inside * (object + texture) + (1 - inside) * backdrop + noise(random);
                return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
            };
            row[x] = BGRA(channel(60.0f + seed * 7 % 60), channel(90.0f), channel(170.0f), 255);
        }
    }
    TVyxWriterJPEG writer;
    writer.CompressionQuality = 94;
    return writer.ImageWrite(picture);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs Work(file index) on Workers threads over every file; returns the wall time.
template <class Work> double OnWorkers(int workers, int count, Work work) {
    const auto start = std::chrono::steady_clock::now();
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            for (int index; (index = next++) < count;) {
                work(index);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return Seconds(start);
}

// libjpeg-turbo's own decode and re-encode, as djpeg and cjpeg do it with their defaults.
void DecodeAndEncode(const fs::path& source, const fs::path& target) {
    const TBytes bytes = ReadFile(source);
    jpeg_decompress_struct in{};
    jpeg_error_mgr inErrors{};
    in.err = jpeg_std_error(&inErrors);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, bytes.data(), bytes.size());
    jpeg_read_header(&in, TRUE);
    jpeg_start_decompress(&in);
    const int stride = in.output_width * in.output_components;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * in.output_height);
    while (in.output_scanline < in.output_height) {
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(in.output_scanline) * stride;
        jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);

    jpeg_compress_struct out{};
    jpeg_error_mgr outErrors{};
    out.err = jpeg_std_error(&outErrors);
    jpeg_create_compress(&out);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&out, &buffer, &size);
    out.image_width = in.output_width;
    out.image_height = in.output_height;
    out.input_components = in.output_components;
    out.in_color_space = in.out_color_space;
    jpeg_set_defaults(&out);
    jpeg_set_quality(&out, 90, TRUE);
    jpeg_start_compress(&out, TRUE);
    while (out.next_scanline < out.image_height) {
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(out.next_scanline) * stride;
        jpeg_write_scanlines(&out, &row, 1);
    }
    jpeg_finish_compress(&out);
    WriteFile(target, buffer, size);
    std::free(buffer);
    jpeg_destroy_compress(&out);
    jpeg_destroy_decompress(&in);
}

// The capture program's road: an image-program command a capture as its bytes arrive from the camera,
// Workers workers, saved under the series name.
double RunQueue(const std::vector<fs::path>& files, const fs::path& folder, const TScene& scene, int workers,
                const std::vector<TURCommandPtr>& commands) {
    std::vector<TBytes> captures;
    for (const fs::path& file : files) {
        captures.push_back(ReadFile(file));
    }
    fs::remove_all(folder);
    fs::create_directories(folder);
    TImageOperations operations;
    operations.SetJPGCompressionQuality(90);
    TImageProcessor processor(TImageProcessorSettings{2, workers, 10});
    std::atomic<int> failures{0};
    processor.OnError = [&](TImageProcessor&, const std::exception_ptr&) { ++failures; };
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < captures.size(); ++i) {
        TImageProgramCommandAdditionalInfo additional;
        additional.SeriesNumbering = true;
        additional.StepsPerRow = static_cast<std::int32_t>(captures.size());
        additional.Row = 1;
        additional.Step = static_cast<std::int32_t>(i + 1);
        TPictureData picture{std::move(captures[i]), TPictureInfo{"Capture_[c]", PictureTypeJpeg,
                                                                 folder.string(), scene.Width, scene.Height}};
        processor.AddImageCommand(std::make_unique<TMakeImageProgramCommandsCommand>(
            nullptr, &operations,
            TakeImageProgram(operations, commands, TSize{scene.Width / 8, scene.Height / 8}, TPoint{300, 300}),
            picture, nullptr, nullptr, additional));
    }
    while (processor.GetQueueCount() > 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double seconds = Seconds(start);
    if (failures > 0) {
        std::fprintf(stderr, "%d pictures failed\n", failures.load());
    }
    return seconds;
}

std::vector<TURCommandPtr> EditingProgram(const TScene& scene, bool sharpen) {
    TColorAdjustRecord adjust;
    adjust.Hue = 55;
    adjust.HueMax = 100;
    adjust.Saturation = 170;
    adjust.SaturationMax = 300;
    adjust.Brightness = 34000;
    adjust.BrightnessMax = 65535;
    adjust.Contrast = 20;
    adjust.Sharpen = sharpen ? 5 : 0;
    const int cropWidth = scene.Width * 9 / 10, cropHeight = scene.Height * 9 / 10;
    return {std::make_shared<TURCropCommand>(TRect{scene.Width / 20, scene.Height / 20,
                                                   scene.Width / 20 + cropWidth, scene.Height / 20 + cropHeight},
                                             false, true, "", -1),
            std::make_shared<TURAdjustCommand>(adjust, true, "", -1),
            std::make_shared<TURResizeCommand>(TRect{0, 0, cropWidth / 2, cropHeight / 2}, TPoint{300, 300},
                                               TPoint{300, 300}, true, "", -1)};
}

TOptions ParseOptions(int argc, char* argv[]) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            options.Scenes = {{3000, 2000, 24}};
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            const int megapixels = std::atoi(argv[++i]);
            options.Scenes = {megapixels >= 24 ? TScene{6000, 4000, 24} : TScene{3000, 2000, 48}};
        } else if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc) {
            options.Workers = {std::max(1, std::atoi(argv[++i]))};
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            options.Only = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            options.Runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: capture_queue_bench [--quick] [--size 6|24] [--workers N] [--runs N] "
                                 "[--only empty|edited]\n");
            std::exit(2);
        }
    }
    return options;
}

// The captures of one scene, five distinct pictures repeated, as files.
std::vector<fs::path> WriteCaptures(const fs::path& folder, const TScene& scene) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    constexpr int Distinct = 5;
    std::vector<TBytes> originals;
    for (int i = 0; i < Distinct; ++i) {
        originals.push_back(MakeCapture(scene.Width, scene.Height, static_cast<unsigned>(i + 1)));
    }
    std::vector<fs::path> captures;
    for (int i = 0; i < scene.Count; ++i) {
        const fs::path file = folder / ("IMG_" + std::to_string(1000 + i) + ".JPG");
        const TBytes& bytes = originals[static_cast<std::size_t>(i % Distinct)];
        WriteFile(file, bytes.data(), bytes.size());
        captures.push_back(file);
    }
    return captures;
}

// Both tables of one scene: the empty program against the flushed copy, the edited one against the floor.
void RunScene(const fs::path& work, const TScene& scene, const TOptions& options) {
    const std::vector<fs::path> captures = WriteCaptures(work / "captures", scene);
    fs::create_directories(work / "floor");
    const std::string size = std::to_string(scene.Width * scene.Height / 1000000) + " MP (" +
                             std::to_string(scene.Width) + " x " + std::to_string(scene.Height) + "), " +
                             std::to_string(scene.Count) + " captures";
    if (!options.Only.empty()) {
        const bool edited = options.Only == "edited";
        for (int workers : options.Workers) {
            std::printf("%s, %d workers: %.2f s\n", size.c_str(), workers,
                        RunQueue(captures, work / "queue", scene, workers,
                                 edited ? EditingProgram(scene, false) : std::vector<TURCommandPtr>{}));
        }
        return;
    }
    const double count = scene.Count;
    auto rate = [count](const std::vector<double>& seconds) { return count / TBenchTable::Median(seconds); };
    bench::RatioTable emptyTable("capture queue, " + size + ", empty program: pictures per second (higher is better)",
                                 "Kavenda", "copy + fsync");
    bench::RatioTable editedTable("capture queue, " + size +
                                      ", crop + adjust + resize: pictures per second (higher is better)",
                                  "Kavenda", "djpeg + cjpeg");
    std::vector<std::pair<std::string, std::pair<double, double>>> sharpenedRows;
    for (int workers : options.Workers) {
        std::vector<double> floor, copy, empty, edited, sharpened;
        for (int run = 0; run < options.Runs; ++run) {
            floor.push_back(OnWorkers(workers, scene.Count, [&](int i) {
                DecodeAndEncode(captures[i], work / "floor" / captures[i].filename());
            }));
            copy.push_back(OnWorkers(workers, scene.Count, [&](int i) {
                const TBytes bytes = ReadFile(captures[i]);
                WriteFileFlushed(work / "floor" / captures[i].filename(), bytes.data(), bytes.size());
            }));
            empty.push_back(RunQueue(captures, work / "queue", scene, workers, {}));
            edited.push_back(RunQueue(captures, work / "queue", scene, workers, EditingProgram(scene, false)));
            sharpened.push_back(RunQueue(captures, work / "queue", scene, workers, EditingProgram(scene, true)));
        }
        const std::string label = std::to_string(workers) + (workers == 1 ? " worker" : " workers");
        emptyTable.add(label, rate(empty), rate(copy), 2, bench::Target::ratioAtLeast(0.80));
        editedTable.add(label, rate(edited), rate(floor), 2, bench::Target::ratioAtLeast(0.50));
        sharpenedRows.push_back({label + ", with sharpen", {rate(sharpened), rate(floor)}});
    }
    for (const auto& row : sharpenedRows) {
        editedTable.add(row.first, row.second.first, row.second.second, 2);
    }
    emptyTable.print();
    editedTable.print();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const TOptions options = ParseOptions(argc, argv);
    RegisterVyxImageHandlers();
    const fs::path work = fs::temp_directory_path() / ("kavenda-capture-queue-" + std::to_string(::getpid()));
    for (const TScene& scene : options.Scenes) {
        RunScene(work, scene, options);
    }
    fs::remove_all(work);
    return 0;
}
