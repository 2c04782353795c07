// The option scanner: keys "-p", "-p1".."-p3", "-n", "-o", "-o1".."-o3" and the arguments after them.
#pragma once

#include "ostrivane/run_log.hpp"

#include <array>
#include <string>
#include <vector>

namespace ostrivane {

constexpr int kListCount = 20;

struct OptionState {
    std::array<std::vector<std::string>, kListCount> pictureLists; // 0: the focus series
    std::array<std::string, kListCount> outputNames;               // 0: the main result
    std::vector<int> numbers;                                      // "-n" values, shared
};

class OptionScanner {
public:
    explicit OptionScanner(const RunLog& log) : log_(log) {}

    // One scanner step: a key becomes the current key, anything else goes to its group.
    void parseArgument(const std::string& argument, OptionState& state);

    const std::string& currentKey() const { return currentKey_; }

private:
    const RunLog& log_;
    bool started_ = false;
    std::string currentKey_;
};

// Decimal integer with leading digits like the C library's conversion ("3x" is 3); UsageError when
// there are no leading digits or the value leaves the 32-bit range.
int parseNumber(const std::string& text);

} // namespace ostrivane
