#include "gphoto/device.h"

#include "gphoto/library.h"

#include <gphoto2/gphoto2-camera.h>
#include <gphoto2/gphoto2-context.h>
#include <gphoto2/gphoto2-file.h>
#include <gphoto2/gphoto2-result.h>
#include <gphoto2/gphoto2-widget.h>

#include <algorithm>
#include <cstring>

namespace gphoto {

namespace {

constexpr uint16_t kPtpDeviceBusy = 0x2019;
constexpr uint16_t kPtpStoreFull = 0x200C;
constexpr uint16_t kPtpStoreNotAvailable = 0x2013;
constexpr auto kEventWait = std::chrono::milliseconds(40);
constexpr auto kRefreshPause = std::chrono::milliseconds(300);
// Failures in a row while idle after which the body counts as gone.
constexpr int kFailuresUntilGone = 2;

bool IsJpeg(const std::vector<uint8_t>& bytes)
{
    return bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// Walks a configuration tree and keeps its leaves by name.
void Collect(CameraWidget* widget, std::map<std::string, Setting>& into)
{
    CameraWidgetType type;
    gp_widget_get_type(widget, &type);
    const int children = gp_widget_count_children(widget);
    if (type == GP_WIDGET_WINDOW || type == GP_WIDGET_SECTION) {
        for (int i = 0; i < children; ++i) {
            CameraWidget* child = nullptr;
            if (gp_widget_get_child(widget, i, &child) == GP_OK)
                Collect(child, into);
        }
        return;
    }
    const char* name = nullptr;
    gp_widget_get_name(widget, &name);
    if (!name || !*name)
        return;
    Setting setting;
    setting.name = name;
    setting.type = type;
    int readOnly = 0;
    gp_widget_get_readonly(widget, &readOnly);
    setting.readOnly = readOnly != 0;
    switch (type) {
    case GP_WIDGET_RADIO:
    case GP_WIDGET_MENU:
    case GP_WIDGET_TEXT: {
        const char* value = nullptr;
        if (gp_widget_get_value(widget, &value) == GP_OK && value)
            setting.text = value;
        const int choices = type == GP_WIDGET_TEXT ? 0 : gp_widget_count_choices(widget);
        for (int i = 0; i < choices; ++i) {
            const char* choice = nullptr;
            if (gp_widget_get_choice(widget, i, &choice) == GP_OK && choice)
                setting.choices.push_back(choice);
        }
        break;
    }
    case GP_WIDGET_RANGE:
        gp_widget_get_value(widget, &setting.number);
        gp_widget_get_range(widget, &setting.min, &setting.max, &setting.step);
        break;
    case GP_WIDGET_TOGGLE: {
        int value = 0;
        gp_widget_get_value(widget, &value);
        setting.number = static_cast<float>(value);
        break;
    }
    default:
        break;
    }
    into[setting.name] = std::move(setting);
}

// The body turned the release down before it fired: no card, a full card, no remote capture.
bool Refused(const Outcome& outcome)
{
    return outcome.code == GP_ERROR_NOT_SUPPORTED || outcome.ptp == kPtpStoreFull ||
           outcome.ptp == kPtpStoreNotAvailable;
}

void RememberError(GPContext*, const char* text, void* data)
{
    if (text)
        *static_cast<std::string*>(data) = text;
}

}  // namespace

bool Outcome::Busy() const
{
    return code == GP_ERROR_CAMERA_BUSY || (!Ok() && ptp == kPtpDeviceBusy);
}

bool Outcome::Lost() const
{
    // libgphoto2 may answer a setting it could not read with a plain error: the PTP code tells why.
    return code == GP_ERROR_IO || code == GP_ERROR_TIMEOUT || (code <= GP_ERROR_IO_INIT && code >= GP_ERROR_HAL) ||
           (!Ok() && (ptp == kPtpTimeout || ptp == kPtpIoError));
}

bool Setting::operator==(const Setting& other) const
{
    return name == other.name && type == other.type && choices == other.choices && text == other.text &&
           number == other.number && min == other.min && max == other.max && step == other.step &&
           readOnly == other.readOnly;
}

Device::Device(std::string port, std::string model, std::vector<std::string> watched, DeviceEvents events)
    : port_(std::move(port)), model_(std::move(model)), watched_(std::move(watched)), events_(std::move(events))
{
}

void Device::Start()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { Run(); });
}

Device::~Device()
{
    Stop();
}

void Device::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    if (thread_.joinable())
        thread_.join();
}

std::string Device::Manufacturer() const
{
    const std::optional<Setting> s = Find("manufacturer");
    return s ? s->text : std::string();
}

