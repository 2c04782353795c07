#include "core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace {

// Drops the namespace qualifiers outside template brackets: "kv::detail::TFoo" gives "TFoo".
std::string StripNamespaces(const std::string& name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

} // namespace

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return StripNamespaces(status == 0 && demangled ? demangled.get() : type.name());
}
