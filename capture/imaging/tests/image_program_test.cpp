#include "bgra/pixel_buffers.h"
#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/picture_files.h"
#include "core/testing/fake_tool.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "imaging/edit_commands.h"
#include "imaging/image_handlers_manager.h"
#include "imaging/image_program.h"
#include "imaging/picture_files.h"
#include "imaging/tests/test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Red on the left, blue on the right.
TBytes JpegPicture(int width, int height) {
    return JpegBytes(width, height, BGRA(220, 30, 30), BGRA(30, 30, 220));
}

TBGRABitmap Decode(const TBytes& bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    TBGRABitmap picture;
    ImageHandlers().CreateReaderForStream(in)->ImageRead(in, picture);
    return picture;
}

TURCommandPtr Rotate(float angle) {
    return std::make_shared<TURRotateCommand>(angle, 0, 0, 0, 0, true, "", -1);
}
TURCommandPtr Crop(TRect rect, bool keepSize = false) {
    return std::make_shared<TURCropCommand>(rect, keepSize, true, "", -1);
}
TURCommandPtr Resize(int width, int height, TPoint resolution = {300, 300}) {
    return std::make_shared<TURResizeCommand>(TRect{0, 0, width, height}, TPoint{72, 72}, resolution, true,
                                              "", -1);
}
TURCommandPtr Contrast(std::int32_t contrast) {
    TColorAdjustRecord adjust;
    adjust.Contrast = contrast;
    return std::make_shared<TURAdjustCommand>(adjust, true, "", -1);
}

class ImageProgramReplay : public ::testing::Test {
protected:
    ImageProgramReplay() { RegisterVyxImageHandlers(); }

    // Replays the commands (given in replay order) on a picture of the size.
    void Replay(std::vector<TURCommandPtr> commands, int width = 60, int height = 40) {
        stream = JpegPicture(width, height);
        info.PictureType = PictureTypeJpeg;
        info.Width = width;
        info.Height = height;
        program =
            TakeImageProgram(operations, std::move(commands), TSize{width / 2, height / 2}, TPoint{0, 96});
        PreEditOperations(operations, nullptr, stream, info, nullptr, TPictureInfo{}, additional, nullptr,
                          program);
    }

    TLogCapture log;
    TImageOperations operations;
    TBytes stream;
    TPictureInfo info;
    TImageProgramCommandAdditionalInfo additional;
    TImageProgram program;
};

TEST_F(ImageProgramReplay, AnEmptyProgramLeavesThePictureAsItIs) {
    additional.CameraRotation = 1;
    Replay({});
    EXPECT_EQ(stream, JpegPicture(60, 40));
    EXPECT_EQ(info.PictureType, PictureTypeJpeg);
    EXPECT_EQ(log.Count("Image loaded"), 0);
}

TEST_F(ImageProgramReplay, CropRotateAndColourAreAppliedInReplayOrder) {
    Replay({Crop(TRect{0, 0, 30, 40}), Rotate(90), Contrast(50)});
    EXPECT_EQ(info.PictureType, PictureTypeJpeg);
    const TBGRABitmap result = Decode(stream);
    ASSERT_EQ(result.Width(), 40);
    ASSERT_EQ(result.Height(), 30);
    // Only the red half is left; contrast raised it further.
    const TBGRAPixel middle = result.GetPixel(20, 15);
    EXPECT_GT(middle.red, 235);
    EXPECT_LT(middle.blue, 20);
    EXPECT_EQ(program.Resolution, (TPoint{72, 96}));
    EXPECT_EQ(log.Count("Image loaded from stream."), 1);
}

