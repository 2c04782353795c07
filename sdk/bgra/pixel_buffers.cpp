#include "bgra/pixel_buffers.h"

#include <algorithm>
#include <utility>

namespace {

thread_local TPixelBuffers* current = nullptr;

} // namespace

TPixelStorage TPixelBuffers::Take(std::size_t pixels, bool clear) {
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->capacity() >= pixels && (best == kept_.end() || it->capacity() < best->capacity())) {
            best = it;
        }
    }
    if (best == kept_.end()) {
        return TPixelStorage(pixels);
    }
    TPixelStorage storage = std::move(*best);
    kept_.erase(best);
    storage.resize(pixels);
    if (clear) {
        std::fill(storage.begin(), storage.end(), TBGRAPixel{});
    }
    ++reused_;
    return storage;
}

void TPixelBuffers::Give(TPixelStorage&& storage) {
    if (storage.capacity() * sizeof(TBGRAPixel) < MinKeptBytes || keep_ == 0) {
        return;
    }
    kept_.push_back(std::move(storage));
    if (kept_.size() > keep_) {
        kept_.erase(std::min_element(kept_.begin(), kept_.end(), [](const TPixelStorage& a, const TPixelStorage& b) {
            return a.capacity() < b.capacity();
        }));
    }
}

std::size_t TPixelBuffers::Bytes() const {
    std::size_t bytes = 0;
    for (const TPixelStorage& storage : kept_) {
        bytes += storage.capacity() * sizeof(TBGRAPixel);
    }
    return bytes;
}

bool TPixelBuffers::InUse() {
    return current != nullptr;
}

TPixelStorage TPixelBuffers::TakeForThisThread(std::size_t pixels, bool clear) {
    if (current && pixels * sizeof(TBGRAPixel) >= MinKeptBytes) {
        return current->Take(pixels, clear);
    }
    return TPixelStorage(pixels);
}

void TPixelBuffers::GiveForThisThread(TPixelStorage&& storage) {
    if (current) {
        current->Give(std::move(storage));
    }
}

TPixelBufferScope::TPixelBufferScope(TPixelBuffers& buffers) : previous_(std::exchange(current, &buffers)) {}

TPixelBufferScope::~TPixelBufferScope() {
    current = previous_;
}
