// For tests: an HTTP server on 127.0.0.1 that answers each request path with a set reply, on a thread
// of its own. Unknown paths get 404 with an empty body; a silent reply accepts and never answers. Every
// request is kept with its method, header lines and body (read by its Content-Length).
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

class TFakeHTTPServer {
public:
    struct TReply {
        int Status = 200;
        std::string Body;
        bool Silent = false;
        // Further header lines of the reply ("Location: ...").
        std::vector<std::string> Headers = {};
        // The connection is closed after the request, with no reply.
        bool Dropped = false;
        // The reply goes out this long after the whole body has been read.
        int DelayMs = 0;
        // The body is read up to this many bytes, then no further until ResumeReading (0: no pause).
        std::size_t PauseAt = 0;
        // The connection stays open after the reply, as a keep-alive server leaves it.
        bool KeepOpen = false;
    };
    struct TRequest {
        std::string Method;
        std::string Target;
        std::vector<std::string> Headers;
        std::string Body;
        // The value of the header Name (any case), empty when the request has none.
        std::string Header(const std::string& name) const {
            for (const std::string& line : Headers) {
                const auto colon = line.find(':');
                if (colon != std::string::npos && SameText(line.substr(0, colon), name)) {
                    const auto start = line.find_first_not_of(' ', colon + 1);
                    return start == std::string::npos ? std::string() : line.substr(start);
                }
            }
            return std::string();
        }
    };

    // ReceiveBuffer: the connections' receive buffer in bytes (0: the system's), so that what the
    // server has not read yet cannot hide in a large one.
    explicit TFakeHTTPServer(int receiveBuffer = 0) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ >= 0 && receiveBuffer > 0) {
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("the test server cannot listen");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TFakeHTTPServer() {
        stop_ = true;
        thread_.join();
        for (const int fd : silent_) {
            ::close(fd);
        }
        ::close(listener_);
    }
    TFakeHTTPServer(const TFakeHTTPServer&) = delete;
    TFakeHTTPServer& operator=(const TFakeHTTPServer&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Path: the request target as sent, "/repository/languages/x.zip".
    void SetReply(const std::string& path, TReply reply) {
        std::lock_guard<std::mutex> guard(lock_);
        replies_[path] = std::move(reply);
    }
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<std::string> targets;
        for (const TRequest& request : received_) {
            targets.push_back(request.Target);
        }
        return targets;
    }
    std::vector<TRequest> Received() const {
        std::lock_guard<std::mutex> guard(lock_);
        return received_;
    }
    // Bytes of body the server has read of the request it is reading or has read last.
    std::size_t BodyRead() const { return bodyRead_; }
    // A body paused at its reply's PauseAt is read on.
    void ResumeReading() { resume_ = true; }

private:
    static bool SameText(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    }

    void Serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                Answer(connection);
            }
        }
    }

    void Answer(int connection) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                ::close(connection);
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const auto headEnd = request.find("\r\n\r\n");
        TRequest received;
        std::string body = request.substr(headEnd + 4);
        std::size_t lineStart = 0;
        for (bool first = true; lineStart < headEnd; first = false) {
            const auto lineEnd = std::min(request.find("\r\n", lineStart), headEnd);
            const std::string line = request.substr(lineStart, lineEnd - lineStart);
            if (first) {
                const auto space = line.find(' ');
                const auto second = line.find(' ', space + 1);
                received.Method = line.substr(0, space);
                received.Target = line.substr(space + 1, second - space - 1);
            } else {
                received.Headers.push_back(line);
            }
            lineStart = lineEnd + 2;
        }
        TReply reply{404, std::string(), false};
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (const auto found = replies_.find(received.Target); found != replies_.end()) {
                reply = found->second;
            }
        }
        const std::string length = received.Header("Content-Length");
        const std::size_t wanted = length.empty() ? 0 : std::stoul(length);
        resume_ = false;
        bodyRead_ = body.size();
        while (body.size() < wanted && !stop_) {
            std::size_t room = sizeof(buffer);
            if (reply.PauseAt > 0 && !resume_) {
                if (body.size() >= reply.PauseAt) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                room = std::min(room, reply.PauseAt - body.size());
            }
            const ssize_t got = ::recv(connection, buffer, room, 0);
            if (got <= 0) {
                break;
            }
            body.append(buffer, static_cast<std::size_t>(got));
            bodyRead_ = body.size();
        }
        received.Body = body;
        {
            std::lock_guard<std::mutex> guard(lock_);
            received_.push_back(received);
        }
        for (int waited = 0; waited < reply.DelayMs && !stop_; waited += 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (reply.Silent) {
            silent_.push_back(connection);
            return;
        }
        if (reply.Dropped) {
            ::close(connection);
            return;
        }
        std::string answer = "HTTP/1.1 " + std::to_string(reply.Status) +
                             " X\r\nContent-Length: " + std::to_string(reply.Body.size()) + "\r\n";
        for (const std::string& line : reply.Headers) {
            answer += line + "\r\n";
        }
        answer += std::string(reply.KeepOpen ? "" : "Connection: close\r\n") + "\r\n" + reply.Body;
        for (std::size_t sent = 0; sent < answer.size();) {
            const ssize_t put = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(put);
        }
        if (reply.KeepOpen) {
            silent_.push_back(connection);
            return;
        }
        ::close(connection);
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> bodyRead_{0};
    std::atomic<bool> resume_{false};
    std::thread thread_;
    mutable std::mutex lock_;
    std::map<std::string, TReply> replies_;
    std::vector<TRequest> received_;
    std::vector<int> silent_;
};
