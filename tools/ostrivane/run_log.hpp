// The run's log file "log_file.txt": one time-stamped line a message, opened and closed per line, in
// one folder for the whole run, kept to a bounded size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ostrivane {

class RunLog {
public:
    // Empty folder: the file lies in the working folder of the moment.
    void setFolder(const std::filesystem::path& folder) { folder_ = folder; }
    // The folder for the run: a log there above kMostBytes keeps only its newest lines, about half.
    static constexpr std::uintmax_t kMostBytes = 1 << 20;
    void startIn(const std::filesystem::path& folder);
    const std::filesystem::path& folder() const { return folder_; }

    // Appends "dd-mm-YYYY HH-MM-SS : message"; a log that cannot be written is skipped.
    void writeLog(const std::string& message) const;

    // From now on the messages are kept in `lines` instead of written, for a worker whose messages are
    // written later, in the run's order.
    void keepIn(std::vector<std::string>* lines) { kept_ = lines; }

private:
    std::filesystem::path folder_;
    std::vector<std::string>* kept_ = nullptr;
};

} // namespace ostrivane
