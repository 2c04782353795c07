// What one progress row of the publishing windows shows, and the colours the rows use.
#pragma once

#include <cstdint>
#include <string>

// Colours in the platform's layout 0x00BBGGRR.
inline constexpr std::uint32_t RowColorWorking = 14852966; // blue
inline constexpr std::uint32_t RowColorSuccess = 7136355;  // green
inline constexpr std::uint32_t RowColorFailure = 4737279;  // red
inline constexpr std::uint32_t RowColorWaiting = 4121069;  // orange

// Row states: 0 nothing yet, 1 working or waiting, 3 started, 4 finished, 5 finished with success,
// 6 failed or aborted.
inline constexpr std::int32_t RowStateIdle = 0;
inline constexpr std::int32_t RowStateWorking = 1;
inline constexpr std::int32_t RowStateStarted = 3;
inline constexpr std::int32_t RowStateFinished = 4;
inline constexpr std::int32_t RowStateSucceeded = 5;
inline constexpr std::int32_t RowStateFailed = 6;

struct TSendProcessUIInfo {
    std::string Text;
    std::int32_t Max = 0;
    std::int32_t Position = 0;
    std::uint32_t Color = 0;
    std::int32_t State = 0;

    bool operator==(const TSendProcessUIInfo& other) const {
        return Text == other.Text && Max == other.Max && Position == other.Position && Color == other.Color &&
               State == other.State;
    }
    bool operator!=(const TSendProcessUIInfo& other) const { return !(*this == other); }
};
