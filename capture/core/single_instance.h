// One running instance per user: the lock file "mutex" held for the whole run, and a per-user local
// socket through which a later start asks the running instance to bring its window forward.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

class TSingleInstance {
public:
    enum TLockState {
        Taken,          // this is the first instance
        HeldElsewhere,  // another instance holds the lock file
        Unusable,       // the configuration folder cannot be written
    };
    // Called on the GUI thread with the caption of the window to restore, raise and activate.
    using TRestoreHandler = std::function<void(const std::string& caption)>;

    // configFolder ends with a delimiter, as GetAppConfigDirectory gives it.
    explicit TSingleInstance(std::string configFolder);
    // Closes the lock file (the file stays on disk) and stops listening.
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Creates "mutex" anew, readable and writable by the user only (an existing file of ours is
    // truncated and closed to others), and takes an exclusive lock on it.
    TLockState Acquire();
    // Why Acquire did not give Taken.
    const std::string& ErrorText() const { return errorText_; }

    // Starts answering restore requests of later starts; needs the lock and a Q(Core)Application.
    bool Listen(TRestoreHandler handler);

    enum TRestoreAnswer {
        Restored,      // the running instance confirmed
        NoReply,       // an instance listens but did not confirm in time (it is busy, or still starting)
        NobodyListens, // no instance of this user listens: the lock is held by something else
    };
    // Asks the instance that listens under configFolder to restore the window with this caption.
    static TRestoreAnswer AskToRestore(const std::string& configFolder, const std::string& caption,
                                       int timeoutMs);

    std::string LockFilePath() const { return configFolder_ + "mutex"; }
    // The socket lives in a folder only the user can enter.
    std::string SocketFolder() const { return configFolder_ + "instance"; }
    static std::string SocketPath(const std::string& configFolder);

private:
    std::string configFolder_;
    std::string errorText_;
    int lockFd_ = -1;
    TRestoreHandler handler_;
    std::unique_ptr<QLocalServer> server_;
};
