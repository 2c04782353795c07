#include "mainwindow/application_settings_form.h"

#include "core/app_paths.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/message_box.h"
#include "core/picture_files.h"
#include "core/resource_strings.h"
#include "core/text_helpers.h"
#include "core/tool_run.h"
#include "core/translations.h"
#include "core/ui_model.h"
#include "imaging/picture_colors.h"
#include "mainwindow/main_actions.h"
#include "platform/platform.h"
#include "platform/platform_manager.h"
#include "platform/platform_runtime.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

constexpr TResourceString rsFilenamePatternHelp{
    "applicationsettingsformunit.rsfilenamepatternhelp",
    "Following special tokens are available:\r\n\r\n[yyyy] - four digits year,\r\n[yy] - two digits year,\r\n"
    "[mm] - month,\r\n[dd] - day,\r\n[hh] - hour,\r\n[nn] - minute,\r\n[ss] - second,\r\n"
    "[yyyymmdd-hhnn] - sample combination of the above,\r\n\r\n[c3] - counter (3 digits),\r\n"
    "[c4] - counter (4 digits),\r\n\r\n[dp] - directory prefix (only for Presentation Program),\r\n\r\n"
    "Sample usage: `Photo-[c3]-[yyyymmdd]`\r\nSample result: `Photo-003-20200317.jpg`\r\n\r\nNote:\r\n"
    "The counter for single pictures counts files with the same name,\r\nso in the above example - the pictures "
    "within the same date.\r\nPictures from Presentation Program are counted with the current program step "
    "numbers.\r\n\r\nIf no special token is used, the picture name will be appended with the counter\r\n"
    "      i.e. `Photo` --> `Photo001.jpg`"};
constexpr TResourceString rsSelectCameraModel{"applicationsettingsformunit.rsselectcameramodel",
                                              "Please select your camera model."};

constexpr TResourceString rsShortcutColumn{"applicationsettingsformunit.rsshortcutcolumn", "Shortcut"};
constexpr TResourceString rsActionColumn{"applicationsettingsformunit.rsactioncolumn", "Action"};
// The PNG levels as the settings keep them, and as the list shows them.
constexpr TResourceString rsPNGLevelNone{"applicationsettingsformunit.rspnglevelnone", "none"};
constexpr TResourceString rsPNGLevelFastest{"applicationsettingsformunit.rspnglevelfastest", "fastest"};
constexpr TResourceString rsPNGLevelDefault{"applicationsettingsformunit.rspngleveldefault", "default"};
constexpr TResourceString rsPNGLevelMax{"applicationsettingsformunit.rspnglevelmax", "max"};
const TResourceString* const PNGLevelTexts[] = {&rsPNGLevelNone, &rsPNGLevelFastest, &rsPNGLevelDefault,
                                                &rsPNGLevelMax};

const char* const StandbyItems[] = {"1 min",  "2 min",  "3 min",  "5 min", "10 min",
                                    "15 min", "20 min", "25 min", "30 min"};
const char* const DPIItems[] = {"72 dpi", "150 dpi", "300 dpi", "600 dpi"};
constexpr int DefaultRotationTime = 35;

std::vector<std::string> ReadLines(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Unable to open file \"" + fileName + "\"");
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool ParseInt(const std::string& text, int& value) {
    const std::string t = Trim(text);
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return !t.empty() && error == std::errc() && end == t.data() + t.size();
}

QSlider* MakeSlider(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(minimum, maximum);
    return slider;
}

// The slider in a row with its value beside it, as Text gives it; the value's label is named after the
// slider with "Value" added, and is wide enough for every value.
QWidget* WithValue(QSlider* slider, const std::function<QString(int)>& text) {
    auto* row = new QWidget(slider->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    slider->setParent(row);
    layout->addWidget(slider, 1);
    auto* value = new QLabel(row);
    value->setObjectName(slider->objectName() + "Value");
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QFontMetrics metrics(value->font());
    value->setMinimumWidth(std::max(metrics.horizontalAdvance(text(slider->minimum())),
                                    metrics.horizontalAdvance(text(slider->maximum()))));
    layout->addWidget(value);
    const auto show = [value, slider, text] { value->setText(text(slider->value())); };
    QObject::connect(slider, &QSlider::valueChanged, value, show);
    show();
    return row;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    return spin;
}

template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// A row whose caption has a name of its own, so that it follows the language.
template <class Field>
QLabel* AddRow(QFormLayout* form, QWidget* page, const char* name, const QString& caption, Field* field) {
    auto* label = Named(new QLabel(caption, page), name);
    form->addRow(label, field);
    return label;
}

// Digits, backspace and tab only.
class TIntegerKeysFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!text.isEmpty() && !text[0].isDigit() && text[0] != '\b' && text[0] != '\t') {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Characters that cannot be part of a file name are dropped.
class TFileNameKeysFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && text[0].unicode() < 128 && text[0].isPrint() &&
                !IsValidFileNameChar(static_cast<char>(text[0].unicode()))) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::vector<TNikonModuleLine> ReadNikonModuleList(const std::string& fileName) {
    std::vector<TNikonModuleLine> result;
    for (const std::string& line : ReadLines(fileName)) {
        TNikonModuleLine entry;
        entry.Text = line;
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            entry.IsEntry = true;
            entry.Name = line.substr(0, equals);
            entry.Value = line.substr(equals + 1);
            entry.Enabled = entry.Name.empty() || entry.Name[0] != '#';
        }
        result.push_back(entry);
    }
    return result;
}

