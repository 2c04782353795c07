#include "core/format.h"

#include "core/logger.h"

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

[[noreturn]] void Invalid(const std::string& fmt) {
    throw TFormatError("Format \"" + fmt + "\" invalid or incompatible with argument");
}

struct TDirective {
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    char type = 0;
};

std::string Pad(std::string text, const TDirective& d) {
    if (d.width > 0 && static_cast<int>(text.size()) < d.width) {
        const std::string fill(static_cast<std::size_t>(d.width) - text.size(), ' ');
        text = d.leftAlign ? text + fill : fill + text;
    }
    return text;
}

// Digits with at least Precision of them, the sign in front of the zeros.
std::string ZeroPadded(bool negative, std::string digits, int precision) {
    if (precision > static_cast<int>(digits.size())) {
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%" PRIX64, value);
    return text;
}

std::string WithThousands(const std::string& fixed) {
    std::size_t start = fixed[0] == '-' ? 1 : 0;
    std::size_t point = fixed.find('.');
    if (point == std::string::npos) {
        point = fixed.size();
    }
    std::string out = fixed.substr(0, start);
    for (std::size_t i = start; i < point; ++i) {
        if (i > start && (point - i) % 3 == 0) {
            out += ',';
        }
        out += fixed[i];
    }
    return out + fixed.substr(point);
}

std::string Fixed(double value, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "1.50000000000000E+003": mantissa digits by the precision, at least three exponent digits.
std::string Exponent(double value, int precision) {
    if (precision < 1) {
        precision = 1;
    }
    char text[512];
    std::snprintf(text, sizeof text, "%.*E", precision - 1, value);
    std::string s = text;
    const std::size_t e = s.find('E');
    if (e == std::string::npos) {
        return s;
    }
    std::string exponent = s.substr(e + 2);
    while (exponent.size() < 3) {
        exponent.insert(0, "0");
    }
    return s.substr(0, e + 2) + exponent;
}

// The shortest text with at most Precision significant digits; exponent form for very large or small values.
std::string General(double value, int precision) {
    if (precision < 1 || precision > 15) {
        precision = 15;
    }
    if (value == 0) {
        return "0";
    }
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    if (magnitude >= precision || magnitude < -5) {
        std::string s = Exponent(value, precision);
        const std::size_t e = s.find('E');
        std::string mantissa = s.substr(0, e);
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0') {
                mantissa.pop_back();
            }
            if (mantissa.back() == '.') {
                mantissa.pop_back();
            }
        }
        std::string exponent = s.substr(e + 2);
        while (exponent.size() > 1 && exponent[0] == '0') {
            exponent.erase(0, 1);
        }
        return mantissa + "E" + (s[e + 1] == '-' ? "-" : "") + exponent;
    }
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", std::max(0, precision - 1 - magnitude), value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    return s;
}

class TFormatter {
public:
    TFormatter(const std::string& fmt, const TFormatArgs& args) : fmt_(fmt), args_(args) {}

