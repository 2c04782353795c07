#include "mainwindow/lights_panel.h"

#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "core/ui_utils.h"
#include "look/components.h"
#include "look/theme_manager.h"
#include "mainwindow/popup_closer.h"
#include "mainwindow/preset_record.h"
#include "mainwindow/theme_colors.h"
#include "platform/platform.h"
#include "platform/platform_events.h"
#include "platform/platform_manager.h"
#include "toolbars/tool_bar_controls.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* PresetLightsField = "PlatformLights";
// The turntable's picture, where the light pictures sit, and its place in a wide enough column.
constexpr int TurntablePictureSide = 140;
constexpr int TurntablePictureLeft = 50;
// The least room an OFF / ON / ALL radio button takes in a narrow column.
constexpr int NarrowRadioStep = 50;
const char* const KindThemeNames[] = {"BOTTOM_LIGHT", "UPPER_LIGHT", "LEFT_LIGHT", "RIGHT_LIGHT", "SHADOW_LIGHT"};
const char* const KindPictures[] = {"BottomLight", "UpperLight", "LeftLight", "RightLight", "ShadowLight"};

// The room an OFF / ON / ALL radio button takes.
int RadioStep(const QRadioButton* radio) {
    return std::max(radio->sizeHint().width() + 2, NarrowRadioStep);
}

// The row of the OFF, ON and ALL radio buttons: on one line where its panel gives the room for it, else
// ALL under the other two.
class TLightRadiosRow : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return QSize(OneLine(), 24); }
    QSize minimumSizeHint() const override {
        const auto radios = Radios();
        return radios.size() < 3 ? QSize(OneLine(), 24)
                                 : QSize(4 + std::max(RadioStep(radios[0]) + RadioStep(radios[1]), RadioStep(radios[2])), 24);
    }
    int OneLine() const {
        int needed = 4;
        for (const QRadioButton* radio : Radios()) {
            needed += RadioStep(radio);
        }
        return std::max(needed, 4 + 3 * NarrowRadioStep);
    }
    QList<QRadioButton*> Radios() const { return findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly); }
};

QString PercentText(int percent) {
    return QString("%1%").arg(percent);
}

} // namespace

TLightSectionsForm::TLightSectionsForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TLightSectionsForm");
    setFixedSize(200, 135);
    for (int section = 1; section <= 5; ++section) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString("tbSection_%1").arg(section));
        slider->setToolTip(QString("Section #%1").arg(section));
        slider->setRange(0, 100);
        slider->setGeometry(5, 130 - 25 * section, 190, 20);
        connect(slider, &QSlider::valueChanged, this, [this] {
            if (light_ && OnChange) {
                std::array<int, 5> levels{};
                for (std::size_t i = 0; i < levels.size(); ++i) {
                    levels[i] = Sections[i]->value();
                }
                OnChange(light_, levels);
            }
        });
        Sections[static_cast<std::size_t>(section - 1)] = slider;
    }
}

void TLightSectionsForm::ShowForLight(TLightImage* light, const QPoint& at) {
    if (!light) {
        throw std::runtime_error("PlatformLight = nul!");
    }
    light_ = nullptr; // no requests while the sliders take the light's levels
    for (std::size_t i = 0; i < Sections.size(); ++i) {
        Sections[i]->setValue(light->State.Sections[i]);
    }
    light_ = light;
    move(at);
    setVisible(!isVisible());
}

void TLightSectionsForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

TLightsPanel::TLightsPanel(QWidget* parent, const TMainWindowDevices& devices, TCurrentPresetRecord* preset)
    : QObject(parent), devices_(devices), preset_(preset), trackbarTimer_(std::make_unique<QTimer>()),
      clearerTimer_(std::make_unique<QTimer>()), scrollBarTimer_(std::make_unique<QTimer>()) {
    Build(parent);
    trackbarTimer_->setInterval(TrackbarControlInterval);
    trackbarTimer_->setSingleShot(false);
    clearerTimer_->setInterval(AllLightsClearerInterval);
    scrollBarTimer_->setInterval(ScrollBarInterval);
    connect(trackbarTimer_.get(), &QTimer::timeout, this, [this] { tmrLightsTrackBarControlTimerTimer(); });
    connect(clearerTimer_.get(), &QTimer::timeout, this, [this] { tmrAllLightsValueClearerTimer(); });
    connect(scrollBarTimer_.get(), &QTimer::timeout, this, [this] { ScrollBarTimerTimer(); });
}

