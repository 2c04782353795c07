// OpenCV's decoders and encoders, loaded from the codecs module beside the program on first use.
#include "clipora2/general_codecs.hpp"

#include "clipora2/codecs_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace clipora2 {
namespace Graphics {

namespace {

constexpr const char* kModuleName = "libclipora2_codecs.so";

struct Module {
    Clipora2DecodeFunction decode = nullptr;
    Clipora2EncodeFunction encode = nullptr;
};

std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

Module loadModule()
{
    // Beside the program; programs of the build tree that link the library (its tests) find it where the
    // build puts it.
    const std::string places[] = {programFolder() + kModuleName, CLIPORA2_CODECS_MODULE};
    for (const std::string& place : places) {
        void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            continue;
        Module module;
        module.decode = reinterpret_cast<Clipora2DecodeFunction>(::dlsym(handle, "clipora2Decode"));
        module.encode = reinterpret_cast<Clipora2EncodeFunction>(::dlsym(handle, "clipora2Encode"));
        if (module.decode != nullptr && module.encode != nullptr)
            return module;
        ::dlclose(handle);
    }
    return Module();
}

const Module& module()
{
    static std::once_flag once;
    static Module loaded;
    std::call_once(once, [] { loaded = loadModule(); });
    return loaded;
}

} // namespace

cv::Mat decodeGeneral(const std::vector<uchar>& data)
{
    cv::Mat picture;
    if (data.empty() || module().decode == nullptr || !module().decode(data.data(), data.size(), &picture))
        return cv::Mat();
    return picture;
}

bool encodeGeneral(const std::string& extension, const cv::Mat& picture, const std::vector<int>& parameters,
                   std::vector<uchar>& encoded)
{
    return module().encode != nullptr &&
           module().encode(extension.c_str(), &picture, parameters.data(), parameters.size(), &encoded);
}

} // namespace Graphics
} // namespace clipora2
