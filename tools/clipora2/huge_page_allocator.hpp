// Large pictures in huge pages: a full-size shot is faulted in and handed back in a few dozen steps
// instead of tens of thousands.
#pragma once

namespace clipora2 {

// From now on, pictures above the allocation arena's limit (32 MB) are mapped on their own, asked for in
// huge pages; smaller ones stay with OpenCV's allocator. For the whole process; never undone.
void useHugePagesForLargePictures();

} // namespace clipora2
