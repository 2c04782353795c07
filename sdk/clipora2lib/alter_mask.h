// The mask library's entry, called in-process: recomputes a mask and a cut-out picture from the
// background-removal shots with new density, opacity and smoothing values.
#pragma once

#include <opencv2/core/types_c.h>

#include <cstdint>

extern "C" {

// Strings are never null (an empty text means none). The second and third pictures may be null; a
// picture given as null is read from its path when the path is not empty. maskOut (8-bit, one channel)
// and pictureOut (the shots' channel layout) are width x height and are filled in place; a non-empty
// output path also writes the file. Returns the tool's exit code (0 success, 1 failure, 15 out of memory).
// The programs that link the library call it by this name; its symbol is "alterMaskShots", because the
// symbol "alterMask" is the entry that the image-tools host looks up at run time (alter_mask_matrices.h),
// whose arguments differ.
__attribute__((visibility("default"))) int32_t alterMask(
    int32_t product, int32_t density, int32_t opacity, int32_t smooth, const char* extra,
    const char* firstPicturePath, const char* secondPicturePath, const char* thirdPicturePath,
    IplImage* firstPicture, IplImage* secondPicture, IplImage* thirdPicture, int32_t width, int32_t height,
    IplImage* maskOut, IplImage* pictureOut, const char* maskOutPath, const char* pictureOutPath)
    __asm__("alterMaskShots");
}
