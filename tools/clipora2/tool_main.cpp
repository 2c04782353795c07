// The console entry: start-up lines, argument pairing, checks, the run and its error lines and exit codes.
#include "clipora2/tool_main.hpp"

#include "clipora2/build_stamp.hpp"
#include "clipora2/console.hpp"
#include "clipora2/parameter_map.hpp"
#include "clipora2/run_driver.hpp"
#include "clipora2/timing.hpp"
#include "clipora2/tool_error.hpp"
#include "common/error_text.hpp"
#include "common/picture_checks.hpp"

#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>

#include <iostream>
#include <map>
#include <new>
#include <system_error>

namespace clipora2 {

namespace {

const char* const kPairingError = "ERROR: ERR_NOT_ENOUGH_INPUT_PARAMS | ";

void printError(const std::string& line)
{
    clipora2::errorConsole() << line << std::endl;
}

bool isOutOfMemory(const cv::Exception& e)
{
    return e.code == cv::Error::StsNoMem || std::string(e.what()).find("u != 0") != std::string::npos;
}

// A thread that could not be started: the memory for its stack is gone.
bool isOutOfThreads(const std::system_error& e)
{
    return e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory;
}

} // namespace

int reportFailure()
{
    try {
        throw;
    } catch (const ToolError& e) {
        printError(e.what());
        return kExitFailure;
    } catch (const cv::Exception& e) {
        if (isOutOfMemory(e)) {
            printError("ERROR: ERR_OUT_OF_MEMORY | " + toolfiles::libraryErrorText(e.what()));
            return kExitOutOfMemory;
        }
        printError("ERROR: ERR_OPEN_CV | " + toolfiles::libraryErrorText(e.what()));
        return kExitFailure;
    } catch (const std::bad_alloc& e) {
        printError(std::string("ERROR: ERR_OUT_OF_MEMORY | ") + e.what());
        return kExitOutOfMemory;
    } catch (const std::system_error& e) {
        if (isOutOfThreads(e)) {
            printError(std::string("ERROR: ERR_OUT_OF_MEMORY | ") + e.what());
            return kExitOutOfMemory;
        }
        printError("ERROR: ERR_STANDARD_EXCEPTION | " + toolfiles::libraryErrorText(e.what()));
        return kExitFailure;
    } catch (const std::exception& e) {
        printError("ERROR: ERR_STANDARD_EXCEPTION | " + toolfiles::libraryErrorText(e.what()));
        return kExitFailure;
    } catch (...) {
        printError("ERROR: ERR_UNHANDLED_EXCEPTION | ");
        return kExitFailure;
    }
}

std::vector<std::string> buildInputPathList(const std::string& i0, const std::string& i1, const std::string& i2,
                                            const std::string& is)
{
    return {i0, i1, i2, is};
}

int toolMain(const std::vector<std::string>& arguments)
{
    const Stopwatch total;
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    toolpictures::limitLibraryDecoders();

    clipora2::console() << "Kavenda: " << kProductVersion << std::endl;
    clipora2::console() << "Version number: " << kVersionNumber << std::endl;
    clipora2::console() << "CTime : " << buildStamp() << std::endl;

    ParameterMap map;
    fillDefaultParameters(map);

    // argv[0] is the program; the echo numbers the arguments from 1.
    std::vector<std::string> argv;
    argv.push_back("clipora2");
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::size_t argc = argv.size();
    for (std::size_t i = 1; i < argc; ++i)
        clipora2::console() << i << ": " << argv[i] << std::endl;

    std::map<std::string, std::string> pathSlots;
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string& key = argv[i];
        if (map.count(key) == 0)
            continue;
        if (i + 1 >= argc) {
            clipora2::console() << std::endl;
            printError(kPairingError);
            return kExitFailure;
        }
        const std::string& value = argv[i + 1];
        if (map.count(value) != 0) {
            printError(kPairingError);
            return kExitFailure;
        }
        if (isPathKey(key))
            pathSlots[key] = value;
        map[key] = value;
    }

    std::vector<std::string> inputPaths;
    try {
        applyExtraParameters(map);
        inputPaths = buildInputPathList(pathSlots["-i0"], pathSlots["-i1"], pathSlots["-i2"], pathSlots["-is"]);
        checkParameters(map, inputPaths);
        dumpParameters(map);
    } catch (const std::invalid_argument&) {
        printError("ERROR: ERR_INVALID_INPUT_VALUE | ");
        return kExitFailure;
    } catch (const std::out_of_range&) {
        printError("ERROR: ERR_INVALID_RANGE_VALUE | ");
        return kExitFailure;
    } catch (...) {
        return reportFailure();
    }

    try {
        std::vector<cv::Mat> pictures;
        RunResults results;
        results.finishedWanted = false;
        const OutputPaths outputs{pathSlots["-o"], pathSlots["-m_o"], pathSlots["-s_o"]};
        Clipora clipora;
        clipora.run(inputPaths, pictures, results, outputs, map);
    } catch (...) {
        return reportFailure();
    }

    clipora2::console() << "T: " << total.text() << std::endl;
    return kExitSuccess;
}

} // namespace clipora2
