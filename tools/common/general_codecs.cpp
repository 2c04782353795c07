// The image library's decoders and encoders, loaded from the codecs module on first use.
#include "common/general_codecs.hpp"

#include "common/codecs_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <new>

namespace toolpictures {

namespace {

constexpr const char* kModuleName = "libtool_codecs.so";

struct Module {
    ToolCodecsDecodeFunction decode = nullptr;
    ToolCodecsEncodeFunction encode = nullptr;
    bool outOfMemory = false; // it could not be mapped for want of memory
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
    // In the program folder's root, beside the programs there and above the tools' own folders; programs
    // of the build tree that link the library (its tests) find it where the build puts it.
    const std::string folder = programFolder();
    const std::string places[] = {folder + kModuleName, folder + "../" + kModuleName, TOOL_CODECS_MODULE};
    bool outOfMemory = false;
    for (const std::string& place : places) {
        void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // "failed to map segment from shared object", "cannot map zero-fill pages", "cannot allocate
            // memory": the module or a library it needs was found but could not be mapped.
            const char* error = ::dlerror();
            const std::string why = error != nullptr ? error : "";
            outOfMemory = outOfMemory || why.find("map") != std::string::npos ||
                          why.find("memory") != std::string::npos;
            continue;
        }
        Module module;
        module.decode = reinterpret_cast<ToolCodecsDecodeFunction>(::dlsym(handle, "toolCodecsDecode"));
        module.encode = reinterpret_cast<ToolCodecsEncodeFunction>(::dlsym(handle, "toolCodecsEncode"));
        if (module.decode != nullptr && module.encode != nullptr)
            return module;
        ::dlclose(handle);
    }
    Module none;
    none.outOfMemory = outOfMemory;
    return none;
}

const Module& module()
{
    static std::once_flag once;
    static Module loaded;
    std::call_once(once, [] { loaded = loadModule(); });
    return loaded;
}

} // namespace

GeneralDecodeResult decodeGeneral(const std::vector<uchar>& data, int flags, cv::Mat& picture)
{
    picture.release();
    if (module().decode == nullptr)
        return module().outOfMemory ? GeneralDecodeResult::OutOfMemory : GeneralDecodeResult::Undecodable;
    if (data.empty())
        return GeneralDecodeResult::Undecodable;
    switch (module().decode(data.data(), data.size(), flags, &picture)) {
    case ToolCodecsDecoded:
        return GeneralDecodeResult::Decoded;
    case ToolCodecsTooLarge:
        return GeneralDecodeResult::TooLarge;
    case ToolCodecsOutOfMemory:
        return GeneralDecodeResult::OutOfMemory;
    default:
        return GeneralDecodeResult::Undecodable;
    }
}

cv::Mat decodeGeneral(const std::vector<uchar>& data, int flags)
{
    cv::Mat picture;
    if (decodeGeneral(data, flags, picture) != GeneralDecodeResult::Decoded)
        return cv::Mat();
    return picture;
}

bool encodeGeneral(const std::string& extension, const cv::Mat& picture, const std::vector<int>& parameters,
                   std::vector<uchar>& encoded)
{
    if (module().encode == nullptr && module().outOfMemory)
        throw std::bad_alloc();
    return module().encode != nullptr &&
           module().encode(extension.c_str(), &picture, parameters.data(), parameters.size(), &encoded);
}

} // namespace toolpictures