TEST_F(ImageProgramReplay, ACropAfterAResizeIsMappedOntoTheResizedPicture) {
    Replay({Resize(100, 50), Crop(TRect{20, 10, 120, 60})}, 200, 100);
    const TBGRABitmap result = Decode(stream);
    EXPECT_EQ(result.Width(), 50);
    EXPECT_EQ(result.Height(), 25);
    EXPECT_EQ(program.Resolution, (TPoint{300, 300}));
    // The crop from x 10 to 60 of the 100 wide picture holds the colour border at 50.
    EXPECT_GT(result.GetPixel(10, 12).red, 150);
    EXPECT_GT(result.GetPixel(45, 12).blue, 150);
}

TEST_F(ImageProgramReplay, TheCameraRotationTurnsThePictureBeforeTheSteps) {
    additional.CameraRotation = 3;
    Replay({Crop(TRect{0, 0, 40, 30})});
    const TBGRABitmap result = Decode(stream);
    EXPECT_EQ(result.Width(), 40);
    EXPECT_EQ(result.Height(), 30);
    // Turned counter-clockwise, the blue half is on top.
    EXPECT_GT(result.GetPixel(20, 5).blue, 150);
}

TEST_F(ImageProgramReplay, TransparentResultsArePngUnlessABackgroundColourFillsThem) {
    const TURCommandPtr rotate = Rotate(30); // the corners of the turned picture are transparent
    Replay({rotate});
    EXPECT_EQ(info.PictureType, PictureTypePng);
    EXPECT_EQ(Decode(stream).GetPixel(0, 0).alpha, 0);

    operations.PictureBackgroundColor = BGRA(0, 255, 0);
    Replay({rotate});
    EXPECT_EQ(info.PictureType, PictureTypeJpeg);
    const TBGRAPixel corner = Decode(stream).GetPixel(0, 0);
    EXPECT_GT(corner.green, 200);
    EXPECT_LT(corner.red, 60);
}

TEST_F(ImageProgramReplay, TheOverlayFollowsTheDisplayScale) {
    TBGRABitmap mark(6, 6, BGRA(0, 255, 0));
    Replay({std::make_shared<TURTextAndWatermarkCommand>(TPoint{5, 5}, mark, true, "text", -1)}, 60, 40);
    // Display 30 x 20: the mark lands at (10, 10) at its own size.
    const TBGRABitmap result = Decode(stream);
    EXPECT_GT(result.GetPixel(12, 12).green, 200);
    EXPECT_LT(result.GetPixel(8, 8).green, 100);
    EXPECT_LT(result.GetPixel(17, 17).green, 100);
}

TEST_F(ImageProgramReplay, AnUnreadablePictureFails) {
    program = TakeImageProgram(operations, {Rotate(90)}, TSize{}, TPoint{});
    stream = TBytes{1, 2, 3};
    EXPECT_THROW(PreEditOperations(operations, nullptr, stream, info, nullptr, TPictureInfo{}, additional,
                                   nullptr, program),
                 std::exception);
    EXPECT_EQ(stream, (TBytes{1, 2, 3}));
}

TEST_F(ImageProgramReplay, ACropWithoutAreaIsRefusedAndThePictureKept) {
    const TBytes original = JpegPicture(60, 40);
    for (const TRect& rect : {TRect{10, 10, 10, 30}, TRect{40, 10, 20, 30}, TRect{10, 30, 40, 5},
                              TRect{70, 0, 90, 40}, TRect{-30, -20, 0, 0}}) {
        try {
            Replay({Crop(rect), Contrast(10)});
            ADD_FAILURE() << rect.Left << "," << rect.Top << "," << rect.Right << "," << rect.Bottom;
        } catch (const TIntendedException& error) {
            EXPECT_NE(std::string(error.what()).find("Cannot crop"), std::string::npos);
        }
        EXPECT_EQ(stream, original);
        EXPECT_EQ(info.PictureType, PictureTypeJpeg);
        EXPECT_EQ(log.Count("all operations Delegated To CLIPORA2"), 0);
    }
    // Partly outside is still a crop of what lies inside.
    Replay({Crop(TRect{30, 20, 90, 60})});
    EXPECT_EQ(Decode(stream).Width(), 30);
}

