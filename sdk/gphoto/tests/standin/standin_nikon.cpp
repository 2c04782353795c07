// The Nikon personality: standard and Nikon properties, capture into the body's memory with the
// events that report it, the event list, live view with its frames, autofocus and lens drive.
#include "standin/standin_body.h"

#include <utility>

namespace ptpip {

namespace {

namespace ec {
constexpr uint16_t DevicePropChanged = 0x4006;
constexpr uint16_t CaptureComplete = 0x400D;
constexpr uint16_t ObjectAddedInSdram = 0xC101;
}  // namespace ec

constexpr uint32_t kSdramObject = 0xFFFF0001;
constexpr int kLiveViewHeader = 384;

uint32_t Fraction(uint32_t numerator, uint32_t denominator)
{
    return numerator << 16 | denominator;
}

Property Enum(uint16_t code, uint16_t type, int64_t value, std::vector<int64_t> choices, bool writable = true)
{
    Property p;
    p.code = code;
    p.type = type;
    p.value = value;
    p.choices = std::move(choices);
    p.writable = writable;
    return p;
}

class Nikon final : public Body {
public:
    Nikon()
    {
        operations = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1007, 0x1008, 0x1009, 0x100B, 0x1014,
                      0x1015, 0x1016, 0x101B, op::NikonCapture, 0x90C1, op::NikonGetEvent, op::NikonDeviceReady,
                      op::NikonStartLiveView, 0x9202, op::NikonLiveViewImage, op::NikonMfDrive};
        auto add = [this](Property p) { properties[p.code] = std::move(p); };
        Property battery = Enum(prop::BatteryLevel, dtc::UInt8, 80, {}, false);
        battery.range = true;
        battery.max = 100;
        add(battery);
        Property size;
        size.code = prop::ImageSize;
        size.type = dtc::Text;
        size.texts = {"6016x4016", "4512x3008", "3008x2008"};
        size.text = size.texts.front();
        add(size);
        add(Enum(prop::Compression, dtc::UInt8, 2, {0, 1, 2}));
        add(Enum(prop::WhiteBalance, dtc::UInt16, 2, {2, 4, 5, 6, 7, 0x8010, 0x8011, 0x8012}));
        add(Enum(prop::FNumber, dtc::UInt16, 560, {280, 350, 400, 450, 560, 630, 710, 800, 1000, 1100, 1300, 1600, 2200}));
        add(Enum(prop::FocusMode, dtc::UInt16, 2, {1, 2}));
        add(Enum(prop::ExposureProgram, dtc::UInt16, 1, {1, 2, 3, 4}, false));
        add(Enum(prop::ExposureIndex, dtc::UInt16, 100, {100, 200, 400, 800, 1600, 3200, 6400}));
        add(Enum(prop::NikonExposureTime, dtc::UInt32, Fraction(1, 60),
                 {Fraction(2, 1), Fraction(1, 1), Fraction(1, 2), Fraction(1, 4), Fraction(1, 8), Fraction(1, 15),
                  Fraction(1, 30), Fraction(1, 60), Fraction(1, 125), Fraction(1, 250), Fraction(1, 500),
                  Fraction(1, 1000)}));
        // The white-balance fine tuning of each mode, one axis.
        for (uint16_t code = 0xD017; code <= 0xD01D; ++code) {
            Property bias = Enum(code, dtc::Int8, 0, {});
            bias.range = true;
            bias.min = -6;
            bias.max = 6;
            add(bias);
        }
        add(Enum(prop::NikonLiveViewStatus, dtc::UInt8, 0, {}, false));
        add(Enum(prop::NikonLiveViewProhibit, dtc::UInt32, 0, {}, false));
    }

    Maker Vendor() const override { return Maker::Nikon; }
    std::string Manufacturer() const override { return "Nikon Corporation"; }
    std::string Model() const override { return "D750"; }

    void TurnDial(uint16_t code, uint32_t value) override
    {
        Body::TurnDial(code, value);
        pending_.emplace_back(ec::DevicePropChanged, code);
    }

protected:
    Reply Vendor(const Request& request, bool& handled) override
    {
        handled = true;
        switch (request.code) {
        case op::NikonCapture: {
            if (card == Card::Missing)
                return Reply::Code(rc::StoreNotAvailable);
            if (card == Card::Full)
                return Reply::Code(rc::StoreFull);
            // The memory holds the newest picture: one never fetched is overwritten.
            pictures.erase(kSdramObject);
            Picture& picture = TakePicture("DSC_0001.JPG");
            Picture moved = std::move(picture);
            pictures.erase(moved.handle);
            moved.handle = kSdramObject;
            pictures[kSdramObject] = std::move(moved);
            settling_ = 1;
            pending_.emplace_back(ec::ObjectAddedInSdram, kSdramObject);
            pending_.emplace_back(ec::CaptureComplete, 0);
            return Reply{};
        }
        case op::NikonDeviceReady:
            if (settling_ > 0) {
                --settling_;
                return Reply::Code(rc::DeviceBusy);
            }
            return Reply{};
        case op::NikonGetEvent: {
            Writer out;
            out.U16(static_cast<uint16_t>(pending_.size()));
            for (const auto& [code, param] : pending_)
                out.U16(code).U32(param);
            pending_.clear();
            return Reply::With(out.Take());
        }
        case 0x90C1:  // AfDrive
            return Reply{};
        case op::NikonStartLiveView:
            SetLiveView(true);
            return Reply{};
        case 0x9202:  // EndLiveView
            SetLiveView(false);
            return Reply{};
        case op::NikonLiveViewImage: {
            if (!liveView)
                return Reply::Code(rc::NikonNotLiveView);
            Writer out;
            out.Append(Bytes(kLiveViewHeader, 0)).Append(NextFrame());
            return Reply::With(out.Take());
        }
        case op::NikonMfDrive:
            return liveView ? Reply{} : Reply::Code(rc::NikonNotLiveView);
        default:
            handled = false;
            return Reply{};
        }
    }

private:
    void SetLiveView(bool on)
    {
        liveView = on;
        properties[prop::NikonLiveViewStatus].value = on ? 1 : 0;
        pending_.emplace_back(ec::DevicePropChanged, prop::NikonLiveViewStatus);
    }

    std::vector<std::pair<uint16_t, uint32_t>> pending_;
    int settling_ = 0;
};

}  // namespace

std::unique_ptr<Body> MakeNikon()
{
    return std::make_unique<Nikon>();
}

}  // namespace ptpip
