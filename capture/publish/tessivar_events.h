// What a presentation-service sending reports through its events: the sending state with the FTP
// progress, the failure's code and text, and the counts the status line shows.
#pragma once

#include <cstdint>
#include <string>

class TObject;

// FTP kinds: 1 connected, 2 logged in, 3 connecting, 4 connect done, 5 upload start, 6 upload end,
// 7 progress.
struct TFTPPutFileProgressInfo {
    std::int32_t Kind = 0;
    std::int32_t Total = 0; // bytes of all files of the upload
    std::int32_t Sent = 0;  // bytes of the current file
};

// The counts of the package as they stood when the event was raised (the status line reads them on
// another thread, so they travel with the event).
struct TTessivarPackageCounts {
    std::int32_t PackagePhotos = 0;
    std::int32_t PreparedPhotos = 0;
    // The file name (without folder) of the package photo being prepared.
    std::string CurrentPhotoName;
    std::int32_t ZipEntries = 0;
    std::int32_t ZipEntryIndex = 0;
    std::int32_t ZipEntryPercent = 0;
};

struct TTessivarEventInfo {
    const TObject* Sender = nullptr;
    std::int32_t State = 0;
    TFTPPutFileProgressInfo FTPProgress;
    std::int32_t ErrorCode = 0;
    std::string Message;
    TTessivarPackageCounts Counts;
};
