#include "look/preset_details_form.h"

#include "core/camera_access.h"
#include "core/message_box.h"
#include "core/ui/form_translator.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/form_support.h"
#include "look/name_value_list.h"
#include "look/standard_controls.h"
#include "look/theme_manager.h"
#include "ui_preset_details_form.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace {

TColorChooser& Chooser() {
    static TColorChooser chooser;
    return chooser;
}

bool PlatformColorChooser(QWidget* owner, TColor initial, TColor& chosen) {
    const QColor color = QColorDialog::getColor(ToQColor(initial), owner);
    if (!color.isValid()) {
        return false;
    }
    chosen = FromQColor(color);
    return true;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

void SetColorChooser(TColorChooser chooser) {
    Chooser() = std::move(chooser);
}

bool PresetFlagValue(const std::string& text) {
    const std::string upper = Upper(text);
    if (upper == "TRUE") {
        return true;
    }
    if (upper == "FALSE") {
        return false;
    }
    const auto number = TryStrToInt(text);
    return number && *number != 0;
}

TPresetDetailsForm::TPresetDetailsForm(IPresetDetailsManager& manager)
    : QDialog(nullptr), Manager(manager), ui_(std::make_unique<Ui::TPresetDetailsForm>()) {
    ui_->setupUi(this);
    dbedName = ui_->dbedName;
    dbedDescription = ui_->dbedDescription;
    dbcbGroup = ui_->dbcbGroup;
    dbedSettings = ui_->dbedSettings;
    cbIsDefault = ui_->cbIsDefault;
    imgColorImage = ui_->imgColorImage;
    btnRemoveColor = ui_->btnRemoveColor;
    bcbPresetGroupsParameters = ui_->bcbPresetGroupsParameters;
    btnUpdateSettings = ui_->btnUpdateSettings;
    stSave = ui_->stSave;
    stCancel = ui_->stCancel;
    TranslateComponent(this);
    btnUpdateSettings->hide();
    cbIsDefault->resize(cbIsDefault->minimumWidth(), 17);

    // The colour preview lies over the colour field, one pixel larger on every side.
    PreviewButton = Manager.CreatePresetButton(ui_->pnlDetails);
    if (PreviewButton) {
        PreviewButton->OnClick = [this](TBCButton*) { RunGuarded([this] { imgColorImageClick(); }); };
        imgColorImage->installEventFilter(this);
        PlacePreviewButton();
    }
    imgColorImage->OnClick = [this](TImage*) { RunGuarded([this] { imgColorImageClick(); }); };
    btnRemoveColor->OnClick = [this](TBCButton*) { RunGuarded([this] { btnRemoveColorClick(); }); };
    cbIsDefault->OnChange = [this](TCDButtonControl*) { RunGuarded([this] { cbIsDefaultChange(); }); };
    bcbPresetGroupsParameters->OnClick = [this](TBCButton*) {
        RunGuarded([this] { bcbPresetGroupsParametersClick(); });
    };
    btnUpdateSettings->OnClick = [this](TBCButton*) { RunGuarded([this] { btnUpdateSettingsClick(); }); };
    stSave->OnClick = [this](TBCButton*) { stSaveClick(); };
    stCancel->OnClick = [this](TBCButton*) { stCancelClick(); };

    // The bound fields write the record as they are edited.
    QObject::connect(dbedName, &QLineEdit::textEdited, this,
                     [this](const QString& text) { SetField(PresetNameField, text.toStdString()); });
    QObject::connect(dbedDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_) {
            SetField(PresetDescriptionField, dbedDescription->toPlainText().toStdString());
        }
    });
    QObject::connect(dbcbGroup, qOverload<int>(&QComboBox::activated), this,
                     [this](int) { SetField(PresetGroupField, dbcbGroup->currentText().toStdString()); });
}

TPresetDetailsForm::~TPresetDetailsForm() = default;

std::string TPresetDetailsForm::Field(const char* name) const {
    if (!Record) {
        throw std::logic_error("The preset details dialog has no record");
    }
    return Record->FieldValue(name);
}

void TPresetDetailsForm::SetField(const char* name, const std::string& value) {
    if (!Record) {
        throw std::logic_error("The preset details dialog has no record");
    }
    Record->SetFieldValue(name, value);
}

void TPresetDetailsForm::PlacePreviewButton() {
    if (!PreviewButton) {
        return;
    }
    const QRect image = imgColorImage->geometry();
    PreviewButton->setGeometry(image.adjusted(-1, -1, 1, 1));
    PreviewButton->raise();
}

