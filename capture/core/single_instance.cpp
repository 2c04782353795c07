#include "core/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>

namespace {

constexpr char RestoreRequest[] = "RESTORE ";
constexpr char RestoreReply[] = "OK\n";
constexpr qint64 MaxRequestLength = 4096;

// The socket folder must be ours and closed to others, or it is not used.
bool PrepareSocketFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        return false;
    }
    return (info.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

bool PeerIsThisUser(QLocalSocket* socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) ==
               0 &&
           peer.uid == ::getuid();
}

} // namespace

TSingleInstance::TSingleInstance(std::string configFolder) : configFolder_(std::move(configFolder)) {}

TSingleInstance::~TSingleInstance() {
    server_.reset();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

TSingleInstance::TLockState TSingleInstance::Acquire() {
    if (lockFd_ >= 0) {
        return Taken;
    }
    const std::string path = LockFilePath();
    // Nobody else may open it: a shared lock taken by another user would keep every start out.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        errorText_ = "cannot create \"" + path + "\": " + std::strerror(errno);
        return Unusable;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_uid == ::getuid() && (info.st_mode & 077) != 0) {
        ::fchmod(fd, 0600); // made open to others by an earlier version
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        ::close(fd);
        errorText_ = lockError == EWOULDBLOCK ? "another instance holds \"" + path + "\""
                                              : "cannot lock \"" + path + "\": " + std::strerror(lockError);
        return lockError == EWOULDBLOCK ? HeldElsewhere : Unusable;
    }
    // Truncated only once held, so a later start never touches the running instance's file.
    if (::ftruncate(fd, 0) != 0) {
        errorText_ = "cannot write \"" + path + "\": " + std::strerror(errno);
        ::close(fd);
        return Unusable;
    }
    lockFd_ = fd;
    errorText_.clear();
    return Taken;
}

std::string TSingleInstance::SocketPath(const std::string& configFolder) {
    return configFolder + "instance/restore";
}

bool TSingleInstance::Listen(TRestoreHandler handler) {
    if (lockFd_ < 0 || !PrepareSocketFolder(SocketFolder())) {
        return false;
    }
    handler_ = std::move(handler);
    const QString name = QString::fromStdString(SocketPath(configFolder_));
    QLocalServer::removeServer(name); // a socket left by a run that crashed; we hold the lock
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        server_.reset();
        return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!PeerIsThisUser(socket)) {
                socket->abort();
                continue;
            }
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > MaxRequestLength) {
                        socket->abort();
                    }
                    return;
                }
                const QByteArray line = socket->readLine(MaxRequestLength).trimmed();
                if (line.startsWith(RestoreRequest) && handler_) {
                    handler_(line.mid(static_cast<int>(std::strlen(RestoreRequest))).toStdString());
                    socket->write(RestoreReply);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

TSingleInstance::TRestoreAnswer TSingleInstance::AskToRestore(const std::string& configFolder,
                                                              const std::string& caption, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    const auto remaining = [&] { return std::max(0, timeoutMs - static_cast<int>(elapsed.elapsed())); };

    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(SocketPath(configFolder)));
    if (!socket.waitForConnected(remaining())) {
        return NobodyListens;
    }
    socket.write(QByteArray(RestoreRequest) + QByteArray::fromStdString(caption) + '\n');
    if (!socket.waitForBytesWritten(remaining())) {
        return NoReply;
    }
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(remaining())) {
        reply += socket.readAll();
    }
    return reply == RestoreReply ? Restored : NoReply;
}
