#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/testing/fake_tool.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "imaging/background_removal.h"
#include "imaging/edit_commands.h"
#include "imaging/picture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

TBackgroundRemovalInfo Record() {
    TBackgroundRemovalInfo info;
    info.ToolType = brtNew;
    info.Shot1 = "/w/s1.jpg";
    info.Shot2 = "/w/s2.jpg";
    info.OutputFile = "/w/out.png";
    info.Params.Product = brpExtraEdges;
    info.Params.Opacity = 80;
    info.Params.Density = 120;
    info.Params.Smooth = 4;
    info.Params.HDetector = true;
    return info;
}

const TArgs Base = {"-i0",  "/w/s1.jpg", "-i1", "/w/s2.jpg", "-o",    "/w/out.png", "-m_o", "/w/out-mask.png",
                    "-tr",  "0",         "-ee", "1",         "-p_id", "2",          "-opa", "80",
                    "-den", "120",       "-sm", "4",         "-hd",   "1"};

TArgs Plus(TArgs list, const TArgs& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

TEST(BackgroundRemovalArguments, SecondToolTakesKeysAndValues) {
    struct TCase {
        const char* name;
        void (*change)(TBackgroundRemovalInfo&);
        TArgs expected;
    };
    const std::vector<TCase> cases = {
        {"plain", [](TBackgroundRemovalInfo&) {}, Base},
        {"defaults",
         [](TBackgroundRemovalInfo& i) { i.Params.UseDefaultParams = true; },
         {"-i0",  "/w/s1.jpg", "-i1", "/w/s2.jpg", "-o",    "/w/out.png", "-m_o", "/w/out-mask.png",
          "-tr",  "0",         "-ee", "1",         "-p_id", "2",          "-opa", "-1",
          "-den", "-1",        "-sm", "2",         "-hd",   "1"}},
        {"shadow",
         [](TBackgroundRemovalInfo& i) {
             i.Shadow = true;
             i.ShadowShot = "/w/sh.jpg";
             i.Shot3 = "/w/s3.jpg";
             i.Params.Product = brpTransparent;
             i.Params.HDetector = false;
         },
         {"-i0",   "/w/s1.jpg",
          "-i1",   "/w/s2.jpg",
          "-i2",   "/w/s3.jpg",
          "-is",   "/w/sh.jpg",
          "-o",    "/w/out.png",
          "-m_o",  "/w/out-mask.png",
          "-s_o",  "/w/out-shmask.png",
          "-s",    "1",
          "-tr",   "1",
          "-ee",   "0",
          "-p_id", "1",
          "-opa",  "80",
          "-den",  "120",
          "-sm",   "4",
          "-hd",   "0"}},
        {"edits",
         [](TBackgroundRemovalInfo& i) {
             i.BackgroundColor = TColorBGRA{0x0A, 0xB0, 0xFF, 255};
             i.CameraRotation = 3;
             i.RotationAngle = 125000;
             i.CropRect = TRect{10, 20, 300, 400};
             i.CropKeepSize = true;
             i.Contrast.Value = 0;
             i.Saturation = TAdjustValue{5, -10, 10};
             i.Brightness = TAdjustValue{1, 7, 8}; // 1 writes nothing
             i.GammaRed = TAdjustValue{3, 1, 9};
             i.GammaGreen.Value = 4;
             i.GammaBlue.Value = -5;
             i.Sharpen.Value = 20;
             i.TurntableName = "Grando 60";
             i.TurntableFamily = pfGrando;
             i.Params.ExtraParams = "-sh_int 40 -re 3";
         },
         Plus(Base, {"-bg",  "FFB00A",     "-cr",  "cr270",
                     "-rot", "12.50",      "-c",   "10,20,300,400,True",
                     "-con", "0",          "-sat", "5,-10,10",
                     "-gm",  "3,4,-5,1,9", "-sha", "20",
                     "-dev", "grando",     "-ex",  "-sh_int 40 -re 3"})},
        // A rotation outside 1 to 3 writes the key alone; an unset colour argument writes nothing.
        {"odd rotation",
         [](TBackgroundRemovalInfo& i) {
             i.CameraRotation = 4;
             i.RotationAngle = -3333;
             i.CropRect = TRect{0, 0, 0, 5};
         },
         Plus(Base, {"-cr", "-rot", "-0.33", "-c", "0,0,0,5,False"})},
    };
    for (const TCase& c : cases) {
        TBackgroundRemovalInfo info = Record();
        c.change(info);
        EXPECT_EQ(BackgroundRemovalArguments(info), c.expected) << c.name;
    }
    TBackgroundRemovalInfo info = Record();
    info.Shadow = true;
    BackgroundRemovalArguments(info);
    EXPECT_EQ(info.MaskFile, "/w/out-mask.png");
    EXPECT_EQ(info.ShadowMaskFile, "/w/out-shmask.png");
}

TEST(BackgroundRemovalArguments, FirstToolTakesPositions) {
    TBackgroundRemovalInfo info = Record();
    info.ToolType = brtQev;
    info.Shot3 = "/w/s3.jpg";
    info.Shot4 = "/w/s4.jpg";
    info.ShadowShot = "/w/sh.jpg"; // without Shadow it is left out
    info.MarginValue = 10;
    info.ThresholdValue = 2.5;
    EXPECT_EQ(BackgroundRemovalArguments(info),
              (TArgs{"/w/s1.jpg", "/w/s2.jpg", "/w/s3.jpg", "/w/s4.jpg", "/w/out.png", "10", "2.5"}));

    info.ToolType = static_cast<TBackgroundRemovalType>(7);
    try {
        BackgroundRemovalArguments(info);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "BackgroundRemovalType = 7 not supported");
    }
}

