// The tool's entry: positional arguments, the shot checks, the run, and error lines and exit codes.
#include "clipora/entry.hpp"

#include "clipora/background_removal.hpp"
#include "common/error_text.hpp"
#include "common/picture_checks.hpp"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <system_error>

namespace clipora {

namespace {

// "\" separates folders as "/" does.
std::string nativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A number of the command line, read as the run-time library's decimal conversion does ("12,5" is 12);
// the tool error line when it is none the tool can use.
bool readNumber(const std::string& name, const std::string& text, double most, double& value, std::ostream& err) {
    try {
        value = std::stod(text);
    } catch (const std::invalid_argument&) {
        err << "ERROR: ERR_INVALID_INPUT_DOUBLE_ARGV | " << name << " " << text << std::endl;
        return false;
    } catch (const std::out_of_range&) {
        err << "ERROR: ERR_DOUBLE_ARGV_OUT_OF_RANGE | " << name << " " << text << std::endl;
        return false;
    }
    if (std::isnan(value)) {
        err << "ERROR: ERR_INVALID_INPUT_DOUBLE_ARGV | " << name << " " << text << std::endl;
        return false;
    }
    if (value > most) {
        err << "ERROR: ERR_DOUBLE_ARGV_OUT_OF_RANGE | " << name << " " << text << ": more than " << most << std::endl;
        return false;
    }
    return true;
}

// A thread that could not be started: the memory for its stack is gone.
bool isOutOfThreads(const std::system_error& error) {
    return error.code() == std::errc::resource_unavailable_try_again || error.code() == std::errc::not_enough_memory;
}

} // namespace

bool inputExists(const std::string& path, std::ostream& err) {
    // Never waits on a pipe; a folder, device or pipe is no shot.
    const toolpictures::PictureProblem problem = toolpictures::checkInputFile(path);
    if (problem == toolpictures::PictureProblem::NotRegularFile) {
        err << "ERROR: ERR_NO_SUCH_FILE | " << path << ": " << toolpictures::problemText(problem) << std::endl;
        return false;
    }
    if (problem != toolpictures::PictureProblem::None) {
        err << "ERROR: ERR_NO_SUCH_FILE | " << path << std::endl;
        return false;
    }
    return true;
}

int runClipora(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() < 9)
        return 1;
    // Margins above 50 count as 50 and below 0 as 0, a negative softness as 0.
    double margin = 0.0, softness = 0.0;
    if (!readNumber("margin", arguments[7], HUGE_VAL, margin, err) ||
        !readNumber("edge softness", arguments[8], kMaxEdgeSoftness, softness, err))
        return 1;
    std::vector<std::string> paths; // shots 1 to 4, then the output
    for (int position = 2; position <= 6; ++position)
        paths.push_back(nativePath(arguments[position]));
    for (int shot = 0; shot < 4; ++shot)
        if (!inputExists(paths[shot], err))
            return 1;
    try {
        removeBackground(paths[0], paths[1], paths[2], paths[3], paths[4], margin, softness, out);
    } catch (const cv::Exception& error) {
        const std::string message = toolfiles::libraryErrorText(error.what());
        if (error.code == cv::Error::StsNoMem || message.find("u != 0") != std::string::npos) {
            err << "ERROR: ERR_OUT_OF_MEMORY | " << message << std::endl;
            return 15;
        }
        err << "ERROR: ERR_OPEN_CV | " << message << std::endl;
        return 1;
    } catch (const std::bad_alloc& error) {
        err << "ERROR: ERR_OUT_OF_MEMORY | " << error.what() << std::endl;
        return 15;
    } catch (const std::system_error& error) {
        if (isOutOfThreads(error)) {
            err << "ERROR: ERR_OUT_OF_MEMORY | " << error.what() << std::endl;
            return 15;
        }
        err << "ERROR: ERR_INTERNAL_ERROR | " << toolfiles::libraryErrorText(error.what()) << std::endl;
        return 1;
    } catch (const std::exception& error) {
        err << "ERROR: ERR_INTERNAL_ERROR | " << toolfiles::libraryErrorText(error.what()) << std::endl;
        return 1;
    } catch (const ShotRefused& refused) {
        err << refused.line << std::endl;
        return 1;
    } catch (const OutputNotWritten& failure) {
        err << "ERROR: ERR_NOT_IMAGE_SAVED | " << failure.path << std::endl;
        return 1;
    }
    return 0;
}

} // namespace clipora
