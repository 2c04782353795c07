#include "look/name_value_list.h"

#include <cctype>
#include <stdexcept>

std::optional<std::int32_t> TryStrToInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) {
        ++i;
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        int digit;
        if (std::isdigit(c)) {
            digit = c - '0';
        } else if (hex && std::isxdigit(c)) {
            digit = std::tolower(c) - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull) {
            return std::nullopt;
        }
    }
    if (hex) {
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(pattern)) : pattern;
    }
    if (value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) {
        return std::nullopt;
    }
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}

std::int32_t StrToInt(const std::string& text) {
    if (const auto value = TryStrToInt(text)) {
        return *value;
    }
    throw std::invalid_argument("\"" + text + "\" is an invalid integer");
}

std::int32_t StrToIntDef(const std::string& text, std::int32_t defaultValue) {
    return TryStrToInt(text).value_or(defaultValue);
}

std::string TNameValueList::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) {
            text += "\r\n";
        }
        text += lines_[i];
    }
    return text;
}

void TNameValueList::SetText(const std::string& text) {
    lines_.clear();
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines_.push_back(line);
    }
}

int TNameValueList::IndexOfName(const std::string& name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        if (line.size() > name.size() && line[name.size()] == '=' &&
            line.compare(0, name.size(), name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string TNameValueList::Name(std::size_t index) const {
    const std::string& line = lines_.at(index);
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

std::string TNameValueList::ValueFromIndex(std::size_t index) const {
    const std::string& line = lines_.at(index);
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

std::string TNameValueList::Value(const std::string& name) const {
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(static_cast<std::size_t>(index));
}

void TNameValueList::SetValue(const std::string& name, const std::string& value) {
    const int index = IndexOfName(name);
    if (index < 0) {
        lines_.push_back(name + "=" + value);
    } else {
        lines_[static_cast<std::size_t>(index)] = name + "=" + value;
    }
}

std::int32_t TNameValueList::IntValue(const std::string& name, std::int32_t defaultValue) const {
    const int index = IndexOfName(name);
    return index < 0 ? defaultValue
                     : StrToIntDef(ValueFromIndex(static_cast<std::size_t>(index)), defaultValue);
}

bool TNameValueList::YesValue(const std::string& name) const {
    std::string value = Value(name);
    for (char& c : value) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return value == "1" || value == "TRUE";
}
