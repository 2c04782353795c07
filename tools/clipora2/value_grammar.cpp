// The two value grammars of the run: integer lists ("-sat", "-bri", "-gm") and the crop value ("-c").
#include "clipora2/value_grammar.hpp"
#include "clipora2/console.hpp"

#include "clipora2/tool_error.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace clipora2 {

namespace {

std::string withoutWhiteSpace(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            result += c;
    }
    return result;
}

// Pieces between commas; a final comma adds no empty piece.
std::vector<std::string> commaPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

} // namespace

void parseIntList(const std::string& text, std::vector<int>& list, std::size_t expectedCount)
{
    list.clear();
    const std::string compact = withoutWhiteSpace(text);
    for (const std::string& piece : commaPieces(compact)) {
        try {
            list.push_back(std::stoi(piece));
        } catch (const std::invalid_argument&) {
            throw toolError("ERR_INVALID_INPUT_VALUE", compact);
        }
    }
    if (list.size() != expectedCount)
        throw toolError("ERR_INVALID_INPUT_VALUE", compact);
}

cv::Rect parseCrop(const std::string& text, const cv::Mat& picture, bool& keepFullSize)
{
    const std::string compact = withoutWhiteSpace(text);
    const std::vector<std::string> pieces = commaPieces(compact);
    std::vector<int> numbers;
    for (std::size_t i = 0; i < pieces.size() && i < 5; ++i) {
        if (i < 4) {
            int value = 0;
            try {
                value = std::stoi(pieces[i]);
            } catch (const std::invalid_argument&) {
                throw toolError("ERR_INVALID_INPUT_CROP_VALUE", compact);
            }
            if (value < 0)
                throw toolError("ERR_INVALID_INPUT_CROP_VALUE", compact);
            numbers.push_back(value);
        } else if (pieces[i] == "True" || pieces[i] == "true") {
            keepFullSize = true;
        } else if (pieces[i] == "False" || pieces[i] == "false") {
            keepFullSize = false;
        } else {
            throw toolError("ERR_INVALID_INPUT_CROP_VALUE", pieces[i] + ": " + compact);
        }
    }
    if (numbers.size() < 4)
        throw toolError("ERR_INVALID_INPUT_CROP_VALUE", compact);

    const int width = picture.cols;
    const int height = picture.rows;
    int left = std::min(numbers[0], numbers[2]);
    if (left > width)
        left = 0;
    int top = std::min(numbers[1], numbers[3]);
    if (top > height)
        top = 0;
    const cv::Rect rectangle(left, top, std::min(width, std::max(numbers[0], numbers[2])) - left,
                             std::min(height, std::max(numbers[1], numbers[3])) - top);
    if (rectangle.width < 2 || rectangle.height < 2)
        throw toolError("ERR_INVALID_INPUT_CROP_VALUE", compact);
    clipora2::console() << rectangle.x << " " << rectangle.y << " " << rectangle.width << " " << rectangle.height
              << std::endl;
    return rectangle;
}

} // namespace clipora2
