// The stand-in's network side: the PTP/IP handshake on the command and event connections, the
// transactions on the command connection and the faults it was told to show.
#include "standin/ptpip_standin.h"

#include "standin/standin_body.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace ptpip {

namespace {

namespace packet {
constexpr uint32_t InitCommandRequest = 1;
constexpr uint32_t InitCommandAck = 2;
constexpr uint32_t InitEventRequest = 3;
constexpr uint32_t InitEventAck = 4;
constexpr uint32_t CommandRequest = 6;
constexpr uint32_t CommandResponse = 7;
constexpr uint32_t StartData = 9;
constexpr uint32_t Data = 10;
constexpr uint32_t EndData = 12;
}  // namespace packet

constexpr uint32_t kMaxPacket = 64u << 20;

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

struct StandIn::Server {
    mutable std::mutex mutex;
    std::unique_ptr<Body> body;
    int listener = -1;
    int command = -1;
    int event = -1;
    int wake[2] = {-1, -1};
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    bool unplugged = false;
    bool stalled = false;
    bool stallNext = false;
    bool everConnected = false;
    std::map<uint16_t, int> busy;
    std::set<uint16_t> truncate;
    std::set<uint16_t> malform;
    std::set<uint16_t> drop;
    std::map<uint16_t, std::chrono::milliseconds> late;
    std::vector<uint16_t> asked;
    std::thread thread;

    // Waits until fd can be read; false when told to stop or the stand-in was unplugged.
    bool WaitReadable(int fd)
    {
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            const int n = ::poll(fds, 2, -1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || (fds[1].revents & POLLIN) || stopping)
                return false;
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
                return true;
        }
    }

