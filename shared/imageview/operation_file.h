// The operation file: its envelope {"Operations": [...]} and the colour texts of its commands.
#pragma once

#include "bgra/bgra_pixel.h"
#include "imaging/edit_command.h"

#include <stdexcept>
#include <string>

// The operation file cannot be read or written, or one of its commands is damaged; the text says
// which file, which command and which key.
class TOperationFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes {"Operations": operations} on one line, through a temporary file in the same folder that is
// renamed over the old file, so a failed write leaves the old file as it was.
void WriteOperationFile(const std::string& fileName, const TJSONObject& operations);
// The value of the root object's first member, whatever its key, which must be an array.
TJSONObject ReadOperationFile(const std::string& fileName);

// Whether the file name is one of the pictures the operation file keeps beside it (textures,
// watermarks, brush masks), which are no pictures to edit.
bool IsOperationSideFile(const std::string& fileName);

// The colour text: red, green, blue, alpha as eight upper-case hexadecimal digits ("969696FF").
std::string ColorToText(TBGRAPixel color);
// Eight hexadecimal digits in either case; any other text gives the default.
TBGRAPixel TextToColor(const std::string& text, TBGRAPixel defaultColor);
