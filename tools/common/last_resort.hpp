// The tool's error line for an exception that leaves a thread no one catches it on.
#pragma once

namespace toolfiles {

// Instead of an abort without a line: the image library's thread pool starts its workers from threads
// of its own, and one that cannot be started under a tight memory limit throws there. Allocation and
// thread-start failures end the process with "ERROR: ERR_OUT_OF_MEMORY | <text>" on the error stream and
// MemoryExitCode; anything else with "ERROR: <OtherCode> | <text>" and OtherExitCode. Standard output is
// flushed first, so that the line comes last.
void installLastResort(int memoryExitCode, const char* otherCode, int otherExitCode);

// Whether the text of an exception tells of memory or threads that ran out.
bool isResourceExhaustion(const char* what);

} // namespace toolfiles
