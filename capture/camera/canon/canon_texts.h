// The Canon camera's codes as the user interface shows them: result codes, shooting modes and
// the values of its settings.
#pragma once

#include <cstdint>
#include <string>

// The message of an SDK result code; empty for a code without one.
std::string CanonErrorText(std::uint32_t code);
// "Unknown" for a code without a name.
std::string CanonShootingModeName(std::uint32_t code);

// The texts of the value codes of the camera's settings. A code without a text of its own
// gives "Unknown (0x...)" with the code, so two such entries of a list stay apart.
std::string CanonIsoSpeedText(std::uint32_t code);
std::string CanonWhiteBalanceText(std::uint32_t code);
std::string CanonShutterSpeedText(std::uint32_t code);
std::string CanonApertureText(std::uint32_t code);
std::string CanonImageQualityText(std::uint32_t code);

using TCanonValueText = std::string (*)(std::uint32_t code);
