// The tool's error line for an exception that leaves a thread no one catches it on.
#include "common/last_resort.hpp"

#include "common/error_text.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <system_error>

namespace toolfiles {

namespace {

int memoryExit = 15;
int otherExit = 1;
const char* otherCodeName = "ERR_UNHANDLED_EXCEPTION";

std::atomic_flag ending = ATOMIC_FLAG_INIT;

[[noreturn]] void endWithLine()
{
    // One line: a second thread that fails meanwhile waits for the first to end the process.
    while (ending.test_and_set())
        ::pause();
    std::string code = otherCodeName, text;
    int exitCode = otherExit;
    try {
        if (std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::bad_alloc& e) {
        code = "ERR_OUT_OF_MEMORY";
        exitCode = memoryExit;
        text = e.what();
    } catch (const std::system_error& e) {
        const bool threads =
            e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory;
        code = threads ? "ERR_OUT_OF_MEMORY" : code;
        exitCode = threads ? memoryExit : exitCode;
        text = e.what();
    } catch (const std::exception& e) {
        if (isResourceExhaustion(e.what())) {
            code = "ERR_OUT_OF_MEMORY";
            exitCode = memoryExit;
        }
        text = e.what();
    } catch (...) {
    }
    std::fflush(stdout);
    const std::string line = "ERROR: " + code + " | " + libraryErrorText(text) + "\n";
    (void)::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(exitCode);
}

} // namespace

bool isResourceExhaustion(const char* what)
{
    // The thread pool's own words, and the image library's failed allocations.
    for (const char* sign : {"pthread_create", "Insufficient memory", "u != 0", "Resource temporarily unavailable"})
        if (std::strstr(what, sign) != nullptr)
            return true;
    return false;
}

void installLastResort(int memoryExitCode, const char* otherCode, int otherExitCode)
{
    memoryExit = memoryExitCode;
    otherCodeName = otherCode;
    otherExit = otherExitCode;
    std::set_terminate(endWithLine);
}

} // namespace toolfiles
