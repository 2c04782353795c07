#include "publish/publishing_resources.h"

#include "core/embedded_resources.h"

#include <cstddef>
#include <mutex>

extern const unsigned char QuillaneScriptsBundle[];
extern const std::size_t QuillaneScriptsBundleSize;

void RegisterPublishingResources() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEmbeddedResources();
        Resources().Replace("QuillaneScripts", "JSON",
                            TBytes(QuillaneScriptsBundle, QuillaneScriptsBundle + QuillaneScriptsBundleSize));
    });
}
