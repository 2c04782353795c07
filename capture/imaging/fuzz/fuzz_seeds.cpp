// Writes seed files for the reader fuzzers into <folder>/png and <folder>/jpeg.
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void WriteSeed(const std::filesystem::path& file, uint8_t mode, const std::vector<uint8_t>& data) {
    std::ofstream out(file, std::ios::binary);
    out.put(char(mode));
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

TBGRABitmap Picture(int w, int h, bool alpha) {
    TBGRABitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y,
                       BGRA(uint8_t(x * 31), uint8_t(y * 17), uint8_t(x ^ y), alpha ? uint8_t(x * 40) : 255));
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: imaging_fuzz_seeds <folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "png");
    std::filesystem::create_directories(root / "jpeg");
    int n = 0;
    for (bool alpha : {false, true}) {
        TVyxWriterPNG png;
        png.UseAlpha = alpha;
        const std::vector<uint8_t> data = png.ImageWrite(Picture(7, 5, alpha));
        WriteSeed(root / "png" / ("seed" + std::to_string(n) + ".bin"), 1, data);
        WriteSeed(root / "png" / ("raw" + std::to_string(n++) + ".bin"), 0, data);
    }
    for (int quality : {10, 90}) {
        TVyxWriterJPEG jpeg;
        jpeg.CompressionQuality = uint8_t(quality);
        WriteSeed(root / "jpeg" / ("seed" + std::to_string(quality) + ".bin"), 0,
                  jpeg.ImageWrite(Picture(17, 9, false)));
    }
    return 0;
}
