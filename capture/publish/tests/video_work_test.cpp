#include "core/child_process.h"
#include "core/common_exceptions.h"
#include "core/file_utils.h"
#include "core/testing/fake_tool.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "imaging/frame_extraction.h"
#include "imaging/picture_files.h"
#include "imaging/png_codec.h"
#include "publish/video_creator_work.h"
#include "publish/video_recording_devices.h"
#include "publish/video_tools.h"
#include "publish/video_work_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& path) {
    return ReadFileText(path.string());
}

void Touch(const fs::path& path, const std::string& content = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        names.push_back(fs::path(path).filename().string());
    }
    return names;
}

// A movie of Seconds at Rate frames a second, made by ffmpeg.
void MakeMovie(const fs::path& path, double seconds, int rate) {
    TChildProcess ffmpeg;
    ffmpeg.Executable = FFmpegPath();
    ffmpeg.Parameters = {"-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                         "testsrc=size=64x48:rate=" + std::to_string(rate) + ":duration=" + std::to_string(seconds),
                         "-pix_fmt", "yuv420p", path.string()};
    ffmpeg.UsePipes = false;
    ffmpeg.Start();
    ffmpeg.WaitForExit(-1);
    ASSERT_EQ(ffmpeg.ExitCode(), 0);
}

class TFakeDevices : public IVideoRecordingDevices {
public:
    bool Platform = true;
    bool Camera = true;
    bool Accepts = true;
    bool Running = false;
    std::vector<std::string> Calls;
    std::function<void(int)> Hook;

    bool PlatformConnected() override { return Platform; }
    bool CameraConnected() override { return Camera; }
    void SetLiveViewTimerEnabled(bool enabled) override { Calls.push_back(enabled ? "live on" : "live off"); }
    void SetCameraPictureNameAndPath(const std::string& name, const std::string& path) override {
        Calls.push_back("name " + name + " in " + path);
    }
    bool StartVideoProgram() override {
        Calls.push_back("start");
        return Accepts;
    }
    bool VideoProgramRunning() override { return Running; }
    void StopVideoProgram() override { Calls.push_back("stop"); }
    void CancelVideoProgram() override { Calls.push_back("cancel"); }
    void SetVideoStepHook(std::function<void(int)> hook) override {
        Hook = std::move(hook);
        Calls.push_back(Hook ? "hook" : "unhook");
    }
};

TVideoCreatorParams Params(int mode, const fs::path& destination, const std::string& movie = std::string()) {
    TVideoCreatorParams params;
    params.Mode = mode;
    params.MovieFile = movie;
    params.PresentationName = "Video";
    params.DestinationFolder = destination.string() + "/";
    return params;
}

} // namespace

TEST(VideoWorkFile, TheFrameListIsReadWrittenOnceAndKeepsQuotedPaths) {
    TTempHome home;
    const fs::path folder = home.Path() / "Video_original_tmp";
    fs::create_directories(folder);
    TVideoCreatorInfoIni file(folder.string());
    EXPECT_TRUE(file.GetFiles().empty());
    EXPECT_FALSE(fs::exists(folder / "info.ini"));

    const std::vector<std::string> frames = {(folder / "Photo0001.jpg").string(), (folder / "my frame 2.jpg").string()};
    file.SetFiles(frames);
    EXPECT_EQ(Text(folder / "info.ini"),
              "[files]\nfiles=" + frames[0] + ",\"" + frames[1] + "\"\n");
    // An unchanged list writes nothing: a line added by hand stays.
    std::ofstream(folder / "info.ini", std::ios::app) << "[other]\nkey=1\n";
    file.SetFiles(frames);
    EXPECT_NE(Text(folder / "info.ini").find("[other]"), std::string::npos);

    TVideoCreatorInfoIni again(folder.string());
    EXPECT_EQ(again.GetFiles(), frames);
    again.SetFiles({frames[0]});
    EXPECT_EQ(Text(folder / "info.ini"), "[files]\nfiles=" + frames[0] + "\n[other]\nkey=1\n");
}