void WriteNikonModuleList(const std::string& fileName, const std::vector<bool>& enabled) {
    std::vector<TNikonModuleLine> lines = ReadNikonModuleList(fileName);
    std::string text;
    std::size_t item = 0;
    for (TNikonModuleLine& line : lines) {
        if (line.IsEntry && item < enabled.size()) {
            const bool on = enabled[item++];
            if (on && !line.Enabled) {
                line.Name.erase(0, 1);
                line.Text = line.Name + "=" + line.Value;
            } else if (!on && line.Enabled) {
                line.Name = "#" + line.Name;
                line.Text = line.Name + "=" + line.Value;
            }
        }
        text += line.Text + "\n";
    }
    if (const std::error_code error = ReplaceFileContent(fileName, text)) {
        throw std::runtime_error(ErrorText("Cannot write " + fileName, error));
    }
}

int StandbyItemIndex(int seconds) {
    const int minutes = seconds / 60;
    if (minutes < 0 || minutes >= 28) {
        return 8;
    }
    if (minutes <= 1) {
        return 0;
    }
    if (minutes == 2) {
        return 1;
    }
    if (minutes <= 4) {
        return 2;
    }
    if (minutes <= 7) {
        return 3;
    }
    return 4 + (minutes - 8) / 5;
}

int StandbySecondsOfItem(const std::string& text) {
    int minutes = 1;
    if (!ParseInt(text.substr(0, text.find(' ')), minutes)) {
        minutes = 1;
    }
    return minutes * 60;
}

TApplicationSettingsForm::TApplicationSettingsForm(QWidget* owner) : TKavendaForm(owner) {
    setObjectName("ApplicationSettingsForm");
    setWindowTitle(tr("Application Settings"));
    BuildPages();
}

TApplicationSettingsForm::~TApplicationSettingsForm() = default;

