// The custom-drawn controls that only show: the static text and the progress bar.
#pragma once

#include "look/custom_drawn_controls.h"

#include <memory>

enum TProgressBarOrientation { pbHorizontal, pbVertical, pbRightToLeft, pbTopDown };

class TCDStaticText : public TCDControl {
    Q_OBJECT

public:
    explicit TCDStaticText(QWidget* parent = nullptr);
    int GetControlId() const override { return cidStaticText; }
};

class TCDProgressBar : public TCDControl {
    Q_OBJECT

public:
    explicit TCDProgressBar(QWidget* parent = nullptr);
    int GetControlId() const override { return cidProgressBar; }

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation orientation);
    bool BarShowText() const { return barShowText_; }
    void SetBarShowText(bool show);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth);
    int Style() const { return style_; }
    void SetStyle(int style);

    TNotifyEvent OnChange;

protected:
    std::unique_ptr<TCDControlStateEx> CreateControlStateEx() override;
    void PrepareControlState() override;
    void PrepareControlStateEx() override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    TProgressBarOrientation orientation_ = pbHorizontal;
    bool barShowText_ = false;
    bool smooth_ = false;
    int style_ = 0;
};
