// Program-wide constant tables: picture type extensions, turntable family words and other index words.
#pragma once

#include <array>

// Index = picture type code: 0 unknown, 1 to 4 and 7 raw formats, 5 JPEG, 6 PNG, 8 TIFF, 9 to 13 movies.
inline constexpr std::array<const char*, 14> PictureTypeExtensions = {
    "unknown", "nef", "nrw", "cr2", "cr3", "jpg", "png", "crw", "tiff", "mov", "avi", "mpg", "mp4", "mxf"};

inline constexpr std::array<const char*, 6> RawExtensions = {"unknown", "nef", "nrw", "cr2", "cr3", "crw"};

inline constexpr std::array<const char*, 5> MovieExtensions = {"mov", "avi", "mpg", "mp4", "mxf"};

// Index = ordinal of TPlatformFamily.
inline constexpr std::array<const char*, 7> PlatformFamilyWords = {"rx",    "grando", "spinel", "k",
                                                                   "duetto", "lumio", "arm"};

// Index = ordinal of TBackgroundRemovalProduct.
inline constexpr std::array<const char*, 5> BackgroundRemovalProductWords = {"default", "transparent", "extraedges",
                                                                             "glasses", "bottles"};

// Index = ordinal of TTextureParametersMode.
inline constexpr std::array<const char*, 3> TextureFitWords = {"Stretch", "Center", "Tile"};
