// The byte layout of PTP and PTP/IP as a camera writes and reads it: little-endian numbers, PTP
// strings (a count of UCS-2 characters with the terminating zero, then the characters) and arrays
// (a 32-bit count, then the elements).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ptpip {

using Bytes = std::vector<uint8_t>;

class Writer {
public:
    Writer& U8(uint8_t v)
    {
        bytes_.push_back(v);
        return *this;
    }
    Writer& U16(uint16_t v) { return Le(v, 2); }
    Writer& U32(uint32_t v) { return Le(v, 4); }
    Writer& U64(uint64_t v) { return Le(v, 8); }
    // A PTP string; the empty text is the single count byte 0.
    Writer& Text(const std::string& text)
    {
        if (text.empty())
            return U8(0);
        U8(static_cast<uint8_t>(text.size() + 1));
        for (char c : text)
            U16(static_cast<uint8_t>(c));
        return U16(0);
    }
    // A zero-terminated UCS-2 text without a count, as the PTP/IP handshake names the peers.
    Writer& WideText(const std::string& text)
    {
        for (char c : text)
            U16(static_cast<uint8_t>(c));
        return U16(0);
    }
    Writer& Append(const Bytes& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    template <typename T>
    Writer& Array16(const std::vector<T>& values)
    {
        U32(static_cast<uint32_t>(values.size()));
        for (T v : values)
            U16(static_cast<uint16_t>(v));
        return *this;
    }
    template <typename T>
    Writer& Array32(const std::vector<T>& values)
    {
        U32(static_cast<uint32_t>(values.size()));
        for (T v : values)
            U32(static_cast<uint32_t>(v));
        return *this;
    }
    // Overwrites a 32-bit number written before (a record's length).
    void PatchU32(size_t offset, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    size_t Size() const { return bytes_.size(); }
    const Bytes& Data() const { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Writer& Le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes bytes_;
};

// Reads what the computer sent; reading past the end gives zeros and sets Overrun.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit Reader(const Bytes& bytes) : Reader(bytes.data(), bytes.size()) {}

    uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
    uint64_t U64() { return Le(8); }
    // A zero-terminated 8-bit text, as EOS string properties are written.
    std::string CText()
    {
        std::string text;
        while (at_ < size_ && data_[at_] != 0)
            text.push_back(static_cast<char>(data_[at_++]));
        if (at_ < size_)
            ++at_;
        return text;
    }
    std::string Text()
    {
        const uint8_t count = U8();
        std::string text;
        for (uint8_t i = 0; i < count; ++i) {
            const uint16_t c = U16();
            if (c != 0)
                text.push_back(static_cast<char>(c));
        }
        return text;
    }
    size_t Left() const { return at_ < size_ ? size_ - at_ : 0; }
    bool Overrun() const { return overrun_; }

private:
    uint64_t Le(int n)
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (at_ >= size_) {
                overrun_ = true;
                return v;
            }
            v |= uint64_t(data_[at_++]) << (8 * i);
        }
        return v;
    }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool overrun_ = false;
};

}  // namespace ptpip
