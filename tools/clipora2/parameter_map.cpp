// The tool's key and value table: defaults, "-ex" words, start-up checks and the parameter dump.
#include "clipora2/parameter_map.hpp"
#include "clipora2/console.hpp"

#include "clipora2/picture_input.hpp"
#include "clipora2/tool_error.hpp"
#include "common/picture_checks.hpp"

#include <cmath>
#include <iostream>
#include <sstream>

namespace clipora2 {

namespace {

const std::vector<std::pair<const char*, const char*>>& defaultTable()
{
    static const std::vector<std::pair<const char*, const char*>> table = {
        {"debug", "0"},     {"-i0", "0"},      {"-i1", "0"},      {"-i2", "0"},         {"-is", "0"},
        {"-o", "0"},        {"-s_o", "0"},     {"-m_o", "0"},     {"-p_id", "0"},       {"-bg", "0"},
        {"-c", "0"},        {"-cr", "cr0"},    {"-rot", "0.0"},   {"-sha", "0"},        {"-con", "0"},
        {"-sat", "0"},      {"-bri", "0"},     {"-hd", "1"},      {"-gm", "0"},         {"-den", "-1"},
        {"-opa", "-1"},     {"-sm", "2"},      {"-re", "-1"},     {"-ex", "0"},         {"-use_paths", "1"},
        {"-dev", "0"},      {"-clipora", "1"}, {"-s", "0"},       {"-sh_den", "-1"},    {"-sh_opa", "100"},
        {"-sh_sm", "5"},    {"-sh_int", "50"}, {"-sh_desat", "0"}, {"-sh_fet", "10"},
    };
    return table;
}

void printShortPathNote(const std::string& key)
{
    clipora2::console() << "NOTE: Path to: " << key << " is empty or too short" << std::endl;
}

} // namespace

void fillDefaultParameters(ParameterMap& map)
{
    map.clear();
    for (const auto& [key, value] : defaultTable())
        map[key] = value;
}

bool isPathKey(const std::string& key)
{
    return key == "-i0" || key == "-i1" || key == "-i2" || key == "-is" || key == "-o" || key == "-m_o" ||
           key == "-s_o";
}

void applyExtraParameters(ParameterMap& map)
{
    const std::string extra = map.at("-ex");
    if (extra.empty() || extra == "0")
        return;
    std::istringstream stream(extra);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (map.count(words[k]) == 0)
            continue;
        if (k + 1 >= words.size()) {
            clipora2::console() << std::endl;
            throw toolError("ERR_NOT_ENOUGH_INPUT_PARAMS", words[k]);
        }
        clipora2::console() << "EX " << words[k] << ": " << words[k + 1] << std::endl;
        map[words[k]] = words[k + 1];
    }
}

bool fileExists(const std::string& path)
{
    return toolpictures::checkInputFile(Graphics::nativePath(path)) == toolpictures::PictureProblem::None;
}

void checkInputFileExists(const std::string& key, const std::string& path)
{
    // A pipe or device would block the read or never end; it is named as such.
    const toolpictures::PictureProblem problem = toolpictures::checkInputFile(Graphics::nativePath(path));
    if (problem == toolpictures::PictureProblem::NotRegularFile)
        throw toolError("ERR_FILE_DOES_NOT_EXIST", key + " " + path + ": " + toolpictures::problemText(problem));
    if (problem != toolpictures::PictureProblem::None)
        throw toolError("ERR_FILE_DOES_NOT_EXIST", key + " " + path);
}

void checkParameters(const ParameterMap& map, const std::vector<std::string>& inputPaths)
{
    clipora2::console() << "Checking Params..." << std::endl;
    checkInputFileExists("-i0", inputPaths.at(0));
    checkInputFileExists("-i1", inputPaths.at(1));
    const std::pair<const char*, std::size_t> optional[] = {{"-i2", 2}, {"-is", 3}};
    for (const auto& [key, position] : optional) {
        if (map.at(key).size() >= 5)
            checkInputFileExists(key, inputPaths.at(position));
        else
            printShortPathNote(key);
    }
    for (const char* key : {"-o", "-m_o", "-s_o"}) {
        if (map.at(key).size() < 5)
            printShortPathNote(key);
    }
    validateParameters(map);
}

void checkIntRange(const std::string& key, const std::string& text, int lo, int hi)
{
    int value = 0;
    try {
        value = std::stoi(text);
    } catch (const std::invalid_argument&) {
        throw toolError("ERR_INVALID_INPUT_VALUE", key + " " + text);
    }
    if (value < lo || value > hi) {
        throw toolError("ERR_INVALID_RANGE_VALUE", key + " " + std::to_string(value) + " Range is: " +
                                                       std::to_string(lo) + ":" + std::to_string(hi));
    }
}

void checkReal(const std::string& key, const std::string& text)
{
    double value = 0;
    try {
        value = std::stod(text);
    } catch (const std::invalid_argument&) {
        throw toolError("ERR_INVALID_INPUT_VALUE", key + " " + text);
    }
    // "nan" and "inf" read as numbers, but no turn can be made by them.
    if (!std::isfinite(value))
        throw toolError("ERR_INVALID_INPUT_VALUE", key + " " + text);
}

void checkProductId(const std::string& key, const std::string& text)
{
    if (text.size() != 1 || text[0] < '0' || text[0] > '5')
        throw toolError("ERR_INVALID_INPUT_VALUE", key + " " + text);
}

void validateParameters(const ParameterMap& map)
{
    checkProductId("-p_id", map.at("-p_id"));
    const std::string& background = map.at("-bg");
    if (background != "0" && background.size() != 6)
        throw toolError("ERR_INVALID_INPUT_VALUE", "-bg " + background);
    checkReal("-rot", map.at("-rot"));
    const struct {
        const char* key;
        int lo;
        int hi;
    } ranges[] = {
        {"-con", -100, 100},    {"-sha", -100, 100},    {"-den", -1, 255},      {"-opa", -100, 100},
        {"-sm", -100, 100},     {"-re", -100, 100},     {"-sh_den", -1, 255},   {"-sh_opa", -100, 100},
        {"-sh_sm", -100, 100},  {"-sh_int", -100, 100}, {"-sh_desat", -100, 100}, {"-sh_fet", 0, 100},
    };
    for (const auto& range : ranges)
        checkIntRange(range.key, map.at(range.key), range.lo, range.hi);
    // A coarse rotation word other than the four turns would leave the run without pictures.
    const std::string& rotation = map.at("-cr");
    if (rotation != "cr0" && rotation != "cr90" && rotation != "cr180" && rotation != "cr270")
        throw toolError("ERR_INVALID_INPUT_VALUE", "-cr " + rotation);
}

void dumpParameters(const ParameterMap& map)
{
    clipora2::console() << "------------" << std::endl;
    for (const auto& [key, value] : map)
        clipora2::console() << "P " << key << ": " << value << std::endl;
}

bool isOn(const ParameterMap& map, const std::string& key)
{
    return map.at(key) == "1";
}

int intParameter(const ParameterMap& map, const std::string& key)
{
    return std::stoi(map.at(key));
}

} // namespace clipora2