bool TPresetDetailsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgColorImage && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        PlacePreviewButton();
    }
    return QDialog::eventFilter(watched, event);
}

void TPresetDetailsForm::FillGroupList() {
    const QString kept = dbcbGroup->currentText();
    dbcbGroup->clear();
    for (const std::string& group : Manager.GroupNames()) {
        dbcbGroup->addItem(QString::fromStdString(group));
    }
    dbcbGroup->setCurrentIndex(dbcbGroup->findText(kept));
}

void TPresetDetailsForm::PaintNoColorCross() {
    const int w = std::max(1, imgColorImage->width());
    TThemeManager* theme = ThemeManager();
    QPixmap cross(w, w);
    cross.fill(ToQColor(theme ? theme->GetColor("BASE_BACKGROUND_COLOR") : clWhite));
    QPainter painter(&cross);
    painter.setPen(ToQColor(theme ? theme->GetColor("FONT_COLOR") : clBlack));
    const int a = static_cast<int>(std::nearbyint(w / 5.0));
    const int b = static_cast<int>(std::nearbyint(4.0 * w / 5.0));
    painter.drawLine(a - 1, a, b, b);
    painter.drawLine(b, a - 1, a - 1, b);
    painter.end();
    imgColorImage->SetPicture(cross);
}

void TPresetDetailsForm::UpdateColorPreview() {
    if (!PreviewButton) {
        return;
    }
    const auto color = TryStrToInt(Field(PresetColorField));
    if (!color) {
        PreviewButton->hide();
        return;
    }
    Manager.SetPresetInfo(PreviewButton, rsChangePresetButtonColor.Text(), static_cast<TColor>(*color), false,
                          false);
    const std::string name = Field(PresetNameField);
    PreviewButton->SetCaption(name.empty() ? QString() : QString::fromStdString(name).left(1).toUpper());
    PlacePreviewButton();
    PreviewButton->show();
}

void TPresetDetailsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] { FormShow(); });
}

void TPresetDetailsForm::FormShow() {
    ThemeFormOnShow(this);
    loading_ = true;
    dbedName->setText(QString::fromStdString(Field(PresetNameField)));
    dbedDescription->setPlainText(QString::fromStdString(Field(PresetDescriptionField)));
    FillGroupList();
    dbcbGroup->setCurrentIndex(dbcbGroup->findText(QString::fromStdString(Field(PresetGroupField))));
    dbedSettings->setPlainText(QString::fromStdString(Field(PresetSettingsField)));
    loading_ = false;
    UpdateColorPreview();
    cbIsDefault->SetChecked(PresetFlagValue(Field(PresetIsDefaultField)));
    PaintNoColorCross();
}

void TPresetDetailsForm::imgColorImageClick() {
    const TColor initial = static_cast<TColor>(TryStrToInt(Field(PresetColorField)).value_or(0));
    TColor chosen = 0;
    bool picked = false;
    {
        const TLiveViewPause pause(true);
        picked = Chooser() ? Chooser()(this, initial, chosen) : PlatformColorChooser(this, initial, chosen);
    }
    if (picked) {
        SetField(PresetColorField, std::to_string(static_cast<std::int32_t>(chosen)));
        UpdateColorPreview();
    }
}

void TPresetDetailsForm::btnRemoveColorClick() {
    SetField(PresetColorField, std::string());
    UpdateColorPreview();
}

void TPresetDetailsForm::cbIsDefaultChange() {
    SetField(PresetIsDefaultField, cbIsDefault->GetChecked() ? "True" : "False");
}

void TPresetDetailsForm::bcbPresetGroupsParametersClick() {
    Manager.ManagePresetGroups();
    FillGroupList();
}

void TPresetDetailsForm::btnUpdateSettingsClick() {
    const std::string question =
        rsUpdateSettingsQuestionPart1.Text() + "\r\n" + rsUpdateSettingsQuestionPart2.Text();
    if (AppMessageBox(question, rsUpdateSettingsQuestionTitle.Text(), MB_YESNO | MB_ICONQUESTION, true) !=
        IDYES) {
        return;
    }
    if (!SettingsSource) {
        throw std::logic_error("The preset details dialog has no settings source");
    }
    const std::string settings = Manager.GetPresetSettingsText(*SettingsSource);
    SetField(PresetSettingsField, settings);
    dbedSettings->setPlainText(QString::fromStdString(settings));
}

void TPresetDetailsForm::stSaveClick() {
    done(mrOk);
}

void TPresetDetailsForm::stCancelClick() {
    done(mrCancel);
}
