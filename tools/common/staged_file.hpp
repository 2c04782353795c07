// Files a console tool writes before they take their names, and the publication that gives a set of
// them their names together.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace toolfiles {

// A file written in the folder of the name it will take. Unnamed there where the file system allows
// (a run that dies leaves nothing); else under a hidden name beside its own, ".<name>.XXXXXX.tmp",
// which its writer holds locked while it lives, so that a later publication can tell a dead run's
// leftover from a live run's file. Discarded with the object unless published.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the file for Path; false when its folder takes none.
    bool create(const std::string& path);
    // Appends; false when the file system refuses.
    bool write(const unsigned char* data, std::size_t size);

    const std::string& path() const { return path_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    friend int publish(const std::vector<StagedFile*>& files, bool detached);
    void discard();

    int fd_ = -1;
    std::string path_;      // the name it takes
    std::string temporary_; // its hidden name; empty while it has none
};

// Gives the files their names in order, each by one rename over what stood there. Publications into
// the same folders, by any run, take turns, so the sets of two runs never interleave; before the
// renames, what dead runs left beside those names goes. Detached, the renames of a set of more than one
// file are made by a process of their own, which finishes them when this one is killed meanwhile, so a
// set is never left half renamed. The index of the first file that did not take its name, or -1.
int publish(const std::vector<StagedFile*>& files, bool detached);

// For tests: called between two renames of a publication with the count made so far; in the detached
// process it may only make calls that are safe there (read, write, close).
void setRenamePauseForTesting(void (*pause)(std::size_t renamed));

} // namespace toolfiles
