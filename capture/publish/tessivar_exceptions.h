// The failures of a presentation-service sending, each with the code the sending reports.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The codes of the sending's failures.
enum TTessivarErrorCode : std::int32_t {
    tecNone = 0,
    tecPhotoMissing = 1,
    tecAuthentication = 2,
    tecLicenseExpired = 3,
    tecPhotoQuota = 4,
    tecFTPConnection = 5,
    tecFTPRefused = 6,
    tecFTPLogin = 7,
    tecFTPTransfer = 8,
    tecHTTPRequest = 9,
    tecNoPhotos = 16,
    tecUnsupportedPhoto = 17,
    tecAborted = 18,
    tecPresentationQuota = 19,
};

class TTessivarExceptionBase : public std::runtime_error {
public:
    TTessivarExceptionBase(std::int32_t code, const std::string& message)
        : std::runtime_error(message), Code(code) {}
    std::int32_t Code;
};

class TTessivarClientException : public TTessivarExceptionBase {
public:
    using TTessivarExceptionBase::TTessivarExceptionBase;
};

class TFTPClientException : public TTessivarExceptionBase {
public:
    using TTessivarExceptionBase::TTessivarExceptionBase;
};

class THTTPClientException : public TTessivarExceptionBase {
public:
    using TTessivarExceptionBase::TTessivarExceptionBase;
};

class TTessivarClientActionAborted : public TTessivarExceptionBase {
public:
    TTessivarClientActionAborted() : TTessivarExceptionBase(tecAborted, "Sending aborted") {}
};

// The abort noticed while bytes go out by FTP (the standard silent abort).
class TOperationAborted : public std::runtime_error {
public:
    TOperationAborted() : std::runtime_error("Operation aborted") {}
};