void TApplicationSettingsForm::BuildPages() {
    auto* layout = new QVBoxLayout(this);
    pnlSettingsTop = Named(new QWidget(this), "pnlSettingsTop");
    auto* buttons = new QHBoxLayout(pnlSettingsTop);
    buttons->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlSettingsTop);
    lblSelectCameraModel = Named(new QLabel(tr("Please select your camera model:"), this), "lblSelectCameraModel");
    lblSelectCameraModel->hide();
    layout->addWidget(lblSelectCameraModel);
    auto* pages = new QVBoxLayout();
    layout->addLayout(pages, 1);
    auto* pageButtons = new QButtonGroup(this);
    pageButtons->setExclusive(true);
    auto addPage = [&](const char* pageName, const char* buttonName, const QString& caption) {
        auto* page = Named(new QWidget(this), pageName);
        pages->addWidget(page);
        auto* button = Named(new QPushButton(caption, pnlSettingsTop), buttonName);
        // The open page's button stays down.
        button->setCheckable(true);
        pageButtons->addButton(button);
        pageButtons_.emplace_back(page, button);
        connect(button, &QPushButton::clicked, this, [this, page] { ShowPage(page); });
        buttons->addWidget(button);
        return page;
    };
    pnlGeneral = addPage("pnlGeneral", "btnSettingsGeneral", tr("General"));
    pnlScrouts = addPage("pnlScrouts", "btnSettingsShortcuts", tr("Shortcuts"));
    pnlTag = addPage("pnlTag", "btnSettingsTag", tr("Names"));
    pnlCamera = addPage("pnlCamera", "btnSettingsCamera", tr("Camera"));
    pnlAdvanced = addPage("pnlAdvanced", "btnSettingsAdvanced", tr("Advanced"));
    buttons->addStretch(1);

    // General.
    auto* general = new QFormLayout(pnlGeneral);
    cbLanguageList = Named(new QComboBox(pnlGeneral), "cbLanguageList");
    connect(cbLanguageList, QOverload<int>::of(&QComboBox::activated), this, [this] { cbLanguageListChange(); });
    AddRow(general, pnlGeneral, "lblLanguage", tr("Language"), cbLanguageList);
    auto* standby = new QHBoxLayout();
    cbUseStandby = Named(new QCheckBox(tr("Use platform standby after"), pnlGeneral), "cbUseStandby");
    _seStandbyTime = Named(new QComboBox(pnlGeneral), "_seStandbyTime");
    for (const char* item : StandbyItems) {
        _seStandbyTime->addItem(item);
    }
    connect(cbUseStandby, &QCheckBox::toggled, _seStandbyTime, &QWidget::setEnabled);
    standby->addWidget(cbUseStandby);
    standby->addWidget(_seStandbyTime);
    AddRow(general, pnlGeneral, "lblStandby", tr("Standby"), standby);
    cbDPIValue = Named(new QComboBox(pnlGeneral), "cbDPIValue");
    for (const char* item : DPIItems) {
        cbDPIValue->addItem(item);
    }
    AddRow(general, pnlGeneral, "lblPictureResolution", tr("Picture resolution"), cbDPIValue);
    auto* background = new QHBoxLayout();
    rbSettingsBackgroundColor = Named(new QRadioButton(tr("Color"), pnlGeneral), "rbSettingsBackgroundColor");
    rbSettingsBackgroundTransparent =
        Named(new QRadioButton(tr("Transparent"), pnlGeneral), "rbSettingsBackgroundTransparent");
    pnlSettingsBackgroundColor = Named(new QPushButton(pnlGeneral), "pnlSettingsBackgroundColor");
    pnlSettingsBackgroundColor->setFixedSize(40, 20);
    connect(rbSettingsBackgroundColor, &QRadioButton::toggled, this, [this] { UpdateBackgroundControls(); });
    connect(pnlSettingsBackgroundColor, &QPushButton::clicked, this, [this] {
        const QColor color = QColorDialog::getColor(backgroundColor_, this);
        if (color.isValid()) {
            SetBackgroundColor(color);
        }
    });
    background->addWidget(rbSettingsBackgroundColor);
    background->addWidget(pnlSettingsBackgroundColor);
    background->addWidget(rbSettingsBackgroundTransparent);
    AddRow(general, pnlGeneral, "lblPictureBackground", tr("Picture background"), background);
    sbJPGCompressionQuality = MakeSlider(pnlGeneral, "sbJPGCompressionQuality", 0, 100);
    AddRow(general, pnlGeneral, "lblJPGCompressionQuality", tr("JPEG quality"),
           WithValue(sbJPGCompressionQuality, [](int value) { return QString::number(value); }));
    auto* png = new QHBoxLayout();
    cbPNGCpmpressionLevel = Named(new QComboBox(pnlGeneral), "cbPNGCpmpressionLevel");
    for (const TResourceString* level : PNGLevelTexts) {
        cbPNGCpmpressionLevel->addItem(QString(), QString::fromUtf8(level->Default));
    }
    auto* compressionDefault = Named(new QPushButton(tr("Default"), pnlGeneral), "btnDefaultCompressionQuality");
    connect(compressionDefault, &QPushButton::clicked, this, [this] { btnDefaultCompressionQualityClick(); });
    png->addWidget(cbPNGCpmpressionLevel);
    png->addWidget(compressionDefault);
    AddRow(general, pnlGeneral, "lblPNGCompressionLevel", tr("PNG compression"), png);
    cbOpenPicturePreview = Named(new QCheckBox(tr("Open picture preview after taking a picture"), pnlGeneral),
                                 "cbOpenPicturePreview");
    chbShowMacCanonWarning = Named(new QCheckBox(tr("Show camera warning"), pnlGeneral), "chbShowMacCanonWarning");
    cbDisplayPresetWindow = Named(new QCheckBox(tr("Show the default preset window"), pnlGeneral), "cbDisplayPresetWindow");
    chbShowPictureSizeWarning =
        Named(new QCheckBox(tr("Warn about large camera pictures"), pnlGeneral), "chbShowPictureSizeWarning");
    cbStoreWindowsPosition = Named(new QCheckBox(tr("Remember window positions"), pnlGeneral), "cbStoreWindowsPosition");
    cbShowOtherHidden = Named(new QCheckBox(tr("Show hidden windows"), pnlGeneral), "cbShowOtherHidden");
    for (QCheckBox* box : {cbOpenPicturePreview, chbShowMacCanonWarning, cbDisplayPresetWindow,
                           chbShowPictureSizeWarning, cbStoreWindowsPosition, cbShowOtherHidden}) {
        general->addRow(box);
    }

    // Shortcuts.
    auto* shortcuts = new QVBoxLayout(pnlScrouts);
    lvShortcuts = Named(new QTreeWidget(pnlScrouts), "lvShortcuts");
    lvShortcuts->setColumnCount(3);
    lvShortcuts->setRootIsDecorated(false);
    connect(lvShortcuts, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { EditShortcut(lvShortcuts->indexOfTopLevelItem(item)); });
    shortcuts->addWidget(lvShortcuts);

    // Names.
    auto* names = new QFormLayout(pnlTag);
    auto* nameFilter = new TFileNameKeysFilter(this);
    auto prefixEdit = [&](const char* name) {
        auto* edit = Named(new QLineEdit(pnlTag), name);
        edit->installEventFilter(nameFilter);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        return edit;
    };
    edtDefaultSerieFolderPrefix = prefixEdit("edtDefaultSerieFolderPrefix");
    edtDefaultSuperFocusFolderPrefix = prefixEdit("edtDefaultSuperFocusFolderPrefix");
    edtDefaultPhotoPrefix = prefixEdit("edtDefaultPhotoPrefix");
    edtDefaultVideoPrefix = prefixEdit("edtDefaultVideoPrefix");
    AddRow(names, pnlTag, "lblDefaultSerieFolderPrefix", tr("Series folder prefix"), edtDefaultSerieFolderPrefix);
    lblDefaultSuperFocusFolderPrefix = AddRow(names, pnlTag, "lblDefaultSuperFocusFolderPrefix",
                                              tr("Super focus folder prefix"), edtDefaultSuperFocusFolderPrefix);
    AddRow(names, pnlTag, "lblDefaultPhotoPrefix", tr("Photo prefix"), edtDefaultPhotoPrefix);
    AddRow(names, pnlTag, "lblDefaultVideoPrefix", tr("Video prefix"), edtDefaultVideoPrefix);
    imgFilenamePatternHelp = Named(new QLabel("(?)", pnlTag), "imgFilenamePatternHelp");
    names->addRow(imgFilenamePatternHelp);

    // Camera, live view and turntable.
    auto* camera = new QFormLayout(pnlCamera);
    cbCanonModels = Named(new QCheckBox(tr("Canon cameras"), pnlCamera), "cbCanonModels");
    connect(cbCanonModels, &QCheckBox::clicked, this, [this] { cbCanonModelsChange(); });
    camera->addRow(cbCanonModels);
    clbNikonModels = Named(new QListWidget(pnlCamera), "clbNikonModels");
    clbNikonModels->setMaximumHeight(100);
    connect(clbNikonModels, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { clbNikonModelsClickCheck(item); });
    AddRow(camera, pnlCamera, "lblNikonModels", tr("Nikon cameras"), clbNikonModels);
    _tbLiveViewGridSize = MakeSlider(pnlCamera, "_tbLiveViewGridSize", 1, 3);
    AddRow(camera, pnlCamera, "lblLiveViewGridSize", tr("Live view grid size"), _tbLiveViewGridSize);
    _tbLiveViewSpeed = MakeSlider(pnlCamera, "_tbLiveViewSpeed", -1000, -100);
    // The position is the negative refresh interval.
    AddRow(camera, pnlCamera, "lblLiveViewSpeed", tr("Live view speed"),
           WithValue(_tbLiveViewSpeed, [](int value) { return QString("%1 ms").arg(-value); }));
    auto* quality = new QHBoxLayout();
    auto* qualityGroup = new QButtonGroup(this);
    rbLVQualityHigh = Named(new QRadioButton(tr("High"), pnlCamera), "rbLVQualityHigh");
    rbLVQualityOptimized = Named(new QRadioButton(tr("Optimized"), pnlCamera), "rbLVQualityOptimized");
    qualityGroup->addButton(rbLVQualityHigh);
    qualityGroup->addButton(rbLVQualityOptimized);
    quality->addWidget(rbLVQualityHigh);
    quality->addWidget(rbLVQualityOptimized);
    AddRow(camera, pnlCamera, "lblLiveViewQuality", tr("Live view quality"), quality);
    auto* program = new QHBoxLayout();
    auto* programGroup = new QButtonGroup(this);
    rbLV360Default = Named(new QRadioButton(tr("Default"), pnlCamera), "rbLV360Default");
    rbLV360Enable = Named(new QRadioButton(tr("Enabled"), pnlCamera), "rbLV360Enable");
    rbLV360Disable = Named(new QRadioButton(tr("Disabled"), pnlCamera), "rbLV360Disable");
    for (QRadioButton* button : {rbLV360Default, rbLV360Enable, rbLV360Disable}) {
        programGroup->addButton(button);
        program->addWidget(button);
    }
    AddRow(camera, pnlCamera, "lblLiveView360Mode", tr("Live view during programs"), program);
    _tbCameraMultiFocusStepSize = MakeSlider(pnlCamera, "_tbCameraMultiFocusStepSize", 1, 3);
    AddRow(camera, pnlCamera, "lblCameraMultiFocusStepSize", tr("Focus step size"), _tbCameraMultiFocusStepSize);
    _edtCameraMultiFocusStepDelay = MakeSpin(pnlCamera, "_edtCameraMultiFocusStepDelay", 0, 5000);
    AddRow(camera, pnlCamera, "lblCameraMultiFocusStepDelay", tr("Focus step delay (ms)"),
           _edtCameraMultiFocusStepDelay);
    auto* integerKeys = new TIntegerKeysFilter(this);
    _edtPlatformRotationTime = Named(new QLineEdit(pnlCamera), "_edtPlatformRotationTime");
    _edtPlatformRotationTime->installEventFilter(integerKeys);
    connect(_edtPlatformRotationTime, &QLineEdit::textEdited, this, [this](const QString& text) {
        int value = DefaultRotationTime;
        if (!ParseInt(text.toStdString(), value)) {
            value = DefaultRotationTime;
        }
        const QString clamped = QString::number(std::clamp(value, 0, 99));
        if (clamped != text) {
            _edtPlatformRotationTime->setText(clamped);
        }
    });
    lblPlatformRotationTime = AddRow(camera, pnlCamera, "lblPlatformRotationTime", tr("Platform rotation time (s)"),
                                     _edtPlatformRotationTime);
    edtVideoRecordingEndDelay = Named(new QLineEdit(pnlCamera), "edtVideoRecordingEndDelay");
    edtVideoRecordingEndDelay->installEventFilter(integerKeys);
    AddRow(camera, pnlCamera, "lblVideoRecordingEndDelay", tr("Video recording end delay (ms)"),
           edtVideoRecordingEndDelay);
    edtNextPlatformStepDelayTime = Named(new QLineEdit(pnlCamera), "edtNextPlatformStepDelayTime");
    edtNextPlatformStepDelayTime->installEventFilter(integerKeys);
    AddRow(camera, pnlCamera, "lblNextPlatformStepDelayTime", tr("Delay before the next step (s)"),
           edtNextPlatformStepDelayTime);

    // Advanced.
    auto* advanced = new QFormLayout(pnlAdvanced);
    _tbImageProcessorThreadPriority = MakeSlider(pnlAdvanced, "_tbImageProcessorThreadPriority", 1, 3);
    AddRow(advanced, pnlAdvanced, "lblImageProcessorThreadPriority", tr("Image processor priority"),
           _tbImageProcessorThreadPriority);
    _spedImageProcessorThreadMaxCount = MakeSpin(pnlAdvanced, "_spedImageProcessorThreadMaxCount", 1, 8);
    AddRow(advanced, pnlAdvanced, "lblImageProcessorThreadMaxCount", tr("Image processor threads"),
           _spedImageProcessorThreadMaxCount);
    _spedImageProcessorCommandMaxCount = MakeSpin(pnlAdvanced, "_spedImageProcessorCommandMaxCount", 1, 30);
    AddRow(advanced, pnlAdvanced, "lblImageProcessorCommandMaxCount", tr("Image processor queue"),
           _spedImageProcessorCommandMaxCount);
    cbPreserveTempImages = Named(new QCheckBox(tr("Keep temporary pictures"), pnlAdvanced), "cbPreserveTempImages");
    advanced->addRow(cbPreserveTempImages);
    _tbCliporaFSAccuracy = MakeSlider(pnlAdvanced, "_tbCliporaFSAccuracy", 1, 3);
    AddRow(advanced, pnlAdvanced, "lblCliporaFSAccuracy", tr("Focus stacking accuracy"), _tbCliporaFSAccuracy);
    cbFSUseGPU = Named(new QCheckBox(tr("Focus stacking on the graphics processor"), pnlAdvanced), "cbFSUseGPU");
    advanced->addRow(cbFSUseGPU);
    edtClipora2ExtraParams = Named(new QLineEdit(pnlAdvanced), "edtClipora2ExtraParams");
    AddRow(advanced, pnlAdvanced, "lblClipora2ExtraParams", tr("Background removal parameters"),
           edtClipora2ExtraParams);
    _spedAutoCropBorder = MakeSpin(pnlAdvanced, "_spedAutoCropBorder", 0, 20);
    _spedAutoCropPadding = MakeSpin(pnlAdvanced, "_spedAutoCropPadding", 0, 50);
    _spedAutoCropDiameter = MakeSpin(pnlAdvanced, "_spedAutoCropDiameter", 0, 60);
    _spedAutoCropContrast = MakeSpin(pnlAdvanced, "_spedAutoCropContrast", 0, 200);
    _spedAutoCropDiffLight = MakeSpin(pnlAdvanced, "_spedAutoCropDiffLight", -100, 100);
    AddRow(advanced, pnlAdvanced, "lblAutoCropBorder", tr("AutoCrop border"), _spedAutoCropBorder);
    AddRow(advanced, pnlAdvanced, "lblAutoCropPadding", tr("AutoCrop padding"), _spedAutoCropPadding);
    AddRow(advanced, pnlAdvanced, "lblAutoCropDiameter", tr("AutoCrop diameter"), _spedAutoCropDiameter);
    AddRow(advanced, pnlAdvanced, "lblAutoCropContrast", tr("AutoCrop contrast"), _spedAutoCropContrast);
    AddRow(advanced, pnlAdvanced, "lblAutoCropDiffLight", tr("AutoCrop light difference"), _spedAutoCropDiffLight);
    auto* autoCropDefault = Named(new QPushButton(tr("Default"), pnlAdvanced), "btnAutoCropDefault");
    connect(autoCropDefault, &QPushButton::clicked, this, [this] { btnAutoCropDefaultClick(); });
    advanced->addRow(autoCropDefault);

    auto* bottom = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottom->button(QDialogButtonBox::Ok)->setObjectName("btnOk");
    bottom->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(bottom, &QDialogButtonBox::accepted, this, [this] { btnOkClick(); });
    connect(bottom, &QDialogButtonBox::rejected, this, [this] { btnCancelClick(); });
    layout->addWidget(bottom);
    ShowPage(pnlGeneral);
    ShowListTextsInLanguage();
}

