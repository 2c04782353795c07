// The option scanner: keys "-p", "-p1".."-p3", "-n", "-o", "-o1".."-o3" and the arguments after them.
#include "ostrivane/option_scanner.hpp"

#include "ostrivane/tool_error.hpp"

#include <stdexcept>

namespace ostrivane {

namespace {

bool isKey(const std::string& text) {
    static const char* const keys[] = {"-p", "-p1", "-p2", "-p3", "-n", "-o", "-o1", "-o2", "-o3"};
    for (const char* key : keys)
        if (text == key)
            return true;
    return false;
}

} // namespace

int parseNumber(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::logic_error&) {
        throw UsageError("Ostrivane: \"-n\" needs a 32-bit decimal number, not '" + text + "'");
    }
}

void OptionScanner::parseArgument(const std::string& argument, OptionState& state) {
    if (!started_) {
        started_ = true;
        currentKey_ = argument;
    }
    if (isKey(argument)) {
        currentKey_ = argument;
    } else if (currentKey_ == "-n") {
        state.numbers.push_back(parseNumber(argument));
    } else if (currentKey_.size() >= 2 && currentKey_[0] == '-' && isKey(currentKey_)) {
        const int index = currentKey_.size() == 3 ? currentKey_[2] - '0' : 0;
        if (currentKey_[1] == 'p')
            state.pictureLists[index].push_back(argument);
        else
            state.outputNames[index] = argument;
    }
    log_.writeLog("new");
    log_.writeLog(currentKey_);
    log_.writeLog(argument);
}

} // namespace ostrivane
