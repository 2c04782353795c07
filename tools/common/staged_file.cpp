// Files a console tool writes before they take their names, and their publication.
#include "common/staged_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>

namespace toolfiles {

namespace {

std::atomic<void (*)(std::size_t)> renamePause{nullptr};

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int flockRetrying(int fd, int operation)
{
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// A folder locked for the time of the object: shared while a hidden file is created and locked in it,
// exclusive while a publication renames and removes files in it. No lock where the folder cannot be
// opened or locked; the files are then written as well, without the guard.
class FolderLock {
public:
    FolderLock(const std::string& folder, int operation)
        : folder_(folder), fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ >= 0)
            flockRetrying(fd_, operation);
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(FolderLock&& other) noexcept : folder_(std::move(other.folder_)), fd_(other.fd_) { other.fd_ = -1; }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock& operator=(FolderLock&&) = delete;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    int fd_;
};

// The process's file mode mask, without changing it (umask() would, for a moment, for every thread).
mode_t currentMask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

std::string uniqueWord()
{
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return std::to_string(::getpid()) + "-" + std::to_string(seed % 100000) + "-" + std::to_string(counter++);
}

bool isHiddenNameOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    for (const char* suffix : {".tmp", ".partial"}) {
        const std::string end(suffix);
        if (entry.size() > prefix.size() + end.size() && entry.compare(0, prefix.size(), prefix) == 0 &&
            entry.compare(entry.size() - end.size(), end.size(), end) == 0)
            return true;
    }
    return false;
}

// Removes the hidden files of Name in the folder that no live writer holds locked: what runs that
// died (or an earlier build, which held no lock) left there. Called with the folder locked exclusively.
void removeLeftovers(const std::string& folder, const std::string& name)
{
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        return;
    std::vector<std::string> dead;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string entryName = entry->d_name;
        if (!isHiddenNameOf(entryName, name))
            continue;
        const std::string path = folder + "/" + entryName;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            dead.push_back(path);
        ::close(fd);
    }
    ::closedir(directory);
    for (const std::string& path : dead)
        ::unlink(path.c_str());
}

// One rename of a publication, with every text made beforehand: the renames may run in a process of
// their own, where only such calls are safe.
struct Rename {
    std::string link;   // "/proc/self/fd/N" of an unnamed file, linked first under `from`
    std::string from;   // hidden name
    std::string target; // the file's name
};