    // Waits out the delay; false when told to stop meanwhile.
    bool Sleep(std::chrono::milliseconds delay)
    {
        pollfd fd{wake[0], POLLIN, 0};
        const auto end = std::chrono::steady_clock::now() + delay;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return !stopping;
            const int n = ::poll(&fd, 1, static_cast<int>(left.count()));
            if (n > 0 || stopping)
                return false;
        }
    }

    bool ReadExact(int fd, uint8_t* into, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            if (!WaitReadable(fd))
                return false;
            const ssize_t n = ::recv(fd, into + done, count - done, 0);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    bool ReadPacket(int fd, uint32_t& type, Bytes& payload)
    {
        uint8_t header[8];
        if (!ReadExact(fd, header, sizeof header))
            return false;
        Reader in(header, sizeof header);
        const uint32_t length = in.U32();
        type = in.U32();
        if (length < 8 || length > kMaxPacket)
            return false;
        payload.assign(length - 8, 0);
        return payload.empty() || ReadExact(fd, payload.data(), payload.size());
    }

    bool WriteAll(int fd, const Bytes& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    static void AddPacket(Writer& out, uint32_t type, const Bytes& payload)
    {
        out.U32(static_cast<uint32_t>(payload.size() + 8)).U32(type).Append(payload);
    }

    bool WritePacket(int fd, uint32_t type, const Bytes& payload)
    {
        Writer out;
        AddPacket(out, type, payload);
        return WriteAll(fd, out.Data());
    }

    int Accept()
    {
        if (!WaitReadable(listener))
            return -1;
        const int fd = ::accept(listener, nullptr, nullptr);
        // Answers go out at once, as a camera's do, not held back for the peer's acknowledgement.
        const int yes = 1;
        if (fd >= 0)
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        return fd;
    }

    bool Handshake()
    {
        command = Accept();
        if (command < 0)
            return false;
        uint32_t type = 0;
        Bytes payload;
        if (!ReadPacket(command, type, payload) || type != packet::InitCommandRequest)
            return false;
        Writer ack;
        ack.U32(1);
        for (int i = 0; i < 16; ++i)
            ack.U8(static_cast<uint8_t>(0xA0 + i));
        ack.WideText(body->Model()).U16(0).U16(1);
        if (!WritePacket(command, packet::InitCommandAck, ack.Data()))
            return false;
        event = Accept();
        if (event < 0 || !ReadPacket(event, type, payload) || type != packet::InitEventRequest)
            return false;
        if (!WritePacket(event, packet::InitEventAck, {}))
            return false;
        std::lock_guard<std::mutex> lock(mutex);
        everConnected = true;
        return true;
    }

    // Reads one request with its data phase.
    bool ReadRequest(Request& request)
    {
        uint32_t type = 0;
        Bytes payload;
        if (!ReadPacket(command, type, payload) || type != packet::CommandRequest || payload.size() < 10)
            return false;
        Reader in(payload);
        const uint32_t phase = in.U32();
        request.code = in.U16();
        request.transaction = in.U32();
        while (in.Left() >= 4)
            request.params.push_back(in.U32());
        if (phase != 2)
            return true;
        if (!ReadPacket(command, type, payload) || type != packet::StartData || payload.size() < 12)
            return false;
        Reader start(payload);
        start.U32();
        const uint64_t total = start.U64();
        while (request.data.size() < total) {
            if (!ReadPacket(command, type, payload) || (type != packet::Data && type != packet::EndData) ||
                payload.size() < 4)
                return false;
            request.data.insert(request.data.end(), payload.begin() + 4, payload.end());
            if (type == packet::EndData)
                break;
        }
        return true;
    }

    bool SendReply(const Request& request, const Reply& reply, bool cut, bool stall)
    {
        Writer out;
        if (reply.hasData) {
            Writer start;
            start.U32(request.transaction).U64(reply.data.size());
            AddPacket(out, packet::StartData, start.Data());
            const size_t sent = cut || stall ? reply.data.size() / 2 : reply.data.size();
            Writer data;
            data.U32(request.transaction).Append(Bytes(reply.data.begin(), reply.data.begin() + static_cast<long>(sent)));
            AddPacket(out, stall ? packet::Data : packet::EndData, data.Data());
        }
        if (!stall) {
            Writer response;
            response.U16(reply.code).U32(request.transaction);
            for (uint32_t p : reply.params)
                response.U32(p);
            AddPacket(out, packet::CommandResponse, response.Data());
        }
        return WriteAll(command, out.Data());
    }

    // One transaction; false when the connection ends.
    bool Serve()
    {
        Request request;
        if (!ReadRequest(request))
            return false;
        Reply reply;
        bool cut = false;
        bool stall = false;
        bool dropped = false;
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard<std::mutex> lock(mutex);
            asked.push_back(request.code);
            auto busyFor = busy.find(request.code);
            if (busyFor != busy.end() && busyFor->second > 0) {
                --busyFor->second;
                reply = Reply::Code(rc::DeviceBusy);
            } else {
                reply = body->Answer(request);
                if (reply.hasData && malform.erase(request.code)) {
                    for (uint8_t& b : reply.data)
                        b = static_cast<uint8_t>(b ^ 0x5A);
                }
                cut = reply.hasData && truncate.erase(request.code) > 0;
                stall = reply.hasData && stallNext && body->IsDownload(request.code);
                if (stall) {
                    stallNext = false;
                    stalled = true;
                }
            }
            dropped = drop.erase(request.code) > 0;
            auto lateFor = late.find(request.code);
            if (lateFor != late.end()) {
                delay = lateFor->second;
                late.erase(lateFor);
            }
        }
        if (dropped)
            return false;
        if (delay.count() > 0 && !Sleep(delay))
            return false;
        if (!SendReply(request, reply, cut, stall))
            return false;
        return !stall;
    }

    void Run()
    {
        while (!stopping) {
            if (!Handshake()) {
                CloseFd(command);
                CloseFd(event);
                if (stopping)
                    break;
                continue;
            }
            while (!stopping && Serve()) {
            }
            if (stalled) {
                // A hung body: the connections stay open and nothing is answered any more.
                pollfd fd{wake[0], POLLIN, 0};
                while (!stopping && ::poll(&fd, 1, -1) < 0 && errno == EINTR) {
                }
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                body->session = false;
                body->liveView = false;
            }
            CloseFd(command);
            CloseFd(event);
        }
    }

    void Stop()
    {
        stopping = true;
        if (wake[1] >= 0) {
            const char c = 'x';
            [[maybe_unused]] ssize_t n = ::write(wake[1], &c, 1);
        }
    }
};