TEST(VideoProbe, DurationAndFrameRateAreReadFromFFmpegsWords) {
    struct TCase {
        const char* Output;
        std::int32_t Duration;
        std::int64_t FrameRate;
    };
    const TCase cases[] = {
        {"  Duration: 00:00:12.90, start: 0.0, bitrate: 15012 kb/s\n"
         "  Stream #0:0: Video: h264, yuv420p, 1920x1080, 15000 kb/s, 29.97 fps, 29.97 tbr\n",
         12, 299700},
        {"  Duration: 01:02:03.00, bitrate: 1 kb/s\n  Stream #0:0: Video: mjpeg, 640x480, 25 fps, 25 tbr\n", 3723,
         250000},
        {"  Duration: N/A, bitrate: N/A\n", -1, 0},
        {"garbage", -1, 0},
    };
    for (const TCase& c : cases) {
        TVideoMovieInfo info;
        ParseVideoFFMPEGInfo(c.Output, info);
        EXPECT_EQ(info.Duration, c.Duration) << c.Output;
        EXPECT_EQ(info.FrameRate, c.FrameRate) << c.Output;
    }
    EXPECT_EQ(GetVideoFFMPEGInfo("").Duration, -1);
    EXPECT_EQ(GetVideoFFMPEGInfo("/no/such/movie.mov").FrameRate, 0);

    TTempHome home;
    MakeMovie(home.Path() / "clip.mp4", 2.9, 10);
    const TVideoMovieInfo clip = GetVideoFFMPEGInfo((home.Path() / "clip.mp4").string());
    EXPECT_EQ(clip.Duration, 2);
    EXPECT_EQ(clip.FrameRate, 100000);
}

TEST(VideoCreatorRules, NamesSizesAndFrameChoices) {
    EXPECT_EQ(PresentationNameFromMovie("/pics/Video_original.mov"), "Video");
    EXPECT_EQ(PresentationNameFromMovie("/pics/My_Video_original.mov"), "My");
    EXPECT_EQ(PresentationNameFromMovie("/pics/Whole.mov"), "Whole");
    EXPECT_TRUE(checkIfFileIsOriginal("/a/Video_original.MOV"));
    EXPECT_FALSE(checkIfFileIsOriginal("/a/My_Video_original.mov"));
    EXPECT_FALSE(checkIfFileIsOriginal("/a/Video_003.mov"));

    EXPECT_EQ(MovieSizeText(1572864), "Video size: 1.5 MB");
    EXPECT_EQ(MovieSizeText(600000), "Video size: 0.6 MB"); // 0.57 rounds to 1
    EXPECT_EQ(MovieSizeText(400000), "Video size: 390.6 KB");
    EXPECT_EQ(MovieSizeText(512), "Video size: 512 B");

    EXPECT_EQ(PresentationChoiceAfterExtractionChange("30", "120"), "30");
    EXPECT_EQ(PresentationChoiceAfterExtractionChange("Max", "120"), "120");
    std::string fitting;
    EXPECT_TRUE(PresentationChoiceExceedsExtraction("30", "150", fitting));
    EXPECT_EQ(fitting, "30");
    EXPECT_TRUE(PresentationChoiceExceedsExtraction("10", "30", fitting));
    EXPECT_EQ(fitting, "");
    EXPECT_FALSE(PresentationChoiceExceedsExtraction("Max", "150", fitting));

    std::vector<std::string> frames;
    for (int i = 0; i < 300; ++i) {
        frames.push_back(std::to_string(i));
    }
    const auto kept = EvenlySpreadFrames(frames, 120);
    ASSERT_EQ(kept.size(), 120u);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(kept[static_cast<std::size_t>(i)], std::to_string(static_cast<int>(std::nearbyint(i * 299.0 / 119))));
    }
    EXPECT_EQ(kept.front(), "0");
    EXPECT_EQ(kept.back(), "299");
    EXPECT_EQ(EvenlySpreadFrames(frames, 500).size(), 300u);

    EXPECT_EQ(StepAfterBack(3), 0);
    EXPECT_EQ(StepAfterBack(4), 2);
}