bool renameOne(const Rename& r)
{
    if (!r.link.empty() && ::linkat(AT_FDCWD, r.link.c_str(), AT_FDCWD, r.from.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return false;
    if (::rename(r.from.c_str(), r.target.c_str()) != 0) {
        if (!r.link.empty())
            ::unlink(r.from.c_str());
        return false;
    }
    return true;
}

void pauseAfter(std::size_t renamed, std::size_t count)
{
    if (void (*pause)(std::size_t) = renamePause.load(); pause != nullptr && renamed < count)
        pause(renamed);
}

// The index of the first rename that failed, or -1.
int renameAll(const std::vector<Rename>& renames)
{
    for (std::size_t i = 0; i < renames.size(); ++i) {
        if (!renameOne(renames[i]))
            return static_cast<int>(i);
        pauseAfter(i + 1, renames.size());
    }
    return -1;
}

// What the detached process gets: the renames, and where it reports how they went.
struct DetachedRenames {
    const std::vector<Rename>* renames;
    int report;
};

// The files a publication replaces are held open through their renames and let go only after the
// report: freeing a large replaced file takes tens of milliseconds, which the caller does not wait for.
constexpr std::size_t kHeldFiles = 16;

int detachedRenames(void* argument)
{
    const DetachedRenames task = *static_cast<const DetachedRenames*>(argument);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        ::sigaction(signal, &ignore, nullptr);
    // The caller's readers see the end of its output when it ends, not when this process does.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::close(fd);
    const std::vector<Rename>& renames = *task.renames;
    int held[kHeldFiles];
    std::size_t holding = 0;
    int failed = -1;
    for (std::size_t i = 0; i < renames.size() && failed < 0; ++i) {
        if (holding < kHeldFiles)
            held[holding++] = ::open(renames[i].target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (!renameOne(renames[i]))
            failed = static_cast<int>(i);
        else
            pauseAfter(i + 1, renames.size());
    }
    (void)::write(task.report, &failed, sizeof failed);
    // From here on nothing of the caller's memory is read: it may have gone on, or ended.
    for (std::size_t k = 0; k < holding; ++k)
        if (held[k] >= 0)
            ::close(held[k]);
    ::_exit(0);
}

// Detached processes that may still run, and the stacks they run on.
struct Detached {
    pid_t pid;
    void* stack;
};
std::mutex detachedMutex;
std::vector<Detached> detached;
constexpr std::size_t kStack = 256 * 1024;

void reapDetached()
{
    const std::lock_guard<std::mutex> lock(detachedMutex);
    for (auto it = detached.begin(); it != detached.end();) {
        if (::waitpid(it->pid, nullptr, WNOHANG) == it->pid) {
            ::munmap(it->stack, kStack);
            it = detached.erase(it);
        } else {
            ++it;
        }
    }
}

// The renames in a process of their own, which lives on when this one is killed; in this process when
// none can be started. The process shares this one's memory (no copy of its pictures' page tables, as a
// fork would make); the calling thread waits for its report, not for its end.
int renameDetached(const std::vector<Rename>& renames)
{
    reapDetached();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return renameAll(renames);
    void* stack = ::mmap(nullptr, kStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) {
        ::close(report[0]);
        ::close(report[1]);
        return renameAll(renames);
    }
    DetachedRenames task{&renames, report[1]};
    const pid_t child = ::clone(detachedRenames, static_cast<char*>(stack) + kStack, CLONE_VM | SIGCHLD, &task);
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        ::munmap(stack, kStack);
        return renameAll(renames);
    }
    int failed = 0; // a process that ended without a report renamed nothing that can be told
    ssize_t got;
    while ((got = ::read(report[0], &failed, sizeof failed)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got != static_cast<ssize_t>(sizeof failed))
        failed = 0;
    const std::lock_guard<std::mutex> lock(detachedMutex);
    detached.push_back({child, stack});
    return failed;
}

} // namespace

StagedFile::~StagedFile()
{
    discard();
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), temporary_(std::move(other.temporary_))
{
    other.fd_ = -1;
    other.temporary_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        discard();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        temporary_ = std::move(other.temporary_);
        other.fd_ = -1;
        other.temporary_.clear();
    }
    return *this;
}

void StagedFile::discard()
{
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool StagedFile::create(const std::string& path)
{
    discard();
    path_ = path;
    const std::string folder = folderOf(path);
    // Linked into place through /proc when published.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return true;
    }
    // The hidden file is created and locked while no publication sweeps the folder.
    const FolderLock shared(folder, LOCK_SH);
    const std::string suffix = ".tmp";
    std::string name = folder + "/." + nameOf(path) + ".XXXXXX" + suffix;
    fd_ = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd_ < 0)
        return false;
    temporary_ = name;
    // mkostemps makes the file private; the picture gets the usual mode.
    if (flockRetrying(fd_, LOCK_EX) != 0 || ::fchmod(fd_, 0666 & ~currentMask()) != 0) {
        discard();
        return false;
    }
    return true;
}

bool StagedFile::write(const unsigned char* data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int publish(const std::vector<StagedFile*>& files, bool detached)
{
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->isOpen())
            return static_cast<int>(i);
        folders.push_back(folderOf(files[i]->path()));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    // In one order, so that two publications never wait for each other's second folder.
    std::vector<FolderLock> locks;
    locks.reserve(folders.size());
    for (const std::string& folder : folders)
        locks.emplace_back(folder, LOCK_EX);

    std::vector<Rename> renames;
    for (const StagedFile* file : files) {
        const std::string folder = folderOf(file->path()), name = nameOf(file->path());
        removeLeftovers(folder, name);
        Rename r;
        r.target = file->path();
        if (file->temporary_.empty()) {
            r.link = "/proc/self/fd/" + std::to_string(file->fd_);
            r.from = folder + "/." + name + "." + uniqueWord() + ".tmp";
        } else {
            r.from = file->temporary_;
        }
        renames.push_back(r);
    }
    const int failed = detached && renames.size() > 1 ? renameDetached(renames) : renameAll(renames);
    const std::size_t renamed = failed < 0 ? files.size() : static_cast<std::size_t>(failed);
    for (std::size_t i = 0; i < renamed; ++i)
        files[i]->temporary_.clear(); // its name now, not to be removed
    for (StagedFile* file : files)
        file->discard();
    return failed;
}

void setRenamePauseForTesting(void (*pause)(std::size_t renamed))
{
    renamePause.store(pause);
}

} // namespace toolfiles
