// FORMAT: the program's text formatter with the classic "%d %s %.*d %x %f" directives; it never throws.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

class TObject;

// One argument of a format call, tagged by its kind as the log describes it.
class TFormatArg {
public:
    enum TKind {
        vtInteger,
        vtBoolean,
        vtChar,
        vtExtended,
        vtPointer,
        vtPChar,
        vtObject,
        vtAnsiString,
        vtInt64,
        vtQWord,
    };

    TFormatArg(bool value) : kind_(vtBoolean), integer_(value) {}
    TFormatArg(char value) : kind_(vtChar), integer_(static_cast<unsigned char>(value)) {}
    TFormatArg(const char* value) : kind_(vtPChar), text_(value ? value : ""), isNull_(!value) {}
    TFormatArg(const std::string& value) : kind_(vtAnsiString), text_(value) {}
    TFormatArg(double value) : kind_(vtExtended), float_(value) {}
    TFormatArg(float value) : kind_(vtExtended), float_(value) {}
    TFormatArg(long double value) : kind_(vtExtended), float_(static_cast<double>(value)) {}
    TFormatArg(const TObject* value) : kind_(vtObject), pointer_(value), isNull_(!value) {}
    TFormatArg(const void* value) : kind_(vtPointer), pointer_(value), isNull_(!value) {}
    TFormatArg(std::nullptr_t) : kind_(vtPointer), isNull_(true) {}
    // Integers: 32-bit signed ones as integers, wider or unsigned 32-bit ones as 64-bit integers,
    // unsigned 64-bit ones as such.
    template <class T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                               int> = 0>
    TFormatArg(T value) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            kind_ = vtInteger;
            integer_ = value;
        } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
            kind_ = vtQWord;
            unsigned_ = value;
        } else {
            kind_ = vtInt64;
            integer_ = static_cast<std::int64_t>(value);
        }
    }
    // Any other object pointer counts as an object.
    template <class T, std::enable_if_t<std::is_base_of_v<TObject, T>, int> = 0>
    TFormatArg(T* value) : TFormatArg(static_cast<const TObject*>(value)) {}

    TKind Kind() const { return kind_; }
    bool IsInteger() const { return kind_ == vtInteger || kind_ == vtInt64 || kind_ == vtQWord; }
    bool IsText() const { return kind_ == vtChar || kind_ == vtPChar || kind_ == vtAnsiString; }
    std::int64_t Integer() const {
        return kind_ == vtQWord ? static_cast<std::int64_t>(unsigned_) : integer_;
    }
    std::uint64_t Unsigned() const;
    double Float() const { return float_; }
    std::string Text() const;
    const void* Pointer() const { return pointer_; }
    bool IsNull() const { return isNull_; }

private:
    TKind kind_ = vtInteger;
    std::int64_t integer_ = 0;
    std::uint64_t unsigned_ = 0;
    double float_ = 0;
    std::string text_;
    const void* pointer_ = nullptr;
    bool isNull_ = false;
};

using TFormatArgs = std::vector<TFormatArg>;

// A format text that does not fit its arguments.
class TFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Formats strictly: "%[index:][-][width][.precision]type" with the types d u x e f g n m p s and "%%";
// index, width and precision may be "*" (taken from the arguments). Throws TFormatError on a bad
// directive, a missing argument or an argument of the wrong kind.
std::string FormatText(const std::string& fmt, const TFormatArgs& args);

// The formatted text, or Fmt unchanged when formatting fails; the failure is logged with the
// arguments' description.
std::string FormatArgs(const std::string& fmt, const TFormatArgs& args);

template <class... Args> std::string FORMAT(const std::string& fmt, const Args&... args) {
    return FormatArgs(fmt, TFormatArgs{TFormatArg(args)...});
}

// "Args:[int:5, ansistr:abc]": each argument's kind and value, values cut to 100 characters.
std::string DescribeFormatArgs(const TFormatArgs& args);