TLightsPanel::~TLightsPanel() = default;

void TLightsPanel::Build(QWidget* parent) {
    PlatformLightsControlPanel = MakePanel(parent, "PlatformLightsControlPanel");
    auto* picture = new QWidget(PlatformLightsControlPanel);
    picture->setObjectName("pnlPCFrames");
    picture->setFixedHeight(150);
    picture->setMinimumWidth(TurntablePictureSide + 16);
    AddToParentLayout(picture);
    imgPCFrames = new TToolImage(picture, "imgPCFrames");
    imgPCFrames->setGeometry(TurntablePictureLeft, 5, TurntablePictureSide, TurntablePictureSide);
    // In a narrow column (the Mask & Photo settings) the turntable and its lights move left to fit.
    OnWidgetResize(picture, [this, picture] {
        const int left = std::clamp(picture->width() - TurntablePictureSide - 16, 0, TurntablePictureLeft);
        const int shift = left - imgPCFrames->x();
        if (shift == 0)
            return;
        imgPCFrames->move(left, imgPCFrames->y());
        for (TLightImage* image : picture->findChildren<TLightImage*>(QString(), Qt::FindDirectChildrenOnly))
            image->move(image->x() + shift, image->y());
    });
    imgPCFrames->setToolTip(tr("double click to turn on/off all lights"));
    imgPCFrames->ShowPicture("imgPCFrames");
    imgPCFrames->setEnabled(false);
    auto* radios = new TLightRadiosRow(PlatformLightsControlPanel);
    radios->setFixedHeight(24);
    AddToParentLayout(radios);
    OnWidgetResize(radios, [this] { PlaceLightRadios(); });
    radios->installEventFilter(this);
    rbRadioOff = new QRadioButton(tr("OFF"), radios);
    rbRadioOff->setObjectName("rbRadioOff");
    rbRadioOn = new QRadioButton(tr("ON"), radios);
    rbRadioOn->setObjectName("rbRadioOn");
    rbRadioAllOn = new QRadioButton(tr("ALL"), radios);
    rbRadioAllOn->setObjectName("rbRadioAllOn");
    for (QRadioButton* radio : {rbRadioOff, rbRadioOn, rbRadioAllOn}) {
        radio->setVisible(false);
        radio->setEnabled(false);
        connect(radio, &QRadioButton::clicked, this, [this, radio] { rbRadioOffClick(radio); });
    }
    auto* all = MakePanel(PlatformLightsControlPanel, "pnlAllLightsValue", false, 2, 0);
    lbl0Percent = MakeLabel(all, "lbl0Percent", "0%");
    tbAllLightsValue = new QSlider(Qt::Horizontal, all);
    tbAllLightsValue->setObjectName("tbAllLightsValue");
    tbAllLightsValue->setRange(0, 10);
    AddToParentLayout(tbAllLightsValue);
    lbl100Percent = MakeLabel(all, "lbl100Percent", "100%");
    lblLightTrackbarValue = MakeLabel(PlatformLightsControlPanel, "lblLightTrackbarValue", "0%");
    for (QWidget* control : std::initializer_list<QWidget*>{lbl0Percent, tbAllLightsValue, lbl100Percent,
                                                            lblLightTrackbarValue}) {
        control->hide();
        control->setEnabled(false);
    }
    connect(tbAllLightsValue, &QSlider::valueChanged, this, [this](int position) {
        lblLightTrackbarValue->setText(PercentText(LightSliderToPercentage(position, std::uint8_t(ReactionPercentage()))));
    });
    connect(tbAllLightsValue, &QSlider::sliderMoved, this, [this] { tbAllLightsValueChangeByUser(); });
    connect(tbAllLightsValue, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove) {
            QTimer::singleShot(0, this, [this] { tbAllLightsValueChangeByUser(); });
        }
    });

    pnlPlatformLightTrackbar = new QWidget(picture);
    pnlPlatformLightTrackbar->setObjectName("pnlPlatformLightTrackbar");
    pnlPlatformLightTrackbar->resize(130, 26);
    auto* trackbarLayout = new QHBoxLayout(pnlPlatformLightTrackbar);
    trackbarLayout->setContentsMargins(2, 2, 2, 2);
    tbPlatformLightTrackbar = new QSlider(Qt::Horizontal, pnlPlatformLightTrackbar);
    tbPlatformLightTrackbar->setObjectName("tbPlatformLightTrackbar");
    tbPlatformLightTrackbar->setRange(0, 10);
    trackbarLayout->addWidget(tbPlatformLightTrackbar);
    lblPlatformLightTrackbarValue = new QLabel(pnlPlatformLightTrackbar);
    lblPlatformLightTrackbarValue->setObjectName("lblPlatformLightTrackbarValue");
    trackbarLayout->addWidget(lblPlatformLightTrackbarValue);
    pnlPlatformLightTrackbar->hide();
    connect(tbPlatformLightTrackbar, &QSlider::valueChanged, this, [this] { tbPlatformLightTrackbarChange(); });
    imgPCFrames->OnDblClick = [this](TToolImage*) { imgPCFramesDblClick(); };
}

