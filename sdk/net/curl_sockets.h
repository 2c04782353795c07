// TCurlSockets: the open sockets of a libcurl handle's connections, so that the send queue of the one
// that carries an upload can be asked how much of it the peer has acknowledged.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <vector>

class TCurlSockets {
public:
    TCurlSockets() = default;
    TCurlSockets(const TCurlSockets&) = delete;
    TCurlSockets& operator=(const TCurlSockets&) = delete;

    // Routes the opening and closing of the handle's sockets through this list. The list must outlive
    // every connection opened so, the handle's cached ones included: libcurl keeps the close callback
    // with the connection.
    void Attach(CURL* curl);
    // The open sockets, oldest first.
    const std::vector<curl_socket_t>& Open() const { return open_; }

    // Socket is about to be closed; it can still be asked. Answers whether it goes with a reset
    // instead of an orderly end, which discards what its send queue still holds.
    std::function<bool(curl_socket_t socket)> OnClosing;

    // Bytes handed to Socket that the peer has not acknowledged yet; -1 when the socket cannot tell.
    static std::int64_t Unacknowledged(curl_socket_t socket);

private:
    static int Opened(void* user, curl_socket_t socket, curlsocktype purpose);
    static int Close(void* user, curl_socket_t socket);

    std::vector<curl_socket_t> open_;
};
