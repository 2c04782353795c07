// The list of picture readers and writers by type name and file extension.
#pragma once

#include "imaging/image_handler.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using TImageReaderFactory = std::function<std::unique_ptr<TImageReader>()>;
using TImageWriterFactory = std::function<std::unique_ptr<TImageWriter>()>;

class TImageHandlersManager {
public:
    // Extensions are separated by ";" without dots ("jpg;jpeg"); matched without regard to case.
    // Registering a type name again replaces its entry.
    void RegisterImageReader(const std::string& typeName, const std::string& extensions,
                             TImageReaderFactory factory);
    void RegisterImageWriter(const std::string& typeName, const std::string& extensions,
                             TImageWriterFactory factory);

    // With or without the leading dot; null when none is registered.
    std::unique_ptr<TImageReader> CreateReaderForExtension(const std::string& extension) const;
    std::unique_ptr<TImageWriter> CreateWriterForExtension(const std::string& extension) const;
    std::unique_ptr<TImageReader> CreateReaderByName(const std::string& typeName) const;
    std::unique_ptr<TImageWriter> CreateWriterByName(const std::string& typeName) const;
    // The first registered reader whose format check accepts the stream.
    std::unique_ptr<TImageReader> CreateReaderForStream(std::istream& stream) const;
    // The same for data in memory.
    std::unique_ptr<TImageReader> CreateReaderForData(const uint8_t* data, size_t size) const;

    std::vector<std::string> ReaderNames() const;
    std::vector<std::string> WriterNames() const;

private:
    struct Entry {
        std::string TypeName;
        std::vector<std::string> Extensions;
        TImageReaderFactory Reader;
        TImageWriterFactory Writer;
    };
    const Entry* Find(const std::vector<Entry>& list, const std::string& extension) const;
    // The first registered reader that Accepts takes.
    std::unique_ptr<TImageReader> FirstReader(const std::function<bool(TImageReader&)>& accepts) const;

    mutable std::mutex lock_;
    std::vector<Entry> readers_;
    std::vector<Entry> writers_;
};

// The program's handler list.
TImageHandlersManager& ImageHandlers();

// Registers the program's own readers and writers: "Vyx JPEG Graphics" (reader) and "Vyx JPEG graphics"
// (writer) for "jpg;jpeg", "Vyx Portable Network Graphics" for "png". Safe to call again.
void RegisterVyxImageHandlers();
