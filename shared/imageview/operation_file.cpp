#include "imageview/operation_file.h"

#include "imaging/file_replace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The library's message without its "[json.exception...] " prefix.
std::string JSONErrorText(const nlohmann::json::exception& error) {
    const std::string text = error.what();
    const size_t end = text.find("] ");
    return text.rfind("[json.exception", 0) == 0 && end != std::string::npos ? text.substr(end + 2) : text;
}

[[noreturn]] void KeyError(const char* key, const std::string& problem) {
    throw TOperationKeyException("the key " + Quoted(key) + " " + problem);
}

const char* TypeName(const TJSONObject& value) {
    return value.is_null() ? "null" : value.type_name();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void WriteOperationFile(const std::string& fileName, const TJSONObject& operations) {
    TJSONObject root = TJSONObject::object();
    root["Operations"] = operations;
    try {
        const std::string text = root.dump();
        WriteFileReplacing(fileName, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& e) {
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " cannot be written: " + JSONErrorText(e));
    } catch (const std::system_error& e) {
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " cannot be written: " + e.code().message());
    }
}

TJSONObject ReadOperationFile(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        const int error = errno;
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " cannot be opened: " + std::strerror(error));
    }
    TJSONObject root;
    try {
        root = TJSONObject::parse(file);
    } catch (const nlohmann::json::exception& e) {
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " is not valid JSON: " + JSONErrorText(e));
    }
    if (!root.is_object() || root.empty() || !root.begin().value().is_array())
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " holds no list of operations.");
    return root.begin().value();
}

const TJSONObject& JSONMember(const TJSONObject& object, const char* key) {
    if (!object.is_object())
        throw TOperationKeyException("the operation is not a JSON object");
    const auto found = object.find(key);
    if (found == object.end())
        KeyError(key, "is missing");
    return *found;
}

const TJSONObject& JSONObjectMember(const TJSONObject& object, const char* key) {
    const TJSONObject& value = JSONMember(object, key);
    if (!value.is_object())
        KeyError(key, std::string("is no object but ") + TypeName(value));
    return value;
}

int64_t JSONInteger(const TJSONObject& object, const char* key, int64_t min, int64_t max) {
    const TJSONObject& value = JSONMember(object, key);
    bool inRange = false;
    int64_t result = 0;
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        inRange = max >= 0 && u <= uint64_t(max) && int64_t(u) >= min;
        result = int64_t(u);
    } else if (value.is_number_integer()) {
        result = value.get<int64_t>();
        inRange = result >= min && result <= max;
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number != std::floor(number))
            KeyError(key, "is no integer but " + value.dump());
        inRange = number >= double(min) && number <= double(max);
        result = inRange ? int64_t(number) : 0;
    } else {
        KeyError(key, std::string("is no integer but ") + TypeName(value));
    }
    if (!inRange)
        KeyError(key, "is out of range (" + value.dump() + ", expected " + std::to_string(min) + " to " +
                          std::to_string(max) + ")");
    return result;
}

double JSONNumber(const TJSONObject& object, const char* key) {
    const TJSONObject& value = JSONMember(object, key);
    if (!value.is_number())
        KeyError(key, std::string("is no number but ") + TypeName(value));
    return value.get<double>();
}

bool JSONBoolean(const TJSONObject& object, const char* key) {
    const TJSONObject& value = JSONMember(object, key);
    if (!value.is_boolean())
        KeyError(key, std::string("is no Boolean but ") + TypeName(value));
    return value.get<bool>();
}

std::string JSONText(const TJSONObject& object, const char* key) {
    const TJSONObject& value = JSONMember(object, key);
    if (!value.is_string())
        KeyError(key, std::string("is no text but ") + TypeName(value));
    return value.get<std::string>();
}

double FixedToJSON(int64_t value) {
    return double(value) / 10000.0;
}

int64_t JSONFixed(const TJSONObject& object, const char* key) {
    const double scaled = std::nearbyint(JSONNumber(object, key) * 10000.0);
    // Within the range of the fixed-point type (about +-9.2e14 in whole units).
    if (!(std::fabs(scaled) < 9.2e18))
        KeyError(key, "is out of range (" + JSONMember(object, key).dump() + ")");
    return int64_t(scaled);
}

std::string ColorToText(TBGRAPixel color) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", color.red, color.green, color.blue, color.alpha);
    return text;
}

TBGRAPixel TextToColor(const std::string& text, TBGRAPixel defaultColor) {
    if (text.size() != 8)
        return defaultColor;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return defaultColor;
        bytes[i] = uint8_t(high * 16 + low);
    }
    return BGRA(bytes[0], bytes[1], bytes[2], bytes[3]);
}
