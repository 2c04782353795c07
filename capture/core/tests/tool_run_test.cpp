#include "core/common_exceptions.h"
#include "core/config_folder.h"
#include "core/testing/fake_tool.h"
#include "core/testing/log_capture.h"
#include "core/testing/temp_home.h"
#include "core/tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(ToolErrorMessage, MapsErrorLinesByTheTable) {
    struct TCase {
        std::string line;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {"ERROR: ERR_OPEN_CV | cv::imread failed", "Open CV Error"},
        {"ERROR: ERR_MEMORY_ERROR_INS | 12 bytes", "Memory Error"},
        {"ERROR: ERR_ROI_MASK_IS_EMPTY | ",
         "Please make sure the entire object fits in the frame and the edges are sharp and clearly visible"},
        {"ERROR: ERR_STANDARD_EXCEPTION | bad cast",
         "Unknown Error\r\n (ERROR: ERR_STANDARD_EXCEPTION | bad cast)"},
        {"ERROR: ERR_IMG1_IMGS_HAVE_DIFFERENT_SIZE | 10x10",
         "Unknown Error\r\n (ERROR: ERR_IMG1_IMGS_HAVE_DIFFERENT_SIZE | 10x10)"},
        // The picture checks of the tools name the picture: the detail follows the message.
        {"ERROR: ERR_PICTURE_TRUNCATED | /p/half.jpg", "The picture file is incomplete: /p/half.jpg"},
        {"ERROR: ERR_PICTURE_TOO_LARGE | /p/bomb.png: 20000 x 20000 pixels, more than the limit of 200 megapixels",
         "The picture is too large: /p/bomb.png: 20000 x 20000 pixels, more than the limit of 200 megapixels"},
        {"ERROR: ERR_SHOT_SIZE_DIFFERS | /p/s.png: 300 x 200, shot 1 is 600 x 400",
         "The shots differ in size: /p/s.png: 300 x 200, shot 1 is 600 x 400"},
        {"ERROR: ERR_PICTURE_TOO_LARGE | ", "The picture is too large"},
        {"ERROR: ERR_PICTURE_UNREADABLE | noise.jpg: not a picture that can be read",
         "The picture file cannot be read: noise.jpg: not a picture that can be read"},
        // No error lines: no prefix, a code without further text, one letter, an indented note.
        {"Checking Params...", ""},
        {"ERROR: ERR_SOMETHING", ""},
        {"ERROR: X", ""},
        {"  ERROR: ERR_HD | horizon not found", ""},
        {"note ERROR: ERR_OPEN_CV | inside", ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(GetToolErrorMessage(c.line), c.message) << c.line;
    }
}

TEST(ToolOutput, TheLastTaggedLineGivesTheResult) {
    EXPECT_EQ(GetTaggedLineValue({"!#-opa,1!#", "x", "!#-opa,2,-den,3!#", "y"}, "!#"), "-opa,2,-den,3");
    EXPECT_EQ(GetTaggedLineValue({"a", "b"}, "!#"), "");

    // Pieces that cut lines apart, CR LF ends and an unfinished last line.
    TToolOutputLines lines;
    for (const std::string piece : {"Check", "ing\r\n!#-opa,", "5!#\r\nERROR: ERR_OPEN", "_CV | x"}) {
        lines.Append(piece.data(), piece.size());
    }
    EXPECT_EQ(lines.TaggedValue(), "-opa,5");
    EXPECT_EQ(lines.LastLine(), "ERROR: ERR_OPEN_CV | x");
    const std::string end = "\n";
    lines.Append(end.data(), end.size());
    EXPECT_EQ(lines.LastLine(), "ERROR: ERR_OPEN_CV | x");
    EXPECT_EQ(lines.Text(), "Checking\r\n!#-opa,5!#\r\nERROR: ERR_OPEN_CV | x\n");
}

TEST(ToolOutput, CommaTextRoundTrip) {
    const std::vector<std::string> entries = {"-i0", "/a b/c.jpg", "", "x\"y", "1,2"};
    EXPECT_EQ(CommaText(entries), "-i0,\"/a b/c.jpg\",\"\",\"x\"\"y\",\"1,2\"");
    EXPECT_EQ(SplitCommaText(CommaText(entries)), entries);
    // Blanks split as commas do.
    EXPECT_EQ(SplitCommaText(" -opa,30 -den, 40,"),
              (std::vector<std::string>{"-opa", "30", "-den", "40", ""}));
}

class ConsoleToolRun : public ::testing::Test {
protected:
    ConsoleToolRun() { SetProgramFolder(home.Path().string()); }
    ~ConsoleToolRun() override { SetProgramFolder(std::string()); }

    TConsoleToolRun Tool(const std::vector<std::string>& script) {
        const auto path = home.Path() / "CLIPORA" / "tool";
        InstallFakeTool(path, script);
        TConsoleToolRun run;
        run.Executable = path.string();
        run.Parameters = {"-i0", "shot one.jpg"};
        run.Environment = ToolEnvironment();
        run.TimeLimitMs = 5000;
        return run;
    }

