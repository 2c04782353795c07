// The six numbers that shape the product's shadow, each a property with its own change signal.
#pragma once

#include <QObject>

class ShadowProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(int density READ density WRITE setDensity NOTIFY densityChanged)
    Q_PROPERTY(int desaturation READ desaturation WRITE setDesaturation NOTIFY desaturationChanged)
    Q_PROPERTY(int feather READ feather WRITE setFeather NOTIFY featherChanged)
    Q_PROPERTY(int intensity READ intensity WRITE setIntensity NOTIFY intensityChanged)
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(int smooth READ smooth WRITE setSmooth NOTIFY smoothChanged)
public:
    // The values are stored as given; only the panel's sliders keep them in their ranges.
    explicit ShadowProperties(QObject* parent = nullptr);

    int density() const { return density_; }
    void setDensity(int value) { setValue(density_, value, &ShadowProperties::densityChanged); }
    int desaturation() const { return desaturation_; }
    void setDesaturation(int value) { setValue(desaturation_, value, &ShadowProperties::desaturationChanged); }
    int feather() const { return feather_; }
    void setFeather(int value) { setValue(feather_, value, &ShadowProperties::featherChanged); }
    int intensity() const { return intensity_; }
    void setIntensity(int value) { setValue(intensity_, value, &ShadowProperties::intensityChanged); }
    int opacity() const { return opacity_; }
    void setOpacity(int value) { setValue(opacity_, value, &ShadowProperties::opacityChanged); }
    int smooth() const { return smooth_; }
    void setSmooth(int value) { setValue(smooth_, value, &ShadowProperties::smoothChanged); }

signals:
    void densityChanged();
    void desaturationChanged();
    void featherChanged();
    void intensityChanged();
    void opacityChanged();
    void smoothChanged();
    // Follows every one of the six change signals.
    void shadowParamsChanged();

private:
    void setValue(int& member, int value, void (ShadowProperties::*signal)()) {
        if (member == value) {
            return;
        }
        member = value;
        emit(this->*signal)();
    }

    int density_ = -1;
    int desaturation_ = 0;
    int feather_ = 10;
    int intensity_ = 50;
    int opacity_ = 100;
    int smooth_ = 5;
};
