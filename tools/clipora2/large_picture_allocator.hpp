// Large pictures in mappings of their own whose pages are made as soon as they are mapped, beside the
// code that writes them: a full-size shot is made resident without tens of thousands of page faults in
// the way of its first writer.
#pragma once

namespace clipora2 {

// From now on, pictures above the allocation arena's limit (32 MB) are mapped on their own and their
// pages made at once; smaller ones stay with OpenCV's allocator. For the whole process; never undone.
void mapLargePicturesAtOnce();

// The process's memory as the tool runs it: one allocation arena for all threads, pictures up to 32 MB
// kept in it for reuse, larger ones mapped at once. Called first thing in main.
void setUpToolMemory();

} // namespace clipora2
