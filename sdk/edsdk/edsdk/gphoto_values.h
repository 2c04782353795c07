// The Canon SDK's value codes of a real body's settings as libgphoto2 names them: which libgphoto2
// setting stands for which property, and the code of each of its value names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eds::gp {

// The libgphoto2 setting of a property whose values are a list of names; null for the others.
const char* ListSettingOf(uint32_t propertyId);
// The code of a value name of that setting; none for a name without a code.
std::optional<int32_t> CodeOf(uint32_t propertyId, const std::string& name);
// The codes of the names a body offers, in its order; a name it offers twice (libgphoto2 names two
// codes alike) stands for the next code of that name each time. Names without a code are left out.
std::vector<int32_t> CodesOf(uint32_t propertyId, const std::vector<std::string>& offered);
// The value name to write for a code, among the names the body offers; none when it offers none.
std::optional<std::string> NameOf(uint32_t propertyId, int32_t code, const std::vector<std::string>& offered);

// The battery level in per cent of libgphoto2's battery text ("75%", "Low"); none when unreadable.
std::optional<int32_t> BatteryPercent(const std::string& text);

// The settings whose change changes one of the properties above, and back.
std::vector<uint32_t> PropertiesOf(const std::string& setting);

}  // namespace eds::gp
