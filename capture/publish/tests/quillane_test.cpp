#include "publish/quillane_presentation.h"

#include "core/file_utils.h"
#include "core/testing/temp_home.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_files.h"
#include "imaging/png_codec.h"
#include "imaging/tests/sample_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

void WriteJPEG(const fs::path& path, int width, int height, std::uint8_t shade) {
    const auto bytes = TVyxWriterJPEG().ImageWrite(TBGRABitmap(width, height, TBGRAPixel{shade, 80, 160, 255}));
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> WriteSeries(const fs::path& folder, int count, int width, int height, const char* ext = ".jpg") {
    std::vector<fs::path> series;
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Shoe_%03d%s", i, ext);
        series.push_back(folder / name);
        WriteJPEG(series.back(), width, height, static_cast<std::uint8_t>(i * 5));
    }
    return series;
}

} // namespace

TEST(QuillaneSeries, PartsRowsAndNames) {
    struct TParts {
        std::int32_t Pictures, Parts;
    };
    for (const TParts& c : {TParts{60, 5}, TParts{36, 3}, TParts{24, 2}, TParts{20, 2}, TParts{7, 1}, TParts{1, 1},
                            TParts{72, 6}, TParts{13, 1}}) {
        EXPECT_EQ(AutomaticPartsCount(c.Pictures), c.Parts) << c.Pictures;
    }
    EXPECT_EQ(RowsFromFolderName("/pics/Shoe_002_3V24H/"), 3);
    EXPECT_EQ(RowsFromFolderName("/pics/a_2v12h/b_4V9H"), 4);
    EXPECT_EQ(RowsFromFolderName("/pics/Serie_001"), 1);

    TTempHome home;
    EXPECT_EQ(UniquePresentationName(home.Path().string(), ""), "QUILLANE_Presentation");
    fs::create_directories(home.Path() / "QUILLANE_Presentation");
    EXPECT_EQ(UniquePresentationName(home.Path().string(), "QUILLANE_Presentation"), "QUILLANE_Presentation2");
    fs::create_directories(home.Path() / "Shoe7");
    fs::create_directories(home.Path() / "Shoe8");
    EXPECT_EQ(UniquePresentationName(home.Path().string(), "Shoe7"), "Shoe9");
    EXPECT_EQ(UniquePresentationName(home.Path().string(), "Boot"), "Boot");

    TQuillaneImagesGenerator generator;
    const auto series = WriteSeries(home.Path() / "s", 12, 40, 30);
    WriteJPEG(home.Path() / "s" / "ZZ_other.JPG", 41, 30, 1);
    std::ofstream(home.Path() / "s" / "notes.txt") << "x";
    generator.Analyse(series[3].string());
    EXPECT_EQ(generator.Series.size(), 13u);
    EXPECT_EQ(fs::path(generator.Series.front()).filename(), "Shoe_001.jpg");
    EXPECT_TRUE(generator.DifferentSizes);
    EXPECT_EQ(generator.StartSize, (TQuillaneSize{40, 30}));
    generator.SetRowsCount(13);
    EXPECT_EQ(generator.RowsCount, 13);
    generator.SetRowsCount(2);
    EXPECT_EQ(generator.RowsCount, 1);
}

