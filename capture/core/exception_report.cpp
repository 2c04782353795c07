#include "core/exception_report.h"

#include "core/object.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace {

constexpr int MaxFrames = 64;

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

// "  $00005555555551a9  Function(int)+0x1c in /path/module+0x11a9"
std::string BackTraceLine(void* address) {
    char head[32];
    std::snprintf(head, sizeof(head), "  $%016llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    std::string line = head;
    Dl_info info{};
    if (::dladdr(address, &info) == 0) {
        return line;
    }
    const auto offsetText = [address](const void* base) {
        char text[32];
        std::snprintf(text, sizeof(text), "+0x%llx",
                      static_cast<unsigned long long>(static_cast<const char*>(address) -
                                                      static_cast<const char*>(base)));
        return std::string(text);
    };
    if (info.dli_sname && info.dli_saddr) {
        line += "  " + Demangled(info.dli_sname) + offsetText(info.dli_saddr);
    }
    // The place in the module, for the symbol tools when the module exports no name for it.
    if (info.dli_fname) {
        line += std::string(" in ") + info.dli_fname + offsetText(info.dli_fbase);
    }
    return line;
}

__attribute__((noinline)) std::string Report(const std::exception* error, const std::string& className) {
    std::string report = "Program exception! \r\nStacktrace:\r\n\r\n";
    if (error) {
        report += "Exception class: " + className + "\r\n" + "Message: " + error->what() + "\r\n";
    }
    std::vector<void*> frames(MaxFrames);
    const int count = ::backtrace(frames.data(), MaxFrames);
    // The first frames are this report's own.
    constexpr int Skipped = 2;
    for (int i = Skipped; i < count; ++i) {
        report += (i == Skipped ? "" : "\r\n") + BackTraceLine(frames[static_cast<std::size_t>(i)]);
    }
    return report;
}

} // namespace

__attribute__((noinline)) std::string GetExceptionReport(const std::exception* error) {
    return Report(error, error ? ClassNameOf(typeid(*error)) : std::string());
}

__attribute__((noinline)) std::string GetExceptionReport(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& caught) {
        return Report(&caught, ClassNameOf(typeid(caught)));
    } catch (...) {
        const std::runtime_error unknown("unknown exception");
        return Report(&unknown, "unknown exception");
    }
    return Report(nullptr, std::string());
}