TPlatform* TLightsPanel::Platform() const {
    return devices_.Platforms.ConnectedPlatform();
}

bool TLightsPanel::NewCommunication() const {
    return devices_.Platforms.NewCommunication;
}

int TLightsPanel::ReactionPercentage() const {
    const TPlatform* platform = Platform();
    return platform ? platform->GetLightReactionPercentage() : 10;
}

std::vector<TLightImageState> TLightsPanel::States() const {
    std::vector<TLightImageState> states;
    for (const TLightImage* image : images_) {
        states.push_back(image->State);
    }
    return states;
}

int TLightsPanel::CommonLevel() const {
    return CommonLightLevel(States());
}

void TLightsPanel::WritePresetLights(const std::string& text) {
    if (preset_ && preset_->HasField(PresetLightsField) && preset_->FieldText(PresetLightsField) != text) {
        preset_->SetFieldText(PresetLightsField, text);
    }
}

TLightImage* TLightsPanel::FindLightImage(const std::string& name, const std::string& sectionCode) const {
    for (TLightImage* image : images_) {
        if (!name.empty() && image->objectName().toStdString() == name) {
            return image;
        }
    }
    for (TLightImage* image : images_) {
        if (!sectionCode.empty() && image->State.SectionCode == sectionCode) {
            return image;
        }
    }
    return nullptr;
}

void TLightsPanel::ShowLight(TLightImage* image) {
    const int kind = image->Kind >= 0 && image->Kind <= 4 ? image->Kind : 0;
    SetComponentTag(image, image->State.Level);
    if (TThemeManager* theme = ThemeManager()) {
        const QString name = image->objectName();
        image->setObjectName(KindThemeNames[kind]);
        theme->ApplyTheme(image);
        image->setObjectName(name);
    } else {
        const bool lit = image->State.Level >= ReactionPercentage();
        std::string picture = KindPictures[kind];
        if (lit) {
            picture += "Active";
        } else if (kind == 0 && image->State.Level == -1) {
            picture += "ActiveSections";
        }
        image->ShowPicture(picture);
    }
    image->show();
}

TLightImage* TLightsPanel::ShowPlatformLight(TPlatformLight* light, bool& existed) {
    TLightImage* image = FindLightImage(light->GetName(), std::string());
    existed = image != nullptr;
    if (!image) {
        image = new TLightImage(imgPCFrames->parentWidget());
        image->setObjectName(QString::fromStdString(light->GetName()));
        image->State.Name = light->GetName();
        image->State.Channel = light->Channel;
        image->State.SectionCode = light->GetSectionCode();
        image->Kind = light->Placement;
        image->setToolTip(QString::fromStdString(image->State.SectionCode));
        image->resize(16, 16);
        if (!image->State.SectionCode.empty()) {
            image->move(imgPCFrames->x() + light->X, imgPCFrames->y() + light->Y);
        }
        image->hide();
        image->setCursor(Qt::PointingHandCursor);
        image->OnClick = [this, image](TImage*) { OnLightClick(image); };
        image->OnMouseDown = [this, image](TToolImage*, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            OnLightMouseDown(image, button, modifiers);
        };
        image->OnMouseEnter = [this, image](TToolImage*) { LightImageMouseEnter(image); };
        images_.push_back(image);
        const TPlatform* platform = Platform();
        if (platform && images_.size() == platform->Lights.size()) {
            WritePresetLights(devices_.Model.PlatformLightsState());
        }
    }
    image->State.Level = light->Level;
    for (std::size_t i = 0; i < image->State.Sections.size(); ++i) {
        image->State.Sections[i] = light->Sections[i];
    }
    ShowLight(image);
    return image;
}

