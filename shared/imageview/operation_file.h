// The operation file: its envelope {"Operations": [...]} and the typed reading of command keys.
#pragma once

#include "bgra/bgra_pixel.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

// Key order is kept as written.
using TJSONObject = nlohmann::ordered_json;

// The operation file cannot be read or written, or one of its commands is damaged; the text says
// which file, which command and which key.
class TOperationFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key of a command object that is missing, of another type or out of range; the text names the key.
class TOperationKeyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes {"Operations": operations} on one line, through a temporary file in the same folder that is
// renamed over the old file, so a failed write leaves the old file as it was.
void WriteOperationFile(const std::string& fileName, const TJSONObject& operations);
// The value of the root object's first member, whatever its key, which must be an array.
TJSONObject ReadOperationFile(const std::string& fileName);

// Typed values of an object's key; throw TOperationKeyException naming the key.
const TJSONObject& JSONMember(const TJSONObject& object, const char* key);
const TJSONObject& JSONObjectMember(const TJSONObject& object, const char* key);
int64_t JSONInteger(const TJSONObject& object, const char* key, int64_t min, int64_t max);
double JSONNumber(const TJSONObject& object, const char* key);
bool JSONBoolean(const TJSONObject& object, const char* key);
std::string JSONText(const TJSONObject& object, const char* key);

// Fixed-point values (times 10000) are written as numbers and read back rounded to four places.
double FixedToJSON(int64_t value);
int64_t JSONFixed(const TJSONObject& object, const char* key);

// The colour text: red, green, blue, alpha as eight upper-case hexadecimal digits ("969696FF").
std::string ColorToText(TBGRAPixel color);
// Eight hexadecimal digits in either case; any other text gives the default.
TBGRAPixel TextToColor(const std::string& text, TBGRAPixel defaultColor);
