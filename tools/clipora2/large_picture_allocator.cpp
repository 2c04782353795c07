// Large pictures mapped with all their pages at once.
#include "clipora2/large_picture_allocator.hpp"

#include <sys/mman.h>

#include <opencv2/core.hpp>

namespace clipora2 {

namespace {

constexpr std::size_t kLargePicture = 32u << 20; // the arena's mapping threshold (main.cpp)
constexpr std::size_t kAutoStep = 0x7fffffff;     // OpenCV's "no step given"

// OpenCV's standard allocator, with the pixels of large pictures in a mapping of their own whose pages
// are made when it is. Huge pages would be fewer still, but where memory is fragmented the kernel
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
        void* mapped =
            ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            CV_Error_(cv::Error::StsNoMem, ("Failed to allocate %zu bytes", total));
        return static_cast<uchar*>(mapped);
    }

    static void freeBytes(uchar* pixels, std::size_t total)
    {
        if (total <= kLargePicture)
            cv::fastFree(pixels);
        else
            ::munmap(pixels, total);
    }
};

} // namespace

void mapLargePicturesAtOnce()
{
    // Never destroyed: pictures of any lifetime, static ones too, go back through it.
    static LargePictureAllocator* const allocator = new LargePictureAllocator;
    cv::Mat::setDefaultAllocator(allocator);
}

} // namespace clipora2