    // Runs the tool and gives the text of what it threw, or "" after success.
    std::string Failure(const TConsoleToolRun& run, bool* intended = nullptr) {
        try {
            RunConsoleTool(nullptr, run, [this](const std::string& value) { results.push_back(value); });
        } catch (const TIntendedException& error) {
            if (intended) {
                *intended = true;
            }
            return error.what();
        } catch (const std::exception& error) {
            if (intended) {
                *intended = false;
            }
            return error.what();
        }
        return std::string();
    }

    static bool NoChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

    TTempHome home;
    TLogCapture log;
    std::vector<std::string> results;
};

TEST_F(ConsoleToolRun, ResultLinesReachTheHandlerAndTheIndentedNoteIsNoError) {
    const TConsoleToolRun run = Tool({"out Checking Params...", "out   ERROR: ERR_HD | no horizon",
                                      "sleep 20", "out !#-opa,30,-den,40,-sm,3,-re,5!#", "err T: 1.5s"});
    EXPECT_EQ(Failure(run), "");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), "-opa,30,-den,40,-sm,3,-re,5");
    EXPECT_EQ(log.Count("Executing " + run.Executable + " with params: -i0,\"shot one.jpg\" (env: PATH="), 1);
    EXPECT_EQ(log.Count("Process exit code 0, output:\r\nChecking Params...\n"), 1);
}

TEST_F(ConsoleToolRun, FailuresGiveTheirMessagesAndLeaveNoChild) {
    struct TCase {
        std::vector<std::string> script;
        std::string message;
        bool intended;
    };
    const std::string exitText = "Error executing external process: \r\n\r\n";
    const std::vector<TCase> cases = {
        // An error line ends the run at once: the hanging tool is killed and reaped.
        {{"out 20", "err ERROR: ERR_OPEN_CV | cannot decode", "hang"}, "Open CV Error", false},
        {{"err ERROR: ERR_NO_SUCH_FILE | /x.jpg", "exit 1"},
         "Unknown Error\r\n (ERROR: ERR_NO_SUCH_FILE | /x.jpg)",
         false},
        {{"out working", "exit 1"}, exitText, true},
        {{"crash"}, exitText, true},
        // Only the last line is tested: an error line with more output after it in the same piece is missed.
        {{"raw ERROR: ERR_OPEN_CV | x\\ndone\\n", "exit 3"}, exitText, true},
        {{"flood 100000", "exit 2"}, exitText, true},
    };
    for (const TCase& c : cases) {
        bool intended = !c.intended;
        EXPECT_EQ(Failure(Tool(c.script), &intended), c.message) << c.script.front();
        EXPECT_EQ(intended, c.intended) << c.script.front();
        EXPECT_TRUE(NoChildLeft()) << c.script.front();
    }
}

TEST_F(ConsoleToolRun, AMissingOrHangingToolFails) {
    TConsoleToolRun missing = Tool({});
    missing.Executable = (home.Path() / "CLIPORA" / "absent").string();
    bool intended = false;
    EXPECT_NE(Failure(missing, &intended).find("Cannot start " + missing.Executable), std::string::npos);
    EXPECT_TRUE(intended);

    TConsoleToolRun hanging = Tool({"out 20", "hang"});
    hanging.TimeLimitMs = 300;
    EXPECT_NE(Failure(hanging, &intended).find("did not finish"), std::string::npos);
    EXPECT_TRUE(intended);
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(ConsoleToolRun, TheToolGetsOnlyItsSearchPath) {
    const std::string envFile = (home.Path() / "env.txt").string();
    const std::string argsFile = (home.Path() / "args.txt").string();
    ASSERT_EQ(Failure(Tool({"env " + envFile, "args " + argsFile})), "");

    std::ifstream env(envFile);
    std::vector<std::string> entries;
    for (std::string line; std::getline(env, line);) {
        entries.push_back(line);
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].rfind("PATH=" + home.Path().string() + ":/", 0), 0u) << entries[0];

    std::ifstream args(argsFile);
    std::string first;
    std::string second;
    std::getline(args, first);
    std::getline(args, second);
    EXPECT_EQ(first, "-i0");
    EXPECT_EQ(second, "shot one.jpg");
}

TEST_F(ConsoleToolRun, TheDecodedSizeLimitIsHandedOn) {
    ::setenv(MaxDecodedPixelsVariable, "50000000", 1);
    const std::string envFile = (home.Path() / "env.txt").string();
    const TConsoleToolRun run = Tool({"env " + envFile});
    ::unsetenv(MaxDecodedPixelsVariable);
    ASSERT_EQ(Failure(run), "");
    std::ifstream env(envFile);
    std::vector<std::string> entries;
    for (std::string line; std::getline(env, line);) {
        entries.push_back(line);
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1], "KAVENDA_MAX_DECODED_PIXELS=50000000");
}

} // namespace