std::string Device::Model() const
{
    const std::optional<Setting> s = Find("cameramodel");
    return s && !s->text.empty() ? s->text : model_;
}

std::optional<Setting> Device::Find(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = settings_.find(name);
    if (found == settings_.end())
        return std::nullopt;
    return found->second;
}

std::vector<Storage> Device::Storages() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return storages_;
}

std::function<Outcome()> Device::Writing(const std::string& name, const std::string& value)
{
    return [this, name, value] {
        return Apply(name, [&value](void* widget) {
            return gp_widget_set_value(static_cast<CameraWidget*>(widget), value.c_str());
        });
    };
}

Outcome Device::Set(const std::string& name, const std::string& value, std::chrono::milliseconds wait)
{
    return Post(Writing(name, value), wait);
}

void Device::SetLater(const std::string& name, const std::string& value)
{
    if (!ready_ || gone_)
        return;
    Job job;
    job.work = Writing(name, value);
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
}

Outcome Device::Set(const std::string& name, float value, std::chrono::milliseconds wait)
{
    return Post([this, name, value] {
        return Apply(name, [value](void* widget) {
            auto* w = static_cast<CameraWidget*>(widget);
            CameraWidgetType type;
            gp_widget_get_type(w, &type);
            if (type == GP_WIDGET_TOGGLE) {
                const int on = value != 0 ? 1 : 0;
                return gp_widget_set_value(w, &on);
            }
            return gp_widget_set_value(w, &value);
        });
    }, wait);
}

Outcome Device::Capture()
{
    if (!ready_ || gone_)
        return Outcome{GP_ERROR_IO, 0};
    std::lock_guard<std::mutex> lock(mutex_);
    const bool queuedLengthy = std::any_of(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.lengthy; });
    if (lengthy_ || queuedLengthy)
        return Outcome{GP_ERROR_CAMERA_BUSY, 0};
    Job job;
    job.lengthy = true;
    job.work = [this] {
        CameraFilePath path{};
        ClearPtpResult();
        const int result = gp_camera_capture(camera_, GP_CAPTURE_IMAGE, &path, context_);
        Outcome outcome{result, LastPtpResult()};
        if (outcome.Ok()) {
            outcome = Download(path.folder, path.name);
            outcome.taken = true;
        } else if (!Refused(outcome)) {
            // libgphoto2 waits out a busy release itself: what fails afterwards may follow the shutter
            // (a busy body, a broken connection on the way of the picture). Taken, so that nobody
            // starts the capture again and gets a second picture.
            outcome.taken = true;
        }
        if (!outcome.Ok())
            Lose(outcome);
        return outcome;
    };
    jobs_.push_back(std::move(job));
    return Outcome{};
}

void Device::WantPreview(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    previewWanted_ = on;
    frameAsked_ = on;
    if (!on)
        frame_.reset();
}

std::optional<std::vector<uint8_t>> Device::TakePreview()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<std::vector<uint8_t>> frame = std::move(frame_);
    frame_.reset();
    frameAsked_ = previewWanted_;
    return frame;
}

Outcome Device::Post(std::function<Outcome()> work, std::chrono::milliseconds wait)
{
    if (!ready_ || gone_)
        return Outcome{GP_ERROR_IO, 0};
    Job job;
    job.work = std::move(work);
    job.answer = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> answer = job.answer->get_future();
    const std::promise<Outcome>* own = job.answer.get();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lengthy_ || std::any_of(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.lengthy; }))
            return Outcome{GP_ERROR_CAMERA_BUSY, 0};
        jobs_.push_back(std::move(job));
    }
    if (answer.wait_for(wait) == std::future_status::ready)
        return answer.get();
    {
        // Still queued: it never reaches the body.
        std::lock_guard<std::mutex> lock(mutex_);
        auto queued = std::find_if(jobs_.begin(), jobs_.end(), [own](const Job& j) { return j.answer.get() == own; });
        if (queued != jobs_.end()) {
            jobs_.erase(queued);
            return Outcome{GP_ERROR_CAMERA_BUSY, 0};
        }
    }
    if (answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
        return answer.get();
    Outcome late{GP_ERROR_CAMERA_BUSY, 0};
    late.unanswered = true;
    return late;
}

bool Device::NextJob(Job& job)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (jobs_.empty())
        return false;
    job = std::move(jobs_.front());
    jobs_.pop_front();
    lengthy_ = job.lengthy;
    return true;
}

void Device::Run()
{
    Serve();
    finished_ = true;
}

