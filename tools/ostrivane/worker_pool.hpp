// The process's worker threads, started once: loops of independent tasks (row bands of a picture,
// groups of points) run on them and on the calling thread. Several threads may run loops at once;
// each loop's tasks are shared by the workers free at the time, and its caller works on its own loop
// until every task is taken, so a loop started inside a task always ends.
#pragma once

#include <functional>

namespace ostrivane {

// Starts the workers if they are not running yet: one fewer than the processors this process may
// use. Raises std::system_error (or std::bad_alloc) when a thread cannot be started; the threads
// already started are stopped again then.
void startWorkers();

// Runs task(0) .. task(count - 1), each exactly once, on at most the image library's thread count
// (cv::getNumThreads) of threads, the calling one included; returns when all have ended. The first
// exception a task raises (by task number) is raised here once every task has ended.
void runTasks(int count, const std::function<void(int)>& task);

// The rows 0 .. rows - 1 in up to 16 bands of at least fewestRows rows each, body(top, bottom) for
// each band, side by side. The bands depend on the row count alone, never on the thread count.
void forEachBand(int rows, int fewestRows, const std::function<void(int top, int bottom)>& body);

// The number of the calling thread: 1 .. for a worker, 0 for any other thread.
int workerNumber();
// The workers started, plus one for a calling thread.
int threadCapacity();

} // namespace ostrivane