// The digests are those of the results the capture program has always written: how the steps share
// threads and storage must not show in a single byte. Each program runs a second time on the storage
// the earlier replays left, as a worker of the queue does.
TEST_F(ImageProgramReplay, ResultsStayTheSameByteForByte) {
    TColorAdjustRecord colours;
    colours.Hue = 55;
    colours.HueMax = 100;
    colours.Saturation = 170;
    colours.SaturationMax = 300;
    colours.Brightness = 34000;
    colours.BrightnessMax = 65535;
    colours.GammaRed = 10;
    colours.GammaMin = -100;
    colours.GammaMax = 100;
    colours.Contrast = 20;
    TColorAdjustRecord sharpened = colours;
    sharpened.Sharpen = 5;
    TColorAdjustRecord darker;
    darker.Brightness = 20000;
    darker.BrightnessMax = 65535;
    TBGRABitmap mark(40, 30, BGRA(0, 200, 0, 160));
    mark.FillRect(TRect{10, 10, 30, 20}, BGRAPixelTransparent);
    const auto adjust = [](const TColorAdjustRecord& record) {
        return std::make_shared<TURAdjustCommand>(record, true, "", -1);
    };
    const auto transparent = std::make_shared<TURTransparentCommand>(120, 234, 231, 226, 0, 0, 0, 0, true, "",
                                                                      -1);
    struct TCase {
        const char* Name;
        std::vector<TURCommandPtr> Commands;
        int Width, Height;
        std::int32_t CameraRotation;
        TBGRAPixel Background;
        std::int32_t Type;
        std::uint64_t Digest;
    };
    const TCase cases[] = {
        {"crop, colours, half size", {Crop(TRect{32, 24, 608, 456}), adjust(colours), Resize(288, 216)},
         640, 480, 0, BGRAPixelTransparent, PictureTypeJpeg, 0xe46f386da90e9160},
        {"sharpened, odd sizes", {Crop(TRect{3, 5, 330, 247}), adjust(sharpened), Resize(200, 149)}, 333, 251,
         0, BGRAPixelTransparent, PictureTypeJpeg, 0xf44a421116a433b3},
        {"enlarged with a mark", {Resize(1000, 700), std::make_shared<TURTextAndWatermarkCommand>(
                                                         TPoint{40, 30}, mark, true, "text", -1)},
         640, 480, 0, BGRAPixelTransparent, PictureTypeJpeg, 0x1da16832700ccb79},
        {"turned, cut out, kept size", {Rotate(30), transparent, Crop(TRect{50, 40, 500, 400}, true)}, 640,
         480, 0, BGRAPixelTransparent, PictureTypePng, 0xba77d0720b7a58ae},
        {"camera turn, cut out on a colour", {transparent, adjust(darker)}, 480, 320, 1, BGRA(20, 40, 200),
         PictureTypeJpeg, 0x13a5e39d840dfa2c},
    };
    TPixelBuffers buffers;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBytes input = TexturedJpeg(c.Width, c.Height);
        operations.PictureBackgroundColor = c.Background;
        additional.CameraRotation = c.CameraRotation;
        for (int run = 0; run < 2; ++run) {
            std::optional<TPixelBufferScope> scope;
            if (run == 1) {
                scope.emplace(buffers);
            }
            stream = input;
            info = TPictureInfo{"Capture", PictureTypeJpeg, "", c.Width, c.Height};
            program = TakeImageProgram(operations, c.Commands, TSize{c.Width / 2, c.Height / 2}, TPoint{0, 96});
            PreEditOperations(operations, nullptr, stream, info, nullptr, TPictureInfo{}, additional, nullptr,
                              program);
            EXPECT_EQ(info.PictureType, c.Type);
            EXPECT_EQ(Fnv1a(stream), c.Digest) << std::hex << Fnv1a(stream);
        }
    }
}