void Device::Serve()
{
    std::string why;
    if (!Connect(why)) {
        gone_ = true;
        if (events_.gone)
            events_.gone(why);
        return;
    }
    ReadAll();
    ready_ = true;
    if (events_.ready)
        events_.ready();
    while (!stop_ && !gone_) {
        Job job;
        if (NextJob(job)) {
            const Outcome outcome = job.work();
            lengthy_ = false;
            if (job.answer)
                job.answer->set_value(outcome);
            Note(outcome, false);
            continue;
        }
        bool fetch = false;
        bool refresh = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fetch = previewWanted_ && frameAsked_;
            refresh = settingsStale_ && std::chrono::steady_clock::now() - lastRefresh_ > kRefreshPause;
        }
        if (refresh)
            Refresh(watched_);
        else if (fetch)
            FetchPreview();
        else
            WaitForEvent();
    }
    // Answer what is still queued, so no caller waits for a body that has gone.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Job& job : jobs_) {
            if (job.answer)
                job.answer->set_value(Outcome{GP_ERROR_IO, 0});
        }
        jobs_.clear();
    }
    // Told before the session is closed: closing may wait out a body that answers nothing.
    if (gone_ && !stop_ && events_.gone)
        events_.gone(contextError_.empty() ? "the camera stopped answering" : contextError_);
    gp_camera_exit(camera_, context_);
    gp_camera_unref(camera_);
    gp_context_unref(context_);
    camera_ = nullptr;
    context_ = nullptr;
}

bool Device::Connect(std::string& why)
{
    Prepare();
    context_ = gp_context_new();
    gp_context_set_error_func(context_, RememberError, &contextError_);
    gp_camera_new(&camera_);
    const bool network = port_.rfind("ptpip:", 0) == 0;
    CameraAbilities abilities{};
    GPPortInfo info = nullptr;
    if (!AbilitiesOf(network ? "PTP/IP Camera" : model_, abilities)) {
        why = "libgphoto2 has no driver for " + (model_.empty() ? port_ : model_);
    } else if (!PortInfoOf(port_, info)) {
        why = "libgphoto2 does not know the port " + port_;
    } else {
        gp_camera_set_abilities(camera_, abilities);
        gp_camera_set_port_info(camera_, info);
        const int result = gp_camera_init(camera_, context_);
        if (result == GP_OK)
            return true;
        why = contextError_.empty() ? gp_result_as_string(result) : contextError_;
        if (result == GP_ERROR_IO_USB_CLAIM)
            why += " (another program holds the camera; a desktop's automounter may have taken it)";
    }
    gp_camera_unref(camera_);
    gp_context_unref(context_);
    camera_ = nullptr;
    context_ = nullptr;
    return false;
}

void Device::ReadAll()
{
    std::map<std::string, Setting> settings;
    CameraWidget* window = nullptr;
    if (gp_camera_get_config(camera_, &window, context_) == GP_OK) {
        Collect(window, settings);
        gp_widget_free(window);
    }
    std::vector<Storage> storages;
    CameraStorageInformation* infos = nullptr;
    int count = 0;
    if (gp_camera_get_storageinfo(camera_, &infos, &count, context_) == GP_OK) {
        for (int i = 0; i < count; ++i) {
            Storage s;
            if (infos[i].fields & GP_STORAGEINFO_DESCRIPTION)
                s.description = infos[i].description;
            s.capacityKb = infos[i].capacitykbytes;
            s.freeKb = infos[i].freekbytes;
            storages.push_back(s);
        }
        free(infos);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = std::move(settings);
    storages_ = std::move(storages);
    lastRefresh_ = std::chrono::steady_clock::now();
}

void Device::Refresh(const std::vector<std::string>& names)
{
    std::vector<std::string> changed;
    std::map<std::string, Setting> fresh;
    for (const std::string& name : names) {
        CameraWidget* widget = nullptr;
        ClearPtpResult();
        const int result = gp_camera_get_single_config(camera_, name.c_str(), &widget, context_);
        if (result != GP_OK) {
            // A body that stopped answering is not asked for the rest, each a timeout long.
            const Outcome outcome{result, LastPtpResult()};
            if (outcome.Lost()) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    lastRefresh_ = std::chrono::steady_clock::now();
                }
                Note(outcome, true);
                return;
            }
            continue;
        }
        Collect(widget, fresh);
        gp_widget_free(widget);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [name, setting] : fresh) {
            auto old = settings_.find(name);
            if (old == settings_.end() || !(old->second == setting)) {
                changed.push_back(name);
                settings_[name] = setting;
            }
        }
        settingsStale_ = false;
        lastRefresh_ = std::chrono::steady_clock::now();
    }
    if (!changed.empty() && events_.changed)
        events_.changed(changed);
}

