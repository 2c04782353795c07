// Lists of "name=value" lines (a control's options, the theme's values) and the integer texts they hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The integer of a text in the form the program's values use: optional blanks, an optional sign, then
// decimal digits or "$" followed by hexadecimal digits. A decimal value must fit 32 signed bits; a
// hexadecimal one up to $FFFFFFFF is taken as its 32-bit pattern ("$FFFFFFFF" is -1). Empty otherwise.
std::optional<std::int32_t> TryStrToInt(const std::string& text);
// The same; throws std::invalid_argument ""<text>" is an invalid integer" when the text does not convert.
std::int32_t StrToInt(const std::string& text);
std::int32_t StrToIntDef(const std::string& text, std::int32_t defaultValue);

// Lines of a name, "=" and a value, kept in the order they were added; a line without "=" has no name.
// Names are compared exactly; a look-up finds the first line of the name.
class TNameValueList {
public:
    TNameValueList() = default;
    explicit TNameValueList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    // The lines joined by CR LF; setting splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& text);
    std::size_t Count() const { return lines_.size(); }
    void Clear() { lines_.clear(); }
    void Add(const std::string& line) { lines_.push_back(line); }

    // The index of the first line named Name, -1 when there is none.
    int IndexOfName(const std::string& name) const;
    std::string Name(std::size_t index) const;
    std::string ValueFromIndex(std::size_t index) const;
    bool Has(const std::string& name) const { return IndexOfName(name) >= 0; }
    // The value of the first line named Name; empty when there is none.
    std::string Value(const std::string& name) const;
    // Replaces the value of the first line named Name, or appends a line.
    void SetValue(const std::string& name, const std::string& value);

    // Readers of options: the default when the name is missing or its value does not convert.
    std::int32_t IntValue(const std::string& name, std::int32_t defaultValue) const;
    // "1" or "TRUE" in any case.
    bool YesValue(const std::string& name) const;

    friend bool operator==(const TNameValueList& a, const TNameValueList& b) { return a.lines_ == b.lines_; }
    friend bool operator!=(const TNameValueList& a, const TNameValueList& b) { return !(a == b); }

private:
    std::vector<std::string> lines_;
};