TEST(BackgroundRemovalResult, ResultLineAndFinalArguments) {
    TBackgroundRemovalParams params;
    ParseBackgroundRemovalResult("-opa,30,-den,40,-sm,3,-re,5,-sh_den,12", params);
    EXPECT_EQ(params.Opacity, 30);
    EXPECT_EQ(params.Density, 40);
    EXPECT_EQ(params.Smooth, 3);
    ParseBackgroundRemovalResult("-re,5,-opa,x,-den,,-sm,2.5", params);
    EXPECT_EQ(params.Opacity, -1);
    EXPECT_EQ(params.Density, -1);
    EXPECT_EQ(params.Smooth, 2);

    params = TBackgroundRemovalParams{};
    params.Opacity = 7;
    params.Density = 8;
    params.Smooth = 9;
    TArgs list = {"-i0", "a", "-opa", "-1", "-den", "-1", "-sm", "2", "-hd", "1"};
    SetFinalBackgroundRemovalArguments(list, params);
    EXPECT_EQ(list, (TArgs{"-i0", "a", "-opa", "7", "-den", "8", "-sm", "9", "-hd", "1"}));
    list = {"a", "b", "10", "2.5"};
    SetFinalBackgroundRemovalArguments(list, params);
    EXPECT_EQ(list, (TArgs{"a", "b", "10", "2.5", "-opa", "7", "-den", "8", "-sm", "9"}));
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TArgs ReadLines(const fs::path& path) {
    std::ifstream in(path);
    TArgs lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class BackgroundRemovalRun : public ::testing::Test {
protected:
    BackgroundRemovalRun() {
        SetProgramFolder((home.Path() / "program").string());
        fs::create_directories(work);
        for (const char* shot : {"s1.jpg", "s2.jpg", "s3.jpg"}) {
            std::ofstream(work / shot) << "shot";
        }
        TBGRABitmap picture(6, 4, TBGRAPixel{10, 20, 30, 255});
        SaveImageToFile(picture, (home.Path() / "result.png").string(), 90, "default", 0, 0);
    }
    ~BackgroundRemovalRun() override { SetProgramFolder(std::string()); }

    void Tool(const std::string& name, TArgs script) {
        InstallFakeTool(home.Path() / "program" / "CLIPORA" / name, script);
    }

    TBackgroundRemovalInfo Info(TBackgroundRemovalType type) const {
        TBackgroundRemovalInfo info = Record();
        info.ToolType = type;
        info.WorkFolder = work.string();
        info.Shot1 = (work / "s1.jpg").string();
        info.Shot2 = (work / "s2.jpg").string();
        info.Shot3 = (work / "s3.jpg").string();
        info.OutputFile = (work / "out.png").string();
        return info;
    }

    static std::chrono::system_clock::time_point Stamp() {
        std::tm local{};
        local.tm_year = 2024 - 1900;
        local.tm_mon = 0;
        local.tm_mday = 2;
        local.tm_hour = 3;
        local.tm_min = 4;
        local.tm_sec = 5;
        local.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&local));
    }

    std::string Run(TBGRABitmap& bitmap, TBackgroundRemovalInfo& info) {
        try {
            TURBackgroundRemovalCommand command;
            command.ExecuteWithAdditionalPArametrs(bitmap, info, [] { return Stamp(); });
        } catch (const std::exception& error) {
            return error.what();
        }
        return std::string();
    }

    TTempHome home;
    TLogCapture log;
    fs::path work = home.Path() / "work";
    fs::path gathered = work / "20240102-030405-CLIPORA";
};

