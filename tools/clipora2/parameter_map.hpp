// The tool's key and value table: defaults, "-ex" words, start-up checks and the parameter dump.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace clipora2 {

// Ordered by key bytes; holds exactly the keys of the default table.
using ParameterMap = std::map<std::string, std::string>;

void fillDefaultParameters(ParameterMap& map);

// The seven keys whose values are file paths ("-i0", "-i1", "-i2", "-is", "-o", "-m_o", "-s_o").
bool isPathKey(const std::string& key);

// Applies the key and value words of "-ex" to the map (never to a path slot).
void applyExtraParameters(ParameterMap& map);

// "Checking Params...": input files, short-path notes, then validateParameters.
void checkParameters(const ParameterMap& map, const std::vector<std::string>& inputPaths);
void validateParameters(const ParameterMap& map);

bool fileExists(const std::string& path);
void checkInputFileExists(const std::string& key, const std::string& path);
void checkIntRange(const std::string& key, const std::string& text, int lo, int hi);
void checkReal(const std::string& key, const std::string& text);
void checkProductId(const std::string& key, const std::string& text);

void dumpParameters(const ParameterMap& map);

// A switch is on only for the exact text "1".
bool isOn(const ParameterMap& map, const std::string& key);
// The value read as a base-10 integer (std::stoi rules: "12abc" is 12, no digits throws).
int intParameter(const ParameterMap& map, const std::string& key);

} // namespace clipora2
