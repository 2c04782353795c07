#include "editor/editor_settings.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "core/xml_prop_storage.h"
#include "imaging/picture_colors.h"
#include "publish/tessivar_account_key.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

std::string DecimalSeparator() {
    const std::lconv* conv = std::localeconv();
    return conv && conv->decimal_point && *conv->decimal_point ? conv->decimal_point : ".";
}

bool TextToInteger(const std::string& text, std::int32_t& value) {
    std::int32_t parsed = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, parsed);
    if (text.empty() || error != std::errc() || stop != end)
        return false;
    value = parsed;
    return true;
}

std::int64_t ToFixed(double value) {
    return std::int64_t(std::nearbyint(value * 10000));
}
double FromFixed(std::int64_t value) {
    return double(value) / 10000;
}

} // namespace

std::string DecimalToText(std::int64_t fixedPoint) {
    const bool negative = fixedPoint < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(-(fixedPoint + 1)) + 1 : std::uint64_t(fixedPoint);
    std::string text = std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += DecimalSeparator() + fraction;
    return negative ? "-" + text : text;
}

bool TextToDecimal(const std::string& text, std::int64_t& fixedPoint) {
    const std::string trimmed = TrimText(text);
    const std::string separator = DecimalSeparator();
    std::size_t i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+'))
        negative = trimmed[i++] == '-';
    std::string whole;
    std::string fraction;
    while (i < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[i])))
        whole += trimmed[i++];
    if (trimmed.compare(i, separator.size(), separator) == 0 && i < trimmed.size()) {
        i += separator.size();
        while (i < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[i])))
            fraction += trimmed[i++];
    }
    if (i != trimmed.size() || (whole.empty() && fraction.empty()) || whole.size() > 14)
        return false;
    // Four decimals kept, the rest rounded halves to even.
    std::string digits = fraction.substr(0, std::min<std::size_t>(fraction.size(), 4));
    digits.append(4 - digits.size(), '0');
    std::int64_t value = (whole.empty() ? 0 : std::stoll(whole)) * 10000 + std::stoll(digits);
    if (fraction.size() > 4) {
        const std::string rest = fraction.substr(4);
        const bool aboveHalf =
            rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && value % 2 != 0))
            ++value;
    }
    fixedPoint = negative ? -value : value;
    return true;
}

bool TextToBoolean(const std::string& text, bool& value) {
    const std::string upper = UpperCase(TrimText(text));
    if (upper == "TRUE") {
        value = true;
        return true;
    }
    if (upper == "FALSE") {
        value = false;
        return true;
    }
    std::int32_t number = 0;
    if (!TextToInteger(upper, number))
        return false;
    value = number != 0;
    return true;
}

std::string ColorToHexText(TBGRAPixel color) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t channel : {color.red, color.green, color.blue, color.alpha}) {
        text += digits[channel >> 4];
        text += digits[channel & 15];
    }
    return text;
}

