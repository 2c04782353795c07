// What a Nikon module family decides: the layout of its live-view frames' header and the grid
// of its white-balance shift. A family is told by the module's name, "TYPEnnnn MODULE".
#pragma once

#include "core/records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The family number of a module name ("Type0013 Module" gives 13), in any letter case.
std::optional<int> NikonModuleFamily(const std::string& moduleName);

struct TNikonLiveViewLayout {
    int HeaderSize = 0;   // bytes before the frame's JPEG
    int ValueOffset = 0;  // where the header's values begin
};
// None for a family whose header is not known.
std::optional<TNikonLiveViewLayout> NikonLiveViewLayout(const std::string& moduleName);

// The header's values, big-endian 16-bit: the picture's size, the zoomed area's size and centre.
struct TNikonLiveViewHeader {
    int Width = 0;
    int Height = 0;
    int ZoomWidth = 0;
    int ZoomHeight = 0;
    int CentreX = 0;
    int CentreY = 0;
};
// None when the frame is shorter than its header.
std::optional<TNikonLiveViewHeader> ReadNikonLiveViewHeader(const std::uint8_t* frame, std::size_t size,
                                                             const TNikonLiveViewLayout& layout);

// Steps 12; scales 5000 and 2500 for the families 13 to 22, else 10000 and 10000.
TCameraWhiteBalanceResolution NikonWhiteBalanceResolution(const std::string& moduleName);

// The shift grid is stored row by row in the white-balance range's value index: the first axis
// along a row, the second axis down the rows. One width serves reading and writing.
std::int32_t NikonShiftGridWidth(const TCameraWhiteBalanceResolution& resolution);
TCameraWhiteBalanceShift NikonShiftFromIndex(std::uint32_t index, const TCameraWhiteBalanceResolution& resolution);
double NikonShiftToValue(std::int32_t shiftA, std::int32_t shiftB, const TCameraWhiteBalanceResolution& resolution);

// The shift capability of a white-balance mode name; throws std::runtime_error
// "White Balance mode not supported: <name>" for a mode without one.
std::uint32_t NikonWhiteBalanceShiftCapability(const std::string& modeName);
