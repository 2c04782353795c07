// One camera body driven through libgphoto2 on a thread of its own. Everything that can block (the
// connection, reading and writing settings, capture, downloads, live-view frames, waiting for the
// body's events) runs on that thread; the other threads read a copy of the body's settings and hand
// it jobs, waiting a bounded time for the short ones.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct _Camera;
struct _GPContext;

namespace gphoto {

// A libgphoto2 result (GP_OK, GP_ERROR_...) with the PTP code behind it when libgphoto2 reported one.
struct Outcome {
    int code = 0;
    uint16_t ptp = 0;
    // For a lost picture: the body took it, only its transfer failed.
    bool taken = false;
    // For a write: it went to the body and the wait for the answer ran out, so the body may carry it
    // out still. The code stays busy, as for a write that never went out.
    bool unanswered = false;

    bool Ok() const { return code >= 0; }
    bool Busy() const;
    // The connection itself failed: input or output, a timeout, the device gone.
    bool Lost() const;
};

// One setting as libgphoto2's configuration shows it.
struct Setting {
    std::string name;
    int type = 0;  // CameraWidgetType
    std::vector<std::string> choices;
    std::string text;  // the value of a text, radio or menu setting
    float number = 0;  // the value of a range or toggle setting
    float min = 0, max = 0, step = 0;
    bool readOnly = false;

    bool operator==(const Setting& other) const;
};

struct Storage {
    std::string description;
    uint64_t capacityKb = 0;
    uint64_t freeKb = 0;
};

struct File {
    std::string name;
    std::string mime;
    std::vector<uint8_t> bytes;
};

// What a device reports; called on the device's own thread.
struct DeviceEvents {
    std::function<void()> ready;
    std::function<void(const std::vector<std::string>& names)> changed;
    std::function<void(File file)> file;
    // A new picture that could not be brought over.
    std::function<void(Outcome outcome)> lostFile;
    // The connection could not be made, or it ended; the text says why.
    std::function<void(const std::string& why)> gone;
};

class Device {
public:
    // The body on the port ("usb:001,005", "ptpip:10.0.0.2"). The model names the driver on USB; empty
    // takes the network driver. Watched are the settings that the owner reads: they are read again
    // when the body reports a change. Events are never called from inside the owner's calls.
    Device(std::string port, std::string model, std::vector<std::string> watched, DeviceEvents events);
    // Ends the connection and waits for the device's thread.
    ~Device();
    // Starts connecting, on the device's thread.
    void Start();
    // Ends the connection and waits for the device's thread; no event comes after it.
    void Stop();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const std::string& Port() const { return port_; }
    bool Ready() const { return ready_; }
    bool Gone() const { return gone_; }
    // The device's thread has ended and has told whatever it had to tell.
    bool Finished() const { return finished_; }
    std::string Manufacturer() const;
    std::string Model() const;

    std::optional<Setting> Find(const std::string& name) const;
    std::vector<Storage> Storages() const;

    // Writes a setting and waits at most `wait` for the body's answer. While the body works on a
    // longer task, and when the wait runs out before the write went out, the answer is busy and the
    // write is not made. When it runs out after, the answer is unanswered.
    Outcome Set(const std::string& name, const std::string& value, std::chrono::milliseconds wait);
    Outcome Set(const std::string& name, float value, std::chrono::milliseconds wait);
    // Writes a setting after the jobs before it, without waiting for the answer.
    void SetLater(const std::string& name, const std::string& value);
    // Starts a capture into the body's memory; the picture comes through the file event. Busy while a
    // capture or a download is running.
    Outcome Capture();
    // A picture is on its way after the body's own release (a remote shutter press): when the body
    // fails before it arrives, it is reported as lost.
    void ExpectPicture();
    // While on, the device keeps one live-view frame ready.
    void WantPreview(bool on);
    // The newest frame fetched since the last call, and asks for the next one.
    std::optional<std::vector<uint8_t>> TakePreview();

private:
    struct Job {
        std::function<Outcome()> work;
        std::shared_ptr<std::promise<Outcome>> answer;
        bool lengthy = false;
    };

    void Run();
    void Serve();
    bool Connect(std::string& why);
    void ReadAll();
    void Refresh(const std::vector<std::string>& names);
    void WaitForEvent();
    bool TakeExpected();  // one expected picture less; false when none was
    void FetchPreview();
    Outcome Download(const std::string& folder, const std::string& name);
    Outcome Apply(const std::string& name, const std::function<int(void* widget)>& assign);
    std::function<Outcome()> Writing(const std::string& name, const std::string& value);
    Outcome Post(std::function<Outcome()> work, std::chrono::milliseconds wait);
    bool NextJob(Job& job);
    void Note(const Outcome& outcome, bool idle);
    void Lose(const Outcome& outcome);  // a picture that did not come over

    const std::string port_;
    const std::string model_;
    const std::vector<std::string> watched_;
    DeviceEvents events_;

    mutable std::mutex mutex_;
    std::deque<Job> jobs_;
    std::map<std::string, Setting> settings_;
    std::vector<Storage> storages_;
    std::optional<std::vector<uint8_t>> frame_;
    bool previewWanted_ = false;
    bool frameAsked_ = false;
    bool settingsStale_ = false;

    std::atomic<bool> ready_{false};
    std::atomic<bool> gone_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> lengthy_{false};
    std::atomic<int> expected_{0};
    int failures_ = 0;
    std::vector<Outcome> lost_;  // worker thread only
    std::chrono::steady_clock::time_point lastRefresh_{};

    _Camera* camera_ = nullptr;
    _GPContext* context_ = nullptr;
    std::string contextError_;
    std::thread thread_;
};

}  // namespace gphoto
