#include "core/date_time_format.h"

#include <time.h>

#include <array>
#include <cctype>
#include <cstdio>

namespace {

constexpr std::array<const char*, 12> ShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> LongMonths = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> ShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> LongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

std::string Number(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

bool StartsWithNoCase(const std::string& text, std::size_t at, const char* word) {
    for (std::size_t i = 0; word[i]; ++i) {
        if (at + i >= text.size() || std::tolower(static_cast<unsigned char>(text[at + i])) !=
                                         std::tolower(static_cast<unsigned char>(word[i]))) {
            return false;
        }
    }
    return true;
}

class TDateTimeFormatter {
public:
    TDateTimeFormatter(const tm& t, int milliseconds, bool twelveHour)
        : t_(t), ms_(milliseconds), twelveHour_(twelveHour) {}

    std::string Run(const std::string& pattern) {
        std::string out;
        bool lastWasHour = false;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c == '"' || c == '\'') {
                const std::size_t end = pattern.find(c, i + 1);
                out += pattern.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
                i = end == std::string::npos ? pattern.size() : end + 1;
                continue;
            }
            if (lower == 'a') {
                if (StartsWithNoCase(pattern, i, "am/pm")) {
                    out += t_.tm_hour < 12 ? "am" : "pm";
                    i += 5;
                    continue;
                }
                if (StartsWithNoCase(pattern, i, "a/p")) {
                    out += t_.tm_hour < 12 ? "a" : "p";
                    i += 3;
                    continue;
                }
                if (StartsWithNoCase(pattern, i, "ampm")) {
                    out += t_.tm_hour < 12 ? "AM" : "PM";
                    i += 4;
                    continue;
                }
            }
            std::size_t count = 1;
            while (i + count < pattern.size() &&
                   std::tolower(static_cast<unsigned char>(pattern[i + count])) == lower &&
                   std::isalpha(lower)) {
                ++count;
            }
            const int n = static_cast<int>(count);
            switch (lower) {
            case 'y':
                out += n <= 2 ? Number((t_.tm_year + 1900) % 100, 2) : Number(t_.tm_year + 1900, 4);
                break;
            case 'm':
                if (lastWasHour && n <= 2) {
                    out += Number(t_.tm_min, n);
                } else if (n <= 2) {
                    out += Number(t_.tm_mon + 1, n);
                } else {
                    out += (n == 3 ? ShortMonths : LongMonths)[static_cast<std::size_t>(t_.tm_mon)];
                }
                break;
            case 'd':
                if (n <= 2) {
                    out += Number(t_.tm_mday, n);
                } else if (n <= 4) {
                    out += (n == 3 ? ShortDays : LongDays)[static_cast<std::size_t>(t_.tm_wday)];
                } else {
                    out += Run(n == 5 ? "yyyy/mm/dd" : "dddd, d mmmm yyyy");
                }
                break;
            case 'h': {
                int hour = t_.tm_hour;
                if (twelveHour_) {
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                }
                out += Number(hour, std::min(n, 2));
                break;
            }
            case 'n':
                out += Number(t_.tm_min, std::min(n, 2));
                break;
            case 's':
                out += Number(t_.tm_sec, std::min(n, 2));
                break;
            case 'z':
                out += Number(ms_, n >= 3 ? 3 : 1);
                break;
            case 't':
                out += Run(n == 1 ? "hh:nn" : "hh:nn:ss");
                break;
            case 'c':
                out += Run("yyyy/mm/dd hh:nn:ss");
                break;
            case '/':
                out += std::string(count, '-');
                break;
            case ':':
                out += std::string(count, ':');
                break;
            default:
                out += pattern.substr(i, count);
                break;
            }
            if (lower == 'h') {
                lastWasHour = true;
            } else if (std::isalpha(static_cast<unsigned char>(lower))) {
                lastWasHour = false;
            }
            i += count;
        }
        return out;
    }

private:
    tm t_;
    int ms_;
    bool twelveHour_;
};

bool HasTwelveHourMarker(const std::string& pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p") ||
            StartsWithNoCase(pattern, i, "ampm")) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string FormatDateTime(const std::string& pattern, std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    return TDateTimeFormatter(local, static_cast<int>(ms < 0 ? ms + 1000 : ms), HasTwelveHourMarker(pattern))
        .Run(pattern);
}
