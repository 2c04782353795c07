// Reading the values of operation-file objects with clear errors, and writing single-precision numbers.
#pragma once

#include "imaging/edit_command.h"

#include <cstdint>
#include <limits>
#include <string>

// Reads the keys of one object; every missing key, wrong type or out-of-range value raises
// TEditCommandJSONException naming the operation and the key.
class TJSONReader {
public:
    // Raises when the value is not an object.
    TJSONReader(const TJSONObject& object, const std::string& operationName, const std::string& path = {});

    bool Has(const char* key) const;
    std::int64_t Integer(const char* key, std::int64_t min, std::int64_t max) const;
    template <class T> T Integer(const char* key) const {
        return T(Integer(key, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    float Single(const char* key) const;
    // A number within min..max.
    double Number(const char* key, double min = -std::numeric_limits<double>::max(),
                  double max = std::numeric_limits<double>::max()) const;
    bool Boolean(const char* key) const;
    std::string String(const char* key) const;
    TJSONReader Object(const char* key) const;
    const TJSONObject& Array(const char* key) const;

private:
    const TJSONObject& Value(const char* key) const;
    [[noreturn]] void Fail(const char* key, const std::string& problem) const;

    const TJSONObject& object_;
    std::string operationName_;
    std::string path_;
};

// The shortest decimal number that reads back as the same single-precision value.
TJSONObject SingleToJSON(float value);
