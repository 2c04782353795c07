// The Canon EOS personality: remote mode, the event list that carries every property and its allowed
// values, property writes, remote release with the picture sent to the computer, viewfinder frames,
// lens drive and zoom.
#include "standin/standin_body.h"

#include <algorithm>
#include <cstdio>

namespace ptpip {

namespace {

namespace ec {
constexpr uint32_t RequestObjectTransfer = 0xC186;
constexpr uint32_t PropValueChanged = 0xC189;
constexpr uint32_t AvailListChanged = 0xC18A;
}  // namespace ec

constexpr uint16_t kAvailableShots = 0xD11B;
constexpr uint16_t kEvfMode = 0xD1B1;
constexpr uint32_t kToComputer = 4;
constexpr uint32_t kEvfToComputer = 2;

// The body's image formats in the condensed form: size, quality and raw flag of up to two files.
struct ImageFormat {
    uint32_t type;  // 1 JPEG, 6 raw
    uint32_t size;
    uint32_t compression;
};

std::vector<ImageFormat> Files(int64_t format)
{
    std::vector<ImageFormat> files;
    for (int shift : {8, 0}) {
        const uint32_t nibbles = static_cast<uint32_t>(format >> shift) & 0xFF;
        if (shift == 0 && nibbles == 0)
            break;
        const uint32_t quality = nibbles & 0xF;
        files.push_back({(quality & 8) ? 6u : 1u, nibbles >> 4, quality & 7});
    }
    return files;
}

void PutImageFormat(Writer& out, int64_t format)
{
    const std::vector<ImageFormat> files = Files(format);
    out.U32(static_cast<uint32_t>(files.size()));
    for (const ImageFormat& f : files)
        out.U32(0x10).U32(f.type).U32(f.size).U32(f.compression);
}

int64_t ReadImageFormat(Reader& in)
{
    const uint32_t n = in.U32();
    int64_t format = 0;
    for (uint32_t i = 0; i < n && i < 2; ++i) {
        in.U32();
        const uint32_t type = in.U32();
        const uint32_t size = in.U32();
        const uint32_t compression = in.U32();
        const int64_t nibbles = ((size & 0xF) << 4) | ((compression & 7) | (type == 6 ? 8 : 0));
        format |= nibbles << (i == 0 ? 8 : 0);
    }
    return format;
}

Property Enum(uint16_t code, uint16_t type, int64_t value, std::vector<int64_t> choices)
{
    Property p;
    p.code = code;
    p.type = type;
    p.value = value;
    p.choices = std::move(choices);
    return p;
}

class CanonEos final : public Body {
public:
    CanonEos()
    {
        operations = {0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1007, 0x1008, 0x1009, 0x100B, 0x101B,
                      0x9101, 0x9102, 0x9110, 0x9114, 0x9115, 0x9116, 0x9117, 0x911A, 0x911B, 0x911C,
                      0x9128, 0x9129, 0x9153, 0x9154, 0x9155, 0x9158, 0x9159, 0x9160};
        auto add = [this](Property p) { properties[p.code] = std::move(p); };
        add(Enum(prop::CanonAperture, dtc::UInt16, 0x30,
                 {0x20, 0x23, 0x25, 0x28, 0x2B, 0x2D, 0x30, 0x33, 0x35, 0x38, 0x3B, 0x3D, 0x40, 0x48, 0x50}));
        add(Enum(prop::CanonShutterSpeed, dtc::UInt16, 0x68,
                 {0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90,
                  0x98, 0xA0}));
        add(Enum(prop::CanonIso, dtc::UInt16, 0x48, {0x00, 0x48, 0x4B, 0x4D, 0x50, 0x53, 0x55, 0x58, 0x60, 0x68, 0x70}));
        add(Enum(prop::CanonExposureMode, dtc::UInt16, 3, {}));
        add(Enum(prop::CanonFocusMode, dtc::UInt16, 0, {}));
        properties[prop::CanonFocusMode].writable = false;
        add(Enum(prop::CanonWhiteBalance, dtc::UInt8, 0, {0, 1, 2, 3, 4, 5, 8, 9}));
        std::vector<int64_t> shifts;
        for (int s = -9; s <= 9; ++s)
            shifts.push_back(s);
        add(Enum(prop::CanonWhiteBalanceShiftA, dtc::Int32, 0, shifts));
        add(Enum(prop::CanonWhiteBalanceShiftB, dtc::Int32, 0, shifts));
        add(Enum(prop::CanonBattery, dtc::UInt16, 2, {}));
        properties[prop::CanonBattery].writable = false;
        add(Enum(prop::CanonImageFormat, dtc::UInt16, 0x0300, {0x0300, 0x0200, 0x1300, 0x1200, 0x2300, 0x2200}));
        add(Enum(kAvailableShots, dtc::UInt32, 999, {}));
        add(Enum(prop::CanonCaptureDestination, dtc::UInt32, 1, {1, kToComputer}));
        add(Enum(prop::CanonEvfOutput, dtc::UInt32, 1, {0, 1, 2, 3}));
        add(Enum(kEvfMode, dtc::UInt16, 1, {0, 1}));
    }

    Maker Vendor() const override { return Maker::Canon; }
    std::string Manufacturer() const override { return "Canon Inc."; }
    std::string Model() const override { return "Canon EOS 80D"; }

