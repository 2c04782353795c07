// What every run of a console tool has in common: the tool table, the environment, reading the joined
// output for the result line and error lines, the tool error table and the judgement of the exit code.
#pragma once

#include "core/logger.h"
#include "core/records.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One row of the tool error table.
struct TToolErrorRow {
    const char* Code;
    const char* Message;
    // The tool's detail (the text after " | ", naming the picture) follows the message.
    bool WithDetail = false;
};
// The ERR_ codes the capture program understands, in the order they are looked up.
extern const std::array<TToolErrorRow, 25> ToolErrorTable;

// The mark around a tool's result values.
inline constexpr const char* ToolResultTag = "!#";
// The text of a failed exit code; filled with two line breaks.
inline constexpr const char* ToolExitCodeErrorText = "Error executing external process: %s";
// The placeholder given as the first argument to the programs that count but ignore it.
inline constexpr const char* ToolReservedArgument = "Kavenda";
// How long a console tool may run before it is killed.
inline constexpr int ToolRunTimeLimitMs = 10 * 60 * 1000;

// The user message for one output line: the table's message for "ERROR: <code>" at the line's start
// (with ": <detail>" for the rows that show the tool's detail), "Unknown Error\r\n (<line>)" for another code followed by more text, else empty. Lines that do not
// begin with "ERROR: " (such as a tool's indented notes) are no error lines.
std::string GetToolErrorMessage(const std::string& line);
// The last line holding Tag, with every occurrence of Tag removed; empty when no line holds it.
std::string GetTaggedLineValue(const std::vector<std::string>& lines, const std::string& tag);

// The path of a background-removal tool below the program folder; empty for a type the table lacks.
std::string BackgroundRemovalToolPath(TBackgroundRemovalType type);

// The variable that hands the decoded-size limit of pictures (in pixels) to the tools.
inline constexpr const char* MaxDecodedPixelsVariable = "KAVENDA_MAX_DECODED_PIXELS";

// The console tools' environment: "PATH=<program folder>:<the system's standard path>", and the
// decoded-size limit when this process has one.
std::vector<std::string> ToolEnvironment();
// The first executable file Name in the folders of this process's PATH; Fallback when there is none.
std::string FindExecutableOnSearchPath(const std::string& name, const std::string& fallback);
// This process's environment as "NAME=value" entries, in the order the system lists them.
std::vector<std::string> ProcessEnvironment();

// Entries separated by ","; an empty entry or one holding a blank, a control character, '"' or ','
// is put in double quotes with its quotes doubled.
std::string CommaText(const std::vector<std::string>& entries);
// The entries of a comma text: split at "," and at blanks; double quotes group (a doubled quote stands for
// one); blanks around entries are dropped.
std::vector<std::string> SplitCommaText(const std::string& text);
// The same with another delimiter than ",".
std::vector<std::string> SplitDelimitedText(const std::string& text, char delimiter);
// Text without blanks and control characters at its end.
std::string TrimRight(const std::string& text);

// The output of a run so far, split into lines the way a line list holds it: a line ends at LF (a CR
// before it is dropped) and an unfinished last line counts as a line.
class TToolOutputLines {
public:
    static constexpr std::size_t KeptTextLimit = 8 * 1024 * 1024;

    explicit TToolOutputLines(std::string tag = ToolResultTag);

    void Append(const char* data, std::size_t size);
    // The output text (the first KeptTextLimit bytes of it).
    const std::string& Text() const { return text_; }
    // The last line; empty when there is no output.
    std::string LastLine() const;
    // GetTaggedLineValue over all lines so far.
    std::string TaggedValue() const;

private:
    std::string tag_;
    std::string text_;
    std::string partial_;
    std::string lastComplete_;
    std::string lastTagged_;
    bool hasLines_ = false;
};

// One console tool run: the executable, its arguments and its whole environment.
struct TConsoleToolRun {
    std::string Executable;
    std::vector<std::string> Parameters;
    std::vector<std::string> Environment;
    int TimeLimitMs = ToolRunTimeLimitMs;
};

// Runs the tool on the calling thread and returns its output. After every piece read, OnResult (when
// set) gets the value of the last result line so far (so it may see the same line again), and the
// last line is tested for an error line. Throws, with the child always killed and reaped first:
// - std::runtime_error with the tool error table's message for an error line;
// - TIntendedException "Error executing external process: \r\n\r\n" for a non-zero exit code (or a
//   crash), the output being logged just before;
// - TIntendedException when the tool cannot be started or runs past its time limit.
std::string RunConsoleTool(const TLogSender& sender, const TConsoleToolRun& run,
                           const std::function<void(const std::string& value)>& onResult);