TEST(QuillaneSizes, TheThreeSizesAndTheirRules) {
    TQuillaneSizes sizes = ComputeQuillaneSizes({2000, 1333}, 500);
    EXPECT_EQ(sizes.Default, (TQuillaneSize{500, 333}));
    EXPECT_EQ(sizes.Medium, (TQuillaneSize{900, 600}));
    EXPECT_EQ(sizes.Large, (TQuillaneSize{2000, 1333}));
    EXPECT_TRUE(sizes.LargeAllowed);
    sizes = ComputeQuillaneSizes({800, 600}, 500);
    EXPECT_EQ(sizes.Default, (TQuillaneSize{500, 375}));
    EXPECT_EQ(sizes.Medium, (TQuillaneSize{800, 600}));
    EXPECT_EQ(sizes.Large, (TQuillaneSize{900, 675}));
    EXPECT_FALSE(sizes.LargeAllowed);

    EXPECT_EQ(WeightText(5 * 1048576 + 10), "5 MB");
    EXPECT_EQ(WeightText(600 * 1024), "1 MB");
    EXPECT_EQ(WeightText(300 * 1024), "300 KB");
    EXPECT_EQ(WeightText(300), "300 B");
    EXPECT_EQ(EstimatedTimeText(0, 10), "0sec");
    EXPECT_EQ(EstimatedTimeText(50, 7), "7sec");
    EXPECT_EQ(EstimatedTimeText(10, 433.6667), "1h 5min 3sec");
    EXPECT_EQ(EstimatedTimeText(50, 120), "2min 0sec");

    TQuillaneWeightInput input;
    input.DefaultChecked = true;
    input.DefaultEstimate = 1000000;
    input.MediumEstimate = 5000000; // not checked
    input.Parts = 3;
    input.BundleWeight = 1024;
    EXPECT_EQ(PresentationWeight(input), 1342971 + 1024); // 1345349.886 + 45 - 2423.488
    // Failed estimates: the series' bytes are shared out by the sizes' areas.
    input.DefaultEstimate = 0;
    input.SeriesBytes = 4000000;
    input.Default = {500, 333};
    input.Large = {2000, 1333};
    input.LargeChecked = true;
    const std::int64_t x = 4000000 + static_cast<std::int64_t>(std::nearbyint(4000000 * 1.345349886272 + 45 - 2423.48751374621));
    EXPECT_EQ(PresentationWeight(input),
              1024 + static_cast<std::int64_t>(std::nearbyint(333.0 * x * 500 / 2000 / 1333)) + x + 1024);

    const auto png = QuillaneAdvancedOptions("/a/cut.png");
    ASSERT_EQ(png.size(), 5u);
    EXPECT_EQ(png[0].Items.size(), 31u);
    EXPECT_EQ(png[0].Items[0], (std::pair<std::string, std::string>{"Default", "null"}));
    EXPECT_EQ(png[0].Items[30], (std::pair<std::string, std::string>{"30s", "30"}));
    EXPECT_EQ(png[3].Key, "presentation.bounceX");
    EXPECT_EQ(png[3].DefaultIndex, 1);
    EXPECT_TRUE(png[4].Enabled);
    EXPECT_EQ(png[4].DefaultIndex, 0);
    const auto upper = QuillaneAdvancedOptions("/a/cut.PNG");
    EXPECT_FALSE(upper[4].Enabled);
    EXPECT_EQ(upper[4].DefaultIndex, 1);
}

TEST(QuillanePresentation, TheFolderHoldsSizesScriptsAndBothPages) {
    TTempHome home;
    const auto series = WriteSeries(home.Path() / "Shoe_001_1V36H", 36, 200, 133);
    TQuillaneImagesGenerator generator;
    generator.Analyse(series[0].string());
    ASSERT_EQ(generator.Series.size(), 36u);
    const std::string base = (home.Path() / "Shoe_001_1V36H" / "Present").string() + "/";
    std::vector<std::int32_t> progress;
    generator.OnProgress = [&](std::int32_t percent) { progress.push_back(percent); };
    const auto small = generator.ResizeImages({50, 33}, SizeFolder(base, {50, 33}));
    ASSERT_EQ(small.size(), 36u);
    EXPECT_EQ(fs::path(small.front()).filename(), "0001.jpg");
    EXPECT_EQ(fs::path(small.back()).filename(), "0036.jpg");
    EXPECT_EQ(GetImageFileSize(small[5]).cx, 50);
    EXPECT_EQ(progress.back(), 100);
    // The pictures' own size is a plain copy; an existing folder is taken as done.
    const auto large = generator.ResizeImages({200, 133}, SizeFolder(base, {200, 133}));
    EXPECT_EQ(ReadFileText(large[7]), ReadFileText(series[7].string()));
    fs::remove(large[7]);
    EXPECT_EQ(generator.ResizeImages({200, 133}, SizeFolder(base, {200, 133})).size(), 35u);

    WritePresentationScripts(base);
    for (const char* file : {"jquery.min.js", "jquery-ui.css", "jquery-ui.min.js", "quillane.js"}) {
        EXPECT_GT(fs::file_size(fs::path(base) / "Presentation_for_WEB" / "quillane_files" / file), 100u) << file;
    }
    EXPECT_NE(ReadFileText(base + "Presentation_for_WEB/quillane_files/quillane.js").find("$.fn.quillane"),
              std::string::npos);
    EXPECT_GT(PresentationScriptsWeight(), 100000);

    TQuillanePageSettings settings;
    settings.Base = base;
    settings.Extension = ".jpg";
    settings.Rows = 1;
    settings.PictureCount = 36;
    settings.Default = {50, 33};
    settings.Medium = {90, 60};
    settings.Large = {200, 133};
    settings.MediumChecked = true; // its folder is missing: not listed
    settings.LargeChecked = true;
    settings.Options = {{"presentation.singleTurnTime", "null"}, {"autoSpin", "true"}, {"autoLoad", "false"},
                        {"presentation.bounceX", "false"}, {"presentation.transparency", "false"}};
    const std::string local = FillPresentationHtml(settings);
    EXPECT_EQ(local, base + "Presentation_for_Local_Computer/QuillanePreview.html");
    const std::string web = ReadFileText(base + "Presentation_for_WEB/Quillane.html");
    const std::string page = ReadFileText(local);
    for (const std::string& text : {web, page}) {
        EXPECT_NE(text.find("imagesXCount: 36,"), std::string::npos);
        EXPECT_NE(text.find("imagesYCount: 1,"), std::string::npos);
        EXPECT_NE(text.find("imagesSizes: [[50, 33], [200, 133]],\r\n\t\t\tbeforeUrlMaskElement: function (nr) {"),
                  std::string::npos);
        EXPECT_NE(text.find("autoSpin: true,"), std::string::npos);
        EXPECT_NE(text.find("autoLoad: false,"), std::string::npos);
        EXPECT_NE(text.find("width: 50,"), std::string::npos);
        EXPECT_NE(text.find("<title>QUILLANE Presentation</title>"), std::string::npos);
        EXPECT_FALSE(std::regex_search(text, std::regex("%[A-Za-z_.]+%"))) << text;
    }
    EXPECT_NE(web.find("imagesUrlSchema: \"images/<width>x<height>/<element>.jpg\","), std::string::npos);
    EXPECT_NE(web.find("src=\"./quillane_files/quillane.js\""), std::string::npos);
    EXPECT_NE(page.find("imagesUrlSchema: \"../Presentation_for_WEB/images/<width>x<height>/<element>.jpg\","),
              std::string::npos);
    EXPECT_NE(page.find("src=\"./../Presentation_for_WEB/quillane_files/jquery.min.js\""), std::string::npos);

    EXPECT_GT(EstimatePresentationSize(series[0].string(), {50, 33}, false, 36), 36 * 100);
    EXPECT_EQ(EstimatePresentationSize(series[0].string(), {200, 133}, true, 2),
              2 * static_cast<std::int64_t>(fs::file_size(series[0])));
    EXPECT_EQ(EstimatePresentationSize((home.Path() / "none.jpg").string(), {50, 33}, false, 36), 0);
}