void TLightsPanel::UIModelUpdateLightStatus(TPlatformLight* light) {
    if (!light) {
        return;
    }
    bool existed = false;
    ShowPlatformLight(light, existed);
    if (existed) {
        const std::string text = BuildLightsText(States());
        WritePresetLights(text);
        devices_.Model.SetPlatformLightsState(text);
    }
    rbRadioOn->setChecked(true);
    const int common = CommonLevel();
    if (common >= ReactionPercentage()) {
        SetAllLightsSlider(common);
    }
}

void TLightsPanel::SetAllLightsSlider(int percent) {
    const QSignalBlocker block(tbAllLightsValue);
    tbAllLightsValue->setValue(LightPercentageToSlider(percent, std::uint8_t(ReactionPercentage())));
    lblLightTrackbarValue->setText(PercentText(LightSliderToPercentage(tbAllLightsValue->value(),
                                                                       std::uint8_t(ReactionPercentage()))));
}

void TLightsPanel::UIModelAllLightsTurnedOff() {
    rbRadioOff->setChecked(true);
}

void TLightsPanel::UIModelAllLightsTurnedOn100Percent() {
    rbRadioAllOn->setChecked(true);
}

void TLightsPanel::SendLightRequest(const TRequestedLightState& request) {
    devices_.Platforms.SendEvent(std::make_unique<TPlatformChangeLightStateEvent>(request));
}

void TLightsPanel::SwitchLightOnOff(const TRequestedLightState& request) {
    const TPlatform* platform = Platform();
    const TPlatformLight* light = platform ? platform->GetLightByChannel(request.Channel) : nullptr;
    if (LightRequestChangesLight(light, request, NewCommunication(), ReactionPercentage())) {
        SendLightRequest(request);
    }
}

void TLightsPanel::OnLightClick(TLightImage* image) {
    for (QRadioButton* radio : {rbRadioOff, rbRadioOn, rbRadioAllOn}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    TRequestedLightState request;
    request.Name = image->objectName().toStdString();
    request.Channel = image->State.Channel;
    if (NewCommunication()) {
        if (image->State.Level != 0 && image->State.Level != -1) {
            image->RememberedLevel = image->State.Level;
            request.Level = 0;
        } else {
            request.Level = image->RememberedLevel;
        }
    } else {
        request.Level = 0;
    }
    SendLightRequest(request);
}

void TLightsPanel::LightImageMouseEnter(TLightImage* image) {
    const TPlatform* platform = Platform();
    if (!platform || !platform->HasDimmableLights()) {
        return;
    }
    QWidget* parent = pnlPlatformLightTrackbar->parentWidget();
    int left = image->x() + image->width() / 2;
    if (left + pnlPlatformLightTrackbar->width() > parent->width()) {
        left = image->x() - pnlPlatformLightTrackbar->width();
    }
    pnlPlatformLightTrackbar->move(left, image->y() + image->height() - pnlPlatformLightTrackbar->height());
    pnlPlatformLightTrackbar->raise();
    sliderChannel_ = image->State.Channel;
    {
        const QSignalBlocker block(tbPlatformLightTrackbar);
        tbPlatformLightTrackbar->setValue(
            LightPercentageToSlider(std::max(0, image->State.Level), std::uint8_t(ReactionPercentage())));
    }
    lblPlatformLightTrackbarValue->setText(PercentText(std::max(0, image->State.Level)));
    pnlPlatformLightTrackbar->show();
    pnlPlatformLightTrackbar->setEnabled(true);
    tbPlatformLightTrackbar->setFocus();
    scrollBarTag_ = 0;
    scrollBarTimer_->start();
}

void TLightsPanel::tbPlatformLightTrackbarChange() {
    if (!pnlPlatformLightTrackbar->isVisible()) {
        return;
    }
    TRequestedLightState request;
    request.Channel = sliderChannel_;
    request.Level = LightSliderToPercentage(tbPlatformLightTrackbar->value(), std::uint8_t(ReactionPercentage()));
    if (TLightImage* image = FindLightImage("LIGHT_" + std::to_string(sliderChannel_), std::string())) {
        request.Name = image->objectName().toStdString();
    }
    SendLightRequest(request);
    lblPlatformLightTrackbarValue->setText(PercentText(request.Level));
}

void TLightsPanel::ScrollBarTimerTimer() {
    if (pnlPlatformLightTrackbar->underMouse()) {
        scrollBarTag_ = 1000;
        return;
    }
    scrollBarTag_ += ScrollBarInterval;
    if (scrollBarTag_ > 1000) {
        scrollBarTimer_->stop();
        scrollBarTag_ = 0;
        pnlPlatformLightTrackbar->setEnabled(false);
        pnlPlatformLightTrackbar->hide();
    }
}

void TLightsPanel::OnLightMouseDown(TLightImage* image, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::RightButton || !(modifiers & Qt::ShiftModifier)) {
        return;
    }
    if (!sectionsForm_) {
        sectionsForm_ = std::make_unique<TLightSectionsForm>(nullptr);
        new TPopupCloser(sectionsForm_.get(), {});
        sectionsForm_->OnChange = [this](TLightImage* light, const std::array<int, 5>& levels) {
            TRequestedLightState request;
            request.Name = light->objectName().toStdString();
            request.Channel = light->State.Channel;
            request.Level = -1;
            request.Sections = levels;
            SendLightRequest(request);
        };
    }
    sectionsForm_->ShowForLight(image, QCursor::pos());
}

