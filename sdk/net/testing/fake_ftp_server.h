// For tests: an FTP server on 127.0.0.1 with one account, on threads of its own. It keeps the files
// stored into it (by name) and every command line it received; passive mode only (EPSV and PASV). A
// data connection that ends with an error (a reset) stores nothing and is answered 426.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class TFakeFTPServer {
public:
    // ReceiveBuffer: the data connections' receive buffer in bytes (0: the system's), so that what the
    // server has not read yet cannot hide in a large one.
    TFakeFTPServer(std::string user, std::string password, int receiveBuffer = 0)
        : user_(std::move(user)), password_(std::move(password)), receiveBuffer_(receiveBuffer) {
        listener_ = Listen(port_, 0);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TFakeFTPServer() {
        stop_ = true;
        thread_.join();
        for (std::thread& session : sessions_) {
            session.join();
        }
        ::close(listener_);
    }
    TFakeFTPServer(const TFakeFTPServer&) = delete;
    TFakeFTPServer& operator=(const TFakeFTPServer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::map<std::string, std::string> Files() const {
        std::lock_guard<std::mutex> guard(lock_);
        return files_;
    }
    std::vector<std::string> Commands() const {
        std::lock_guard<std::mutex> guard(lock_);
        return commands_;
    }
    // Every STOR is answered with this failure reply instead of storing ("" stores).
    void SetStoreFailure(std::string reply) {
        std::lock_guard<std::mutex> guard(lock_);
        storeFailure_ = std::move(reply);
    }
    // Each STOR reads up to Bytes of its file, then no further until ResumeReading (0: no pause).
    void SetPauseAt(std::size_t bytes) { pauseAt_ = bytes; }
    void ResumeReading() { resume_ = true; }
    // The reply to a STOR goes out this long after the file's end has arrived.
    void SetReplyDelay(int milliseconds) { replyDelayMs_ = milliseconds; }
    // Bytes read of the file being stored or stored last, and the number of STORs whose data
    // connection has ended (orderly or not; counted before the reply goes out).
    std::size_t BodyRead() const { return bodyRead_; }
    int TransfersEnded() const { return transfersEnded_; }

private:
    static int Listen(std::uint16_t& port, int receiveBuffer) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && receiveBuffer > 0) {
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(fd, 16) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("the test server cannot listen");
        }
        port = ntohs(address.sin_port);
        return fd;
    }

    static bool Send(int fd, const std::string& text) {
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t put = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(put);
        }
        return true;
    }

    // Waits for a connection on Listener while the server runs; -1 when it stops first.
    int Accept(int listener) const {
        while (!stop_) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 20) > 0) {
                return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            }
        }
        return -1;
    }

    void Serve() {
        for (int connection; (connection = Accept(listener_)) >= 0;) {
            sessions_.emplace_back([this, connection] { Session(connection); });
        }
    }

    void Session(int control) {
        Send(control, "220 Test server ready\r\n");
        std::string pending;
        std::string user;
        bool loggedIn = false;
        int passive = -1;
        char buffer[4096];
        while (!stop_) {
            const auto end = pending.find("\r\n");
            if (end == std::string::npos) {
                pollfd waiting{control, POLLIN, 0};
                if (::poll(&waiting, 1, 20) <= 0) {
                    continue;
                }
                const ssize_t got = ::recv(control, buffer, sizeof(buffer), 0);
                if (got <= 0) {
                    break;
                }
                pending.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 2);
            const auto space = line.find(' ');
            std::string verb = line.substr(0, space);
            for (char& c : verb) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
            {
                std::lock_guard<std::mutex> guard(lock_);
                commands_.push_back(line);
            }
            if (verb == "USER") {
                user = argument;
                Send(control, "331 Password required\r\n");
            } else if (verb == "PASS") {
                loggedIn = user == user_ && argument == password_;
                Send(control, loggedIn ? "230 Logged in\r\n" : "530 Login incorrect.\r\n");
            } else if (!loggedIn && verb != "QUIT") {
                Send(control, "530 Please login with USER and PASS.\r\n");
            } else if (verb == "PWD") {
                Send(control, "257 \"/\" is the current directory\r\n");
            } else if (verb == "TYPE" || verb == "NOOP" || verb == "MODE" || verb == "STRU") {
                Send(control, "200 OK\r\n");
            } else if (verb == "CWD") {
                Send(control, "250 OK\r\n");
            } else if (verb == "EPSV" || verb == "PASV") {
                std::uint16_t port = 0;
                if (passive >= 0) {
                    ::close(passive);
                }
                passive = Listen(port, receiveBuffer_);
                Send(control, verb == "EPSV" ? "229 Entering Extended Passive Mode (|||" + std::to_string(port) +
                                                   "|)\r\n"
                                             : "227 Entering Passive Mode (127,0,0,1," + std::to_string(port >> 8) +
                                                   "," + std::to_string(port & 0xFF) + ")\r\n");
            } else if (verb == "STOR" && passive >= 0) {
                std::string failure;
                {
                    std::lock_guard<std::mutex> guard(lock_);
                    failure = storeFailure_;
                }
                if (!failure.empty()) {
                    Send(control, failure + "\r\n");
                    continue;
                }
                Send(control, "150 Ok to send data.\r\n");
                const int data = Accept(passive);
                std::string content;
                bool ended = false;
                resume_ = false;
                bodyRead_ = 0;
                while (data >= 0 && !stop_) {
                    std::size_t room = sizeof(buffer);
                    if (pauseAt_ > 0 && !resume_) {
                        if (content.size() >= pauseAt_) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                            continue;
                        }
                        room = std::min(room, pauseAt_ - content.size());
                    }
                    const ssize_t got = ::recv(data, buffer, room, 0);
                    if (got <= 0) {
                        ended = got == 0;
                        break;
                    }
                    content.append(buffer, static_cast<std::size_t>(got));
                    bodyRead_ = content.size();
                }
                if (data >= 0) {
                    ::close(data);
                }
                ::close(passive);
                passive = -1;
                ++transfersEnded_;
                if (!ended) {
                    Send(control, "426 Connection closed; transfer aborted.\r\n");
                    continue;
                }
                for (int waited = 0; waited < replyDelayMs_ && !stop_; waited += 5) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                {
                    std::lock_guard<std::mutex> guard(lock_);
                    files_[argument] = content;
                }
                Send(control, "226 Transfer complete.\r\n");
            } else if (verb == "QUIT") {
                Send(control, "221 Goodbye.\r\n");
                break;
            } else {
                Send(control, "502 Command not implemented.\r\n");
            }
        }
        if (passive >= 0) {
            ::close(passive);
        }
        ::close(control);
    }

    std::string user_;
    std::string password_;
    int receiveBuffer_ = 0;
    std::atomic<std::size_t> pauseAt_{0};
    std::atomic<bool> resume_{false};
    std::atomic<int> replyDelayMs_{0};
    std::atomic<std::size_t> bodyRead_{0};
    std::atomic<int> transfersEnded_{0};
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> sessions_;
    mutable std::mutex lock_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> commands_;
    std::string storeFailure_;
};
