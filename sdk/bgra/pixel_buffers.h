// Pixel storage kept for reuse on a thread that makes picture after picture of similar sizes.
//
// While a TPixelBufferScope is open on a thread, the large bitmaps freed there leave their storage in
// its TPixelBuffers and the bitmaps made there take it back, so an image-processing worker stops asking
// the system for fresh memory (and faulting in and zeroing it) for every picture it edits. Bitmaps
// behave the same either way.
#pragma once

#include "bgra/bgra_pixel.h"

#include <cstddef>
#include <vector>

using TPixelStorage = std::vector<TBGRAPixel>;

// Not shared between threads at the same time: one scope uses it at a time.
class TPixelBuffers {
public:
    // Storage below this size is not worth keeping.
    static constexpr std::size_t MinKeptBytes = 1 << 20;

    explicit TPixelBuffers(std::size_t keep = 4) : keep_(keep) {}

    // Storage of exactly `pixels` pixels: the smallest kept one that is large enough, or new storage.
    // New storage is transparent black; kept storage is cleared to it only when Clear is set, else it
    // holds what it held before.
    TPixelStorage Take(std::size_t pixels, bool clear);
    // Keeps the storage, dropping the smallest kept one when more than `keep` are held.
    void Give(TPixelStorage&& storage);

    std::size_t Count() const { return kept_.size(); }
    std::size_t Bytes() const;
    // How many Take calls kept storage served.
    std::size_t Reused() const { return reused_; }
    void Clear() { kept_.clear(); }

    // Whether the calling thread has a scope open.
    static bool InUse();
    // The thread's open scope, if any: bitmaps take and give their storage through these two.
    static TPixelStorage TakeForThisThread(std::size_t pixels, bool clear);
    static void GiveForThisThread(TPixelStorage&& storage);

private:
    std::size_t keep_;
    std::vector<TPixelStorage> kept_;
    std::size_t reused_ = 0;
};

// Makes Buffers the calling thread's store until the scope ends (scopes nest).
class TPixelBufferScope {
public:
    explicit TPixelBufferScope(TPixelBuffers& buffers);
    ~TPixelBufferScope();
    TPixelBufferScope(const TPixelBufferScope&) = delete;
    TPixelBufferScope& operator=(const TPixelBufferScope&) = delete;

private:
    TPixelBuffers* previous_;
};