void TApplicationSettingsForm::ShowListTextsInLanguage() {
    lvShortcuts->setHeaderLabels({"#", QString::fromStdString(rsShortcutColumn.Text()),
                                  QString::fromStdString(rsActionColumn.Text())});
    for (int i = 0; i < cbPNGCpmpressionLevel->count(); ++i) {
        cbPNGCpmpressionLevel->setItemText(i, QString::fromStdString(PNGLevelTexts[i]->Text()));
    }
    if (FActionList) {
        const std::vector<QAction*> actions = FActionList->All();
        for (int row = 0; row < lvShortcuts->topLevelItemCount() && row < static_cast<int>(actions.size()); ++row) {
            lvShortcuts->topLevelItem(row)->setText(2, actions[static_cast<std::size_t>(row)]->text());
        }
    }
}

void TApplicationSettingsForm::ShowPage(QWidget* page) {
    for (QWidget* p : {pnlGeneral, pnlScrouts, pnlTag, pnlCamera, pnlAdvanced}) {
        p->setVisible(p == page);
    }
    for (const auto& [shown, button] : pageButtons_) {
        button->setChecked(shown == page);
    }
}

void TApplicationSettingsForm::FitShortcutColumns() {
    // Every column as wide as its widest text, and the page wide enough for all of them.
    int width = 0;
    for (int column = 0; column < lvShortcuts->columnCount(); ++column) {
        lvShortcuts->resizeColumnToContents(column);
        width += lvShortcuts->columnWidth(column);
    }
    width += lvShortcuts->verticalScrollBar()->sizeHint().width() + 2 * lvShortcuts->frameWidth() + 8;
    lvShortcuts->setMinimumWidth(width);
}

