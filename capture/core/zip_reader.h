// Reading zip archives (the HTML information package, language packages, preset exports): entries are
// read in bounded pieces, and an entry that declares more than its archive can hold is refused before
// anything is read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct zip;
struct zip_stat;

// The unzipper's two handlers: every item is logged when it is confirmed and when it fails.
class TZipLogger {
public:
    void OnConfirm(const std::string& item) const;
    void OnFailure(const std::string& item, int errorClass, int code) const;
};

// The most an entry read into memory may hold.
inline constexpr std::uint64_t MaxZipEntryInMemory = 64u << 20;

// What a deflated entry can hold: deflate packs at most 1032 bytes into one.
inline constexpr std::uint64_t MaxDeflateRatio = 1032;

class TUnzipper {
public:
    // An archive that cannot be opened is logged with ErrorPrefix and leaves the unzipper closed.
    TUnzipper(const std::string& fileName, const std::string& baseFolder, const std::string& password,
              const TZipLogger& logger, const std::string& errorPrefix = "HTMLInfo error: ");
    ~TUnzipper();
    TUnzipper(const TUnzipper&) = delete;
    TUnzipper& operator=(const TUnzipper&) = delete;

    bool IsOpen() const { return archive_ != nullptr; }
    std::int64_t EntryCount() const;

    // The whole entry; throws when it is missing, cannot be read, declares more than the archive can
    // hold or more than MaxZipEntryInMemory.
    std::string Read(const std::string& name) const;
    // Whether the archive has an entry of exactly that name.
    bool HasEntry(const std::string& name) const;

    // Extracts every entry into the base folder, replacing files of the same name once an entry is
    // completely read. An entry that cannot be extracted, declares more than the archive can hold, or
    // whose name would leave the folder is reported to the logger and skipped; the answer is false then.
    bool ExtractAll() const;

private:
    // Refuses (std::runtime_error) an entry whose declared sizes the archive cannot hold.
    void CheckDeclaredSizes(const struct zip_stat& stat) const;
    // Hands the entry to Sink in pieces; throws when it cannot be read or holds other than it declares.
    void ReadEntry(std::uint64_t index, const struct zip_stat& stat,
                   const std::function<void(const char* data, std::size_t size)>& sink) const;

    struct zip* archive_ = nullptr;
    std::uint64_t archiveSize_ = 0;
    std::string baseFolder_;
    std::string errorPrefix_;
    const TZipLogger& logger_;
};
