// The image library's own parallel loops run on the process's worker threads (worker_pool.hpp): no
// second set of threads competes with them, and none is started in the middle of a run.
#pragma once

namespace ostrivane {

// Call once at the start of main, before any other image-library call.
void useWorkersForImageLibrary();

} // namespace ostrivane
