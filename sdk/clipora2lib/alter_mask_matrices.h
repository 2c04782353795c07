// The mask library's entry for the image-tools host, loaded at run time: recomputes the project's working
// mask from the background-removal shots and puts it into the working picture's alpha channel.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

extern "C" {

// The two-byte flags record of the host's call.
struct AlterMaskFlags {
    std::uint8_t recomputeMask; // 1: recompute the object mask from the shots; 0: keep the editor mask, recompose
    std::uint8_t shadowEnabled; // 1: the shadow mask joins the working mask
};
static_assert(sizeof(AlterMaskFlags) == 2, "the record is exchanged with the library");

// The shots (8-bit pictures as decoded; the second and third may be empty) give the object mask with the
// product kind, density, opacity and smoothing and the extra parameters ("-name value" pairs of the
// tool's options). editorMask becomes that mask (8-bit, one channel, the picture's size); workMask the
// same joined with the shadow mask when the flags ask for it; picture (8-bit BGRA) takes workMask as its
// alpha; a solid background named by "-bg" in the extra parameters is composed under it. shadowImage is
// accepted for the argument list. Returns the tool's exit code: 0 success, 1 failure (nothing changed),
// 15 out of memory. The host looks it up as "alterMask"; "alterMaskMatrices" names the same entry.
__attribute__((visibility("default"))) std::int32_t alterMaskMatrices(
    cv::Mat* firstShot, cv::Mat* secondShot, cv::Mat* thirdShot, cv::Mat* shadowImage, cv::Mat* picture,
    cv::Mat* workMask, cv::Mat* editorMask, cv::Mat* shadowMask, std::int32_t* product, std::int32_t* density,
    std::int32_t* opacity, std::int32_t* smooth, const wchar_t* extra, AlterMaskFlags* flags)
    __asm__("alterMask");
}
