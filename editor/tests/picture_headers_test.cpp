#include "core/testing/temp_home.h"
#include "editor/load_pictures_thread.h"
#include "editor/picture_headers.h"
#include "imaging/picture_files.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WritePicture(const fs::path& path, int width, int height) {
    TBGRABitmap picture(width, height, BGRAWhite);
    SaveImageToFile(picture, path, 90, "default", 0, 0);
}

// A GIF whose first image (w x h) differs from its logical screen (7 x 9), without a colour table.
std::vector<unsigned char> Gif(int w, int h) {
    std::vector<unsigned char> bytes = {'G', 'I', 'F', '8', '9', 'a', 7, 0, 9, 0, 0x00, 0, 0};
    const std::vector<unsigned char> descriptor = {
        0x2C, 0, 0, 0, 0, std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h), std::uint8_t(h >> 8), 0, 2};
    bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
    return bytes;
}

std::vector<unsigned char> Bmp(int w, int h, std::uint32_t headerSize, std::uint16_t bits) {
    std::vector<unsigned char> bytes(14 + std::max<std::uint32_t>(headerSize, 40), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    bytes[14] = std::uint8_t(headerSize);
    // The core header's sizes are 16-bit, its bit count follows them.
    const int heightAt = headerSize == 12 ? 20 : 22, bitsAt = headerSize == 12 ? 24 : 28;
    bytes[18] = std::uint8_t(w);
    bytes[19] = std::uint8_t(w >> 8);
    bytes[heightAt] = std::uint8_t(h);
    bytes[heightAt + 1] = std::uint8_t(h >> 8);
    bytes[bitsAt] = std::uint8_t(bits);
    return bytes;
}

TEST(PictureHeaders, SizesFromTheFirstBytes) {
    TTempHome home;
    const fs::path dir = home.Path();
    WritePicture(dir / "a.PNG", 31, 17);
    WritePicture(dir / "b.jpeg", 33, 21);
    WriteBytes(dir / "c.gif", Gif(300, 200));
    WriteBytes(dir / "d.bmp", Bmp(640, 480, 40, 24));
    WriteBytes(dir / "e.bmp", Bmp(640, 480, 41, 24));
    WriteBytes(dir / "f.tif", {1, 2, 3});
    WriteBytes(dir / "g.bmp", Bmp(640, 480, 124, 32)); // the common one of today's programs
    WriteBytes(dir / "h.bmp", Bmp(640, 480, 108, 24));
    WriteBytes(dir / "i.bmp", Bmp(640, 480, 12, 24));
    struct TCase {
        const char* Name;
        std::uint16_t Width;
        std::uint16_t Height;
    };
    for (const TCase& c : {TCase{"a.PNG", 31, 17}, TCase{"b.jpeg", 33, 21}, TCase{"c.gif", 300, 200},
                           TCase{"d.bmp", 640, 480}, TCase{"e.bmp", 0, 0}, TCase{"f.tif", 0, 0},
                           TCase{"g.bmp", 640, 480}, TCase{"h.bmp", 640, 480}, TCase{"i.bmp", 640, 480}}) {
        std::uint16_t width = 1, height = 1;
        GetImageSizeFromHeader((dir / c.Name).string(), width, height);
        EXPECT_EQ(width, c.Width) << c.Name;
        EXPECT_EQ(height, c.Height) << c.Name;
    }
    WriteBytes(dir / "short.bmp", {'B', 'M', 0, 0});
    WriteBytes(dir / "short.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0x00});
    std::uint16_t width = 0, height = 0;
    EXPECT_THROW(GetImageSizeFromHeader((dir / "short.bmp").string(), width, height), EInOutError);
    EXPECT_THROW(GetImageSizeFromHeader((dir / "short.jpg").string(), width, height), EInOutError);
    WriteBytes(dir / "short.png", {0x89, 'P'});
    EXPECT_NO_THROW(GetImageSizeFromHeader((dir / "short.png").string(), width, height));
    EXPECT_EQ(width, 0);
}

TEST(PictureHeaders, FilesByExtensionSkipFoldersAndHiddenFiles) {
    TTempHome home;
    const fs::path dir = home.Path();
    for (const char* name : {"a.JPG", "b.png", ".hidden.jpg", "c.txt"})
        WriteBytes(dir / name, {0});
    fs::create_directory(dir / "folder.jpg");
    std::vector<std::string> list;
    FindFilesByExtensions(dir.string(), {".jpg", ".png"}, list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{(dir / "a.JPG").string(), (dir / "b.png").string()}));
    std::vector<std::string> none;
    FindFilesByExtensions((dir / "missing").string(), {".jpg"}, none);
    EXPECT_TRUE(none.empty());
}

TEST(LoadPicturesThread, ReportsEveryFileAndEndsAfterAnInputOutputError) {
    TTempHome home;
    const fs::path dir = home.Path();
    WritePicture(dir / "a.png", 10, 10);
    WriteBytes(dir / "b.bmp", {'B', 'M'});
    QObject receiver;
    TLoadPicturesThread thread(&receiver);
    std::vector<std::string> found;
    int prepared = -1;
    thread.OnPictureFound = [&](TLoadPicturesThread&, const std::string& name, const std::string&,
                                std::uint16_t w, std::uint16_t,
                                int) { found.push_back(name + ":" + std::to_string(w)); };
    thread.OnPicturesPrepared = [&](TLoadPicturesThread&, int count) { prepared = count; };
    const auto wait = [&] {
        QElapsedTimer timer;
        timer.start();
        while (prepared < 0 && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    ASSERT_TRUE(thread.LoadFolder(dir.string()));
    wait();
    EXPECT_EQ(prepared, 2) << "the number of files found, after the error too";
    EXPECT_LE(found.size(), 2u);

    prepared = -1;
    found.clear();
    fs::remove(dir / "b.bmp");
    QElapsedTimer idle;
    idle.start();
    while (thread.Busy() && idle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(thread.LoadFolder(dir.string()));
    wait();
    EXPECT_EQ(prepared, 1) << "the worker serves a later listing";
    EXPECT_EQ(found, (std::vector<std::string>{"a.png:10"}));
}

} // namespace
