// `cmake --install` into a fresh folder: the folder is laid out as the build's bin/, and the capture
// program and the console tools run from there.
#include "core/testing/temp_home.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The exit status of a shell command, or -1 when it did not exit.
int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One installation for the whole suite.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "kavenda-install-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
        prefix_ = root_ / "Program Folder"; // a blank in the path, as users' folders have
        installStatus_ =
            RunShell(std::string("'") + KAVENDA_CMAKE + "' --install '" + KAVENDA_BUILD_DIR + "' --prefix " +
                     Quoted(prefix_) + " > " + Quoted(root_ / "install.log") + " 2>&1");
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    void SetUp() override { ASSERT_EQ(installStatus_, 0) << FileText(root_ / "install.log"); }

    static inline fs::path root_;
    static inline fs::path prefix_;
    static inline int installStatus_ = -1;
};

} // namespace

TEST_F(Installed, TheFolderIsLaidOutAsTheBuildsProgramFolder) {
    const fs::path built = KAVENDA_PROGRAM_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        const fs::path relative = fs::relative(entry.path(), built);
        if (relative.extension() == ".txt") {
            continue; // a tool's log of a test run, not laid out by the build
        }
        EXPECT_TRUE(fs::exists(prefix_ / relative)) << relative;
    }
    for (const char* file :
         {"Kavenda", "Imprella", "Filtrano", "CLIPORA/clipora2", "CLIPORA/clipora", "Ostrivane/Ostrivane",
          "Plugins/libumbrafilter.so", "KavendaSimulated.md3", "NikonModulesList.ini", "Presets",
          "MPPresets.json", "config.json", "Filtrano.json", "languages/data", "languages/languages.ini",
          "license_pl.rtf", "lib/udev/rules.d/70-kavenda-cameras.rules"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
    }
    for (const char* program : {"kavenda", "imprella"}) {
        SCOPED_TRACE(program);
        const std::string entry =
            FileText(prefix_ / "share" / "applications" / (std::string(program) + ".desktop"));
        const fs::path icon =
            prefix_ / "share" / "icons" / "hicolor" / "scalable" / "apps" / (std::string(program) + ".svg");
        std::string name = program;
        name[0] = static_cast<char>(std::toupper(name[0]));
        EXPECT_NE(entry.find("Exec=\"" + (prefix_ / name).string() + "\""), std::string::npos) << entry;
        EXPECT_NE(entry.find("Icon=" + icon.string()), std::string::npos) << entry;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(icon)));
        EXPECT_NE(FileText(icon).find("<svg"), std::string::npos);
    }
}

// The desktop entry's command, as a launcher runs it on one picture, opens that picture.
TEST_F(Installed, TheEditorsDesktopEntryOpensThePictureItIsGiven) {
    const TTempHome home;
    const fs::path picture = home.Path() / "shoe 1.png";
    ASSERT_TRUE(cv::imwrite(picture.string(), cv::Mat(40, 60, CV_8UC3, cv::Scalar(20, 120, 220))));
    const std::string entry = FileText(prefix_ / "share" / "applications" / "imprella.desktop");
    const std::size_t start = entry.find("\nExec=");
    ASSERT_NE(start, std::string::npos) << entry;
    std::string command = entry.substr(start + 6, entry.find('\n', start + 1) - start - 6);
    std::size_t field = command.find("%f");
    if (field == std::string::npos) {
        field = command.find("%F"); // a list of files, here of one
    }
    ASSERT_NE(field, std::string::npos) << command;
    command.replace(field, 2, Quoted(picture));
    RunShell("cd / && QT_QPA_PLATFORM=offscreen timeout 8 " + command + " > " + Quoted(home.Path() / "out.txt") +
             " 2>&1");
    std::string log;
    for (const auto& file : fs::directory_iterator(home.ConfigFolder() / "log")) {
        log += FileText(file.path());
    }
    EXPECT_NE(log.find("ImagePath: " + picture.string()), std::string::npos) << command << "\n" << log;
}

TEST_F(Installed, TheCaptureProgramStartsFromThereAndSeedsANewUser) {
    const TTempHome home;
    // It keeps running until it is stopped: status 124 of timeout.
    const int status =
        RunShell("cd / && QT_QPA_PLATFORM=offscreen KAVENDA_SIMULATE=1 timeout 8 " +
                 Quoted(prefix_ / "Kavenda") + " > " + Quoted(home.Path() / "out.txt") + " 2>&1");
    EXPECT_EQ(status, 124) << FileText(home.Path() / "out.txt");
    const fs::path config = home.ConfigFolder();
    for (const char* seed :
         {"Presets", "MPPresets.json", "Filtrano.json", "NikonModulesList.ini", "languages/data"}) {
        EXPECT_TRUE(fs::exists(config / seed)) << seed;
    }
    std::string log;
    for (const auto& entry : fs::directory_iterator(config / "log")) {
        log += FileText(entry.path());
    }
    EXPECT_NE(log.find("Parsing Config file from: " + (prefix_ / "config.json").string()), std::string::npos)
        << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

TEST_F(Installed, TheToolsRunFromThere) {
    const TTempHome home;
    // A backlit and a front-lit shot of a dark ellipse on a bright backdrop.
    cv::Mat truth = cv::Mat::zeros(160, 240, CV_8UC1);
    cv::ellipse(truth, cv::Point(120, 88), cv::Size(48, 40), 0, 0, 360, cv::Scalar(255), cv::FILLED);
    cv::Mat backlit(160, 240, CV_8UC3, cv::Scalar(240, 240, 240));
    backlit.setTo(cv::Scalar(25, 25, 30), truth);
    cv::Mat front(160, 240, CV_8UC3, cv::Scalar(200, 200, 200));
    front.setTo(cv::Scalar(40, 90, 160), truth);
    const fs::path work = home.Path();
    ASSERT_TRUE(cv::imwrite((work / "front.png").string(), front));
    ASSERT_TRUE(cv::imwrite((work / "back.png").string(), backlit));

    const std::string out = " > " + Quoted(work / "out.txt") + " 2>&1";
    EXPECT_EQ(RunShell(Quoted(prefix_ / "CLIPORA" / "clipora2") + " -i0 " + Quoted(work / "front.png") +
                       " -i1 " + Quoted(work / "back.png") + " -o " + Quoted(work / "cut.png") + out),
              0)
        << FileText(work / "out.txt");
    EXPECT_EQ(cv::imread((work / "cut.png").string(), cv::IMREAD_UNCHANGED).size(), front.size());

    EXPECT_EQ(RunShell(Quoted(prefix_ / "CLIPORA" / "clipora") + " reserved " + Quoted(work / "back.png") +
                       " " + Quoted(work / "front.png") + " " + Quoted(work / "front.png") + " " +
                       Quoted(work / "front.png") + " " + Quoted(work / "cut1.png") + " 5 1" + out),
              0)
        << FileText(work / "out.txt");
    EXPECT_TRUE(fs::exists(work / "cut1.png"));

    EXPECT_EQ(RunShell(Quoted(prefix_ / "Ostrivane" / "Ostrivane") + " a b c d e -v" + out), 0)
        << FileText(work / "out.txt");
    EXPECT_NE(FileText(work / "out.txt").find("Version number"), std::string::npos);
}