TEST(VideoCreatorWork, SetUpChecksAndTheRecordingStart) {
    TTempHome home;
    TDialogsRecorder dialogs;
    auto devices = std::make_shared<TFakeDevices>();
    {
        TVideoCreatorWork work(Params(0, home.Path() / "Serie_001_1V0H"), devices);
        ASSERT_TRUE(devices->Hook);
        try {
            work.ConfirmSetup("", "/x");
            FAIL();
        } catch (const TIntendedException& error) {
            EXPECT_STREQ(error.what(), "Name of presentation and directory cannot be empty!");
        }
        EXPECT_THROW(work.ConfirmSetup("bad/name", home.Path().string()), TIntendedException);
        Touch(home.Path() / "Taken_original.mov");
        EXPECT_FALSE(work.ConfirmSetup("Taken", home.Path().string()));
        ASSERT_EQ(dialogs->Boxes.size(), 1u);
        EXPECT_EQ(dialogs->Boxes[0].Text, "Video presentation with this name already exists.\r\nPlease use different name.");
        EXPECT_EQ(dialogs->Boxes[0].Caption, "Video Creator");
        EXPECT_TRUE(work.ConfirmSetup("Fresh", home.Path().string()));
        EXPECT_EQ(work.DestinationFolder, home.Path().string() + "/");

        devices->Calls.clear();
        bool shown = false;
        EXPECT_TRUE(work.StartRecording("Fresh", "/dest/", [&] { shown = true; }));
        EXPECT_TRUE(shown);
        EXPECT_EQ(devices->Calls,
                  (std::vector<std::string>{"live off", "name Fresh_original: in /dest/", "start", "live on"}));

        devices->Calls.clear();
        devices->Camera = false;
        try {
            work.StartRecording("Fresh", "/dest/", nullptr);
            FAIL();
        } catch (const TIntendedException& error) {
            EXPECT_STREQ(error.what(), "Camera is not connected!");
        }
        EXPECT_EQ(devices->Calls, (std::vector<std::string>{"live off", "live on"}));
        devices->Camera = true;
        devices->Accepts = false;
        EXPECT_THROW(work.StartRecording("Fresh", "/dest/", nullptr), TIntendedException);
        devices->Platform = false;
        devices->Calls.clear();
        EXPECT_FALSE(work.StartRecording("Fresh", "/dest/", nullptr));
        EXPECT_TRUE(devices->Calls.empty());

        devices->Running = true;
        work.StopRecording();
        work.AbortRecording();
        EXPECT_EQ(devices->Calls, (std::vector<std::string>{"stop", "cancel"}));
    }
    EXPECT_FALSE(devices->Hook);
}

TEST(VideoCreatorWork, TheWorkFolderIsResumedOrEmptiedAndPicturesAreCopiedIn) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path destination = home.Path() / "D";
    const std::string movie = (destination / "Video_original.mov").string();
    Touch(destination / "Video_original_tmp" / "Photo0001.jpg");
    Touch(destination / "Video_original_tmp" / "operations.json");
    dialogs->Answer = IDYES;
    {
        TVideoCreatorWork work(Params(1, destination, movie), nullptr);
        EXPECT_EQ(work.WorkFolder(), (destination / "Video_original_tmp").string() + "/");
        EXPECT_TRUE(fs::exists(work.OperationsFile()));
        EXPECT_EQ(dialogs->Boxes.back().Text, "Do you want to continue previous work with this video?");
    }
    dialogs->Answer = IDNO;
    {
        TVideoCreatorWork work(Params(1, destination, movie), nullptr);
        EXPECT_TRUE(fs::is_empty(work.WorkFolder()));
        EXPECT_TRUE(work.CloseQuery()); // No: the work folder goes
        EXPECT_FALSE(fs::exists(destination / "Video_original_tmp"));
    }
    // Pictures: the work folder is "_tmp", filled with the picture folder's pictures.
    // They become the numbered JPEG frames in name order; a PNG is turned into JPEG, a JPEG is copied.
    const fs::path pictures = home.Path() / "Pics";
    Touch(pictures / "a.JPG", "jpeg bytes");
    const std::vector<std::uint8_t> png =
        TVyxWriterPNG().ImageWrite(TBGRABitmap(6, 4, TBGRAPixel{1, 2, 3, 255}));
    Touch(pictures / "b.png", std::string(png.begin(), png.end()));
    Touch(pictures / "notes.txt");
    TVideoCreatorParams params = Params(2, destination);
    params.PicturesPath = (pictures / "a.JPG").string();
    TVideoCreatorWork work(params, nullptr);
    EXPECT_EQ(work.WorkFolder(), (destination / "_tmp").string() + "/");
    const auto frames = work.ListWorkPictures();
    EXPECT_EQ(Names(frames), (std::vector<std::string>{"Photo0001.jpg", "Photo0002.jpg"}));
    EXPECT_EQ(Text(frames[0]), "jpeg bytes");
    EXPECT_EQ(GetImageFileSize(frames[1]), (TSize{6, 4}));
    EXPECT_EQ(Text(frames[1]).substr(0, 2), "\xFF\xD8") << "a JPEG file";
    dialogs->Answer = IDCANCEL;
    EXPECT_FALSE(work.CloseQuery());
}

