// Date and time texts by the classic pattern letters: yyyy mm dd hh nn ss zzz and their short forms.
#pragma once

#include <chrono>
#include <string>

// Formats the local time of Time by Pattern, the letters taken without regard to case:
// y/yy two-digit year, yyy/yyyy four digits; m/mm month (minutes right after an hour), mmm/mmmm month
// name; d/dd day, ddd/dddd day name, ddddd short date, dddddd long date; h/hh hour; n/nn minute; s/ss
// second; z/zzz milliseconds; t short time, tt long time; c short date and long time; am/pm and a/p
// switch to a 12-hour clock; "/" gives the date separator "-", ":" the time separator; text in quotes
// is copied. Any other character is copied.
std::string FormatDateTime(const std::string& pattern, std::chrono::system_clock::time_point time);