TEST_F(BackgroundRemovalRun, SecondToolRunLoadsTheOutputAndGathersTheWorkFiles) {
    const std::string args = (home.Path() / "args.txt").string();
    Tool("clipora2", {"args " + args, "copy " + (home.Path() / "result.png").string() + " -o", "touch -m_o",
                      "out   ERROR: ERR_HD | no horizon", "out !#-opa,30,-den,40,-sm,3,-re,5!#"});
    TBackgroundRemovalInfo info = Info(brtNew);
    info.Params.UseDefaultParams = true;
    TBGRABitmap bitmap(50, 40, TBGRAPixel{0, 0, 0, 255});
    ASSERT_EQ(Run(bitmap, info), "");

    EXPECT_EQ(bitmap.Width(), 6);
    EXPECT_EQ(bitmap.GetPixel(1, 1), (TBGRAPixel{10, 20, 30, 255}));
    EXPECT_EQ(info.Params.Opacity, 30);
    EXPECT_EQ(info.Params.Density, 40);
    EXPECT_EQ(info.Params.Smooth, 3);
    EXPECT_EQ(ReadLines(args)[16], "-opa");
    EXPECT_EQ(ReadLines(args)[17], "-1");

    EXPECT_EQ(info.GatheredFolder, gathered.string());
    for (const char* name : {"s1.jpg", "s2.jpg", "s3.jpg", "out.png", "out-mask.png", "out.par"}) {
        EXPECT_TRUE(fs::exists(gathered / name)) << name;
        EXPECT_FALSE(fs::exists(work / name)) << name;
    }
    EXPECT_EQ(
        ReadText(gathered / "out.par"),
        "-i0\r\n" + info.Shot1 + "\r\n-i1\r\n" + info.Shot2 + "\r\n-i2\r\n" + info.Shot3 + "\r\n-o\r\n" +
            info.OutputFile + "\r\n-m_o\r\n" + info.MaskFile +
            "\r\n-tr\r\n0\r\n-ee\r\n1\r\n-p_id\r\n2\r\n-opa\r\n30\r\n-den\r\n40\r\n-sm\r\n3\r\n-hd\r\n1\r\n");
}

TEST_F(BackgroundRemovalRun, AnEmptyBitmapLeavesTheOutputInPlace) {
    Tool("clipora2",
         {"copy " + (home.Path() / "result.png").string() + " -o", "out !#-opa,1,-den,2,-sm,3!#"});
    TBackgroundRemovalInfo info = Info(brtNew);
    TBGRABitmap empty;
    ASSERT_EQ(Run(empty, info), "");
    EXPECT_TRUE(empty.Empty());
    EXPECT_TRUE(fs::exists(info.OutputFile));
    EXPECT_TRUE(fs::exists(gathered / "out.par"));
    EXPECT_FALSE(fs::exists(gathered / "out.png"));

    // A second run in the same second gets a folder of its own.
    for (const char* shot : {"s1.jpg", "s2.jpg", "s3.jpg"}) {
        std::ofstream(work / shot) << "shot";
    }
    TBackgroundRemovalInfo again = Info(brtNew);
    again.OutputFile.clear();
    ASSERT_EQ(Run(empty, again), "");
    EXPECT_EQ(again.GatheredFolder, gathered.string() + "-2");
    EXPECT_TRUE(again.ParFile.empty()); // no output name, no parameter file
    EXPECT_TRUE(fs::exists(gathered.string() + "-2/s1.jpg"));
}

TEST_F(BackgroundRemovalRun, FirstToolGetsThePlaceholderAndTheRecordsValues) {
    const std::string args = (home.Path() / "args.txt").string();
    Tool("clipora", {"args " + args, "out 20", "out 100"});
    TBackgroundRemovalInfo info = Info(brtQev);
    info.MarginValue = 10;
    info.ThresholdValue = 0.5;
    TBGRABitmap bitmap(5, 5);
    ASSERT_EQ(Run(bitmap, info), "");
    EXPECT_EQ(ReadLines(args),
              (TArgs{"Kavenda", info.Shot1, info.Shot2, info.Shot3, info.OutputFile, "10", "0.5"}));
    EXPECT_EQ(bitmap.Width(), 5); // no output written: the picture stays
    EXPECT_EQ(ReadLines(gathered / "out.par"),
              (TArgs{info.Shot1 + "\r", info.Shot2 + "\r", info.Shot3 + "\r", info.OutputFile + "\r", "10\r",
                     "0.5\r", "-opa\r", "80\r", "-den\r", "120\r", "-sm\r", "4\r"}));
}

