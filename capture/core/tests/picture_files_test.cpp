#include "core/common_exceptions.h"
#include "core/file_utils.h"
#include "core/picture_files.h"
#include "core/testing/fake_camera_access.h"
#include "core/testing/full_folder.h"
#include "core/testing/temp_home.h"
#include "core/uievents.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <fstream>

namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

// 2024-03-05 07:08:09 local time.
system_clock::time_point FixedTime() {
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local));
}

void Touch(const fs::path& path, const std::string& content = "x") {
    std::ofstream(path, std::ios::binary) << content;
}

std::string Read(const fs::path& path) {
    return ReadFileText(path.string());
}

class TRecorder : public IUIEventListener {
public:
    void ProcessEvent(const TUIEvent& event) override {
        if (const auto* picture = dynamic_cast<const TCameraSavePictureSuccessUIEvent*>(&event)) {
            Saved.push_back(picture->FileName);
            Flags.push_back(picture->Flag);
        } else if (const auto* movie = dynamic_cast<const TCameraSaveMovieSuccessUIEvent*>(&event)) {
            Movies.push_back(movie->FileName);
        }
    }
    std::vector<std::string> Saved;
    std::vector<bool> Flags;
    std::vector<std::string> Movies;
};

class PictureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = home.Path() / "pics";
        fs::create_directories(folder);
        cameras.Events.AddListener(recorder);
    }
    void Drain() {
        while (cameras.Events.QueuedCount() > 0) {
            cameras.Events.OnTimer();
        }
    }
    TPictureInfo Info(const std::string& name, std::int32_t type = PictureTypeJpeg) {
        TPictureInfo info;
        info.Name = name;
        info.PictureType = type;
        info.Folder = folder.string();
        return info;
    }

    TTempHome home;
    fs::path folder;
    TFakeCameraAccess cameras;
    std::shared_ptr<TRecorder> recorder = std::make_shared<TRecorder>();
};

TEST(PictureNames, PatternTokens) {
    const auto now = FixedTime();
    const struct {
        const char* pattern;
        std::int32_t counter;
        const char* expected;
    } cases[] = {
        {"Photo", 1, "Photo001"},
        {"Photo", -1, "Photo"},
        {"Photo-[c3]-[yyyymmdd]", 1, "Photo-001-20240305"},
        {"Photo-[c3]-[yyyymmdd]", 2, "Photo-002-20240305"},
        {"P[c4]", 7, "P0007"},
        {"P[C]", 12, "P012"},
        {"P[c10]", 7, "P7"}, // only one digit is read
        {"P[c]", -1, "P"},   // no counter: the token goes
        {"[dp]x", 1, "x001"},
        {"[DP]x", -1, "x"},
        {"[hh]h[nn]m[ss]s", -1, "07h08m09s"},
        {"[c][yyyy]", 3, "0032024"}, // tokens right after each other both expand
        {"[[c]]", 1, "[[c]]001"},    // two brackets in a row are text
        {"a[b", 1, "a[b001"},
        {"a[]b", 1, "a[]b001"},
        {"[yyyy/mm/dd]", -1, "2024-03-05"}, // a date separator never makes a path
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandFileNamePattern(c.pattern, c.counter, now), c.expected) << c.pattern;
    }
}