TEST(VideoCreatorWork, FramesAreExtractedRenamedInOrderAndRecorded) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path destination = home.Path() / "D";
    fs::create_directories(destination);
    const std::string movie = (destination / "Video_original.mp4").string();
    MakeMovie(movie, 2.0, 10);
    TVideoCreatorWork work(Params(1, destination, movie), nullptr);
    const std::string first = work.ExtractFrames(std::string(), "Max");
    EXPECT_EQ(fs::path(first).filename(), "Photo0001.jpg");
    EXPECT_EQ(work.MovieDuration, 2);
    EXPECT_EQ(work.ExtractedFrameCount, 20);
    const auto frames = work.ListWorkPictures();
    ASSERT_EQ(frames.size(), 20u);
    EXPECT_EQ(fs::path(frames.back()).filename(), "Photo0020.jpg");
    EXPECT_EQ(work.WorkFile().GetFiles(), frames);
    EXPECT_TRUE(work.ExtractionChoiceLocked());
    EXPECT_EQ(work.ResumedFrameCountText(), "20");

    // A numeric choice: 12 frames of a 2 s movie are taken at 6 a second, then thinned to 12.
    const fs::path other = home.Path() / "E";
    TVideoCreatorWork fewer(Params(1, other, movie), nullptr);
    fewer.DestinationFolder = other.string() + "/";
    fewer.ExtractFrames(std::string(), "12");
    EXPECT_EQ(fewer.ExtractedFrameCount, 12);
    EXPECT_EQ(fs::path(fewer.ListWorkPictures().back()).filename(), "Photo0012.jpg");
}

TEST(VideoCreatorWork, AResumedWorkKnowsItsFramesAndTheMoviesDuration) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path destination = home.Path() / "D";
    fs::create_directories(destination);
    const std::string movie = (destination / "Video_original.mp4").string();
    MakeMovie(movie, 3.0, 8);
    {
        TVideoCreatorWork first(Params(1, destination, movie), nullptr);
        first.ExtractFrames(std::string(), "Max");
        ASSERT_EQ(first.ExtractedFrameCount, 24);
    }
    // Continuing that work: its frames are not extracted again, yet the movie is built at their rate.
    dialogs->Answer = IDYES;
    TVideoCreatorWork resumed(Params(1, destination, movie), nullptr);
    resumed.WorkFolder();
    EXPECT_EQ(resumed.ExtractedFrameCount, 24);
    EXPECT_EQ(resumed.MovieDuration, 3);
}

TEST(VideoCreatorWork, PicturesWithoutAMovieAreCopiedAndNumberedAndHelperFilesAreSkipped) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path destination = home.Path() / "D";
    Touch(destination / "Photo0003.jpg", "3");
    Touch(destination / "Photo0001.jpg", "1");
    Touch(destination / "Photo0002.jpg", "2");
    TVideoCreatorWork work(Params(2, destination), nullptr);
    work.PicturesPath = (home.Path() / "empty" / "x.jpg").string();
    work.ExtractFrames(std::string(), "Max");
    const auto frames = work.ListWorkPictures();
    EXPECT_EQ(Names(frames), (std::vector<std::string>{"Photo0001.jpg", "Photo0002.jpg", "Photo0003.jpg"}));
    EXPECT_EQ(Text(frames[2]), "3");
    EXPECT_EQ(work.MovieDuration, -1);
    Touch(fs::path(work.WorkFolder()) / "_mask.png");
    EXPECT_EQ(work.ListWorkPictures().size(), 3u);

    // Pictures whose names collide with the numbering keep their content.
    const fs::path mixed = home.Path() / "M";
    Touch(mixed / "Photo0002.jpg", "first");
    Touch(mixed / "Shot.jpg", "second");
    TVideoCreatorWork renaming(Params(2, mixed), nullptr);
    renaming.PicturesPath = (home.Path() / "empty" / "x.jpg").string();
    renaming.ExtractFrames(std::string(), "Max");
    const auto renamed = renaming.ListWorkPictures();
    ASSERT_EQ(renamed.size(), 2u);
    EXPECT_EQ(Text(renamed[0]), "first");
    EXPECT_EQ(Text(renamed[1]), "second");

    TVideoCreatorWork nothing(Params(2, home.Path() / "none"), nullptr);
    EXPECT_THROW(nothing.ExtractFrames(std::string(), "Max"), TIntendedException);
}

