// For tests: the global logger writes into a list for the life of the object.
#pragma once

#include "core/logger.h"

#include <algorithm>
#include <string>
#include <vector>

class TLogCapture {
public:
    TLogCapture() {
        InitLogger();
        Logger()->SetLogStrings(&lines_);
        Logger()->SetLogTarget(TLogger::TargetStrings);
    }
    ~TLogCapture() { FinalizeLogger(); }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // How many lines contain Text.
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};
