#include "imageview/operation_file.h"

#include "imaging/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The library's message without its "[json.exception...] " prefix.
std::string JSONErrorText(const nlohmann::json::exception& error) {
    const std::string text = error.what();
    const size_t end = text.find("] ");
    return text.rfind("[json.exception", 0) == 0 && end != std::string::npos ? text.substr(end + 2) : text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool IsOperationSideFile(const std::string& fileName) {
    for (const char* mark : {"_texture_bitmap", "_watermark_bitmap", "_detection_mask_bitmap"}) {
        if (fileName.find(mark) != std::string::npos)
            return true;
    }
    return false;
}

void WriteOperationFile(const std::string& fileName, const TJSONObject& operations) {
    TJSONObject root = TJSONObject::object();
    root["Operations"] = operations;
    try {
        const std::string text = root.dump();
        WriteFileReplacing(fileName, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& e) {
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " cannot be written: " + JSONErrorText(e));
    } catch (const std::system_error& e) {
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " cannot be written: " + e.code().message());
    }
}

TJSONObject ReadOperationFile(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        const int error = errno;
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " cannot be opened: " + std::strerror(error));
    }
    TJSONObject root;
    try {
        root = TJSONObject::parse(file);
    } catch (const nlohmann::json::exception& e) {
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " is not valid JSON: " + JSONErrorText(e));
    }
    if (!root.is_object() || root.empty() || !root.begin().value().is_array())
        throw TOperationFileException("The operation file " + Quoted(fileName) +
                                      " holds no list of operations.");
    return root.begin().value();
}

std::string ColorToText(TBGRAPixel color) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", color.red, color.green, color.blue, color.alpha);
    return text;
}

TBGRAPixel TextToColor(const std::string& text, TBGRAPixel defaultColor) {
    if (text.size() != 8)
        return defaultColor;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return defaultColor;
        bytes[i] = uint8_t(high * 16 + low);
    }
    return BGRA(bytes[0], bytes[1], bytes[2], bytes[3]);
}
