// The Nikon module's bodies and objects: the fleet of Nikon bodies behind the sources and what their
// threads report, taken in on the program's thread.
#include "gphoto_module/module.h"

#include "gphoto/library.h"

#include <gphoto2/gphoto2-port-result.h>

#include <algorithm>
#include <cctype>

namespace nikongp {

using namespace maid;

namespace {

// The settings the capabilities read, read again when a body reports a change.
const std::vector<std::string>& Watched()
{
    static const std::vector<std::string> names = {
        "shutterspeed2", "shutterspeed", "f-number",  "iso",           "whitebalance",         "imagequality",
        "imagesize",     "expprogram",   "batterylevel", "focusmode",  "autowhitebias",        "tungstenwhitebias",
        "flourescentwhitebias", "daylightwhitebias", "flashwhitebias", "cloudywhitebias", "shadewhitebias"};
    return names;
}

void Tell(Report::Kind kind, const gphoto::DevicePtr& device, gphoto::File file = {}, gphoto::Outcome outcome = {})
{
    Module& m = State();
    std::lock_guard<std::mutex> lock(m.inboxMutex);
    m.inbox.push_back(nikongp::Report{kind, device, std::move(file), outcome});
}

}  // namespace

void StartFleet()
{
    Module& m = State();
    if (m.fleet)
        return;
    gphoto::FleetEvents events;
    events.arrived = [](const gphoto::DevicePtr& d) { Tell(Report::Kind::Arrived, d); };
    events.file = [](const gphoto::DevicePtr& d, gphoto::File f) { Tell(Report::Kind::File, d, std::move(f)); };
    events.lostFile = [](const gphoto::DevicePtr& d, gphoto::Outcome o) { Tell(Report::Kind::LostFile, d, {}, o); };
    events.gone = [](const gphoto::DevicePtr& d, const std::string&) { Tell(Report::Kind::Gone, d); };
    m.fleet = std::make_unique<gphoto::Fleet>("Nikon", Watched(), std::move(events));
}

void StopFleet()
{
    Module& m = State();
    m.fleet.reset();  // waits for the bodies' threads
    m.sources.clear();
    std::lock_guard<std::mutex> lock(m.inboxMutex);
    m.inbox.clear();
}

Module::~Module()
{
    // Bodies' threads cannot be waited for while the library is being unloaded: the module object
    // closes them first (StopFleet); what is left at the end of the process is left running.
    (void)fleet.release();
}

namespace {

Source* SourceOfDevice(const gphoto::DevicePtr& device)
{
    for (auto& [id, source] : State().sources) {
        if (source.device == device)
            return &source;
    }
    return nullptr;
}

bool IsRaw(const gphoto::File& file)
{
    std::string name = file.name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".nef") == 0;
}

// Ends the source's capture, when one is waiting for its picture.
void EndCapture(uint32_t source, int32_t result)
{
    Module& m = State();
    const std::vector<uint64_t> captures =
        m.work.IdsWhere([&](const Work& work) { return work.kind == Work::Kind::Capture && work.source == source; });
    if (!captures.empty())
        m.work.Finish(captures.front(), result);
}

}  // namespace

Module& State()
{
    static Module module;
    return module;
}

Source* SourceOf(const Node& node)
{
    auto found = State().sources.find(node.source);
    return found == State().sources.end() ? nullptr : &found->second;
}

Shot* ShotOf(const Node& node)
{
    Source* source = SourceOf(node);
    if (!source)
        return nullptr;
    auto found = source->waiting.find(node.shot);
    return found == source->waiting.end() ? nullptr : &found->second;
}

void OfferShot(Source& source, gphoto::File& file, int32_t failure)
{
    Shot shot;
    shot.id = (IsRaw(file) ? 1u : 5u) << 27 | ++source.shots;
    shot.name = file.name;
    shot.bytes = std::move(file.bytes);
    shot.failure = failure;
    const uint32_t id = shot.id;
    source.waiting[id] = std::move(shot);
    EndCapture(source.id, result::Ok);
    State().NotifySource(source.id, event::AddChild, static_cast<intptr_t>(id));
}

void Module::TakeReports()
{
    std::deque<nikongp::Report> reports;
    {
        std::lock_guard<std::mutex> lock(inboxMutex);
        reports.swap(inbox);
    }
    for (nikongp::Report& report : reports) {
        Source* source = SourceOfDevice(report.device);
        switch (report.kind) {
        case Report::Kind::Arrived:
            if (!source) {
                Source fresh;
                fresh.id = nextSource++;
                fresh.device = report.device;
                sources[fresh.id] = std::move(fresh);
            }
            break;
        case Report::Kind::File:
            if (source)
                OfferShot(*source, report.file, result::Ok);
            break;
        case Report::Kind::LostFile:
            // A picture taken and lost on its way is an item whose acquire fails, as when a body's
            // transfer fails (not busy: trying its acquire again cannot bring it); a shot the body
            // could not take ends the capture with the reason.
            if (source && report.outcome.taken)
                OfferShot(*source, report.file, result::DataTransferFailure);
            else if (source)
                EndCapture(source->id, ResultOf(report.outcome, result::CaptureFailure));
            break;
        case Report::Kind::Gone:
            if (!source || source->gone)
                break;
            source->gone = true;
            for (const auto& [ref, node] : tree) {
                if (node.type == object::Module && node.eventProc.proc && source->announced)
                    events.Post(ref, event::RemoveChild, static_cast<intptr_t>(source->id));
            }
            work.FinishWhere([&](const Work& job) { return job.source == source->id; }, result::CameraNotFound);
            break;
        }
    }
    AnnounceSources();
}

std::vector<uint32_t> Module::Sources() const
{
    std::vector<uint32_t> ids;
    for (const auto& [id, source] : sources) {
        if (!source.gone)
            ids.push_back(id);
    }
    return ids;
}

std::vector<uint32_t> Module::Shots(uint32_t source) const
{
    std::vector<uint32_t> ids;
    auto found = sources.find(source);
    if (found != sources.end()) {
        for (const auto& [id, shot] : found->second.waiting)
            ids.push_back(id);
    }
    return ids;
}

std::optional<uint32_t> Module::DataTypeOf(const Node& item) const
{
    return ShotOf(item) ? std::optional<uint32_t>(datatypes::Image) : std::nullopt;
}

// A source carries one mark for every module object: reported to one, it is not reported to another.
bool Module::Announce(Node&, uint32_t source)
{
    Source& s = sources.at(source);
    const bool fresh = !s.announced;
    s.announced = true;
    return fresh;
}

int32_t ResultOf(const gphoto::Outcome& outcome, int32_t otherwise)
{
    constexpr uint16_t kStoreFull = 0x200C;
    constexpr uint16_t kStoreNotAvailable = 0x2013;
    constexpr uint16_t kNotLiveView = 0xA00B;
    if (outcome.Ok())
        return result::Ok;
    if (outcome.Busy())
        return result::DeviceBusy;
    switch (outcome.ptp) {
    case kStoreFull: return result::MediaFull;
    case kStoreNotAvailable: return result::NoMedia;
    case kNotLiveView: return result::NotLiveView;
    default: break;
    }
    if (outcome.code == GP_ERROR_NOT_SUPPORTED)
        return result::NotSupported;
    return outcome.Lost() ? result::CameraNotFound : otherwise;
}

}  // namespace nikongp