TEST_F(PictureStoreTest, FreeNamesCountUpAndStopAtTheLimit) {
    const std::string dir = folder.string();
    EXPECT_EQ(GetFreeFileName(dir, "Photo", "jpg", -1), (folder / "Photo001.jpg").string());
    Touch(folder / "Photo001.jpg");
    EXPECT_EQ(GetFreeFileName(dir + "/", "Photo", "jpg", -1), (folder / "Photo002.jpg").string());
    Touch(folder / "Photo002.JPG"); // the extension's case does not make a name free
    EXPECT_EQ(GetFreeFileName(dir, "Photo", "jpg", -1), (folder / "Photo003.jpg").string());
    EXPECT_EQ(GetFreeFileName(dir, "Photo", "jpg", 7), (folder / "Photo007.jpg").string());

    EXPECT_EQ(GetFreeFileName(dir, "Fixed:", "jpg", -1), (folder / "Fixed.jpg").string());
    Touch(folder / "Fixed.jpg");
    try {
        GetFreeFileName(dir, "Fixed:", "jpg", -1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "File already exists or this name cannot be used: " +
                                             (folder / "Fixed.jpg").string() + ".");
    }
    EXPECT_THROW(GetFreeFileName(dir, "../x", "jpg", -1), std::runtime_error);

    for (int i = 1; i <= 999; ++i) {
        Touch(folder / ("Q" + ExpandFileNamePattern("", i) + ".jpg"));
    }
    try {
        GetFreeFileName(dir, "Q", "jpg", -1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Too many files in this directory.");
    }
}

TEST_F(PictureStoreTest, SavesUnderTheNextFreeNameAndAnnouncesIt) {
    const TBytes bytes{1, 2, 3};
    const std::string first = SavePictureOrMovieToDisk(nullptr, bytes, Info("P"), true, -1, "");
    const std::string second = SavePictureOrMovieToDisk(nullptr, bytes, Info("P"), false, -1, "");
    EXPECT_EQ(first, (folder / "P001.jpg").string());
    EXPECT_EQ(second, (folder / "P002.jpg").string());
    EXPECT_EQ(Read(first), "\x01\x02\x03");
    EXPECT_TRUE(recorder->Saved.empty()); // posted, not dispatched
    Drain();
    EXPECT_EQ(recorder->Saved, (std::vector<std::string>{first, second}));
    EXPECT_EQ(recorder->Flags, (std::vector<bool>{true, false}));

    EXPECT_EQ(SavePictureOrMovieToDisk(nullptr, bytes, Info("U", 0), false, -1, ""),
              (folder / "U001.unknown").string());
    EXPECT_EQ(SavePictureOrMovieToDisk(nullptr, bytes, Info("M", 12), false, -1, ""),
              (folder / "M001.mp4").string());
    Drain();
    EXPECT_EQ(recorder->Movies, (std::vector<std::string>{(folder / "M001.mp4").string()}));

    // Two cameras shooting together: the port goes in front.
    cameras.Count = 2;
    cameras.All = true;
    cameras.Port = 2;
    EXPECT_EQ(SavePictureOrMovieToDisk(nullptr, bytes, Info("P"), false, -1, ""),
              (folder / "C2_P001.jpg").string());

    TPictureInfo none = Info("P");
    none.Folder.clear();
    EXPECT_EQ(SavePictureOrMovieToDisk(nullptr, bytes, none, false, -1, ""), "");
}

TEST_F(PictureStoreTest, MovesASourceFileAndCreatesMissingFolders) {
    const fs::path source = home.Path() / "movie.tmp";
    Touch(source, "movie");
    TPictureInfo info = Info("V", 9);
    info.Folder = (folder / "new" / "deeper").string();
    const std::string path = SavePictureOrMovieToDisk(nullptr, TBytes(), info, false, -1, source.string());
    EXPECT_EQ(path, (folder / "new" / "deeper" / "V001.mov").string());
    EXPECT_EQ(Read(path), "movie");
    EXPECT_FALSE(fs::exists(source));
}

TEST_F(PictureStoreTest, ASourceFileOnAnotherFileSystemIsMovedWhole) {
    struct stat shm {};
    struct stat here {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(folder.c_str(), &here) != 0 || shm.st_dev == here.st_dev) {
        GTEST_SKIP() << "no second file system";
    }
    const fs::path source = fs::path("/dev/shm") / ("kv-move-" + std::to_string(::getpid()) + ".png");
    Touch(source, "clipped");
    const std::string path = SavePictureOrMovieToDisk(nullptr, TBytes(), Info("V", PictureTypePng), false, -1,
                                                      source.string());
    EXPECT_EQ(path, (folder / "V001.png").string());
    EXPECT_EQ(Read(path), "clipped");
    EXPECT_FALSE(fs::exists(source));

    // The target's name is taken: nothing is replaced and the source stays.
    Touch(source, "second");
    EXPECT_EQ(RenameNoReplace(source.string(), path), std::errc::file_exists);
    EXPECT_EQ(Read(path), "clipped");
    EXPECT_TRUE(fs::exists(source));
    fs::remove(source);
}

TEST_F(PictureStoreTest, AFolderOnAnotherFileSystemIsMovedWholeOrNotAtAll) {
    struct stat shm {};
    struct stat here {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(folder.c_str(), &here) != 0 || shm.st_dev == here.st_dev) {
        GTEST_SKIP() << "no second file system";
    }
    const fs::path source = fs::path("/dev/shm") / ("kv-move-" + std::to_string(::getpid()) + ".mask");
    fs::create_directories(source / "work");
    Touch(source / "mask.png", "mask");
    Touch(source / "work" / "shot.jpg", "shot");
    const fs::path target = folder / "P001.mask";
    ASSERT_FALSE(RenameNoReplace(source.string(), target.string()));
    EXPECT_EQ(Read(target / "mask.png"), "mask");
    EXPECT_EQ(Read(target / "work" / "shot.jpg"), "shot");
    EXPECT_FALSE(fs::exists(source));

    // A taken target keeps both folders as they were.
    fs::create_directories(source);
    Touch(source / "mask.png", "second");
    EXPECT_EQ(RenameNoReplace(source.string(), target.string()), std::errc::file_exists);
    EXPECT_EQ(Read(target / "mask.png"), "mask");
    EXPECT_EQ(Read(source / "mask.png"), "second");

    // A tree that cannot be copied whole leaves nothing at the target and the source in place.
    fs::create_symlink("mask.png", source / "link");
    const fs::path other = folder / "P002.mask";
    EXPECT_TRUE(RenameNoReplace(source.string(), other.string()));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(Read(source / "mask.png"), "second");
    fs::remove_all(source);
}

TEST_F(PictureStoreTest, AFolderThatCannotBeMadeIsReported) {
    Touch(folder / "taken");
    TPictureInfo info = Info("P");
    info.Folder = (folder / "taken" / "sub").string();
    try {
        SavePictureOrMovieToDisk(nullptr, TBytes{1}, info, false, -1, "");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Saving Picture to disk failed!\r\n\r\nCannot create destination folder " + info.Folder);
    }
    EXPECT_TRUE(recorder->Saved.empty());
}

TEST_F(PictureStoreTest, FailuresAreReportedAndOverwriteNothing) {
    Touch(folder / "P001.jpg", "old");
    // A fixed counter whose name is taken fails instead of replacing the file.
    EXPECT_THROW(SavePictureOrMovieToDisk(nullptr, TBytes{1}, Info("P"), false, 1, ""), std::runtime_error);
    EXPECT_EQ(Read(folder / "P001.jpg"), "old");

    // A folder that cannot be written to; permissions do not bind root, a file size limit does.
    {
        std::optional<TFileSizeLimit> nothing;
        if (::geteuid() == 0) {
            nothing.emplace(0);
        } else {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        try {
            SavePictureOrMovieToDisk(nullptr, TBytes{1}, Info("P"), false, -1, "");
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Saving Picture to disk failed!\r\n\r\nCannot write file ", 0),
                      0u)
                << e.what();
        }
        fs::permissions(folder, fs::perms::owner_all);
    }
    EXPECT_EQ(Read(folder / "P001.jpg"), "old");
    EXPECT_FALSE(fs::exists(folder / "P002.jpg"));
}

TEST_F(PictureStoreTest, APictureWriteKilledHalfWayLeavesNothingUnderTheFinalName) {
    const TBytes bytes(3 << 20, 0x5A); // written in three blocks
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetFileWriteObserver([](const std::string&, std::size_t) { ::raise(SIGKILL); });
        try {
            SavePictureOrMovieToDisk(nullptr, bytes, Info("Photo"), false, -1, "");
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not stopped";
    EXPECT_FALSE(PathExists((folder / "Photo001.jpg").string()));
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(folder)) {
        leftovers.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_TRUE(IsWriteLeftoverName(leftovers[0])) << leftovers[0];

    // The next start clears what the killed writer left; a writer that still runs keeps its file.
    Touch(folder / ("." + std::string("P.jpg") + ".kvpart-" + std::to_string(::getpid()) + "-abcdef"));
    fs::create_directories(folder / "Series_001");
    Touch(folder / "Series_001" / (".P.jpg.kvpart-" + std::to_string(child) + "-abcdef"));
    Touch(folder / "Series_001" / "P.kvpart-1-abcdef"); // not one of ours
    EXPECT_EQ(RemoveWriteLeftovers(folder.string()), 2);
    EXPECT_FALSE(fs::exists(folder / leftovers[0]));
    EXPECT_TRUE(fs::exists(folder / "Series_001" / "P.kvpart-1-abcdef"));
    EXPECT_EQ(SavePictureOrMovieToDisk(nullptr, bytes, Info("Photo"), false, -1, ""),
              (folder / "Photo001.jpg").string());
    EXPECT_EQ(fs::file_size(folder / "Photo001.jpg"), bytes.size());
}

TEST_F(PictureStoreTest, AFullPictureDiskIsReportedAndLeavesNoPartialPicture) {
    // A small file system where this process may mount one; a limit on file sizes, which needs no mount,
    // in any case.
    for (const TFullDisk how : {TFullDisk::Mount, TFullDisk::FileSizeLimit}) {
        const TFullFolder full(folder, how);
        SCOPED_TRACE(full.Mounted() ? "mounted" : "file size limit");
        try {
            SavePictureOrMovieToDisk(nullptr, TBytes(1 << 20, 1), Info("Photo"), false, -1, "");
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            const int reason = full.Mounted() ? ENOSPC : EFBIG;
            EXPECT_NE(std::string(e.what()).find(std::error_code(reason, std::generic_category()).message()),
                      std::string::npos)
                << e.what();
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename(), "filler");
        }
    }
}

TEST_F(PictureStoreTest, WritesAndRenamesNeverReplace) {
    Touch(folder / "a", "a");
    Touch(folder / "b", "b");
    EXPECT_EQ(WriteNewFile((folder / "a").string(), TBytes{'n'}), std::errc::file_exists);
    EXPECT_EQ(RenameNoReplace((folder / "b").string(), (folder / "a").string()), std::errc::file_exists);
    EXPECT_EQ(Read(folder / "a"), "a");
    EXPECT_EQ(Read(folder / "b"), "b");
}

TEST_F(PictureStoreTest, PicturesMoveAndGoWithTheirMaskFolders) {
    Touch(folder / "A.jpg");
    fs::create_directory(folder / "A.jpg.mask");
    Touch(folder / "A.jpg.mask" / "mask.png");

    ASSERT_TRUE(RenamePictureFile((folder / "A.jpg").string(), (folder / "B.jpg").string()));
    EXPECT_TRUE(fs::exists(folder / "B.jpg.mask" / "mask.png"));
    EXPECT_FALSE(fs::exists(folder / "A.jpg.mask"));

    // A taken name: nothing moves, nothing is replaced.
    Touch(folder / "C.jpg", "c");
    EXPECT_FALSE(RenamePictureFile((folder / "B.jpg").string(), (folder / "C.jpg").string()));
    EXPECT_TRUE(fs::exists(folder / "B.jpg"));
    EXPECT_EQ(Read(folder / "C.jpg"), "c");
    // The mask folder's name is taken: the picture stays beside its own mask.
    fs::create_directory(folder / "D.jpg.mask");
    EXPECT_FALSE(RenamePictureFile((folder / "B.jpg").string(), (folder / "D.jpg").string()));
    EXPECT_TRUE(fs::exists(folder / "B.jpg"));
    EXPECT_TRUE(fs::exists(folder / "B.jpg.mask"));

    ASSERT_TRUE(DeletePictureFile((folder / "B.jpg").string()));
    EXPECT_FALSE(fs::exists(folder / "B.jpg"));
    EXPECT_FALSE(fs::exists(folder / "B.jpg.mask"));
    fs::create_directory(folder / "E.jpg.mask");
    EXPECT_FALSE(DeletePictureFile((folder / "E.jpg").string())); // no picture: the mask stays
    EXPECT_TRUE(fs::exists(folder / "E.jpg.mask"));
}

TEST_F(PictureStoreTest, ValidatingANameLeavesTheFolderAsItWas) {
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"", "File name cannot be empty."},
        {"  ", "File name cannot be empty."},
        {"a:b", "File name is not correct."},
        {"a/b", "File name is not correct."},
        {"ok.jpg", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidateFileName(c.name, folder.string(), true), c.error) << c.name;
    }
    EXPECT_TRUE(fs::is_empty(folder));

    // An existing file is proved writable without being emptied or deleted.
    Touch(folder / "keep.jpg", "precious");
    EXPECT_EQ(ValidateFileName("keep.jpg", folder.string(), false), "");
    EXPECT_EQ(Read(folder / "keep.jpg"), "precious");
    EXPECT_EQ(ValidateFileName("keep.jpg", folder.string(), true),
              "File already exists or this name cannot be used: " + (folder / "keep.jpg").string() + ".");

    // Folders the check had to create are gone again.
    EXPECT_EQ(ValidateFileName("x.jpg", (folder / "n1" / "n2").string(), true), "");
    EXPECT_FALSE(fs::exists(folder / "n1"));
}