TEST(QuillanePresentation, AnUpperCaseExtensionIsKeptInFilesAndPages) {
    TTempHome home;
    const auto series = WriteSeries(home.Path() / "S", 3, 30, 20, ".JPG");
    TQuillaneImagesGenerator generator;
    generator.Analyse(series[0].string());
    const std::string base = (home.Path() / "S" / "P").string() + "/";
    const auto files = generator.ResizeImages({15, 10}, SizeFolder(base, {15, 10}));
    EXPECT_EQ(fs::path(files[0]).filename(), "0001.JPG");
    TQuillanePageSettings settings;
    settings.Base = base;
    settings.Extension = ".JPG";
    settings.PictureCount = 3;
    settings.Default = {15, 10};
    FillPresentationHtml(settings);
    EXPECT_NE(ReadFileText(base + "Presentation_for_WEB/Quillane.html").find("<element>.JPG\""), std::string::npos);
}

TEST(QuillanePresentation, AGIFSeriesIsWrittenAsPNGUnderTheNamesThePageAsksForInSeriesOrder) {
    TTempHome home;
    const fs::path folder = home.Path() / "Gifs";
    fs::create_directories(folder);
    // Named so that letter case decides nothing: b.GIF comes between a.gif and c.gif.
    const char* names[] = {"c.gif", "a.gif", "b.GIF"};
    const std::uint8_t shades[] = {30, 10, 20};
    for (int i = 0; i < 3; ++i) {
        const auto bytes = sample_pictures::Gif(40, 20, TBGRAPixel{0, 0, shades[i], 255});
        std::ofstream(folder / names[i], std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TQuillaneImagesGenerator generator;
    generator.Analyse((folder / "a.gif").string());
    EXPECT_EQ(generator.Extension, ".png");
    EXPECT_EQ(PresentationExtension((folder / "a.gif").string()), ".png");
    const std::string base = (folder / "P").string() + "/";
    for (const TQuillaneSize size : {TQuillaneSize{20, 10}, TQuillaneSize{40, 20}}) {
        const auto files = generator.ResizeImages(size, SizeFolder(base, size));
        ASSERT_EQ(files.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(fs::path(files[i]).filename(), "000" + std::to_string(i + 1) + ".png");
            TBGRABitmap picture;
            TPoint resolution;
            LoadPictureWithResolution(files[i], picture, resolution);
            EXPECT_EQ(picture.Width(), size.Width);
            EXPECT_EQ(picture.GetPixel(3, 3).red, 10 * (i + 1)) << "series order";
        }
    }
    EXPECT_GT(EstimatePresentationSize((folder / "a.gif").string(), {20, 10}, false, 3), 0);

    TQuillanePageSettings settings;
    settings.Base = base;
    settings.Extension = generator.Extension;
    settings.PictureCount = 3;
    settings.Default = {20, 10};
    FillPresentationHtml(settings);
    EXPECT_NE(ReadFileText(base + "Presentation_for_WEB/Quillane.html").find("<element>.png\""),
              std::string::npos);
}
