// The picture editor's keys of the shared settings file "Kavenda.xml": one table of the declared keys,
// their text forms and defaults, read by the restore and by the save.
#pragma once

#include "bgra/bgra_pixel.h"
#include "imageview/reflection.h"
#include "imaging/image_operations.h"
#include "imaging/picture_compositing.h"
#include "publish/quillane_presentation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TXMLPropStorage;

// Everything the editor keeps in the settings file. Values without a fixed default start as the
// program's current ones (the image view's shadow, texture and reflection parameters), which an absent
// or unreadable key keeps.
struct TEditorSettings {
    TBGRAPixel PictureBackgroundColor = BGRAWhite;
    std::int32_t JPGCompressionQuality = 95;
    std::string PNGCompressionLevel;
    bool Maximized = false;
    TShadowParameters Shadow;
    TTextureParameters Texture;
    // The texture the texture panel loaded last; a text that names no file when none is loaded.
    std::string TextureFileName;
    TReflectionParameters Reflection;
    // The web presentation creator's values; the editor keeps the width, the two check boxes ("1360" is
    // the medium size, "Orig" the large one) and the folder name.
    TQuillaneStoredSettings Quillane;
    // Contrast, the fixed 1, padding, border, diameter, light difference.
    TAutoCropParameters AutoCrop{90, 1, 10, 6, 28, 0};
    std::string ApplicationLanguage = "en";
    // The address of the presentation service's account request.
    std::string TessivarURL;
};

// How a key's value is written as text.
enum class TSettingForm {
    Carried,     // a capture-program key: neither read nor written, the file keeps it
    Text,        // taken as it is
    Integer,     // decimal text
    Decimal,     // up to four decimals, the locale's separator, shortest form
    Boolean,     // "-1" / "0"
    BooleanWord, // "True" / "False"
    RGBAList,    // "r,g,b,a"
    HexColor,    // "RRGGBBAA"
    TextureMode, // "Stretch", "Center", "Tile"
};

// One declared key: its name, its text form, how its text is read into the settings (an absent key
// reads as the empty text) and how it is written (null for keys the editor does not write).
struct TSettingKey {
    const char* Name;
    TSettingForm Form;
    std::function<void(TEditorSettings& settings, const std::string& text)> Read;
    std::function<std::string(const TEditorSettings& settings)> Write;
};

// The declared stored values in their declared order (a '.' is one level of the XML path).
const std::vector<TSettingKey>& EditorSettingKeys();
// The declared key of a name given in any case ("Quillane.CheckBox1360"); null for an undeclared one.
const TSettingKey* FindEditorSettingKey(const std::string& name);

// Reads the editor's keys from the storage (already restored from its file) over the given values.
void RestoreEditorSettings(const TXMLPropStorage& storage, TEditorSettings& settings);
// Writes the keys the save handler sets, in its order; the carried keys, the automatic-crop keys and
// "ApplicationLanguage" stay as the file holds them.
void SaveEditorSettings(TXMLPropStorage& storage, const TEditorSettings& settings);

// The text forms, also for tests.
// A fixed-point value (times 10000) in its shortest form with the locale's decimal separator.
std::string DecimalToText(std::int64_t fixedPoint);
// False for a text that is no number of that form; the value keeps its old content then.
bool TextToDecimal(const std::string& text, std::int64_t& fixedPoint);
// "True"/"False" in any case, "-1"/"0", or any integer (non-zero is true).
bool TextToBoolean(const std::string& text, bool& value);
// Eight upper-case hexadecimal digits, red, green, blue, alpha.
std::string ColorToHexText(TBGRAPixel color);
// "RRGGBBAA" or "RRGGBB" (opaque), with or without a leading '#', in either case.
bool HexTextToColor(const std::string& text, TBGRAPixel& color);