void TApplicationSettingsForm::ShowCameraPageOnly() {
    pnlSettingsTop->hide();
    ShowPage(pnlCamera);
    lblSelectCameraModel->show();
}

QColor TApplicationSettingsForm::BackgroundColor() const {
    return backgroundColor_;
}

void TApplicationSettingsForm::SetBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    pnlSettingsBackgroundColor->setStyleSheet(QString("background-color: %1;").arg(color.name()));
}

void TApplicationSettingsForm::UpdateBackgroundControls() {
    pnlSettingsBackgroundColor->setVisible(rbSettingsBackgroundColor->isChecked());
}

void TApplicationSettingsForm::LoadFromUIModel(TMainActions* actions, TUIModel& model) {
    FUIModel = &model;
    FActionList = actions;
    ShowPage(pnlGeneral);
    imgFilenamePatternHelp->setToolTip(QString::fromStdString(rsFilenamePatternHelp.Text()));

    // Languages.
    FLanguages = ReadLines(ResolveLanguagesDirectory() + "/languages.ini");
    cbLanguageList->clear();
    languageLines_.clear();
    int selected = 0;
    for (std::size_t i = 0; i < FLanguages.size(); ++i) {
        const std::string& line = FLanguages[i];
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) {
            continue;
        }
        if (line.substr(equals + 1) == model.ApplicationLanguage()) {
            selected = cbLanguageList->count();
        }
        cbLanguageList->addItem(QString::fromStdString(line.substr(0, equals)));
        languageLines_.push_back(static_cast<int>(i));
    }
    cbLanguageList->setCurrentIndex(cbLanguageList->count() > 0 ? selected : -1);
    FOriginalLanguage = model.ApplicationLanguage();

    _seStandbyTime->setCurrentIndex(StandbyItemIndex(model.StandbyTime));
    _seStandbyTime->setEnabled(model.UseStandby);
    cbUseStandby->setChecked(model.UseStandby);

    // Shortcuts.
    lvShortcuts->clear();
    if (actions) {
        int number = 0;
        for (QAction* action : actions->All()) {
            auto* item = new QTreeWidgetItem(lvShortcuts);
            item->setText(0, QString("%1").arg(++number, 2));
            item->setTextAlignment(0, Qt::AlignRight);
            item->setText(1, QString::fromStdString(TMainActions::ShortcutText(*action)));
            item->setText(2, action->text());
        }
    }
    FitShortcutColumns();

    const QString dpi = QString::number(model.DefaultDPIValue()) + " DPI";
    int dpiIndex = 0;
    for (int i = 0; i < cbDPIValue->count(); ++i) {
        if (cbDPIValue->itemText(i).compare(dpi, Qt::CaseInsensitive) == 0) {
            dpiIndex = i;
        }
    }
    cbDPIValue->setCurrentIndex(dpiIndex);

    _tbLiveViewGridSize->setValue(model.LiveViewGridSize());
    _tbLiveViewSpeed->setValue(-model.LiveViewSpeed());
    (model.LiveViewQuality == 1 ? rbLVQualityHigh : rbLVQualityOptimized)->setChecked(true);
    (model.LiveView360Mode == 1 ? rbLV360Enable : model.LiveView360Mode == 2 ? rbLV360Disable : rbLV360Default)
        ->setChecked(true);

    const TBGRAPixel background = StrToBGRAPixel(model.PictureBackgroundColor());
    SetBackgroundColor(QColor(background.red, background.green, background.blue));
    (background.alpha != 0 ? rbSettingsBackgroundColor : rbSettingsBackgroundTransparent)->setChecked(true);
    UpdateBackgroundControls();

    sbJPGCompressionQuality->setValue(model.JPGCompressionQualityValue());
    cbPNGCpmpressionLevel->setCurrentIndex(
        std::max(0, cbPNGCpmpressionLevel->findData(QString::fromStdString(model.PNGCompressionLevel()))));

    auto flag = [&model](const char* name) { return GetSettingValue(model.Switches, name) != "0"; };
    cbOpenPicturePreview->setChecked(flag("OpenPicturePreview"));
    chbShowMacCanonWarning->setChecked(flag("ShowMacCanonWarning"));
    cbDisplayPresetWindow->setChecked(flag("ShowPresetWindow"));
    chbShowPictureSizeWarning->setChecked(flag("PictureSizeWarning"));
    cbStoreWindowsPosition->setChecked(model.StoreWindowsPosition);
    cbShowOtherHidden->setChecked(model.ShowOtherHiddenForms);

    edtDefaultSerieFolderPrefix->setText(QString::fromStdString(model.DefaultSerieFolderPrefix()));
    edtDefaultSuperFocusFolderPrefix->setText(QString::fromStdString(model.DefaultSuperFocusFolderPrefix()));
    edtDefaultPhotoPrefix->setText(QString::fromStdString(model.DefaultPhotoPrefix()));
    edtDefaultVideoPrefix->setText(QString::fromStdString(model.DefaultVideoPrefix()));
    edtVideoRecordingEndDelay->setText(QString::number(model.VideoRecordingEndDelay));
    edtNextPlatformStepDelayTime->setText(QString::number(model.NextPlatformStepDelayTime()));
    _edtPlatformRotationTime->setText(model.PlatformRotationTime == 0 ? QString()
                                                                      : QString::number(model.PlatformRotationTime));
    const bool focusStacking = OstrivaneToolExists();
    edtDefaultSuperFocusFolderPrefix->setVisible(focusStacking);
    lblDefaultSuperFocusFolderPrefix->setVisible(focusStacking);

    // Nikon models and the vendor.
    const QSignalBlocker block(clbNikonModels);
    clbNikonModels->clear();
    for (const TNikonModuleLine& line : ReadNikonModuleList(GetNikonModulesListPath())) {
        if (!line.IsEntry) {
            continue;
        }
        auto* item = new QListWidgetItem(QString::fromStdString(Trim(line.Value)), clbNikonModels);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(line.Enabled ? Qt::Checked : Qt::Unchecked);
    }
    // The list is as wide as its longest model name, so that no name is cut.
    clbNikonModels->setMinimumWidth(clbNikonModels->sizeHintForColumn(0) + 2 * clbNikonModels->frameWidth() +
                                    clbNikonModels->verticalScrollBar()->sizeHint().width());
    cbCanonModels->setChecked(model.CameraVendor == cvCanon);
    cbCanonModels->setEnabled(model.CameraVendor != cvCanon);
    if (model.CameraVendor == cvNone || model.CameraVendor == cvCanon) {
        for (int i = 0; i < clbNikonModels->count(); ++i) {
            clbNikonModels->item(i)->setCheckState(Qt::Unchecked);
        }
    }

    _tbCameraMultiFocusStepSize->setValue(model.CameraMultiFocusStepSize());
    _edtCameraMultiFocusStepDelay->setValue(model.CameraMultiFocusStepDelay());
    _tbImageProcessorThreadPriority->setValue(model.ImageProcessorThreadPriority());
    _spedImageProcessorThreadMaxCount->setValue(model.ImageProcessorThreadMaxCount());
    _spedImageProcessorCommandMaxCount->setValue(model.ImageProcessorCommandsMaxCount());
    cbPreserveTempImages->setChecked(model.PreserveTempImages);
    _tbCliporaFSAccuracy->setValue(model.CliporaFSAccuracy);
    cbFSUseGPU->setChecked(model.FSUseGPU);
    edtClipora2ExtraParams->setText(QString::fromStdString(model.BackgroundRemovalParams().ExtraParams));
    _spedAutoCropBorder->setValue(model.AutoCrop.Border);
    _spedAutoCropPadding->setValue(model.AutoCrop.Padding);
    _spedAutoCropDiameter->setValue(model.AutoCrop.Diameter);
    _spedAutoCropContrast->setValue(model.AutoCrop.Contrast);
    _spedAutoCropDiffLight->setValue(model.AutoCrop.DiffLight);
}

