// The JPEG quality of the image-tools' saves: the setting "JPGCompressionQuality" that the capture program
// and the picture editor keep in their shared settings file "Kavenda.xml".
#pragma once

#include <QString>

namespace Filtrano {

inline constexpr int DefaultJpegQuality = 95;

// The setting of the "Kavenda.xml" in the folder (the folder of "Filtrano.json"): a whole number kept in
// 0..100; the default without the file, the key or a number.
int jpegQualityIn(const QString& configurationFolder);

} // namespace Filtrano
