// For tests: the log lines written while the object lives, in a temporary home folder.
#pragma once

#include "core/logger.h"
#include "core/testing/temp_home.h"

#include <algorithm>
#include <string>
#include <vector>

class TCapturedLog {
public:
    TCapturedLog() {
        InitLogger();
        Logger()->SetLogTarget(TLogger::TargetStrings);
        Logger()->SetLogStrings(&lines_);
    }
    ~TCapturedLog() { FinalizeLogger(); }

    // Whether a line ends with the text.
    bool Has(const std::string& tail) const {
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.size() >= tail.size() &&
                   line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        });
    }

private:
    TTempHome home_;
    std::vector<std::string> lines_;
};
