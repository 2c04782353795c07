// For tests: points HOME at a fresh temporary folder for the life of the object.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

class TTempHome {
public:
    TTempHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavenda-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary home folder");
        }
        path_ = pattern;
        if (const char* old = std::getenv("HOME")) {
            oldHome_ = old;
        }
        ::setenv("HOME", path_.c_str(), 1);
    }
    ~TTempHome() {
        if (oldHome_) {
            ::setenv("HOME", oldHome_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TTempHome(const TTempHome&) = delete;
    TTempHome& operator=(const TTempHome&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // "<home>/.config/Kavenda"
    std::filesystem::path ConfigFolder() const { return path_ / ".config" / "Kavenda"; }

private:
    std::filesystem::path path_;
    std::optional<std::string> oldHome_;
};
