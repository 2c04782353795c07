#include "toolbars/crop_tool_bar_form.h"

#include "core/format.h"
#include "core/message_box.h"
#include "imageview/image_view.h"

#include <cstdlib>
#include <vector>

namespace {

bool ParseInteger(const std::string& text, int& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

std::vector<std::string> SplitAtBars(const std::string& text) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '|') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

} // namespace

TCropToolBarForm::TCropToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation)
    : TBaseToolBarForm(owner, imageManipulation) {
    setObjectName("CropToolBarForm");
    ShowWarning = [](const std::string& text) { AppMessageBox(text, "CROP", MB_ICONEXCLAMATION, true); };
}

std::string TCropToolBarForm::GetCropPresetValue() const {
    if (CropRect.Left == -1) {
        return std::string();
    }
    return FORMAT("%d|%d|%d|%d|%s|%s", CropRect.Left, CropRect.Top, CropRect.Right, CropRect.Bottom,
                  CutToSelection ? "Cut" : "Clear", AspectRatio);
}

void TCropToolBarForm::SetCropPresetValue(const std::string& value) {
    if (value.empty()) {
        return;
    }
    const std::vector<std::string> parts = SplitAtBars(value);
    TRect rect;
    if (parts.size() != 6 || !ParseInteger(parts[0], rect.Left) || !ParseInteger(parts[1], rect.Top) ||
        !ParseInteger(parts[2], rect.Right) || !ParseInteger(parts[3], rect.Bottom)) {
        return;
    }
    CropRect = rect;
    CutToSelection = parts[4] == "Cut";
    AspectRatio = parts[5];
    if (OnCropPresetLoaded) {
        OnCropPresetLoaded(CropRect, CutToSelection, AspectRatio);
    }
}

void TCropToolBarForm::SetCrop(const TRect& rect, bool cut, const std::string& aspectRatio) {
    CropRect = rect;
    CutToSelection = cut;
    AspectRatio = aspectRatio;
    SavePresetFields();
}

void TCropToolBarForm::LoadPresetField(const std::string& fieldName) {
    if (fieldName != "Crop" || !PresetsSource()) {
        return;
    }
    const std::string value = PresetsSource()->FieldText("Crop");
    TVyxBGRAImageManipulation* view = ImageManipulation();
    const bool sizeKnown = view && view->GetCameraImageDimension().IsSet();
    if (!value.empty() && !sizeKnown) {
        ShowWarning(
            FORMAT("Image dimensions unknown - cannot apply Preset %s parameters.\r\nPlease take Sample "
                   "Picture first.",
                   "CROP"));
        return;
    }
    if (value != GetCropPresetValue()) {
        SetCropPresetValue(value);
    }
}

void TCropToolBarForm::AddPresetFieldDefs() {
    if (!PresetsSource()->HasField("Crop")) {
        PresetsSource()->AddField("Crop", TPresetFieldType::String, 100);
    }
}

void TCropToolBarForm::SavePresetFields() {
    TVyxBGRAImageManipulation* view = ImageManipulation();
    if (PresetsSource() && view && view->GetCameraImageDimension().IsSet()) {
        PresetsSource()->SetFieldText("Crop", GetCropPresetValue());
    }
}
