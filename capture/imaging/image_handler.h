// Base classes of the picture readers and writers, and the error they raise.
#pragma once

#include "bgra/bgra_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <vector>

// A reader or writer refused or failed on its data; the text is the codec's own.
class TImageCodecException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of a read whose data the reader does not recognise.
constexpr const char* WrongImageFormatText = "Wrong image format";

enum class TProgressStage { psStarting, psRunning, psEnding };
using TImageProgressEvent = std::function<void(TProgressStage stage, int percent)>;

class TImageReader {
public:
    virtual ~TImageReader() = default;

    // Pictures with more pixels are refused before anything is allocated for them.
    static constexpr uint64_t DefaultMaxPixels = uint64_t(1) << 28;
    uint64_t MaxPixels = DefaultMaxPixels;
    TImageProgressEvent OnProgress;

    // Reads the rest of the stream and decodes it into the bitmap. Data the format check refuses
    // raises WrongImageFormatText. On any error the bitmap is left as it was.
    void ImageRead(std::istream& stream, TBGRABitmap& bitmap);
    void ImageRead(const uint8_t* data, size_t size, TBGRABitmap& bitmap);
    void ImageRead(const std::vector<uint8_t>& data, TBGRABitmap& bitmap);

    // Whether the data looks like this reader's format; the stream's position is kept.
    bool CheckContents(std::istream& stream);
    virtual bool CheckContents(const uint8_t* data, size_t size) = 0;

protected:
    virtual void InternalRead(const uint8_t* data, size_t size, TBGRABitmap& bitmap) = 0;
    void Progress(TProgressStage stage, int percent) const;
};

class TImageWriter {
public:
    virtual ~TImageWriter() = default;

    TImageProgressEvent OnProgress;

    // Encodes the bitmap and writes it at the stream's position.
    void ImageWrite(std::ostream& stream, const TBGRABitmap& bitmap);
    std::vector<uint8_t> ImageWrite(const TBGRABitmap& bitmap);

protected:
    virtual std::vector<uint8_t> InternalWrite(const TBGRABitmap& bitmap) = 0;
    void Progress(TProgressStage stage, int percent) const;
};

// The rest of a stream, read to its end.
std::vector<uint8_t> ReadRemainingBytes(std::istream& stream);
