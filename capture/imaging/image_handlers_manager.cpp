#include "imaging/image_handlers_manager.h"

#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string WithoutDot(const std::string& extension) {
    return Lower(!extension.empty() && extension[0] == '.' ? extension.substr(1) : extension);
}

std::vector<std::string> SplitExtensions(const std::string& extensions) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= extensions.size()) {
        const size_t end = std::min(extensions.find(';', start), extensions.size());
        if (end > start)
            out.push_back(WithoutDot(extensions.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

template <class Entry> void Register(std::vector<Entry>& list, Entry entry) {
    const auto same = [&](const Entry& e) { return e.TypeName == entry.TypeName; };
    const auto it = std::find_if(list.begin(), list.end(), same);
    if (it != list.end())
        *it = std::move(entry);
    else
        list.push_back(std::move(entry));
}

template <class Entry> const Entry* FindByName(const std::vector<Entry>& list, const std::string& typeName) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.TypeName == typeName; });
    return it != list.end() ? &*it : nullptr;
}

template <class Entry> std::vector<std::string> Names(const std::vector<Entry>& list) {
    std::vector<std::string> out;
    for (const Entry& e : list)
        out.push_back(e.TypeName);
    return out;
}

} // namespace

void TImageHandlersManager::RegisterImageReader(const std::string& typeName, const std::string& extensions,
                                                TImageReaderFactory factory) {
    const std::lock_guard<std::mutex> guard(lock_);
    Register(readers_, Entry{typeName, SplitExtensions(extensions), std::move(factory), nullptr});
}

void TImageHandlersManager::RegisterImageWriter(const std::string& typeName, const std::string& extensions,
                                                TImageWriterFactory factory) {
    const std::lock_guard<std::mutex> guard(lock_);
    Register(writers_, Entry{typeName, SplitExtensions(extensions), nullptr, std::move(factory)});
}

const TImageHandlersManager::Entry* TImageHandlersManager::Find(const std::vector<Entry>& list,
                                                                const std::string& extension) const {
    const std::string wanted = WithoutDot(extension);
    for (const Entry& e : list)
        if (std::find(e.Extensions.begin(), e.Extensions.end(), wanted) != e.Extensions.end())
            return &e;
    return nullptr;
}

std::unique_ptr<TImageReader>
TImageHandlersManager::CreateReaderForExtension(const std::string& extension) const {
    const std::lock_guard<std::mutex> guard(lock_);
    const Entry* e = Find(readers_, extension);
    return e ? e->Reader() : nullptr;
}

std::unique_ptr<TImageWriter>
TImageHandlersManager::CreateWriterForExtension(const std::string& extension) const {
    const std::lock_guard<std::mutex> guard(lock_);
    const Entry* e = Find(writers_, extension);
    return e ? e->Writer() : nullptr;
}

std::unique_ptr<TImageReader> TImageHandlersManager::CreateReaderByName(const std::string& typeName) const {
    const std::lock_guard<std::mutex> guard(lock_);
    const Entry* e = FindByName(readers_, typeName);
    return e ? e->Reader() : nullptr;
}

std::unique_ptr<TImageWriter> TImageHandlersManager::CreateWriterByName(const std::string& typeName) const {
    const std::lock_guard<std::mutex> guard(lock_);
    const Entry* e = FindByName(writers_, typeName);
    return e ? e->Writer() : nullptr;
}

std::unique_ptr<TImageReader>
TImageHandlersManager::FirstReader(const std::function<bool(TImageReader&)>& accepts) const {
    std::vector<TImageReaderFactory> factories;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        for (const Entry& e : readers_)
            factories.push_back(e.Reader);
    }
    for (const TImageReaderFactory& factory : factories) {
        std::unique_ptr<TImageReader> reader = factory();
        if (accepts(*reader))
            return reader;
    }
    return nullptr;
}

std::unique_ptr<TImageReader> TImageHandlersManager::CreateReaderForStream(std::istream& stream) const {
    return FirstReader([&stream](TImageReader& reader) { return reader.CheckContents(stream); });
}

std::unique_ptr<TImageReader> TImageHandlersManager::CreateReaderForData(const uint8_t* data, size_t size) const {
    return FirstReader([data, size](TImageReader& reader) { return reader.CheckContents(data, size); });
}

std::vector<std::string> TImageHandlersManager::ReaderNames() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return Names(readers_);
}

std::vector<std::string> TImageHandlersManager::WriterNames() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return Names(writers_);
}

TImageHandlersManager& ImageHandlers() {
    static TImageHandlersManager manager;
    return manager;
}

void RegisterVyxImageHandlers() {
    // PNG first: the JPEG format check accepts any data, so it has to come last.
    TImageHandlersManager& handlers = ImageHandlers();
    handlers.RegisterImageReader("Vyx Portable Network Graphics", "png",
                                 [] { return std::make_unique<TVyxReaderPNG>(); });
    handlers.RegisterImageWriter("Vyx Portable Network Graphics", "png",
                                 [] { return std::make_unique<TVyxWriterPNG>(); });
    handlers.RegisterImageReader("Vyx JPEG Graphics", "jpg;jpeg",
                                 [] { return std::make_unique<TVyxReaderJPEG>(); });
    handlers.RegisterImageWriter("Vyx JPEG graphics", "jpg;jpeg",
                                 [] { return std::make_unique<TVyxWriterJPEG>(); });
}
