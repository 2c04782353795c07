#include "core/file_utils.h"
#include "core/testing/recording_dialogs.h"
#include "core/testing/temp_home.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"
#include "publish/movie_builder.h"
#include "publish/video_creator_outputs.h"
#include "publish/video_creator_work.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A JPEG picture, or a PNG one for a ".png" name.
void WriteFrame(const fs::path& path, std::uint8_t shade, int width = 32, int height = 24) {
    const TBGRABitmap picture(width, height, TBGRAPixel{shade, 20, 200, 255});
    const auto bytes = path.extension() == ".png" ? TVyxWriterPNG().ImageWrite(picture)
                                                  : TVyxWriterJPEG().ImageWrite(picture);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TOutputsState RunToTheEnd(TVideoCreatorOutputs& outputs, bool saveFrames) {
    TOutputsState state = TOutputsState::osRunning;
    for (int i = 0; i < 3000 && state != TOutputsState::osFinished; ++i) {
        state = outputs.ProgressUpdate(saveFrames).Overall;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return state;
}

} // namespace

TEST(VideoOutputs, TheOverallStateAndTheNextMovieName) {
    const TSendProcessUIInfo idle, working{"", 0, 0, 0, 1}, done{"", 0, 0, 0, 4}, ok{"", 0, 0, 0, 5}, failed{"", 0, 0, 0, 6};
    EXPECT_EQ(OverallOutputsState(idle, idle, idle, idle), TOutputsState::osNothing);
    EXPECT_EQ(OverallOutputsState(done, ok, failed, done), TOutputsState::osFinished);
    EXPECT_EQ(OverallOutputsState(done, working, done, done), TOutputsState::osRunning);
    EXPECT_EQ(OverallOutputsState(done, idle, done, done), TOutputsState::osOther);

    TTempHome home;
    EXPECT_EQ(NextOutputMovieName(home.Path().string(), "Video", "MOV"), (home.Path() / "Video_001.mov").string());
    std::ofstream(home.Path() / "Video_001.avi") << "x";
    std::ofstream(home.Path() / "Video_002") << "x";
    EXPECT_EQ(NextOutputMovieName(home.Path().string(), "Video", "MP4"), (home.Path() / "Video_003.mp4").string());
}

TEST(VideoOutputs, SavingFramesAndMoviesEndsEveryRowAndARunAgainTakesTheNextName) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path destination = home.Path() / "D";
    for (int i = 1; i <= 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Photo%04d.jpg", i);
        WriteFrame(destination / name, static_cast<std::uint8_t>(i * 30));
    }
    TVideoCreatorParams params;
    params.Mode = 2;
    params.PresentationName = "Video";
    params.DestinationFolder = destination.string() + "/";
    params.PicturesPath = (destination / "Photo0001.jpg").string();
    TVideoCreatorWork work(params, nullptr);
    TVideoCreatorOutputs outputs(work);

    TVideoOutputChoice framesOnly;
    framesOnly.SaveFrames = true;
    framesOnly.Name = "Video";
    outputs.Run(framesOnly, nullptr);
    EXPECT_EQ(RunToTheEnd(outputs, true), TOutputsState::osFinished);
    EXPECT_EQ(work.FramesRow.Text, "Finished");
    // The series' own folder stays as it was: the copies go into a folder of their own.
    EXPECT_TRUE(fs::exists(destination / "Frames" / "Photo001.jpg"));
    EXPECT_TRUE(fs::exists(destination / "Frames" / "Photo008.jpg"));
    EXPECT_FALSE(fs::exists(destination / "Photo001.jpg"));

    TVideoOutputChoice movie;
    movie.SaveToFile = true;
    movie.Name = "Video";
    for (const char* expected : {"Video_001.mov", "Video_002.mov"}) {
        outputs.Run(movie, nullptr);
        EXPECT_EQ(fs::path(outputs.OutputMovie).filename(), expected);
        EXPECT_EQ(RunToTheEnd(outputs, false), TOutputsState::osFinished);
        EXPECT_EQ(outputs.MovieRow.Text, "File saved successfully!");
        EXPECT_GT(fs::file_size(outputs.OutputMovie), 0u);
    }
}

TEST(VideoOutputs, AMovieOfPicturesWithGapsAndMixedFormatsKeepsEveryPicture) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path pictures = home.Path() / "Pics";
    // 1,000 pictures numbered from 1 to 1,100 with every eleventh missing, every third one a PNG.
    int written = 0;
    for (int number = 1; written < 1000; ++number) {
        if (number % 11 == 0) {
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "Photo%04d.%s", number, number % 3 == 0 ? "png" : "jpg");
        WriteFrame(pictures / name, static_cast<std::uint8_t>(number), 16, 12);
        ++written;
    }
    TVideoCreatorParams params;
    params.Mode = 2;
    params.PresentationName = "Turn";
    params.DestinationFolder = (home.Path() / "D").string() + "/";
    params.PicturesPath = (pictures / "Photo0001.jpg").string();
    TVideoCreatorWork work(params, nullptr);
    const std::vector<std::string> frames = work.ListWorkPictures();
    ASSERT_EQ(frames.size(), 1000u);
    EXPECT_EQ(fs::path(frames.front()).filename(), "Photo0001.jpg");
    EXPECT_EQ(fs::path(frames.back()).filename(), "Photo1000.jpg") << "numbered without gaps, all JPEG";

    TVideoCreatorOutputs outputs(work);
    TVideoOutputChoice movie;
    movie.SaveToFile = true;
    movie.Name = "Turn";
    outputs.Run(movie, nullptr);
    EXPECT_EQ(RunToTheEnd(outputs, false), TOutputsState::osFinished);
    EXPECT_EQ(outputs.MovieRow.Text, "File saved successfully!");
    EXPECT_EQ(CountMovieFrames(outputs.OutputMovie), 1000);
}

TEST(VideoOutputs, ARunThatFailsBeforeItsOutputsStartEndsTheirRowsWithTheError) {
    TTempHome home;
    TDialogsRecorder dialogs;
    const fs::path destination = home.Path() / "Empty";
    fs::create_directories(destination);
    TVideoCreatorParams params;
    params.Mode = 2; // pictures, but the folder holds none
    params.DestinationFolder = destination.string() + "/";
    params.PicturesPath = (destination / "Photo0001.jpg").string();
    TVideoCreatorWork work(params, nullptr);
    TVideoCreatorOutputs outputs(work);

    TVideoOutputChoice choice;
    choice.SaveFrames = true;
    choice.SaveToFile = true;
    choice.SendToService = true;
    choice.Name = "Video";
    EXPECT_THROW(outputs.Run(choice, nullptr), std::runtime_error);
    // Nothing runs, so the run is over and "Run" can be pressed again.
    EXPECT_EQ(RunToTheEnd(outputs, false), TOutputsState::osFinished);
    for (const TSendProcessUIInfo* row : {&work.FramesRow, &outputs.MovieRow, &outputs.ServiceRow}) {
        EXPECT_EQ(row->State, RowStateFailed);
        EXPECT_EQ(row->Text, "Error: Extraction error");
    }
    EXPECT_EQ(outputs.YouTubeRow.State, RowStateFinished);
}