class DelegatedReplay : public ImageProgramReplay {
protected:
    DelegatedReplay() {
        SetProgramFolder((home.Path() / "program").string());
        fs::create_directories(home.Path() / "work");
        TBGRABitmap cutOut(60, 40, BGRA(220, 30, 30));
        cutOut.FillRect(TRect{0, 0, 10, 40}, BGRAPixelTransparent);
        SaveImageToFile(cutOut, home.Path() / "cut.png", 95, "default", 0, 0);
        InstallFakeTool(home.Path() / "program" / "CLIPORA" / "clipora2",
                        {"args " + (home.Path() / "args.txt").string(),
                         "copy " + (home.Path() / "cut.png").string() + " -o",
                         "out !#-opa,1,-den,2,-sm,3!#"});
        TBackgroundRemovalInfo& removal = additional.BackgroundRemovalInfo;
        removal.ToolType = brtNew;
        removal.WorkFolder = (home.Path() / "work").string();
        removal.Shot1 = (home.Path() / "work" / "s1.jpg").string();
        removal.OutputFile = (home.Path() / "work" / "out.png").string();
        std::ofstream(removal.Shot1) << "shot";
    }
    ~DelegatedReplay() override { SetProgramFolder(std::string()); }

    std::vector<std::string> ToolArguments() const {
        std::ifstream in(home.Path() / "args.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TTempHome home;
};

TEST_F(DelegatedReplay, TheSecondToolRotatesCropsAndAdjusts) {
    Replay({Crop(TRect{2, 4, 50, 30}), Rotate(12.5f), Contrast(0),
            std::make_shared<TURBackgroundRemovalCommand>()});
    EXPECT_TRUE(stream.empty());
    EXPECT_EQ(info.PictureType, PictureTypePng);
    EXPECT_EQ(log.Count("all operations Delegated To CLIPORA2"), 1);
    EXPECT_EQ(log.Count("  ...passed to CLIPORA2"), 3);
    const std::vector<std::string> args = ToolArguments();
    for (const std::vector<std::string>& pair :
         {std::vector<std::string>{"-rot", "12.50"}, {"-c", "2,4,50,30,False"}, {"-con", "0"}}) {
        const auto at = std::find(args.begin(), args.end(), pair[0]);
        ASSERT_NE(at, args.end()) << pair[0];
        EXPECT_EQ(*(at + 1), pair[1]);
    }
    // The output stays where the tool wrote it: it is the result.
    EXPECT_TRUE(fs::exists(additional.BackgroundRemovalInfo.OutputFile));
    EXPECT_EQ(additional.BackgroundRemovalInfo.Params.Smooth, 3);

    // With a background colour the type stays.
    operations.PictureBackgroundColor = BGRA(255, 255, 255);
    Replay({std::make_shared<TURBackgroundRemovalCommand>()});
    EXPECT_EQ(info.PictureType, PictureTypeJpeg);
    EXPECT_TRUE(stream.empty());
}

TEST_F(DelegatedReplay, ACropWithoutAreaIsRefusedBeforeTheToolRuns) {
    EXPECT_THROW(Replay({Crop(TRect{20, 4, 20, 30}), std::make_shared<TURBackgroundRemovalCommand>()}),
                 TIntendedException);
    EXPECT_EQ(log.Count("all operations Delegated To CLIPORA2"), 0);
    EXPECT_FALSE(fs::exists(home.Path() / "args.txt"));
}

TEST_F(DelegatedReplay, AResizeStillLoadsThePictureAndTheOutputReplacesIt) {
    Replay({Resize(30, 20), std::make_shared<TURBackgroundRemovalCommand>()});
    EXPECT_EQ(info.PictureType, PictureTypePng);
    const TBGRABitmap result = Decode(stream);
    EXPECT_EQ(result.Width(), 60);
    EXPECT_EQ(result.GetPixel(2, 2).alpha, 0);
    EXPECT_EQ(log.Count("Image loaded from stream."), 1);
}

} // namespace