Outcome Device::Apply(const std::string& name, const std::function<int(void* widget)>& assign)
{
    CameraWidget* widget = nullptr;
    ClearPtpResult();
    int result = gp_camera_get_single_config(camera_, name.c_str(), &widget, context_);
    if (result == GP_OK) {
        result = assign(widget);
        if (result == GP_OK)
            result = gp_camera_set_single_config(camera_, name.c_str(), widget, context_);
        gp_widget_free(widget);
    }
    const Outcome outcome{result, LastPtpResult()};
    if (outcome.Ok() && std::find(watched_.begin(), watched_.end(), name) != watched_.end())
        Refresh({name});
    return outcome;
}

void Device::WaitForEvent()
{
    CameraEventType type = GP_EVENT_TIMEOUT;
    void* data = nullptr;
    ClearPtpResult();
    const int result = gp_camera_wait_for_event(camera_, static_cast<int>(kEventWait.count()), &type, &data,
                                                context_);
    const Outcome outcome{result, LastPtpResult()};
    // libgphoto2 fetches a released picture while it waits: a failure then loses the picture.
    if (result != GP_OK && !outcome.Busy() && TakeExpected())
        Lose(Outcome{result, outcome.ptp, true});
    if (result == GP_OK) {
        switch (type) {
        case GP_EVENT_FILE_ADDED: {
            TakeExpected();
            auto* path = static_cast<CameraFilePath*>(data);
            lengthy_ = true;
            Outcome downloaded = Download(path->folder, path->name);
            downloaded.taken = true;
            lengthy_ = false;
            if (!downloaded.Ok())
                Lose(downloaded);
            break;
        }
        case GP_EVENT_UNKNOWN:
            if (data && std::strstr(static_cast<const char*>(data), "Propert")) {
                std::lock_guard<std::mutex> lock(mutex_);
                settingsStale_ = true;
            }
            break;
        default:
            break;
        }
    }
    free(data);
    Note(outcome, true);
}

void Device::ExpectPicture()
{
    ++expected_;
}

bool Device::TakeExpected()
{
    int now = expected_;
    while (now > 0 && !expected_.compare_exchange_weak(now, now - 1)) {
    }
    return now > 0;
}

void Device::FetchPreview()
{
    CameraFile* file = nullptr;
    gp_file_new(&file);
    ClearPtpResult();
    const int result = gp_camera_capture_preview(camera_, file, context_);
    const Outcome outcome{result, LastPtpResult()};
    std::vector<uint8_t> bytes;
    if (result == GP_OK) {
        const char* data = nullptr;
        unsigned long size = 0;
        if (gp_file_get_data_and_size(file, &data, &size) == GP_OK && data)
            bytes.assign(data, data + size);
    }
    gp_file_unref(file);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        frameAsked_ = false;
        // A frame that is not a JPEG picture is not shown.
        if (previewWanted_ && IsJpeg(bytes))
            frame_ = std::move(bytes);
    }
    Note(outcome, false);
}

Outcome Device::Download(const std::string& folder, const std::string& name)
{
    CameraFile* file = nullptr;
    gp_file_new(&file);
    ClearPtpResult();
    int result = gp_camera_file_get(camera_, folder.c_str(), name.c_str(), GP_FILE_TYPE_NORMAL, file, context_);
    Outcome outcome{result, LastPtpResult()};
    File taken;
    taken.name = name;
    if (result == GP_OK) {
        const char* data = nullptr;
        unsigned long size = 0;
        const char* mime = nullptr;
        gp_file_get_data_and_size(file, &data, &size);
        if (gp_file_get_mime_type(file, &mime) == GP_OK && mime)
            taken.mime = mime;
        if (data)
            taken.bytes.assign(data, data + size);
    }
    gp_file_unref(file);
    // Pictures captured into the body's memory are copies libgphoto2 keeps: let it forget them.
    if (name.rfind("capt", 0) == 0)
        gp_camera_file_delete(camera_, folder.c_str(), name.c_str(), context_);
    if (outcome.Ok() && events_.file)
        events_.file(std::move(taken));
    return outcome;
}

void Device::Lose(const Outcome& outcome)
{
    // After a broken connection the loss is told once the body answers again; a body that has gone
    // is told as gone only.
    if (outcome.Lost())
        lost_.push_back(outcome);
    else if (events_.lostFile)
        events_.lostFile(outcome);
}

void Device::Note(const Outcome& outcome, bool idle)
{
    if (outcome.Ok()) {
        failures_ = 0;
        std::vector<Outcome> lost;
        lost.swap(lost_);
        for (const Outcome& each : lost) {
            if (events_.lostFile)
                events_.lostFile(each);
        }
        return;
    }
    if (idle || outcome.Lost())
        ++failures_;
    if (failures_ >= kFailuresUntilGone)
        gone_ = true;
}

}  // namespace gphoto
