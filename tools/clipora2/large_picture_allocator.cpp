// Large pictures in mappings of their own, their pages made ahead of their writer.
#include "clipora2/large_picture_allocator.hpp"

#include <malloc.h>
#include <sys/mman.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace clipora2 {

namespace {

constexpr std::size_t kLargePicture = 32u << 20; // the arena's mapping threshold (setUpToolMemory)
constexpr std::size_t kAutoStep = 0x7fffffff;     // OpenCV's "no step given"
constexpr std::size_t kPopulateStep = 1u << 20;   // made per call, so that a free waits little

// Whether the kernel makes the pages of a range on request (MADV_POPULATE_WRITE).
bool canPopulate()
{
    static const bool can = [] {
        const std::size_t size = 4096;
        void* probe = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (probe == MAP_FAILED)
            return false;
        const bool made = ::madvise(probe, size, MADV_POPULATE_WRITE) == 0;
        ::munmap(probe, size);
        return made;
    }();
    return can;
}

// Makes the pages of a fresh mapping from its start on a thread of its own, ahead of whoever writes
// the picture, which mostly goes from its top row down; a page that is written first is simply made
// then. Making a page leaves its content alone, so both may touch it at once.
class PageMaker {
public:
    PageMaker(uchar* pixels, std::size_t total) : pixels_(pixels), total_(total)
    {
        thread_ = std::thread([this] { makeAll(); });
    }
    ~PageMaker()
    {
        stop_ = true;
        thread_.join();
    }
    PageMaker(const PageMaker&) = delete;
    PageMaker& operator=(const PageMaker&) = delete;

private:
    void makeAll()
    {
        for (std::size_t at = 0; at < total_ && !stop_; at += kPopulateStep) {
            if (::madvise(pixels_ + at, std::min(kPopulateStep, total_ - at), MADV_POPULATE_WRITE) != 0)
                return; // out of memory: the pages are made, or refused, as they are written
        }
    }

    uchar* const pixels_;
    const std::size_t total_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The page makers of the mappings still being made, by their first byte.
class PageMakers {
public:
    void start(uchar* pixels, std::size_t total)
    {
        std::unique_ptr<PageMaker> maker;
        try {
            maker = std::make_unique<PageMaker>(pixels, total);
        } catch (const std::system_error&) {
            // No thread to be had: the pages are made here and now.
            ::madvise(pixels, total, MADV_POPULATE_WRITE);
            return;
        } catch (const std::bad_alloc&) {
            ::madvise(pixels, total, MADV_POPULATE_WRITE);
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        makers_[pixels] = std::move(maker);
    }

    // Waits for the mapping's page maker, when it has one, before the mapping goes.
    void finish(uchar* pixels)
    {
        std::unique_ptr<PageMaker> maker;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto found = makers_.find(pixels);
            if (found == makers_.end())
                return;
            maker = std::move(found->second);
            makers_.erase(found);
        }
    }

private:
    std::mutex mutex_;
    std::map<uchar*, std::unique_ptr<PageMaker>> makers_;
};

PageMakers& pageMakers()
{
    // Never destroyed, like the allocator that uses it.
    static PageMakers* const makers = new PageMakers;
    return *makers;
}

// OpenCV's standard allocator, with the pixels of large pictures in a mapping of their own whose pages
// are made as soon as it is: beside the caller, which meanwhile writes its first rows, where the kernel
// can make them on request, else when the mapping is. Huge pages would be fewer still, but where memory is fragmented the kernel
// compacts it for them first, which takes longer than the faults they save.
class LargePictureAllocator : public cv::MatAllocator {
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, std::size_t* step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        std::size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step != nullptr) {
                if (data0 != nullptr && step[i] != kAutoStep) {
                    CV_Assert(total <= step[i]);
                    total = step[i];
                } else {
                    step[i] = total;
                }
            }
            total *= static_cast<std::size_t>(sizes[i]);
        }
        uchar* data = data0 != nullptr ? static_cast<uchar*>(data0) : allocateBytes(total);
        auto* u = new cv::UMatData(this);
        u->data = u->origdata = data;
        u->size = total;
        if (data0 != nullptr)
            u->flags |= cv::UMatData::USER_ALLOCATED;
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData* u) const override
    {
        if (u == nullptr)
            return;
        CV_Assert(u->urefcount == 0 && u->refcount == 0);
        if (!(u->flags & cv::UMatData::USER_ALLOCATED)) {
            freeBytes(u->origdata, u->size);
            u->origdata = nullptr;
        }
        delete u;
    }

private:
    static uchar* allocateBytes(std::size_t total)
    {
        if (total <= kLargePicture)
            return static_cast<uchar*>(cv::fastMalloc(total));
        const bool beside = canPopulate();
        void* mapped = ::mmap(nullptr, total, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | (beside ? 0 : MAP_POPULATE), -1, 0);
        if (mapped == MAP_FAILED)
            CV_Error_(cv::Error::StsNoMem, ("Failed to allocate %zu bytes", total));
        if (beside)
            pageMakers().start(static_cast<uchar*>(mapped), total);
        return static_cast<uchar*>(mapped);
    }

    static void freeBytes(uchar* pixels, std::size_t total)
    {
        if (total <= kLargePicture) {
            cv::fastFree(pixels);
        } else {
            pageMakers().finish(pixels);
            ::munmap(pixels, total);
        }
    }
};

} // namespace

void mapLargePicturesAtOnce()
{
    // Never destroyed: pictures of any lifetime, static ones too, go back through it.
    static LargePictureAllocator* const allocator = new LargePictureAllocator;
    cv::Mat::setDefaultAllocator(allocator);
}

void setUpToolMemory()
{
    // One allocation arena for all threads, and pictures up to 32 MB (masks, half-size copies, band
    // buffers) freed into it and taken again by the next ones, instead of handed back to the system and
    // faulted in anew; the shots are larger and go back as soon as they are freed. An arena of its own
    // for every worker thread keeps the buffers each worker frees resident.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargePicture));
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mapLargePicturesAtOnce();
}

} // namespace clipora2