TEST_F(BackgroundRemovalRun, FailedRunsWriteNoParameterFileButGather) {
    struct TCase {
        TArgs script;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {{"out Checking Params...", "err ERROR: ERR_ROI_MASK_IS_EMPTY | roi", "exit 2"},
         "Please make sure the entire object fits in the frame and the edges are sharp and clearly visible"},
        {{"out T: 1.0s", "exit 0"}, "The background-removal tool ended without a result."},
        {{"out !#-opa,1!#", "exit 1"}, "Error executing external process: \r\n\r\n"},
    };
    for (const TCase& c : cases) {
        fs::remove_all(gathered);
        for (const char* shot : {"s1.jpg", "s2.jpg", "s3.jpg"}) {
            std::ofstream(work / shot) << "shot";
        }
        Tool("clipora2", c.script);
        TBackgroundRemovalInfo info = Info(brtNew);
        TBGRABitmap bitmap(5, 5);
        EXPECT_EQ(Run(bitmap, info), c.message);
        EXPECT_TRUE(fs::exists(gathered / "s1.jpg"));
        EXPECT_FALSE(fs::exists(gathered / "out.par"));
        EXPECT_FALSE(fs::exists(work / "out.par"));
    }

    // A missing tool fails the same way and starts nothing.
    fs::remove_all(home.Path() / "program");
    TBackgroundRemovalInfo info = Info(brtNew);
    TBGRABitmap bitmap(5, 5);
    EXPECT_NE(Run(bitmap, info).find("Cannot start"), std::string::npos);
}

} // namespace

namespace {

// A backlit pair: a dark ellipse on a bright backdrop (mask shot) and the same ellipse coloured on grey.
void WriteShots(const fs::path& front, const fs::path& backlit, int width, int height) {
    TBGRABitmap frontShot(width, height, TBGRAPixel{200, 200, 200, 255});
    TBGRABitmap backlitShot(width, height, TBGRAPixel{245, 245, 245, 255});
    const double cx = width / 2.0, cy = height * 0.55, rx = width / 5.0, ry = height / 4.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy <= 1) {
                frontShot.SetPixel(x, y, TBGRAPixel{180, 90, 40, 255});
                backlitShot.SetPixel(x, y, TBGRAPixel{30, 25, 25, 255});
            }
        }
    }
    SaveImageToFile(frontShot, front, 95, "default", 0, 0);
    SaveImageToFile(backlitShot, backlit, 95, "default", 0, 0);
}

TEST_F(BackgroundRemovalRun, TheRealSecondToolCutsOutTheObject) {
    SetProgramFolder(KAVENDA_PROGRAM_DIR);
    TBackgroundRemovalInfo info = Info(brtNew);
    info.Shot3.clear();
    WriteShots(info.Shot1, info.Shot2, 360, 240);
    info.Params.UseDefaultParams = true;
    info.Params.Opacity = info.Params.Density = 12345; // outside the tool's range: replaced by its result
    TBGRABitmap bitmap(360, 240);
    ASSERT_EQ(Run(bitmap, info), "");

    // The object stays opaque, the backdrop turns transparent.
    EXPECT_EQ(bitmap.Width(), 360);
    EXPECT_EQ(bitmap.GetPixel(180, 132).alpha, 255);
    EXPECT_EQ(bitmap.GetPixel(10, 10).alpha, 0);
    EXPECT_NE(info.Params.Opacity, 12345);
    EXPECT_NE(info.Params.Density, 12345);
    const TArgs par = ReadLines(gathered / "out.par");
    for (const char* name : {"s1.jpg", "s2.jpg", "out.png", "out-mask.png", "out.par"}) {
        EXPECT_TRUE(fs::exists(gathered / name)) << name;
    }
    const auto opa = std::find(par.begin(), par.end(), "-opa\r");
    ASSERT_NE(opa, par.end());
    EXPECT_EQ(*(opa + 1), std::to_string(info.Params.Opacity) + "\r");
    EXPECT_EQ(log.Count("Process exit code 0"), 1);
}

} // namespace