void TLightsPanel::tbAllLightsValueChangeByUser() {
    pendingAllLightsPosition_ = tbAllLightsValue->value();
    trackbarTimer_->start();
}

void TLightsPanel::tmrLightsTrackBarControlTimerTimer() {
    trackbarTimer_->stop();
    const int percent = LightSliderToPercentage(pendingAllLightsPosition_, std::uint8_t(ReactionPercentage()));
    bool anyLit = false;
    for (const TLightImage* image : images_) {
        if (image->State.Level >= ReactionPercentage()) {
            anyLit = true;
            TRequestedLightState request;
            request.Name = image->objectName().toStdString();
            request.Channel = image->State.Channel;
            request.Level = percent;
            SendLightRequest(request);
        }
    }
    if (!anyLit) {
        if (TPlatform* platform = Platform()) {
            platform->TurnOnAllLights(percent);
        }
    }
}

void TLightsPanel::tmrAllLightsValueClearerTimer() {
    if (CommonLevel() == 0) {
        SetAllLightsSlider(0);
    }
}

void TLightsPanel::AllLightsOff() {
    TPlatform* platform = Platform();
    if (!platform || platform->Lights.empty()) {
        return;
    }
    rememberedLevel_ = CommonLevel();
    rememberedLights_ = devices_.Model.PlatformLightsState();
    for (int attempt = 0; attempt < LightCommandAttempts && !platform->TurnOffAllLights(); ++attempt) {
    }
    SetAllLightsSlider(0);
}

void TLightsPanel::RestoreLights() {
    if (TPlatform* platform = Platform()) {
        platform->SetLightsFromString(rememberedLights_);
    }
    rememberedLights_.clear();
    SetAllLightsSlider(rememberedLevel_);
}

void TLightsPanel::AllLightsOn() {
    if (TPlatform* platform = Platform()) {
        platform->TurnOnAllLights(100);
    }
    rememberedLights_.clear();
}

void TLightsPanel::rbRadioOffClick(QRadioButton* sender) {
    if (sender == rbRadioOff) {
        AllLightsOff();
    } else if (sender == rbRadioOn) {
        RestoreLights();
    } else if (sender == rbRadioAllOn) {
        AllLightsOn();
    }
}

void TLightsPanel::imgPCFramesDblClick() {
    TPlatform* platform = Platform();
    if (!platform) {
        return;
    }
    if (!platform->AreAllLightsOff()) {
        AllLightsOff();
    } else if (rememberedLights_.empty()) {
        for (int attempt = 0; attempt < LightCommandAttempts && !platform->TurnOnAllLights(100); ++attempt) {
        }
    } else {
        devices_.Model.SetPlatformLightsState(rememberedLights_);
        WritePresetLights(rememberedLights_);
    }
}