    void TurnDial(uint16_t code, uint32_t value) override
    {
        Body::TurnDial(code, value);
        QueueValue(code);
    }

protected:
    Reply Vendor(const Request& request, bool& handled) override
    {
        handled = true;
        const uint32_t p1 = request.params.empty() ? 0 : request.params[0];
        switch (request.code) {
        case 0x1002:  // OpenSession: a new session reports everything again
            handled = false;
            everything_ = true;
            pending_.clear();
            return Reply{};
        case 0x9101:  // GetStorageIDs
            return Reply::With(Writer().Array32(std::vector<uint32_t>{StorageId()}).Take());
        case 0x9102:  // GetStorageInfo
            return Reply::With(Writer().U32(StorageId()).U32(0).Take());
        case 0x9114:  // SetRemoteMode
        case 0x9115:  // SetEventMode
        case 0x911A:  // PCHDDCapacity
        case 0x911B:  // SetUILock
        case 0x911C:  // ResetUILock
        case 0x9154:  // DoAf
        case 0x9160:  // AfCancel
            return Reply{};
        case op::CanonGetEvent:
            return Reply::With(Events());
        case op::CanonSetPropValue:
            return SetValue(request.data);
        case 0x9117:  // TransferComplete
            pictures.erase(p1);
            return Reply{};
        case op::CanonReleaseOn:
            if (card == Card::Missing)
                return Reply::Code(rc::StoreNotAvailable);
            if (card == Card::Full)
                return Reply::Code(rc::StoreFull);
            if (p1 >= 2)
                pressed_ = true;
            return Reply{};
        case op::CanonReleaseOff:
            if (p1 >= 2 && pressed_) {
                pressed_ = false;
                char name[32];
                std::snprintf(name, sizeof name, "IMG_%04d.JPG", shots + 1);
                const Picture& picture = TakePicture(name);
                Writer record;
                record.U32(0).U32(ec::RequestObjectTransfer).U32(picture.handle).U16(picture.format).U16(0);
                record.U32(0).U32(static_cast<uint32_t>(picture.bytes.size())).U32(0);
                for (char c : picture.name)
                    record.U8(static_cast<uint8_t>(c));
                record.U8(0);
                Queue(record);
            }
            return Reply{};
        case op::CanonViewFinder: {
            if (!(properties[prop::CanonEvfOutput].value & kEvfToComputer))
                return Reply::Code(rc::CanonNotReady);
            const Bytes frame = NextFrame();
            Writer out;
            out.U32(static_cast<uint32_t>(frame.size() + 8)).U32(1).Append(frame);
            return Reply::With(out.Take());
        }
        case op::CanonDriveLens:
            if (!liveView)
                return Reply::Code(rc::CanonNotReady);
            focus_ += (p1 & 0x8000) ? int(p1 & 7) : -int(p1 & 7);
            return Reply{};
        case 0x9158:  // Zoom
        case 0x9159:  // ZoomPosition
            return liveView ? Reply{} : Reply::Code(rc::CanonNotReady);
        default:
            handled = false;
            return Reply{};
        }
    }

private:
    void Queue(Writer& record)
    {
        record.PatchU32(0, static_cast<uint32_t>(record.Size()));
        pending_.push_back(record.Take());
    }

    void QueueValue(uint16_t code)
    {
        const Property& p = properties.at(code);
        Writer record;
        record.U32(0).U32(ec::PropValueChanged).U32(code);
        if (code == prop::CanonImageFormat)
            PutImageFormat(record, p.value);
        else
            record.U32(static_cast<uint32_t>(p.value));
        Queue(record);
    }

    void QueueChoices(uint16_t code)
    {
        const Property& p = properties.at(code);
        if (p.choices.empty())
            return;
        Writer record;
        record.U32(0).U32(ec::AvailListChanged).U32(code).U32(3).U32(static_cast<uint32_t>(p.choices.size()));
        for (int64_t choice : p.choices) {
            if (code == prop::CanonImageFormat)
                PutImageFormat(record, choice);
            else
                record.U32(static_cast<uint32_t>(choice));
        }
        Queue(record);
    }

    Bytes Events()
    {
        if (everything_) {
            everything_ = false;
            for (const auto& [code, property] : properties) {
                QueueValue(code);
                QueueChoices(code);
            }
        }
        Writer out;
        for (const Bytes& record : pending_)
            out.Append(record);
        pending_.clear();
        out.U32(8).U32(0);
        return out.Take();
    }

    Reply SetValue(const Bytes& data)
    {
        Reader in(data);
        in.U32();
        const uint16_t code = static_cast<uint16_t>(in.U32());
        const int64_t value = code == prop::CanonImageFormat ? ReadImageFormat(in)
                              : properties.count(code) && properties[code].type == dtc::Int32
                                  ? int64_t(static_cast<int32_t>(in.U32()))
                                  : int64_t(in.U32());
        if (in.Overrun())
            return Reply::Code(rc::GeneralError);
        if (!properties.count(code))
            return Reply::Code(rc::DevicePropNotSupported);
        const bool exposureMode = code == prop::CanonExposureMode;
        if (!(exposureMode ? (value >= 0 && value <= 0x14) : Write(code, value)))
            return Reply::Code(rc::InvalidDevicePropValue);
        if (exposureMode) {
            properties[code].value = value;
            writes.push_back(PropertyWrite{code, static_cast<uint32_t>(value)});
        }
        if (code == prop::CanonEvfOutput)
            liveView = (value & kEvfToComputer) != 0;
        QueueValue(code);
        return Reply{};
    }

    std::vector<Bytes> pending_;
    bool everything_ = true;
    bool pressed_ = false;
    int focus_ = 0;
};

}  // namespace

std::unique_ptr<Body> MakeCanonEos()
{
    return std::make_unique<CanonEos>();
}

}  // namespace ptpip
