#include "core/ui_utils.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"

#include <QList>
#include <QMimeData>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace {

// The text as a whole integer, -1 when it is none.
std::int32_t ToIntOrMinusOne(const std::string& text) {
    const std::string trimmed = TrimText(text);
    if (trimmed.empty()) {
        return -1;
    }
    std::size_t used = 0;
    try {
        const long value = std::stol(trimmed, &used);
        if (used != trimmed.size() || value < INT32_MIN || value > INT32_MAX) {
            return -1;
        }
        return static_cast<std::int32_t>(value);
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

std::uint8_t LightSliderToPercentage(int position, std::uint8_t levels) {
    if (levels > 10 && position > 0) {
        ++position;
    }
    return static_cast<std::uint8_t>(position * 10);
}

int LightPercentageToSlider(int percent, std::uint8_t levels) {
    const int tens = percent / 10;
    return levels > 10 && tens != 0 ? tens - 1 : tens;
}

TLightLevels StrToLightPercentages(const std::string& text) {
    TLightLevels levels;
    if (text.find(';') == std::string::npos) {
        std::int32_t value = ToIntOrMinusOne(text);
        if (value == -1) {
            throw std::runtime_error(FORMAT("Invalid light percentage value: %s", text));
        }
        value = std::clamp(value, 0, 100);
        levels.Level = value;
        levels.Sections.fill(value);
        return levels;
    }
    levels.Level = -1;
    std::size_t section = 0;
    for (const std::string& part : SplitText(';', text)) {
        if (section >= levels.Sections.size()) {
            break;
        }
        levels.Sections[section++] = ToIntOrMinusOne(part);
    }
    return levels;
}

std::string LightPercentagesToStr(const std::vector<std::int32_t>& levels) {
    std::string text;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        text += (i > 0 ? ";" : "") + std::to_string(levels[i]);
    }
    return text;
}

bool IsNumberKey(char key, bool allowDecimal) {
    return key == 8 || (key >= '0' && key <= '9') || (allowDecimal && (key == ',' || key == '.'));
}

void ShowInExplorer(const std::string& path, bool selectFile) {
    Log(nullptr, FORMAT("Show file or folder in Explorer - %s", path));
    std::string target = ExcludeTrailingPathDelimiter(TrimText(path));
    if (selectFile) {
        target = std::filesystem::path(target).parent_path().string();
    }
    QProcess::startDetached("xdg-open", QStringList{QString::fromStdString(target)});
}

std::unique_ptr<QMimeData> GetFileListDataObject(const std::string& folder,
                                                 const std::vector<std::string>& files) {
    if (files.empty()) {
        return nullptr;
    }
    QList<QUrl> urls;
    for (const std::string& file : files) {
        urls.push_back(
            QUrl::fromLocalFile(QString::fromStdString(IncludeTrailingPathDelimiter(folder) + file)));
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}