TEST(VideoCreatorWork, NumbersOfMoreDigitsKeepTheFrameOrder) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path destination = home.Path() / "D";
    Touch(destination / "shot10.jpg", "10");
    Touch(destination / "shot9.jpg", "9");
    Touch(destination / "shot100.jpg", "100");
    TVideoCreatorWork work(Params(2, destination), nullptr);
    work.ExtractFrames(std::string(), "Max");
    std::vector<std::string> contents;
    for (const std::string& frame : work.ListWorkPictures()) {
        contents.push_back(Text(frame));
    }
    EXPECT_EQ(contents, (std::vector<std::string>{"9", "10", "100"}));
    // Past 9999 the frame names grow a digit and still follow in order.
    Touch(fs::path(work.WorkFolder()) / "Photo10000.jpg");
    Touch(fs::path(work.WorkFolder()) / "Photo9999.jpg");
    EXPECT_EQ(Names(work.ListWorkPictures()), (std::vector<std::string>{"Photo0001.jpg", "Photo0002.jpg",
                                                                        "Photo0003.jpg", "Photo9999.jpg",
                                                                        "Photo10000.jpg"}));
}

TEST(VideoCreatorWork, TheEditorGetsTheFirstFrameAndLaterTheOperationFile) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path editor = home.Path() / "bin" / "Imprella";
    const fs::path arguments = home.Path() / "editor-args.txt";
    InstallFakeTool(editor, {"args " + arguments.string()});
    SetImageEditorPath(editor.string());
    const fs::path destination = home.Path() / "D";
    Touch(destination / "Photo0001.jpg");
    TVideoCreatorWork work(Params(2, destination), nullptr);
    work.PicturesPath = (destination / "Photo0001.jpg").string();
    const std::string first = work.WorkFolder() + "Photo0001.jpg";

    const auto waitForArguments = [&] {
        for (int i = 0; i < 500 && !fs::exists(arguments); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string text = Text(arguments);
        fs::remove(arguments);
        return text;
    };
    dialogs->Answer = IDNO;
    work.OpenEditor("120"); // a lower choice is warned about; No stops
    EXPECT_EQ(dialogs->Boxes.size(), 1u);
    EXPECT_FALSE(fs::exists(arguments));
    work.OpenEditor("Max");
    EXPECT_EQ(waitForArguments(), "tg\n" + first + "\n");
    Touch(work.OperationsFile(), "{}");
    work.OpenEditor("Max");
    EXPECT_EQ(waitForArguments(), "tge\n" + first + "\n" + work.OperationsFile() + "\n");
    work.RunEditorBatch();
    EXPECT_EQ(Text(arguments), "mim\n" + first + "\n" + work.OperationsFile() + "\n");

    SetImageEditorPath((home.Path() / "missing").string());
    work.OpenEditor("Max");
    EXPECT_EQ(dialogs->Boxes.back().Text, "Imprella Error - cannot find Editor");
    SetImageEditorPath(std::string());
}

TEST(VideoCreatorWork, FramesAreCopiedOutUnderFreeNames) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path destination = home.Path() / "D";
    for (const char* name : {"Photo0001.jpg", "Photo0002.jpg", "Photo0003.jpg"}) {
        Touch(destination / name, name);
    }
    TVideoCreatorWork work(Params(2, destination), nullptr);
    work.PicturesPath = (destination / "Photo0001.jpg").string();
    const fs::path out = home.Path() / "Out";
    Touch(out / "Photo001.jpg", "old");
    int repaints = 0;
    work.SaveFramesToFolder(out.string(), "Max", [&] { ++repaints; });
    EXPECT_EQ(Text(out / "Photo001.jpg"), "old");
    EXPECT_EQ(Text(out / "Photo002.jpg"), "Photo0001.jpg");
    EXPECT_EQ(Text(out / "Photo004.jpg"), "Photo0003.jpg");
    EXPECT_EQ(work.FramesRow, (TSendProcessUIInfo{"Finished", 2, 2, 7136355, 4}));
    EXPECT_EQ(repaints, 5);
}