void TLightsPanel::ApplyLightsText(const std::string& text) {
    for (const std::string& item : SplitText(',', text)) {
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        TLightImage* image = FindLightImage(std::string(), item.substr(0, equals));
        if (!image) {
            continue;
        }
        const TLightLevels levels = StrToLightPercentages(item.substr(equals + 1));
        TRequestedLightState request;
        request.Name = image->objectName().toStdString();
        request.Channel = image->State.Channel;
        request.Level = levels.Level;
        request.Sections = levels.Sections;
        SwitchLightOnOff(request);
    }
}

void TLightsPanel::PlaceLightRadios() {
    auto* row = static_cast<TLightRadiosRow*>(rbRadioOff->parentWidget());
    row->updateGeometry();
    const std::initializer_list<QRadioButton*> radios = {rbRadioOff, rbRadioOn, rbRadioAllOn};
    const int needed = row->OneLine();
    if (row->width() < needed) {
        // A language with long words: ALL goes under OFF and ON.
        row->setFixedHeight(46);
        rbRadioOff->setGeometry(4, 2, RadioStep(rbRadioOff) - 2, 20);
        rbRadioOn->setGeometry(4 + RadioStep(rbRadioOff), 2, RadioStep(rbRadioOn) - 2, 20);
        rbRadioAllOn->setGeometry(4, 24, RadioStep(rbRadioAllOn) - 2, 20);
        return;
    }
    row->setFixedHeight(24);
    // The room left over is shared out, up to the width of the widest English row.
    const int spare = std::clamp((row->width() - needed) / 3, 0, 6);
    int left = 4;
    for (QRadioButton* radio : radios) {
        const int step = RadioStep(radio) + spare;
        radio->setGeometry(left, 2, step - 2, 20);
        left += step;
    }
}

bool TLightsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LanguageChange && watched == rbRadioOff->parentWidget()) {
        PlaceLightRadios();
    }
    return QObject::eventFilter(watched, event);
}

void TLightsPanel::PlatformConnected() {
    TPlatform* platform = Platform();
    if (!platform) {
        return;
    }
    imgPCFrames->setEnabled(true);
    // The turntable's lights are shown at once, before their first status report.
    for (const std::unique_ptr<TPlatformLight>& light : platform->Lights) {
        bool existed = false;
        ShowPlatformLight(light.get(), existed);
    }
    PlaceLightRadios();
    for (QRadioButton* radio : {rbRadioOff, rbRadioOn, rbRadioAllOn}) {
        radio->setVisible(true);
        radio->setEnabled(true);
    }
    if (platform->HasDimmableLights()) {
        lblLightTrackbarValue->setText("0%");
        for (QWidget* control : std::initializer_list<QWidget*>{lbl0Percent, tbAllLightsValue, lbl100Percent,
                                                                lblLightTrackbarValue}) {
            control->show();
            control->setEnabled(true);
        }
        const int maximum = LightSliderMaximum(platform->GetLightReactionPercentage());
        tbPlatformLightTrackbar->setMaximum(maximum);
        tbAllLightsValue->setMaximum(maximum);
        if (TThemeManager* theme = ThemeManager()) {
            theme->SetColor("PLATFORM_REACTION_PERCENTAGE", static_cast<TColor>(platform->GetLightReactionPercentage()));
        }
    }
    clearerTimer_->start();
}

void TLightsPanel::PlatformDisconnected() {
    clearerTimer_->stop();
    for (TLightImage* image : images_) {
        delete image;
    }
    images_.clear();
    if (sectionsForm_) {
        sectionsForm_->hide();
    }
    imgPCFrames->setEnabled(false);
    for (QRadioButton* radio : {rbRadioOff, rbRadioOn, rbRadioAllOn}) {
        radio->setEnabled(false);
        radio->setVisible(false);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{lbl0Percent, tbAllLightsValue, lbl100Percent,
                                                            lblLightTrackbarValue}) {
        control->hide();
        control->setEnabled(false);
    }
}

void TLightsPanel::miTestLightClick() {
    testLights_.push_back(TPlatformLight::Create<TPlatformRXLight>(7, 53, 87, 1));
    testLights_.push_back(TPlatformLight::Create<TPlatformRXLight>(8, 87, 87, 1));
    testLights_.back()->SetOn(true);
    UIModelUpdateLightStatus(testLights_[testLights_.size() - 2].get());
    UIModelUpdateLightStatus(testLights_.back().get());
}
