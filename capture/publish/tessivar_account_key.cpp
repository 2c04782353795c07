#include "publish/tessivar_account_key.h"

#include "core/app_paths.h"
#include "core/file_utils.h"
#include "core/text_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

std::string TessivarAccountKeyFileName() {
    return GetAppConfigDir() + "tessivar_account";
}

std::string LoadTessivarAccountKey() {
    return TrimText(ReadFileText(TessivarAccountKeyFileName()));
}

void SaveTessivarAccountKey(const std::string& key) {
    const std::string path = TessivarAccountKeyFileName();
    if (key.empty()) {
        std::remove(path.c_str());
        return;
    }
    const std::string temporary = path + ".new";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0)
        throw std::system_error(errno, std::generic_category(), temporary);
    ::fchmod(file, S_IRUSR | S_IWUSR);
    const ssize_t written = ::write(file, key.data(), key.size());
    const bool synced = ::fsync(file) == 0;
    const int error = errno;
    ::close(file);
    if (written != ssize_t(key.size()) || !synced || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw std::system_error(error ? error : EIO, std::generic_category(), path);
    }
}