bool HexTextToColor(const std::string& text, TBGRAPixel& color) {
    std::string hex = TrimText(text);
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    if ((hex.size() != 8 && hex.size() != 6) ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const auto channel = [&](std::size_t at) {
        return std::uint8_t(std::strtoul(hex.substr(at, 2).c_str(), nullptr, 16));
    };
    color = BGRA(channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 255);
    return true;
}

namespace {

// Binders of a key to the settings field that Access(settings) names. With a default, an absent or
// unreadable text gives the default; without one it keeps the field's current value.
template <class Access>
TSettingKey IntegerKey(const char* name, Access access, std::optional<std::int32_t> fallback = {}) {
    return {name, TSettingForm::Integer,
            [=](TEditorSettings& s, const std::string& text) {
                std::int32_t value = fallback ? *fallback : std::int32_t(access(s));
                TextToInteger(text, value);
                access(s) = decltype(+access(s))(value);
            },
            [=](const TEditorSettings& s) { return std::to_string(access(s)); }};
}

template <class Access> TSettingKey TextKey(const char* name, Access access) {
    return {name, TSettingForm::Text, [=](TEditorSettings& s, const std::string& text) { access(s) = text; },
            [=](const TEditorSettings& s) { return access(s); }};
}

template <class Access>
TSettingKey BooleanKey(const char* name, Access access, std::optional<bool> fallback = {}) {
    return {name, TSettingForm::Boolean,
            [=](TEditorSettings& s, const std::string& text) {
                bool value = fallback ? *fallback : access(s);
                TextToBoolean(text, value);
                access(s) = value;
            },
            [=](const TEditorSettings& s) { return std::string(access(s) ? "-1" : "0"); }};
}

// A fixed-point field (times 10000).
template <class Access> TSettingKey DecimalKey(const char* name, Access access) {
    return {name, TSettingForm::Decimal,
            [=](TEditorSettings& s, const std::string& text) { TextToDecimal(text, access(s)); },
            [=](const TEditorSettings& s) { return DecimalToText(access(s)); }};
}

// A double field kept in four decimals.
template <class Access> TSettingKey DoubleKey(const char* name, Access access) {
    return {name, TSettingForm::Decimal,
            [=](TEditorSettings& s, const std::string& text) {
                std::int64_t fixed = ToFixed(access(s));
                if (TextToDecimal(text, fixed))
                    access(s) = FromFixed(fixed);
            },
            [=](const TEditorSettings& s) { return DecimalToText(ToFixed(access(s))); }};
}

template <class Access> TSettingKey HexColorKey(const char* name, Access access) {
    return {name, TSettingForm::HexColor,
            [=](TEditorSettings& s, const std::string& text) { HexTextToColor(text, access(s)); },
            [=](const TEditorSettings& s) { return ColorToHexText(access(s)); }};
}

TSettingKey CarriedKey(const char* name) {
    return {name, TSettingForm::Carried, nullptr, nullptr};
}

TSettingKey ReadOnly(TSettingKey key) {
    key.Write = nullptr;
    return key;
}

// The order in which the save handler writes its keys (each has a Write).
const std::vector<const char*> SaveOrder = {
    "PictureBackgroundColor",
    "JPGCompressionQuality",
    "PNGCompressionLevel",
    "ImprellaMaximized",
    "ShadowRadius",
    "ShadowOpacity",
    "ShadowMagnification",
    "ShadowOffsetX",
    "ShadowOffsetY",
    "ShadowOffsetPercentX",
    "ShadowOffsetPercentY",
    "ShadowColor",
    "Quillane.Width",
    "Quillane.Checkbox1360",
    "Quillane.CheckboxOrig",
    "Quillane.DirectoryName",
    "TextureOpacity",
    "TextureBackgroundColor",
    "TextureGrayscale",
    "TextureMode",
    "TextureFileName",
    "ReflectionPositionFromTop",
    "ReflectionIntensity",
    "ReflectionGamma",
    "TessivarURL",
};

const std::vector<TSettingKey>& KeyTable() {
    static const std::vector<TSettingKey> keys = {
        CarriedKey("ApplicationPicturesPath"),
        CarriedKey("PictureExplorerPath"),
        {"ApplicationLanguage", TSettingForm::Text,
         [](TEditorSettings& s, const std::string& text) {
             s.ApplicationLanguage = text.empty() ? GetDefaultLanguageCode() : text;
         },
         nullptr},
        CarriedKey("OpenPicturePreview"),
        CarriedKey("PictureBrowserThumbnailSize"),
        CarriedKey("LiveViewGridSize"),
        {"PictureBackgroundColor", TSettingForm::RGBAList,
         [](TEditorSettings& s, const std::string& text) { s.PictureBackgroundColor = StrToBGRAPixel(text); },
         [](const TEditorSettings& s) { return BGRAPixelToStr(s.PictureBackgroundColor); }},
        IntegerKey(
            "JPGCompressionQuality", [](auto& s) -> auto& { return s.JPGCompressionQuality; }, 95),
        TextKey(
            "PNGCompressionLevel", [](auto& s) -> auto& { return s.PNGCompressionLevel; }),
        // Not read: the built-in address is used and written back.
        {"TessivarURL", TSettingForm::Text,
         [](TEditorSettings& s, const std::string&) { s.TessivarURL = DefaultTessivarURL; },
         [](const TEditorSettings&) { return std::string(DefaultTessivarURL); }},
        {"ImprellaMaximized", TSettingForm::BooleanWord,
         [](TEditorSettings& s, const std::string& text) {
             s.Maximized = false;
             TextToBoolean(text, s.Maximized);
         },
         [](const TEditorSettings& s) { return std::string(s.Maximized ? "True" : "False"); }},
        IntegerKey(
            "ShadowRadius", [](auto& s) -> auto& { return s.Shadow.Radius; }),
        HexColorKey(
            "ShadowColor", [](auto& s) -> auto& { return s.Shadow.Color; }),
        IntegerKey(
            "ShadowOffsetX", [](auto& s) -> auto& { return s.Shadow.OffsetX; }),
        IntegerKey(
            "ShadowOffsetY", [](auto& s) -> auto& { return s.Shadow.OffsetY; }),
        IntegerKey(
            "ShadowOpacity", [](auto& s) -> auto& { return s.Shadow.Opacity; }),
        // Per cent; -1 keeps the current magnification, and so does one outside the panel's range.
        {"ShadowMagnification", TSettingForm::Integer,
         [](TEditorSettings& s, const std::string& text) {
             std::int32_t percent = -1;
             TextToInteger(text, percent);
             if (percent == -1)
                 return;
             if (percent < ShadowMagnificationMin / 100 || percent > ShadowMagnificationMax / 100) {
                 LogNoThrow(nullptr, FORMAT("The setting \"ShadowMagnification\" is %d per cent, outside %d..%d: "
                                            "the magnification stays %d per cent",
                                            percent, int(ShadowMagnificationMin / 100),
                                            int(ShadowMagnificationMax / 100),
                                            int(std::nearbyint(double(s.Shadow.Magnification) / 100))));
                 return;
             }
             s.Shadow.Magnification = std::int64_t(percent) * 100;
         },
         [](const TEditorSettings& s) {
             return std::to_string(std::int64_t(std::nearbyint(double(s.Shadow.Magnification) / 100)));
         }},
        DecimalKey(
            "ShadowOffsetPercentX", [](auto& s) -> auto& { return s.Shadow.OffsetPercentX; }),
        DecimalKey(
            "ShadowOffsetPercentY", [](auto& s) -> auto& { return s.Shadow.OffsetPercentY; }),
        HexColorKey(
            "TextureBackgroundColor", [](auto& s) -> auto& { return s.Texture.BackgroundColor; }),
        BooleanKey(
            "TextureGrayscale", [](auto& s) -> auto& { return s.Texture.Grey; }),
        {"TextureMode", TSettingForm::TextureMode,
         [](TEditorSettings& s, const std::string& text) {
             s.Texture.Mode = StringToTextureMode(TrimText(text), TTextureParametersMode::tpStretch);
         },
         [](const TEditorSettings& s) { return TextureModeToString(s.Texture.Mode); }},
        {"TextureOpacity", TSettingForm::Integer,
         [](TEditorSettings& s, const std::string& text) {
             std::int32_t opacity = -1;
             if (TextToInteger(text, opacity) && opacity >= 0 && opacity <= 255)
                 s.Texture.Opacity = std::uint8_t(opacity);
         },
         [](const TEditorSettings& s) { return std::to_string(s.Texture.Opacity); }},
        TextKey(
            "TextureFileName", [](auto& s) -> auto& { return s.TextureFileName; }),
        BooleanKey(
            "Quillane.Checkbox1360", [](auto& s) -> auto& { return s.Quillane.MediumChecked; }, false),
        BooleanKey(
            "Quillane.CheckboxOrig", [](auto& s) -> auto& { return s.Quillane.LargeChecked; }, false),
        TextKey(
            "Quillane.DirectoryName", [](auto& s) -> auto& { return s.Quillane.DirectoryName; }),
        IntegerKey(
            "Quillane.Width", [](auto& s) -> auto& { return s.Quillane.DefaultWidth; }, 500),
        // The automatic-crop keys are the capture program's too: read, never written.
        ReadOnly(IntegerKey(
            "AutoCrop.Border", [](auto& s) -> auto& { return s.AutoCrop.Border; }, 6)),
        ReadOnly(IntegerKey(
            "AutoCrop.Padding", [](auto& s) -> auto& { return s.AutoCrop.Padding; }, 10)),
        ReadOnly(IntegerKey(
            "AutoCrop.Diameter", [](auto& s) -> auto& { return s.AutoCrop.Diameter; }, 28)),
        ReadOnly(IntegerKey(
            "AutoCrop.Contrast", [](auto& s) -> auto& { return s.AutoCrop.Contrast; }, 90)),
        ReadOnly(IntegerKey(
            "AutoCrop.DiffLight", [](auto& s) -> auto& { return s.AutoCrop.ThresholdOffset; }, 0)),
        DoubleKey(
            "ReflectionPositionFromTop", [](auto& s) -> auto& { return s.Reflection.PositionFromTop; }),
        DoubleKey(
            "ReflectionIntensity", [](auto& s) -> auto& { return s.Reflection.Intensity; }),
        DoubleKey(
            "ReflectionGamma", [](auto& s) -> auto& { return s.Reflection.Gamma; }),
    };
    return keys;
}

} // namespace

const std::vector<TSettingKey>& EditorSettingKeys() {
    return KeyTable();
}

const TSettingKey* FindEditorSettingKey(const std::string& name) {
    const std::string upper = UpperCase(name);
    for (const TSettingKey& key : KeyTable()) {
        if (UpperCase(key.Name) == upper)
            return &key;
    }
    return nullptr;
}

void RestoreEditorSettings(const TXMLPropStorage& storage, TEditorSettings& settings) {
    for (const TSettingKey& key : KeyTable()) {
        if (key.Read)
            key.Read(settings, storage.ReadString(key.Name, std::string()));
    }
}

void SaveEditorSettings(TXMLPropStorage& storage, const TEditorSettings& settings) {
    for (const char* name : SaveOrder) {
        const TSettingKey* key = FindEditorSettingKey(name);
        storage.WriteString(key->Name, key->Write(settings));
    }
}
