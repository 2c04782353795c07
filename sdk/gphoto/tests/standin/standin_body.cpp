// What every stand-in body answers: device and storage information, the session, objects waiting in
// the body's memory and the standard property operations.
#include "standin/standin_body.h"

#include "simbody/test_picture.h"

#include <algorithm>
#include <cstdio>

namespace ptpip {

namespace {

constexpr uint32_t kStorageWithCard = 0x00010001;
constexpr uint32_t kStorageWithoutCard = 0x00010000;  // the slot is there, the card is not
constexpr int kPictureWidth = 1200;
constexpr int kPictureHeight = 800;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 424;

Bytes StorageInfo(Card card)
{
    Writer out;
    out.U16(0x0004).U16(0x0003).U16(0x0000);  // removable RAM, DCF, read and write
    const uint64_t capacity = uint64_t(32) << 30;
    out.U64(capacity).U64(card == Card::Full ? 0 : capacity / 2).U32(card == Card::Full ? 0 : 999);
    out.Text("SD").Text("CARD");
    return out.Take();
}

Bytes ObjectInfo(const Picture& picture)
{
    Writer out;
    out.U32(0).U16(picture.format).U16(0).U32(static_cast<uint32_t>(picture.bytes.size()));
    out.U16(0x3808).U32(0).U32(0).U32(0);  // no thumbnail
    out.U32(kPictureWidth).U32(kPictureHeight).U32(24);
    out.U32(0).U16(0).U32(0).U32(0);  // in the body's memory: no parent folder
    out.Text(picture.name).Text("20240101T120000").Text("20240101T120000").Text("");
    return out.Take();
}

}  // namespace

Reply Body::Answer(const Request& request)
{
    if (!session && request.code != 0x1001 && request.code != 0x1002)
        return Reply::Code(rc::SessionNotOpen);
    bool handled = false;
    Reply reply = Vendor(request, handled);
    if (handled)
        return reply;
    reply = Common(request, handled);
    return handled ? reply : Reply::Code(rc::OperationNotSupported);
}

bool Body::IsDownload(uint16_t operation) const
{
    return operation == op::GetObject || operation == op::GetPartialObject;
}

void Body::TurnDial(uint16_t code, uint32_t value)
{
    auto found = properties.find(code);
    if (found != properties.end())
        found->second.value = value;
}

Reply Body::Common(const Request& request, bool& handled)
{
    handled = true;
    const uint32_t p1 = request.params.empty() ? 0 : request.params[0];
    switch (request.code) {
    case 0x1001:  // GetDeviceInfo
        return Reply::With(DeviceInfo());
    case 0x1002:  // OpenSession
        if (session)
            return Reply::Code(rc::SessionAlreadyOpened);
        session = true;
        return Reply{};
    case 0x1003:  // CloseSession
        session = false;
        liveView = false;
        return Reply{};
    case 0x1004:  // GetStorageIDs
        return Reply::With(Writer().Array32(std::vector<uint32_t>{StorageId()}).Take());
    case 0x1005:  // GetStorageInfo
        if (p1 != kStorageWithCard || card == Card::Missing)
            return Reply::Code(rc::StoreNotAvailable);
        return Reply::With(StorageInfo(card));
    case 0x1007:  // GetObjectHandles: nothing is kept on the card
        return Reply::With(Writer().Array32(std::vector<uint32_t>{}).Take());
    case 0x1008: {  // GetObjectInfo
        auto found = pictures.find(p1);
        if (found == pictures.end())
            return Reply::Code(rc::InvalidObjectHandle);
        return Reply::With(ObjectInfo(found->second));
    }
    case op::GetObject: {
        auto found = pictures.find(p1);
        if (found == pictures.end())
            return Reply::Code(rc::InvalidObjectHandle);
        lastPicture = found->second.bytes;
        return Reply::With(found->second.bytes);
    }
    case op::GetPartialObject: {
        auto found = pictures.find(p1);
        if (found == pictures.end())
            return Reply::Code(rc::InvalidObjectHandle);
        const Bytes& bytes = found->second.bytes;
        const size_t offset = std::min<size_t>(request.params.size() > 1 ? request.params[1] : 0, bytes.size());
        const size_t count = std::min<size_t>(request.params.size() > 2 ? request.params[2] : 0, bytes.size() - offset);
        if (offset + count == bytes.size())
            lastPicture = bytes;
        Reply reply = Reply::With(Bytes(bytes.begin() + static_cast<long>(offset),
                                        bytes.begin() + static_cast<long>(offset + count)));
        reply.params = {static_cast<uint32_t>(count)};
        return reply;
    }
    case 0x100B:  // DeleteObject
        if (!pictures.erase(p1))
            return Reply::Code(rc::InvalidObjectHandle);
        return Reply{};
    case op::GetDevicePropDesc: {
        auto found = properties.find(static_cast<uint16_t>(p1));
        if (found == properties.end())
            return Reply::Code(rc::DevicePropNotSupported);
        return Reply::With(PropertyDescription(found->second));
    }
    case 0x1015: {  // GetDevicePropValue
        auto found = properties.find(static_cast<uint16_t>(p1));
        if (found == properties.end())
            return Reply::Code(rc::DevicePropNotSupported);
        Writer out;
        PutValue(out, found->second, found->second.value);
        return Reply::With(out.Take());
    }
    case op::SetDevicePropValue: {
        auto found = properties.find(static_cast<uint16_t>(p1));
        if (found == properties.end())
            return Reply::Code(rc::DevicePropNotSupported);
        Reader in(request.data);
        int64_t value = 0;
        switch (found->second.type) {
        case dtc::Int8: value = static_cast<int8_t>(in.U8()); break;
        case dtc::UInt8: value = in.U8(); break;
        case dtc::Int16: value = static_cast<int16_t>(in.U16()); break;
        case dtc::UInt16: value = in.U16(); break;
        case dtc::Int32: value = static_cast<int32_t>(in.U32()); break;
        case dtc::Text: {
            const std::string text = in.Text();
            auto& texts = found->second.texts;
            auto at = std::find(texts.begin(), texts.end(), text);
            if (at == texts.end())
                return Reply::Code(rc::InvalidDevicePropValue);
            found->second.text = text;
            writes.push_back(PropertyWrite{found->first, static_cast<uint32_t>(at - texts.begin())});
            return Reply{};
        }
        default: value = in.U32(); break;
        }
        if (in.Overrun())
            return Reply::Code(rc::GeneralError);
        return Write(found->first, value) ? Reply{} : Reply::Code(rc::InvalidDevicePropValue);
    }
    default:
        handled = false;
        return Reply{};
    }
}

bool Body::Write(uint16_t code, int64_t value)
{
    auto found = properties.find(code);
    if (found == properties.end() || !found->second.writable)
        return false;
    Property& property = found->second;
    const bool listed = std::find(property.choices.begin(), property.choices.end(), value) != property.choices.end();
    const bool inRange = property.range && value >= property.min && value <= property.max;
    if (!property.choices.empty() && !listed)
        return false;
    if (property.range && !inRange)
        return false;
    property.value = value;
    writes.push_back(PropertyWrite{code, static_cast<uint32_t>(value)});
    return true;
}

Bytes Body::DeviceInfo() const
{
    std::vector<uint16_t> codes;
    if (Vendor() == Maker::Nikon) {
        for (const auto& [code, property] : properties)
            codes.push_back(code);
    }
    Writer out;
    out.U16(100).U32(Vendor() == Maker::Canon ? 0x0000000B : 0x0000000A).U16(100).Text("").U16(0);
    out.Array16(operations).Array16(std::vector<uint16_t>{0x4002, 0x400D}).Array16(codes);
    out.Array16(std::vector<uint16_t>{0x3801}).Array16(std::vector<uint16_t>{0x3801});
    out.Text(Manufacturer()).Text(Model()).Text("1.0.0").Text("0000000042");
    return out.Take();
}

void Body::PutValue(Writer& out, const Property& property, int64_t value)
{
    switch (property.type) {
    case dtc::Int8:
    case dtc::UInt8: out.U8(static_cast<uint8_t>(value)); break;
    case dtc::Int16:
    case dtc::UInt16: out.U16(static_cast<uint16_t>(value)); break;
    case dtc::Text: out.Text(property.text); break;
    default: out.U32(static_cast<uint32_t>(value)); break;
    }
}

Bytes Body::PropertyDescription(const Property& property) const
{
    Writer out;
    out.U16(property.code).U16(property.type).U8(property.writable ? 1 : 0);
    PutValue(out, property, property.value);
    PutValue(out, property, property.value);
    if (property.type == dtc::Text && !property.texts.empty()) {
        out.U8(2).U16(static_cast<uint16_t>(property.texts.size()));
        for (const std::string& text : property.texts)
            out.Text(text);
    } else if (!property.choices.empty()) {
        out.U8(2).U16(static_cast<uint16_t>(property.choices.size()));
        for (int64_t choice : property.choices)
            PutValue(out, property, choice);
    } else if (property.range) {
        out.U8(1);
        PutValue(out, property, property.min);
        PutValue(out, property, property.max);
        PutValue(out, property, property.step);
    } else {
        out.U8(0);
    }
    return out.Take();
}

Picture& Body::TakePicture(const std::string& name)
{
    ++shots;
    Picture picture;
    picture.handle = nextHandle++;
    picture.name = name;
    picture.bytes = simbody::MakeTestJpeg(kPictureWidth, kPictureHeight, static_cast<uint32_t>(7000 + shots), 90);
    return pictures[picture.handle] = std::move(picture);
}

Bytes Body::NextFrame()
{
    ++frames;
    lastFrame = simbody::MakeTestJpeg(kFrameWidth, kFrameHeight, static_cast<uint32_t>(frames), 70);
    recentFrames.push_back(lastFrame);
    if (recentFrames.size() > 64)
        recentFrames.pop_front();
    return lastFrame;
}

uint32_t Body::StorageId() const
{
    return card == Card::Missing ? kStorageWithoutCard : kStorageWithCard;
}

}  // namespace ptpip