void TApplicationSettingsForm::SaveToUIModel(TUIModel& model) {
    auto parsed = [](QLineEdit* edit, const QString& fallback) {
        int value = 0;
        if (!ParseInt(edit->text().toStdString(), value)) {
            edit->setText(fallback);
            ParseInt(fallback.toStdString(), value);
        }
        return value;
    };
    model.PlatformRotationTime = parsed(_edtPlatformRotationTime, QString::number(DefaultRotationTime));
    model.VideoRecordingEndDelay = parsed(edtVideoRecordingEndDelay, "0");
    model.SetNextPlatformStepDelayTime(parsed(edtNextPlatformStepDelayTime, "0"));

    model.StandbyTime = StandbySecondsOfItem(_seStandbyTime->currentText().toStdString());
    model.UseStandby = cbUseStandby->isChecked();

    const TBGRAPixel background =
        rbSettingsBackgroundTransparent->isChecked()
            ? BGRA(255, 255, 255, 0)
            : BGRA(std::uint8_t(backgroundColor_.red()), std::uint8_t(backgroundColor_.green()),
                   std::uint8_t(backgroundColor_.blue()), 255);
    model.SetPictureBackgroundColor(BGRAPixelToStr(background));

    model.SetJPGCompressionQuality(std::to_string(sbJPGCompressionQuality->value()));
    model.SetPNGCompressionLevel(cbPNGCpmpressionLevel->currentData().toString().toStdString());
    const std::string dpiText = UpperCase(cbDPIValue->currentText().toStdString());
    int dpi = model.DefaultDPIValue();
    if (!ParseInt(dpiText.substr(0, dpiText.find(" DPI")), dpi)) {
        dpi = model.DefaultDPIValue();
    }
    model.SetDefaultDPIValue(dpi);

    if (FActionList) {
        for (int row = 0; row < lvShortcuts->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = lvShortcuts->topLevelItem(row);
            int number = 0;
            if (ParseInt(item->text(0).toStdString(), number) && number >= 1 &&
                number <= static_cast<int>(FActionList->All().size())) {
                FActionList->All()[static_cast<std::size_t>(number - 1)]->setShortcut(
                    QKeySequence::fromString(item->text(1), QKeySequence::PortableText));
            }
        }
    }

    model.SetLiveViewGridSize(_tbLiveViewGridSize->value());
    model.SetLiveViewSpeed(-_tbLiveViewSpeed->value());
    model.LiveViewQuality = rbLVQualityHigh->isChecked() ? 1 : 0;
    model.LiveView360Mode = rbLV360Enable->isChecked() ? 1 : rbLV360Disable->isChecked() ? 2 : 0;

    auto flag = [&model](const char* name, QCheckBox* box) {
        SetSettingValue(model.Switches, name, box->isChecked() ? "-1" : "0");
    };
    flag("OpenPicturePreview", cbOpenPicturePreview);
    flag("ShowMacCanonWarning", chbShowMacCanonWarning);
    flag("ShowPresetWindow", cbDisplayPresetWindow);
    flag("PictureSizeWarning", chbShowPictureSizeWarning);
    model.StoreWindowsPosition = cbStoreWindowsPosition->isChecked();
    model.ShowOtherHiddenForms = cbShowOtherHidden->isChecked();
    model.SetDefaultSerieFolderPrefix(edtDefaultSerieFolderPrefix->text().toStdString());
    model.SetDefaultSuperFocusFolderPrefix(edtDefaultSuperFocusFolderPrefix->text().toStdString());
    model.SetDefaultPhotoPrefix(edtDefaultPhotoPrefix->text().toStdString());
    model.SetDefaultVideoPrefix(edtDefaultVideoPrefix->text().toStdString());

    std::vector<bool> nikon;
    bool anyNikon = false;
    for (int i = 0; i < clbNikonModels->count(); ++i) {
        const bool on = clbNikonModels->item(i)->checkState() == Qt::Checked;
        nikon.push_back(on);
        anyNikon = anyNikon || on;
    }
    WriteNikonModuleList(GetNikonModulesListPath(), nikon);
    model.CameraVendor = cbCanonModels->isChecked() ? cvCanon : anyNikon ? cvNikon : cvNone;

    model.SetCameraMultiFocus(_tbCameraMultiFocusStepSize->value(), _edtCameraMultiFocusStepDelay->value());
    model.SetImageProcessorThreadPriority(_tbImageProcessorThreadPriority->value());
    model.SetImageProcessorThreadMaxCount(_spedImageProcessorThreadMaxCount->value());
    model.SetImageProcessorCommandsMaxCount(_spedImageProcessorCommandMaxCount->value());
    model.PreserveTempImages = cbPreserveTempImages->isChecked();
    model.CliporaFSAccuracy = _tbCliporaFSAccuracy->value();
    model.FSUseGPU = cbFSUseGPU->isChecked();
    model.OstrivaneProperties.FSUseGPU = model.FSUseGPU;
    TBackgroundRemovalParams params = model.BackgroundRemovalParams();
    params.ExtraParams = edtClipora2ExtraParams->text().toStdString();
    model.SetBackgroundRemovalParams(params);
    model.AutoCrop = TAutoCropSettings{_spedAutoCropBorder->value(), _spedAutoCropPadding->value(),
                                       _spedAutoCropDiameter->value(), _spedAutoCropContrast->value(),
                                       _spedAutoCropDiffLight->value()};
}

