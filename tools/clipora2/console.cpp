// The tool's console: its progress and error lines, which a program that runs the stages in-process keeps quiet.


#include "clipora2/console.hpp"
#include <atomic>
#include <iostream>

namespace clipora2 {

namespace {

std::atomic<int> silences{0};

// One dropping stream a thread: its state flags are then never shared.
std::ostream& dropped()
{
    thread_local std::ostream stream(nullptr);
    return stream;
}

} // namespace

std::ostream& console()
{
    return silences.load() > 0 ? dropped() : std::cout;
}

std::ostream& errorConsole()
{
    return silences.load() > 0 ? dropped() : std::cerr;
}

ConsoleSilence::ConsoleSilence()
{
    ++silences;
}

ConsoleSilence::~ConsoleSilence()
{
    --silences;
}

} // namespace clipora2