TEST_F(PictureStoreTest, SeriesNamesReuseEmptyFolders) {
    EXPECT_EQ(GetNextSeriesName(folder.string(), "Shoe", 3, 24), "Shoe_001_3V24H");
    fs::create_directory(folder / "Shoe_001_1V8H");
    EXPECT_EQ(GetNextSeriesName(folder.string(), "Shoe", 3, 24), "Shoe_001_3V24H");
    Touch(folder / "Shoe_001_1V8H" / "a.jpg");
    EXPECT_EQ(GetNextSeriesName(folder.string(), "Shoe", 3, 24), "Shoe_002_3V24H");
    EXPECT_TRUE(IsMultiRowPictureName("Shoe_002_3V24H"));
    EXPECT_FALSE(IsMultiRowPictureName("Shoe_002"));
    EXPECT_FALSE(IsMultiRowPictureName("Shoe_002_3v24h"));
    EXPECT_TRUE(FileOrFolderExists((folder / "Shoe_001_*").string(), false));
    EXPECT_FALSE(FileOrFolderExists((folder / "Shoe_009_*").string(), false));
    EXPECT_TRUE(FileOrFolderExists(folder.string(), true));
    EXPECT_FALSE(FileOrFolderExists((folder / "Shoe_001_1V8H" / "a.jpg").string(), true));
}