StandIn::StandIn(ptpip::Maker maker, uint16_t port) : server_(std::make_unique<Server>())
{
    Server& s = *server_;
    s.body = maker == Maker::Canon ? MakeCanonEos() : MakeNikon();
    if (::pipe(s.wake) != 0)
        throw std::runtime_error("stand-in: no pipe");
    s.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(s.listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s.listener, 4) != 0)
        throw std::runtime_error("stand-in: cannot listen on port " + std::to_string(port));
    socklen_t length = sizeof address;
    ::getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &length);
    s.port = ntohs(address.sin_port);
    s.thread = std::thread([&s] { s.Run(); });
}

StandIn::~StandIn()
{
    Server& s = *server_;
    s.Stop();
    if (s.thread.joinable())
        s.thread.join();
    CloseFd(s.listener);
    CloseFd(s.command);
    CloseFd(s.event);
    CloseFd(s.wake[0]);
    CloseFd(s.wake[1]);
}

uint16_t StandIn::Port() const
{
    return server_->port;
}

std::string StandIn::Address() const
{
    return "127.0.0.1:" + std::to_string(server_->port);
}

Maker StandIn::Vendor() const
{
    return server_->body->Vendor();
}

std::string StandIn::Model() const
{
    return server_->body->Model();
}

void StandIn::Unplug()
{
    Server& s = *server_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.unplugged = true;
    }
    s.Stop();
    if (s.thread.joinable())
        s.thread.join();
    CloseFd(s.listener);
    CloseFd(s.command);
    CloseFd(s.event);
}

void StandIn::SetCard(Card card)
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    server_->body->card = card;
}

void StandIn::AnswerBusy(uint16_t operation, int times)
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    server_->busy[operation] += times;
}

void StandIn::StallNextDownload()
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    server_->stallNext = true;
}

void StandIn::TruncateNext(uint16_t operation)
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    server_->truncate.insert(operation);
}

void StandIn::MalformNext(uint16_t operation)
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    server_->malform.insert(operation);
}

void StandIn::DropAfter(uint16_t operation)
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    server_->drop.insert(operation);
}

void StandIn::AnswerLate(uint16_t operation, std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    server_->late[operation] = delay;
}

void StandIn::TurnDial(uint16_t property, uint32_t value)
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    server_->body->TurnDial(property, value);
}

bool StandIn::SessionOpen() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->body->session;
}

bool StandIn::EverConnected() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->everConnected;
}

int StandIn::Shots() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->body->shots;
}

Bytes StandIn::LastPicture() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->body->lastPicture;
}

int StandIn::FramesSent() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->body->frames;
}

Bytes StandIn::LastFrame() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->body->lastFrame;
}

bool StandIn::SentFrame(const Bytes& jpeg) const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    const auto& recent = server_->body->recentFrames;
    return std::find(recent.begin(), recent.end(), jpeg) != recent.end();
}

bool StandIn::LiveView() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->body->liveView;
}

uint32_t StandIn::Value(uint16_t property) const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    auto found = server_->body->properties.find(property);
    return found == server_->body->properties.end() ? 0 : static_cast<uint32_t>(found->second.value);
}

std::vector<uint32_t> StandIn::Choices(uint16_t property) const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    std::vector<uint32_t> choices;
    auto found = server_->body->properties.find(property);
    if (found != server_->body->properties.end()) {
        for (int64_t c : found->second.choices)
            choices.push_back(static_cast<uint32_t>(c));
    }
    return choices;
}

std::vector<PropertyWrite> StandIn::Writes() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->body->writes;
}

std::vector<uint16_t> StandIn::Operations() const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return server_->asked;
}

int StandIn::Count(uint16_t operation) const
{
    std::lock_guard<std::mutex> lock(server_->mutex);
    return static_cast<int>(std::count(server_->asked.begin(), server_->asked.end(), operation));
}

}  // namespace ptpip