bool TApplicationSettingsForm::ValidateCameraModel() {
    bool anyNikon = false;
    for (int i = 0; i < clbNikonModels->count(); ++i) {
        anyNikon = anyNikon || clbNikonModels->item(i)->checkState() == Qt::Checked;
    }
    if (!anyNikon && !cbCanonModels->isChecked()) {
        AppMessageBox(rsSelectCameraModel.Text(), std::string(), MB_ICONEXCLAMATION, false);
        return false;
    }
    return true;
}

void TApplicationSettingsForm::cbLanguageListChange() {
    const int index = cbLanguageList->currentIndex();
    if (!FUIModel || index < 0 || index >= static_cast<int>(languageLines_.size())) {
        return;
    }
    const std::string& line = FLanguages[static_cast<std::size_t>(languageLines_[static_cast<std::size_t>(index)])];
    FUIModel->SetApplicationLanguage(line.substr(line.find('=') + 1));
    ShowListTextsInLanguage();
}

void TApplicationSettingsForm::btnOkClick() {
    if (ValidateCameraModel()) {
        done(QDialog::Accepted);
    }
}

void TApplicationSettingsForm::btnCancelClick() {
    if (FUIModel && FUIModel->ApplicationLanguage() != FOriginalLanguage) {
        FUIModel->SetApplicationLanguage(FOriginalLanguage);
    }
    done(QDialog::Rejected);
}

