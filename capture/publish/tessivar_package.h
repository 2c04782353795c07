// The parts of a presentation-service package: each photo in three sizes, the zip of all of them with
// stored entries, and the one-line CSV file that describes the zip.
#pragma once

#include "core/records.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TTessivarPackageSource {
    std::string AccountKey;
    std::vector<std::string> Photos;
    std::int32_t HorizontalSteps = 1;
    std::string Description;
    std::string Name;
    std::int32_t VerticalSteps = 1;
};

struct TTessivarPhoto {
    std::string FileName; // without folder
    TBytes Large;         // the file as read
    TBytes Small;         // fits 500 px
    TBytes Medium;        // fits 900 px
};

// The size that fits Limit: unchanged when neither side is above it, else the longer side becomes Limit
// and the other limit / longer x other, rounded halves to even.
void FitToLimit(std::int32_t& width, std::int32_t& height, std::int32_t limit);

// Reads the photo and makes its 900 px and (from that) 500 px versions with the plain stretch, encoded
// like the photo: ".PNG" PNG (with alpha when the photo has transparency), ".JPG" JPEG of quality 90,
// ".BMP" BMP, the extension in any case. Throws TTessivarClientException 17 with the path for any other
// extension; read and decode errors pass through.
std::unique_ptr<TTessivarPhoto> PreparePhoto(const std::string& path);

// One zip entry: its name in the zip and its bytes (which must outlive the writing).
struct TZipEntrySource {
    std::string Name;
    const TBytes* Data = nullptr;
};
// Progress of the writing: the entry being written and the whole per cent of it. An exception of the
// handler stops the writing and passes through.
using TZipProgressHandler = std::function<void(std::int32_t entryIndex, double entryPercent)>;
// Writes a zip of stored (uncompressed) entries to FileName, replacing it. Throws std::runtime_error
// with the library's text on failure (no partial file stays then).
void WriteStoredZip(const std::string& fileName, const std::vector<TZipEntrySource>& entries,
                    const TZipProgressHandler& progress);

// "<md5>;<key>;<h>;<v>;<name>;<description>" + CR LF; a field holding a character of code 32 or less,
// '"' or ';' is put in double quotes with its quotes doubled.
std::string PackageCSVLine(const std::string& zipMD5, const TTessivarPackageSource& source);

// The local date and time in the 32-bit DOS file-date layout (0 for years outside 1980 to 2099).
std::uint32_t DosFileDate(std::chrono::system_clock::time_point time);
