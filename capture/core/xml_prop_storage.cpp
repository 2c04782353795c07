#include "core/xml_prop_storage.h"

#include "core/file_utils.h"
#include "core/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

constexpr const char* RootElement = "CONFIG";
constexpr const char* ValueAttribute = "Value";

std::vector<std::string> PathLevels(const std::string& path) {
    std::vector<std::string> levels;
    std::string level;
    for (const char c : path) {
        if (c == '.' || c == '/') {
            if (!level.empty()) {
                levels.push_back(level);
            }
            level.clear();
        } else {
            level += c;
        }
    }
    if (!level.empty()) {
        levels.push_back(level);
    }
    return levels;
}

std::vector<std::string> KeyPath(const std::string& root, const std::string& key) {
    std::vector<std::string> path = PathLevels(root);
    for (std::string& level : PathLevels(key)) {
        path.push_back(std::move(level));
    }
    return path;
}

// Missing: true with an empty document; damaged: false with the reason in Error.
bool LoadDocument(const std::string& fileName, pugi::xml_document& document, bool& exists, std::string& error) {
    const std::string text = ReadFileText(fileName);
    exists = !text.empty();
    if (!exists) {
        return true;
    }
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return false;
    }
    // Another root element than ours is no settings file either.
    const pugi::xml_node element = document.document_element();
    if (element && std::string(element.name()) != RootElement) {
        error = "Unexpected root element " + std::string(element.name());
        return false;
    }
    return true;
}

// The first child element of that name in any letter case.
pugi::xml_node ChildIgnoringCase(pugi::xml_node node, const std::string& name) {
    const std::string wanted = LowerCase(name);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && LowerCase(child.name()) == wanted) {
            return child;
        }
    }
    return pugi::xml_node();
}

pugi::xml_node FindPath(pugi::xml_node node, const std::vector<std::string>& path) {
    for (const std::string& level : path) {
        if (!node) {
            break;
        }
        node = ChildIgnoringCase(node, level);
    }
    return node;
}

pugi::xml_node MakePath(pugi::xml_node node, const std::vector<std::string>& path) {
    for (const std::string& level : path) {
        pugi::xml_node child = ChildIgnoringCase(node, level);
        node = child ? child : node.append_child(level.c_str());
    }
    return node;
}

} // namespace

bool TXMLPropStorage::TKeyLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool TXMLPropStorage::Restore() {
    values_.clear();
    written_.clear();
    errorText_.clear();
    pugi::xml_document document;
    bool exists = false;
    if (!LoadDocument(fileName_, document, exists, errorText_)) {
        return false;
    }
    const pugi::xml_node root = FindPath(document.child(RootElement), PathLevels(rootNodePath_));
    if (!root) {
        return true;
    }
    // Every element below the root that carries a value, keyed by its path below the root.
    struct TWalker : pugi::xml_tree_walker {
        std::map<std::string, std::string, TKeyLess>* values = nullptr;
        std::vector<std::string> path;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() != pugi::node_element) {
                return true;
            }
            path.resize(static_cast<std::size_t>(depth()));
            path.push_back(node.name());
            if (const pugi::xml_attribute value = node.attribute(ValueAttribute)) {
                std::string key;
                for (const std::string& level : path) {
                    key += key.empty() ? level : "." + level;
                }
                values->emplace(key, value.value());
            }
            return true;
        }
    } walker;
    walker.values = &values_;
    pugi::xml_node(root).traverse(walker);
    return true;
}

bool TXMLPropStorage::HasValue(const std::string& key) const {
    return values_.count(key) != 0;
}

std::string TXMLPropStorage::ReadString(const std::string& key, const std::string& defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

int TXMLPropStorage::ReadInteger(const std::string& key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    const std::string& text = found->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : defaultValue;
}

void TXMLPropStorage::WriteString(const std::string& key, const std::string& value) {
    const auto stored = values_.find(key);
    const std::string& name = stored == values_.end() ? key : stored->first;
    values_[name] = value;
    written_[name] = value;
}

void TXMLPropStorage::WriteInteger(const std::string& key, int value) {
    WriteString(key, std::to_string(value));
}

void TXMLPropStorage::Save() {
    if (written_.empty()) {
        return;
    }
    pugi::xml_document document;
    bool exists = false;
    std::string damage;
    if (!LoadDocument(fileName_, document, exists, damage)) {
        throw std::runtime_error("Settings file is damaged: " + fileName_);
    }
    if (!document.child(RootElement)) {
        pugi::xml_node declaration = document.prepend_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        document.append_child(RootElement);
    }
    const pugi::xml_node config = document.child(RootElement);
    for (const auto& [key, value] : written_) {
        pugi::xml_node node = MakePath(config, KeyPath(rootNodePath_, key));
        pugi::xml_attribute attribute = node.attribute(ValueAttribute);
        if (!attribute) {
            attribute = node.append_attribute(ValueAttribute);
        }
        attribute.set_value(value.c_str());
    }
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    // The settings hold account tokens: the file is the user's alone.
    if (const std::error_code error = ReplaceFileContent(fileName_, text.str(), TFileAccess::Private)) {
        throw std::system_error(error, "Cannot write the settings file " + fileName_);
    }
    written_.clear();
}
