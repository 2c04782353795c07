// The tool's entry: positional arguments, the shot checks, the run, and error lines and exit codes.
#include "clipora/entry.hpp"

#include "clipora/background_removal.hpp"

#include <opencv2/core.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>

namespace clipora {

namespace {

// The library's message on one line.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// "\" separates folders as "/" does.
std::string nativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

bool inputExists(const std::string& path, std::ostream& err) {
    std::error_code error;
    std::ifstream file;
    if (!std::filesystem::is_directory(path, error))
        file.open(path, std::ios::binary);
    if (!file.is_open()) {
        err << "ERROR: ERR_NO_SUCH_FILE | " << path << std::endl;
        return false;
    }
    return true;
}

int runClipora(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() < 9)
        return 1;
    double margin = 0.0, softness = 0.0;
    try {
        margin = std::stod(arguments[7]);
        softness = std::stod(arguments[8]);
    } catch (const std::logic_error&) {
        err << "clipora: margin and edge softness must be decimal numbers, not '" << arguments[7] << "' '"
            << arguments[8] << "'" << std::endl;
        return 1;
    }
    std::vector<std::string> paths; // shots 1 to 4, then the output
    for (int position = 2; position <= 6; ++position)
        paths.push_back(nativePath(arguments[position]));
    for (int shot = 0; shot < 4; ++shot)
        if (!inputExists(paths[shot], err))
            return 1;
    try {
        removeBackground(paths[0], paths[1], paths[2], paths[3], paths[4], margin, softness, out);
    } catch (const cv::Exception& error) {
        const std::string message = oneLine(error.what());
        if (error.code == cv::Error::StsNoMem || message.find("u != 0") != std::string::npos) {
            err << "ERROR: ERR_OUT_OF_MEMORY | " << message << std::endl;
            return 15;
        }
        err << "ERROR: ERR_OPEN_CV | " << message << std::endl;
        return 1;
    } catch (const std::bad_alloc& error) {
        err << "ERROR: ERR_OUT_OF_MEMORY | " << error.what() << std::endl;
        return 15;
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
