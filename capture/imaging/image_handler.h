// Base classes of the picture readers and writers, and the error they raise.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/common_exceptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

// A reader or writer refused or failed on its data; the text is the codec's own. A picture that cannot
// be read is a failure the program foresees: its text is shown to the user as it stands.
class TImageCodecException : public TIntendedException {
public:
    using TIntendedException::TIntendedException;
};

// The text of a read whose data the reader does not recognise.
constexpr const char* WrongImageFormatText = "Wrong image format";

// The most pixels a picture may decode to (the "MaxDecodedMegapixels" setting; 200 megapixels unless
// set). Readers made afterwards take it as their limit. Setting it also hands it to the programs this
// one starts, through KAVENDA_MAX_DECODED_PIXELS, which is where the value comes from before it is set.
constexpr uint64_t DefaultMaxDecodedPixels = 200000000;
uint64_t MaxDecodedPixels();
void SetMaxDecodedPixels(uint64_t pixels);
// "The picture is <w> x <h> pixels, more than the limit of <n> megapixels." ("of <n> pixels" for a limit
// of no whole megapixels).
std::string DecodedSizeText(uint64_t width, uint64_t height, uint64_t maxPixels);

enum class TProgressStage { psStarting, psRunning, psEnding };
using TImageProgressEvent = std::function<void(TProgressStage stage, int percent)>;

class TImageReader {
public:
    virtual ~TImageReader() = default;

    // Pictures with more pixels are refused with DecodedSizeText before anything is allocated for them.
    uint64_t MaxPixels = MaxDecodedPixels();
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
