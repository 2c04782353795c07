// Inside the PTP/IP stand-in: one transaction's request and reply, the body's state and the two
// personalities that answer the operations.
#pragma once

#include "standin/ptp_wire.h"
#include "standin/ptpip_standin.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ptpip {

namespace rc {
constexpr uint16_t Ok = 0x2001;
constexpr uint16_t GeneralError = 0x2002;
constexpr uint16_t SessionNotOpen = 0x2003;
constexpr uint16_t OperationNotSupported = 0x2005;
constexpr uint16_t ParameterNotSupported = 0x2006;
constexpr uint16_t InvalidObjectHandle = 0x2009;
constexpr uint16_t DevicePropNotSupported = 0x200A;
constexpr uint16_t StoreFull = 0x200C;
constexpr uint16_t StoreNotAvailable = 0x2013;
constexpr uint16_t DeviceBusy = 0x2019;
constexpr uint16_t InvalidDevicePropValue = 0x201C;
constexpr uint16_t SessionAlreadyOpened = 0x201E;
constexpr uint16_t CanonNotReady = 0xA102;
constexpr uint16_t NikonNotLiveView = 0xA00B;
}  // namespace rc

// PTP data type codes.
namespace dtc {
constexpr uint16_t Int8 = 0x0001;
constexpr uint16_t UInt8 = 0x0002;
constexpr uint16_t Int16 = 0x0003;
constexpr uint16_t UInt16 = 0x0004;
constexpr uint16_t Int32 = 0x0005;
constexpr uint16_t UInt32 = 0x0006;
constexpr uint16_t Text = 0xFFFF;
}  // namespace dtc

struct Request {
    uint16_t code = 0;
    uint32_t transaction = 0;
    std::vector<uint32_t> params;
    Bytes data;  // what the computer sent in the data phase
};

struct Reply {
    uint16_t code = rc::Ok;
    std::vector<uint32_t> params;
    bool hasData = false;
    Bytes data;

    static Reply With(Bytes bytes)
    {
        Reply reply;
        reply.hasData = true;
        reply.data = std::move(bytes);
        return reply;
    }
    static Reply Code(uint16_t code)
    {
        Reply reply;
        reply.code = code;
        return reply;
    }
};

struct Property {
    uint16_t code = 0;
    uint16_t type = dtc::UInt16;
    int64_t value = 0;
    std::string text;                // for dtc::Text
    std::vector<int64_t> choices;    // an enumeration when not empty
    std::vector<std::string> texts;  // the enumeration of a text property
    bool range = false;
    int64_t min = 0, max = 0, step = 1;
    bool writable = true;
};

struct Picture {
    uint32_t handle = 0;
    std::string name;
    uint16_t format = 0x3801;  // EXIF/JPEG
    Bytes bytes;
};

// One camera as the computer sees it over PTP. The server calls it under its lock.
class Body {
public:
    virtual ~Body() = default;

    virtual Maker Vendor() const = 0;
    virtual std::string Manufacturer() const = 0;
    virtual std::string Model() const = 0;
    // Answers an operation the personality knows; the common ones when it does not.
    Reply Answer(const Request& request);
    // Whether the next answer to this operation is a picture transfer (a stall may cut it).
    virtual bool IsDownload(uint16_t operation) const;

    virtual void TurnDial(uint16_t code, uint32_t value);

    std::map<uint16_t, Property> properties;
    std::vector<uint16_t> operations;  // as the device information lists them
    Card card = Card::Present;
    bool session = false;
    bool liveView = false;
    int shots = 0;
    int frames = 0;
    Bytes lastPicture;
    Bytes lastFrame;
    std::deque<Bytes> recentFrames;
    std::vector<PropertyWrite> writes;
    std::map<uint32_t, Picture> pictures;  // waiting in the body's memory
    uint32_t nextHandle = 0x10000001;

protected:
    virtual Reply Vendor(const Request& request, bool& handled) = 0;
    // Stores a write the body accepts; false when the value is not allowed or the property fixed.
    bool Write(uint16_t code, int64_t value);
    Bytes DeviceInfo() const;
    Bytes PropertyDescription(const Property& property) const;
    static void PutValue(Writer& out, const Property& property, int64_t value);
    Picture& TakePicture(const std::string& name);
    Bytes NextFrame();
    uint32_t StorageId() const;

private:
    Reply Common(const Request& request, bool& handled);
};

std::unique_ptr<Body> MakeCanonEos();
std::unique_ptr<Body> MakeNikon();

}  // namespace ptpip
