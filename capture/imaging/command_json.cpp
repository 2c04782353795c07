#include "imaging/command_json.h"

#include <charconv>
#include <cmath>

namespace {

// "0.01", "2", "-5.5": the shortest text that reads back as the value.
std::string ShortestNumberText(double value) {
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, size_t(end - text));
}

} // namespace

TJSONReader::TJSONReader(const TJSONObject& object, const std::string& operationName, const std::string& path)
    : object_(object), operationName_(operationName), path_(path) {
    if (!object_.is_object())
        throw TEditCommandJSONException(
            "Operation \"" + operationName_ +
            "\": " + (path_.empty() ? std::string("the entry") : "\"" + path_ + "\"") + " is not an object.");
}

void TJSONReader::Fail(const char* key, const std::string& problem) const {
    const std::string name = path_.empty() ? std::string(key) : path_ + "/" + key;
    throw TEditCommandJSONException("Operation \"" + operationName_ + "\": \"" + name + "\" " + problem +
                                    ".");
}

bool TJSONReader::Has(const char* key) const {
    return object_.contains(key);
}

const TJSONObject& TJSONReader::Value(const char* key) const {
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null())
        Fail(key, "is missing");
    return *it;
}

std::int64_t TJSONReader::Integer(const char* key, std::int64_t min, std::int64_t max) const {
    const TJSONObject& value = Value(key);
    std::int64_t result = 0;
    const std::string range = std::to_string(min) + ".." + std::to_string(max);
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(max)) {
        Fail(key, "is " + std::to_string(value.get<std::uint64_t>()) + ", outside " + range);
    } else if (value.is_number_integer()) {
        result = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
            Fail(key, "is not a whole number");
        result = std::int64_t(d);
    } else {
        Fail(key, "is not a number");
    }
    if (result < min || result > max)
        Fail(key, "is " + std::to_string(result) + ", outside " + range);
    return result;
}

float TJSONReader::Single(const char* key) const {
    const TJSONObject& value = Value(key);
    if (!value.is_number())
        Fail(key, "is not a number");
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        Fail(key, "is outside the range of the value");
    return float(d);
}

double TJSONReader::Number(const char* key, double min, double max) const {
    const TJSONObject& value = Value(key);
    if (!value.is_number())
        Fail(key, "is not a number");
    const double d = value.get<double>();
    if (!(d >= min && d <= max)) {
        const bool bounded = min > -std::numeric_limits<double>::max() / 2 &&
                             max < std::numeric_limits<double>::max() / 2 && std::fabs(max - min) < 1e12;
        Fail(key, "is " + value.dump() + ", outside " +
                      (bounded ? ShortestNumberText(min) + ".." + ShortestNumberText(max)
                               : std::string("the range of the value")));
    }
    return d;
}

bool TJSONReader::Boolean(const char* key) const {
    const TJSONObject& value = Value(key);
    if (!value.is_boolean())
        Fail(key, "is not true or false");
    return value.get<bool>();
}

std::string TJSONReader::String(const char* key) const {
    const TJSONObject& value = Value(key);
    if (!value.is_string())
        Fail(key, "is not a text");
    return value.get<std::string>();
}

TJSONReader TJSONReader::Object(const char* key) const {
    const TJSONObject& value = Value(key);
    if (!value.is_object())
        Fail(key, "is not an object");
    return TJSONReader(value, operationName_, path_.empty() ? std::string(key) : path_ + "/" + key);
}

const TJSONObject& TJSONReader::Array(const char* key) const {
    const TJSONObject& value = Value(key);
    if (!value.is_array())
        Fail(key, "is not a list");
    return value;
}

TJSONObject SingleToJSON(float value) {
    if (!std::isfinite(value))
        return 0.0;
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = value;
    std::from_chars(text, end, shortest);
    return shortest;
}