    std::string Run() {
        std::string out;
        std::size_t i = 0;
        while (i < fmt_.size()) {
            const char c = fmt_[i++];
            if (c != '%') {
                out += c;
                continue;
            }
            if (i >= fmt_.size()) {
                Invalid(fmt_);
            }
            if (fmt_[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            out += Directive(i);
        }
        return out;
    }

private:
    const TFormatArg& Next() {
        if (next_ >= args_.size()) {
            Invalid(fmt_);
        }
        return args_[next_++];
    }

    // Widths and precisions above this, written or taken from the arguments, make the format invalid.
    static constexpr long MaxNumber = 100000;

    // A number of the directive, or "*" taken from the arguments; -1 when there is none.
    int Number(std::size_t& i) {
        if (i < fmt_.size() && fmt_[i] == '*') {
            ++i;
            const TFormatArg& arg = Next();
            if (!arg.IsInteger() || arg.Integer() > MaxNumber || arg.Integer() < -MaxNumber) {
                Invalid(fmt_);
            }
            return static_cast<int>(arg.Integer());
        }
        if (i >= fmt_.size() || !std::isdigit(static_cast<unsigned char>(fmt_[i]))) {
            return -1;
        }
        long value = 0;
        while (i < fmt_.size() && std::isdigit(static_cast<unsigned char>(fmt_[i]))) {
            value = value * 10 + (fmt_[i++] - '0');
            if (value > MaxNumber) {
                Invalid(fmt_);
            }
        }
        return static_cast<int>(value);
    }

    std::string Directive(std::size_t& i) {
        TDirective d;
        int number = Number(i);
        if (i < fmt_.size() && fmt_[i] == ':') {
            ++i;
            if (number < 0) {
                number = 0;
            }
            next_ = static_cast<std::size_t>(number);
            number = -1;
        }
        if (number < 0) {
            if (i < fmt_.size() && fmt_[i] == '-') {
                d.leftAlign = true;
                ++i;
            }
            number = Number(i);
        }
        d.width = number;
        if (i < fmt_.size() && fmt_[i] == '.') {
            ++i;
            d.precision = Number(i);
            if (d.precision < 0) {
                d.precision = 0;
            }
        }
        if (i >= fmt_.size()) {
            Invalid(fmt_);
        }
        d.type = static_cast<char>(std::toupper(static_cast<unsigned char>(fmt_[i++])));
        return Pad(Convert(d, Next()), d);
    }

    std::string Convert(const TDirective& d, const TFormatArg& arg) {
        switch (d.type) {
        case 'D':
            if (!arg.IsInteger()) {
                Invalid(fmt_);
            }
            if (arg.Kind() == TFormatArg::vtQWord) {
                return ZeroPadded(false, std::to_string(arg.Unsigned()), d.precision);
            }
            {
                const std::int64_t v = arg.Integer();
                const std::uint64_t magnitude =
                    v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
                return ZeroPadded(v < 0, std::to_string(magnitude), d.precision);
            }
        case 'U':
            if (!arg.IsInteger()) {
                Invalid(fmt_);
            }
            return ZeroPadded(false, std::to_string(arg.Unsigned()), d.precision);
        case 'X':
            if (!arg.IsInteger()) {
                Invalid(fmt_);
            }
            return ZeroPadded(false, Hex(arg.Unsigned()), d.precision);
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M': {
            if (arg.Kind() != TFormatArg::vtExtended) {
                Invalid(fmt_);
            }
            const double v = arg.Float();
            switch (d.type) {
            case 'E':
                return Exponent(v, d.precision < 0 ? 15 : d.precision);
            case 'F':
                return Fixed(v, d.precision < 0 ? 2 : std::min(d.precision, 18));
            case 'G':
                return General(v, d.precision);
            default:
                return WithThousands(Fixed(v, d.precision < 0 ? 2 : std::min(d.precision, 18)));
            }
        }
        case 'P':
            if (arg.Kind() != TFormatArg::vtPointer && arg.Kind() != TFormatArg::vtObject &&
                arg.Kind() != TFormatArg::vtPChar) {
                Invalid(fmt_);
            }
            return ZeroPadded(false, Hex(reinterpret_cast<std::uintptr_t>(arg.Pointer())), 16);
        case 'S': {
            if (!arg.IsText()) {
                Invalid(fmt_);
            }
            std::string text = arg.Text();
            if (d.precision >= 0 && static_cast<std::size_t>(d.precision) < text.size()) {
                text.resize(static_cast<std::size_t>(d.precision));
            }
            return text;
        }
        default:
            Invalid(fmt_);
        }
    }

    const std::string& fmt_;
    const TFormatArgs& args_;
    std::size_t next_ = 0;
};

std::string Cut(const std::string& text) {
    return text.size() > 100 ? text.substr(0, 100) + "..." : text;
}

std::string Describe(const TFormatArg& arg) {
    switch (arg.Kind()) {
    case TFormatArg::vtInteger:
        return "int:" + std::to_string(arg.Integer());
    case TFormatArg::vtBoolean:
        return std::string("bool:") + (arg.Integer() ? "True" : "False");
    case TFormatArg::vtChar:
        return "char:" + arg.Text() + "(" + std::to_string(arg.Integer()) + ")";
    case TFormatArg::vtExtended:
        return "Extended:-";
    case TFormatArg::vtPointer:
        return "Pointer:-";
    case TFormatArg::vtPChar:
        return "pchar:" + Cut(arg.Text());
    case TFormatArg::vtObject:
        return std::string("Object:") + (arg.IsNull() ? "nil" : "-");
    case TFormatArg::vtAnsiString:
        return "ansistr:" + Cut(arg.Text());
    case TFormatArg::vtInt64:
        return "int64:" + std::to_string(arg.Integer());
    case TFormatArg::vtQWord:
        return "QWord:-";
    }
    return "-";
}

} // namespace

std::uint64_t TFormatArg::Unsigned() const {
    if (kind_ == vtQWord) {
        return unsigned_;
    }
    // A negative 32-bit integer reads as its 32-bit pattern, a wider one as its 64-bit pattern.
    if (kind_ == vtInteger) {
        return static_cast<std::uint32_t>(integer_);
    }
    return static_cast<std::uint64_t>(integer_);
}

std::string TFormatArg::Text() const {
    if (kind_ == vtChar) {
        return std::string(1, static_cast<char>(integer_));
    }
    return text_;
}

std::string FormatText(const std::string& fmt, const TFormatArgs& args) {
    return TFormatter(fmt, args).Run();
}

std::string FormatArgs(const std::string& fmt, const TFormatArgs& args) {
    try {
        return FormatText(fmt, args);
    } catch (const std::exception&) {
        LogNoThrow(nullptr, "FORMAT function error. Fmt: \"" + fmt + "\", " + DescribeFormatArgs(args));
        return fmt;
    }
}

std::string DescribeFormatArgs(const TFormatArgs& args) {
    std::string out = "Args:[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += Describe(args[i]);
    }
    return out + "]";
}
