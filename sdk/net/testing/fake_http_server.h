// For tests: an HTTP server on 127.0.0.1 that answers each request path with a set reply, on a thread
// of its own. Unknown paths get 404 with an empty body; a silent reply accepts and never answers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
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
    };

    TFakeHTTPServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
        return requests_;
    }

private:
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
        const auto first = request.find(' ');
        const auto second = request.find(' ', first + 1);
        const std::string target = request.substr(first + 1, second - first - 1);
        TReply reply{404, std::string(), false};
        {
            std::lock_guard<std::mutex> guard(lock_);
            requests_.push_back(target);
            if (const auto found = replies_.find(target); found != replies_.end()) {
                reply = found->second;
            }
        }
        if (reply.Silent) {
            silent_.push_back(connection);
            return;
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(reply.Status) +
                                   " X\r\nContent-Length: " + std::to_string(reply.Body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + reply.Body;
        for (std::size_t sent = 0; sent < answer.size();) {
            const ssize_t put = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(put);
        }
        ::close(connection);
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex lock_;
    std::map<std::string, TReply> replies_;
    std::vector<std::string> requests_;
    std::vector<int> silent_;
};
