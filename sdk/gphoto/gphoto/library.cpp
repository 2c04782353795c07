#include "gphoto/library.h"

#include <gphoto2/gphoto2-abilities-list.h>
#include <gphoto2/gphoto2-context.h>
#include <gphoto2/gphoto2-port-log.h>
#include <gphoto2/gphoto2-result.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>

namespace gphoto {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& Sink()
{
    static LogSink sink;
    return sink;
}

thread_local uint16_t lastPtpResult = 0;

// libgphoto2 writes the PTP code of a failed operation at the end of its error line: "... (0x2019)",
// "... PTP Timeout (0x02fa)".
void ReadErrorLine(GPLogLevel, const char*, const char* text, void*)
{
    if (!text)
        return;
    const std::string line(text);
    const size_t at = line.rfind("(0x");
    if (at == std::string::npos || at + 8 > line.size() || line[at + 7] != ')')
        return;
    char* end = nullptr;
    const unsigned long code = std::strtoul(line.c_str() + at + 3, &end, 16);
    // Response codes from 0x2000 up; below them the transport's own failures (timeout .. I/O).
    if (end == line.c_str() + at + 7 && ((code >= 0x2000 && code <= 0xFFFF) || (code >= 0x02FA && code <= 0x02FF)))
        lastPtpResult = static_cast<uint16_t>(code);
}

struct Lists {
    std::mutex mutex;
    CameraAbilitiesList* abilities = nullptr;
    GPPortInfoList* ports = nullptr;
    int logId = -1;
    // A library that carries this code (a camera module) may be unloaded while libgphoto2 stays:
    // libgphoto2 must not call into it afterwards.
    ~Lists()
    {
        if (logId >= 0)
            gp_log_remove_func(logId);
    }
};

Lists& Shared()
{
    static Lists lists;
    return lists;
}

}  // namespace

void SetLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}

void LogLine(const std::string& line)
{
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = Sink();
    }
    if (sink)
        sink(line);
    else
        std::cerr << line << '\n';
}

void Prepare()
{
    Lists& lists = Shared();
    std::lock_guard<std::mutex> lock(lists.mutex);
    if (lists.abilities)
        return;
    std::signal(SIGPIPE, SIG_IGN);
    // A folder without message catalogues: the value names stay as libgphoto2 writes them.
    gp_init_localedir("/nonexistent");
    lists.logId = gp_log_add_func(GP_LOG_ERROR, ReadErrorLine, nullptr);
    GPContext* context = gp_context_new();
    gp_abilities_list_new(&lists.abilities);
    gp_abilities_list_load(lists.abilities, context);
    gp_port_info_list_new(&lists.ports);
    gp_port_info_list_load(lists.ports);
    gp_context_unref(context);
}

bool AbilitiesOf(const std::string& model, CameraAbilities& abilities)
{
    Prepare();
    Lists& lists = Shared();
    std::lock_guard<std::mutex> lock(lists.mutex);
    const int index = gp_abilities_list_lookup_model(lists.abilities, model.c_str());
    return index >= 0 && gp_abilities_list_get_abilities(lists.abilities, index, &abilities) == GP_OK;
}

bool PortInfoOf(const std::string& path, GPPortInfo& info)
{
    Prepare();
    Lists& lists = Shared();
    std::lock_guard<std::mutex> lock(lists.mutex);
    const int index = gp_port_info_list_lookup_path(lists.ports, path.c_str());
    return index >= 0 && gp_port_info_list_get_info(lists.ports, index, &info) == GP_OK;
}

uint16_t LastPtpResult()
{
    return lastPtpResult;
}

void ClearPtpResult()
{
    lastPtpResult = 0;
}

}  // namespace gphoto