void TApplicationSettingsForm::cbCanonModelsChange() {
    if (!cbCanonModels->isChecked()) {
        return;
    }
    const QSignalBlocker block(clbNikonModels);
    for (int i = 0; i < clbNikonModels->count(); ++i) {
        clbNikonModels->item(i)->setCheckState(Qt::Unchecked);
    }
    cbCanonModels->setEnabled(false);
}

void TApplicationSettingsForm::clbNikonModelsClickCheck(QListWidgetItem* clicked) {
    const QSignalBlocker block(clbNikonModels);
    cbCanonModels->setChecked(false);
    cbCanonModels->setEnabled(true);
    for (int i = 0; i < clbNikonModels->count(); ++i) {
        clbNikonModels->item(i)->setCheckState(Qt::Unchecked);
    }
    clicked->setCheckState(Qt::Checked);
}

void TApplicationSettingsForm::btnDefaultCompressionQualityClick() {
    sbJPGCompressionQuality->setValue(95);
    cbPNGCpmpressionLevel->setCurrentIndex(cbPNGCpmpressionLevel->findData(QString("default")));
}

void TApplicationSettingsForm::btnAutoCropDefaultClick() {
    _spedAutoCropBorder->setValue(6);
    _spedAutoCropPadding->setValue(10);
    _spedAutoCropDiameter->setValue(28);
    _spedAutoCropContrast->setValue(90);
    _spedAutoCropDiffLight->setValue(0);
}

void TApplicationSettingsForm::EditShortcut(int row) {
    QTreeWidgetItem* item = lvShortcuts->topLevelItem(row);
    if (!item) {
        return;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Shortcut"));
    dialog.resize(350, 120);
    auto* layout = new QVBoxLayout(&dialog);
    auto* grab = new QKeySequenceEdit(QKeySequence::fromString(item->text(1), QKeySequence::PortableText), &dialog);
    layout->addWidget(grab);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() == QDialog::Accepted) {
        const QString text = grab->keySequence().toString(QKeySequence::PortableText);
        item->setText(1, text);
        FitShortcutColumns();
        int number = 0;
        if (FActionList && ParseInt(item->text(0).toStdString(), number) && number >= 1 &&
            number <= static_cast<int>(FActionList->All().size())) {
            FActionList->All()[static_cast<std::size_t>(number - 1)]->setShortcut(grab->keySequence());
        }
    }
}

void TApplicationSettingsForm::showEvent(QShowEvent* event) {
    TKavendaForm::showEvent(event);
    // The rotation time applies to turntables of the older protocol only.
    const TPlatformManager* platforms = PlatformManager();
    const bool oldProtocol = platforms && platforms->IsConnected() && !platforms->NewCommunication;
    lblPlatformRotationTime->setEnabled(oldProtocol);
    _edtPlatformRotationTime->setEnabled(oldProtocol);
}
