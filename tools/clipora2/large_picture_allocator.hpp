// Large pictures in mappings of their own whose pages are made as soon as they are mapped, beside the
// code that writes them: a full-size shot is made resident without tens of thousands of page faults in
// the way of its first writer.
#pragma once

namespace clipora2 {

// From now on, pictures above the allocation arena's limit (32 MB) are mapped on their own and their
// pages made at once; smaller ones stay with OpenCV's allocator. For the whole process; never undone.
void mapLargePicturesAtOnce();

} // namespace clipora2