TEST(PictureRules, TypesExtensionsAndCharacters) {
    EXPECT_EQ(PictureTypeExtension(0), "unknown");
    EXPECT_EQ(PictureTypeExtension(13), "mxf");
    EXPECT_EQ(PictureTypeExtension(14), "");
    EXPECT_TRUE(IsRawPictureType(7));
    EXPECT_FALSE(IsRawPictureType(8));
    EXPECT_TRUE(IsMoviePictureType(9));
    EXPECT_FALSE(IsMoviePictureType(8));
    EXPECT_TRUE(IsRawFileExtension("a.CR2", false));
    EXPECT_TRUE(IsRawFileExtension(".nef", true));
    EXPECT_FALSE(IsRawFileExtension("a.jpg", false));
    EXPECT_EQ(MoviePictureTypeOfFile("MVI_0001.MOV "), 9);
    EXPECT_EQ(MoviePictureTypeOfFile("a.b.Mxf"), 13);
    EXPECT_EQ(MoviePictureTypeOfFile("clip.mp4.jpg"), 0);
    EXPECT_EQ(MoviePictureTypeOfFile("mov"), 0);

    EXPECT_TRUE(IsValidFileName("Shoe_(1),a-b.c", false));
    EXPECT_FALSE(IsValidFileName("50%", false));
    EXPECT_TRUE(IsValidFileName("50%&'", true));
    EXPECT_FALSE(IsValidFileName("", true));
    EXPECT_TRUE(IsValidFileNameChar('\b'));
    EXPECT_FALSE(IsValidFileNameChar(' '));

    EXPECT_NO_THROW(CheckPathCharacters("/home/ann/Bilder/Schuhe Größe 42"));
    for (const std::string& bad : std::vector<std::string>{"/a|b", "/a*b", "/a\\b", "/a\nb", "/a\xff"}) {
        EXPECT_THROW(CheckPathCharacters(bad), TInvalidCharactersInPathException) << bad;
    }
}

} // namespace
