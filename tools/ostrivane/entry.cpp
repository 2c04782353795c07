// The tool's entry: version query, argument check, the run, and the error line and exit code.
#include "ostrivane/entry.hpp"

#include "ostrivane/stacking_run.hpp"
#include "ostrivane/tool_error.hpp"
#include "ostrivane/version.hpp"
#include "ostrivane/worker_pool.hpp"

#include <opencv2/core.hpp>

#include <cstdlib>
#include <ctime>
#include <new>
#include <system_error>

namespace ostrivane {

namespace {

int report(const std::string& line, const RunLog& log, std::ostream& err) {
    err << line << std::endl;
    log.writeLog(line);
    return 1;
}

} // namespace

int runOstrivane(const std::vector<std::string>& arguments, const std::string& programFolder,
                 std::ostream& out, std::ostream& err) {
    for (const std::string& argument : arguments) {
        if (argument == "-v") {
            out << versionLine() << '\n' << compilationTimeLine() << std::endl;
            return 0;
        }
    }
    if (arguments.size() < 6)
        return 1;
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    RunLog log;
    log.startIn(programFolder);
    std::string joined;
    for (const std::string& argument : arguments)
        joined += argument + " ";
    log.writeLog(joined);

    Progress progress(out);
    RunContext context{log, progress, out, RetryPolicy::fromEnvironment()};
    try {
        startWorkers();
        runStacking(arguments, context);
    } catch (const ToolError& error) {
        return report(error.what(), log, err);
    } catch (const std::bad_alloc&) {
        return report(formatError("ERR_MEMORY_ERROR_AL"), log, err);
    } catch (const std::system_error&) {
        // A thread that cannot be started: the memory for its stack is not there.
        return report(formatError("ERR_MEMORY_ERROR_AL"), log, err);
    } catch (const cv::Exception& error) {
        switch (error.code) {
        case cv::Error::StsNoMem:
            return report(formatError("ERR_MEMORY_ERROR_AL"), log, err);
        case cv::Error::StsAssert:
            return report(formatError("ERR_MEMORY_ERROR_MEM"), log, err);
        case cv::Error::StsUnmatchedSizes:
            return report(formatError("ERR_MEMORY_ERROR_INS"), log, err);
        default:
            return 1;
        }
    } catch (const UsageError& error) {
        err << error.what() << std::endl;
        log.writeLog(error.what());
        return 1;
    }
    log.writeLog("succes");
    out << "100" << std::endl;
    return 0;
}

} // namespace ostrivane
