// The Nikon camera's codes as the user interface shows them: results, shooting modes, battery
// and the values of enumerated capabilities.
#pragma once

#include <cstdint>
#include <string>

// "Unknown error" for a code without a text of its own.
std::string NikonErrorText(std::int32_t code);
// The name of a shooting-mode value as read with readResult: "Unsupported" when the camera does
// not offer the mode, empty after any other failed read, "Unknown (%d)" for a value without name.
std::string NikonShootingModeName(std::int32_t value, std::int32_t readResult);
// -1 means charging.
std::string NikonBatteryText(std::int32_t level);
// The text of an element of an enumeration of unsigned values; empty when the capability has none.
std::string NikonEnumValueText(std::uint32_t capability, std::uint32_t value);
