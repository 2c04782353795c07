// Large pictures in huge pages.
#include "clipora2/huge_page_allocator.hpp"

#include <sys/mman.h>

#include <opencv2/core.hpp>

#include <cstdint>

namespace clipora2 {

namespace {

constexpr std::size_t kLargePicture = 32u << 20; // the arena's mapping threshold (main.cpp)
constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kAutoStep = 0x7fffffff; // OpenCV's "no step given"

std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// OpenCV's standard allocator, with the pixels of large pictures in a mapping of their own, aligned to
// a huge page and marked for huge pages.
class HugePageAllocator : public cv::MatAllocator {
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
        // One huge page more than needed, so that the pixels can start on a huge page's boundary.
        const std::size_t span = mappedSize(total) + kHugePage;
        void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            CV_Error_(cv::Error::StsNoMem, ("Failed to allocate %zu bytes", total));
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        const std::uintptr_t end = aligned + mappedSize(total);
        if (start + span > end)
            ::munmap(reinterpret_cast<void*>(end), start + span - end);
        auto* pixels = reinterpret_cast<uchar*>(aligned);
        ::madvise(pixels, mappedSize(total), MADV_HUGEPAGE);
        return pixels;
    }

    static void freeBytes(uchar* pixels, std::size_t total)
    {
        if (total <= kLargePicture)
            cv::fastFree(pixels);
        else
            ::munmap(pixels, mappedSize(total));
    }
};

} // namespace

void useHugePagesForLargePictures()
{
    // Never destroyed: pictures of any lifetime, static ones too, go back through it.
    static HugePageAllocator* const allocator = new HugePageAllocator;
    cv::Mat::setDefaultAllocator(allocator);
}

} // namespace clipora2
