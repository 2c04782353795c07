// Large pictures mapped with all their pages at once: a full-size shot is made resident in one step
// instead of tens of thousands of page faults as it is first written.
#pragma once

namespace clipora2 {

// From now on, pictures above the allocation arena's limit (32 MB) are mapped on their own with all their
// pages made at once; smaller ones stay with OpenCV's allocator. For the whole process; never undone.
void mapLargePicturesAtOnce();

} // namespace clipora2
