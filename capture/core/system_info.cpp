#include "core/system_info.h"

#include "core/logger.h"

#include <sys/utsname.h>

#include <fstream>
#include <stdexcept>

namespace {

// The value of one KEY=VALUE line of os-release, with shell quotes removed.
std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
        }
        result += value[i];
    }
    return result;
}

std::string ReadPrettyName(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            return Unquote(line.substr(12));
        }
    }
    throw std::runtime_error("PRETTY_NAME not found in " + path);
}

} // namespace

std::string GetOSVersionString() {
    utsname name{};
    if (::uname(&name) != 0) {
        return "Linux";
    }
    return std::string(name.sysname) + "." + name.release;
}

std::string GetRegistryOSVersion(const std::string& osReleasePath) {
    try {
        if (!osReleasePath.empty()) {
            return ReadPrettyName(osReleasePath);
        }
        std::ifstream probe("/etc/os-release");
        return ReadPrettyName(probe ? "/etc/os-release" : "/usr/lib/os-release");
    } catch (const std::exception& error) {
        Log(nullptr, std::string("GetRegistryOSVersion error: \"") + error.what() + "\"");
        return std::string();
    }
}
