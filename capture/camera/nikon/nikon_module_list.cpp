// The module list "NikonModulesList.ini": which module libraries the Nikon detector loads.
#include "nikon/nikon_module_list.h"

#include <sstream>

namespace {

std::string Trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

}  // namespace

std::vector<std::string> NikonModuleNames(const std::string& listText)
{
    std::vector<std::string> names;
    std::istringstream lines(listText);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t separator = line.find('=');
        const std::string name = separator == std::string::npos ? std::string() : line.substr(0, separator);
        if (!name.empty() && name[0] == '#')
            continue;
        names.push_back(Trim(name));
    }
    return names;
}
