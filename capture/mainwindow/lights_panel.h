// The turntable lights panel: one light picture per channel over the turntable's picture, each switched by a
// click and dimmed by a small slider or, per section, in a pop-up; all lit lights set to one level; all off,
// back on or fully on; the lights text kept in the UI model and in the current preset.
#pragma once

#include "mainwindow/main_form.h"
#include "mainwindow/tool_image.h"
#include "mainwindow/turntable_logic.h"

#include <QObject>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QRadioButton;
class QSlider;
class QTimer;
class TCurrentPresetRecord;
class TPanel;
class TPlatform;
class TPlatformLight;

// One light's picture; the look knows it by its class and picks the picture by its kind and level.
class TLightImage : public TToolImage {
    Q_OBJECT

public:
    explicit TLightImage(QWidget* parent) : TToolImage(parent) {}
    TLightImageState State;
    int Kind = 0; // 0 bottom, 1 upper, 2 left, 3 right, 4 shadow
    int RememberedLevel = 100;
};

// The five section sliders of one light.
class TLightSectionsForm : public QWidget {
    Q_OBJECT

public:
    explicit TLightSectionsForm(QWidget* parent);
    // Throws "PlatformLight = nul!" without a light.
    void ShowForLight(TLightImage* light, const QPoint& at);
    TLightImage* Light() const { return light_; }
    std::array<QSlider*, 5> Sections{};
    std::function<void(TLightImage* light, const std::array<int, 5>& levels)> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TLightImage* light_ = nullptr;
};

class TLightsPanel : public QObject {
public:
    static constexpr int TrackbarControlInterval = 10; // ms
    static constexpr int AllLightsClearerInterval = 1500;
    static constexpr int ScrollBarInterval = 100;
    // Repetitions of all-off and all-on while the turntable reports a failed light command.
    static constexpr int LightCommandAttempts = 5;

    TLightsPanel(QWidget* parent, const TMainWindowDevices& devices, TCurrentPresetRecord* preset);
    ~TLightsPanel() override;

    TPanel* PlatformLightsControlPanel = nullptr;
    TToolImage* imgPCFrames = nullptr;
    QRadioButton* rbRadioOff = nullptr;
    QRadioButton* rbRadioOn = nullptr;
    QRadioButton* rbRadioAllOn = nullptr;
    QSlider* tbAllLightsValue = nullptr;
    QLabel* lblLightTrackbarValue = nullptr;
    QLabel* lbl0Percent = nullptr;
    QLabel* lbl100Percent = nullptr;
    QWidget* pnlPlatformLightTrackbar = nullptr;
    QSlider* tbPlatformLightTrackbar = nullptr;
    QLabel* lblPlatformLightTrackbarValue = nullptr;
    QTimer& tmrLightsTrackbarControlTimer() const { return *trackbarTimer_; }
    QTimer& tmrAllLightsValueClearer() const { return *clearerTimer_; }
    QTimer& ScrollBarTimer() const { return *scrollBarTimer_; }
    const std::vector<TLightImage*>& LightImages() const { return images_; }
    TLightSectionsForm* SectionsForm() const { return sectionsForm_.get(); }
    // The remembered state between "OFF" and "ON".
    const std::string& RememberedLights() const { return rememberedLights_; }

    // ---- the UI model's handlers ----
    void UIModelUpdateLightStatus(TPlatformLight* light);
    void UIModelAllLightsTurnedOff();
    void UIModelAllLightsTurnedOn100Percent();

    // ---- the lights ----
    void SendLightRequest(const TRequestedLightState& request);
    // Sends a preset's request only when it changes the light.
    void SwitchLightOnOff(const TRequestedLightState& request);
    void AllLightsOff();
    void RestoreLights();
    void AllLightsOn();
    // The light picture of that name, or else of that section code; null when none.
    TLightImage* FindLightImage(const std::string& name, const std::string& sectionCode) const;
    // The light's image, made on its first showing (Existed false then), with the light's state.
    TLightImage* ShowPlatformLight(TPlatformLight* light, bool& existed);
    void OnLightClick(TLightImage* image);
    void LightImageMouseEnter(TLightImage* image);
    void OnLightMouseDown(TLightImage* image, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void tbPlatformLightTrackbarChange();
    void tbAllLightsValueChangeByUser();
    void tmrLightsTrackBarControlTimerTimer();
    void tmrAllLightsValueClearerTimer();
    void ScrollBarTimerTimer();
    void rbRadioOffClick(QRadioButton* sender);
    void imgPCFramesDblClick();
    void miTestLightClick();
    // The preset's "PlatformLights" text: each item switches its light when it changes it.
    void ApplyLightsText(const std::string& text);

    // ---- the turntable ----
    void PlatformConnected();
    void PlatformDisconnected();
    // The common level of the lit lights (0 when they differ).
    int CommonLevel() const;
    int ReactionPercentage() const;

private:
    void Build(QWidget* parent);
    // Spreads the OFF / ON / ALL radio buttons over their row, each at least as wide as its caption.
    void PlaceLightRadios();
    // Places the radio buttons again when their captions change language.
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::vector<TLightImageState> States() const;
    void ShowLight(TLightImage* image);
    void WritePresetLights(const std::string& text);
    void SetAllLightsSlider(int percent);
    bool NewCommunication() const;
    TPlatform* Platform() const;

    TMainWindowDevices devices_;
    TCurrentPresetRecord* preset_;
    std::vector<TLightImage*> images_; // owned by the panel's widget
    std::vector<std::unique_ptr<TPlatformLight>> testLights_;
    std::unique_ptr<TLightSectionsForm> sectionsForm_;
    std::unique_ptr<QTimer> trackbarTimer_;
    std::unique_ptr<QTimer> clearerTimer_;
    std::unique_ptr<QTimer> scrollBarTimer_;
    std::string rememberedLights_;
    int rememberedLevel_ = 0;
    int pendingAllLightsPosition_ = 0;
    int sliderChannel_ = -1;
    int scrollBarTag_ = 0;
};
