// The Nikon module's entry point: closes objects, and in each asynchronous pass takes in what the
// bodies reported and hands pictures to the data procedures.
#include "gphoto/finder.h"
#include "gphoto/library.h"
#include "gphoto_module/module.h"
#include "maid/module_host.h"

#include <algorithm>

using namespace maid;

namespace nikongp {

namespace {

constexpr size_t kBlock = 1 << 20;  // bytes one call of a data procedure carries

void (*gLog)(const char*) = nullptr;

// One block of a picture to the data object's procedure.
void Transfer(uint64_t workId)
{
    Module& m = State();
    Work& work = *m.work.Find(workId);
    Node* node = m.tree.Find(work.node);
    Shot* shot = node ? ShotOf(*node) : nullptr;
    if (!node || !shot || !node->dataProc.proc) {
        m.work.Finish(workId, result::UnexpectedError);
        return;
    }
    if (shot->failure != result::Ok) {
        m.work.Finish(workId, shot->failure);
        return;
    }
    const size_t total = shot->bytes.size();
    const size_t length = std::min(kBlock, total - work.offset);
    MaidDataInfo info{};
    info.type = filedata::Image;
    info.format = (shot->id >> 27) == 5 ? 1 : 2;
    info.totalLength = static_cast<uint32_t>(total);
    info.start = static_cast<uint32_t>(work.offset);
    info.length = static_cast<uint32_t>(length);
    // The block stays valid while the procedure runs, even if the program closes the item.
    std::vector<uint8_t> block(shot->bytes.begin() + static_cast<long>(work.offset),
                               shot->bytes.begin() + static_cast<long>(work.offset + length));
    const auto proc = reinterpret_cast<MaidDataProc>(node->dataProc.proc);
    const int32_t answer = proc(node->dataProc.reference, &info, block.data());
    Work* again = m.work.Find(workId);
    if (!again)
        return;
    if (answer != 0) {
        m.work.Finish(workId, result::Aborted);
        return;
    }
    again->offset += length;
    if (again->offset >= total)
        m.work.Finish(workId, result::Ok);
}

}  // namespace

void Module::OpeningModule()
{
    StartFleet();
}

// Closes an object and everything opened below it; their outstanding work ends as aborted.
void Module::Close(uint64_t ref)
{
    const std::vector<uint64_t> closing = tree.Subtree(ref);
    work.AbortOn(closing);
    for (uint64_t r : closing) {
        const Node& node = *tree.Find(r);
        if (node.type == object::Item) {
            if (Source* source = SourceOf(node))
                source->waiting.erase(node.shot);
        }
    }
    tree.Remove(closing);
    if (!tree.HasModule())
        StopFleet();
    events.Drop(closing);
}

int32_t Module::BeforeListing(const Node&)
{
    TakeReports();
    return result::Ok;
}

void Module::Advance()
{
    TakeReports();
    for (uint64_t id : work.IdsWhere([](const Work& job) { return job.kind == Work::Kind::Acquire; })) {
        if (work.Find(id))
            Transfer(id);
    }
}

}  // namespace nikongp

extern "C" __attribute__((visibility("default"))) void KavendaModuleHost(const MaidModuleHost* host)
{
    if (!host)
        return;
    gphoto::SetPtpIpCameras(host->networkCameras ? host->networkCameras : "");
    nikongp::gLog = host->log;
    if (nikongp::gLog)
        gphoto::SetLogSink([](const std::string& line) { nikongp::gLog(line.c_str()); });
}

extern "C" __attribute__((visibility("default"))) int32_t MAIDEntryPoint(MaidObject* object, uint32_t command,
                                                                         uint32_t param, uint32_t dataType,
                                                                         intptr_t data, MaidCompletionProc completion,
                                                                         intptr_t reference)
{
    using namespace nikongp;
    const Call call{object, command, param, dataType, data, completion, reference};
    bool deferred = false;
    const int32_t result = State().Dispatch(call, deferred);
    if (!deferred)
        maidcore::Complete(call, result);
    return result;
}
