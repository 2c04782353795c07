#include "net/curl_sockets.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

void TCurlSockets::Attach(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &Opened);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &Close);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
}

std::int64_t TCurlSockets::Unacknowledged(curl_socket_t socket) {
    int queued = 0;
    if (::ioctl(socket, SIOCOUTQ, &queued) != 0) {
        return -1;
    }
    return queued;
}

int TCurlSockets::Opened(void* user, curl_socket_t socket, curlsocktype) {
    static_cast<TCurlSockets*>(user)->open_.push_back(socket);
    return CURL_SOCKOPT_OK;
}

int TCurlSockets::Close(void* user, curl_socket_t socket) {
    auto& sockets = *static_cast<TCurlSockets*>(user);
    bool reset = false;
    if (sockets.OnClosing) {
        reset = sockets.OnClosing(socket);
    }
    if (reset) {
        const linger abortive{1, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abortive, sizeof(abortive));
    }
    sockets.open_.erase(std::remove(sockets.open_.begin(), sockets.open_.end(), socket), sockets.open_.end());
    return ::close(socket);
}
