// The run's log file "log_file.txt": one time-stamped line a message, opened and closed per line.
#include "ostrivane/run_log.hpp"

#include <ctime>
#include <fstream>

namespace ostrivane {

void RunLog::writeLog(const std::string& message) const {
    std::ofstream file(folder_ / "log_file.txt", std::ios::app | std::ios::binary);
    if (!file)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%d-%m-%Y %H-%M-%S : ", &local);
    file << stamp << message << '\n';
}

} // namespace ostrivane
