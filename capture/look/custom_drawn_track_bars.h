// The custom-drawn track bar and its base, a control positioned between Min and Max.
#pragma once

#include "look/custom_drawn_edits.h"

#include <QTimer>

#include <memory>

enum TTrackBarOrientation { trHorizontal, trVertical };

// Base of the track bar: a value between Min and Max, arrows that repeat while held.
class TCDPositionedControl : public TCDControl {
    Q_OBJECT

public:
    explicit TCDPositionedControl(QWidget* parent = nullptr);
    ~TCDPositionedControl() override;

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int value);
    void SetMax(int value);
    // Clamps to Min..Max; fires OnChange unless the value equals the position before clamping.
    virtual void SetPosition(int value);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int pageSize) { pageSize_ = pageSize; }

    // The repeat timer's tick (every 200 ms while an arrow is held).
    void RepeatTimerTick();
    bool RepeatTimerActive() const { return repeatTimer_->isActive(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeByUser;

protected:
    virtual int GetPositionFromMousePos(int x, int y) = 0;
    virtual int GetPositionDisplacementWithMouse(TPoint start, TPoint end) = 0;
    // csfLeftArrow, csfRightArrow or 0.
    virtual TCDControlState GetButtonFromMousePos(int /*x*/, int /*y*/) { return 0; }
    // One step of the pressed arrow: 1 for a click, a growing step for a repeat.
    void DoClickStep(bool repeat);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // Sets the position from the user's action and fires OnChangeByUser when it changed.
    void SetPositionByUser(int value);

private:
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int pageSize_ = 0;
    std::unique_ptr<QTimer> repeatTimer_;
    double repeatStep_ = 0.2;
    TCDControlState pressedArrow_ = 0;
    bool mouseDown_ = false;
    bool moveByDragging_ = false;
    TPoint lastMousePos_;
};

class TCDTrackBar : public TCDPositionedControl {
    Q_OBJECT

public:
    explicit TCDTrackBar(QWidget* parent = nullptr);

    int GetControlId() const override { return cidTrackBar; }
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation orientation);
    void SetPosition(int value) override;
    void SetDrawStyle(TCDDrawStyle style) override;
    // The embedded numeric edit.
    TCDEdit* EditBox() const { return editBox_; }
    // Takes the edit box's number (Enter or leaving it).
    void ApplyEditBox();

    // Exposed for the drawer and the tests.
    int PositionFromMouse(int x, int y) { return GetPositionFromMousePos(x, y); }
    // The way the slider can travel, in pixels: the bar's length less the slider, the edit box and the
    // arrows.
    int Travel() const;
    int SliderSize() const;
    TCDControlState ButtonFromMouse(int x, int y) { return GetButtonFromMousePos(x, y); }

protected:
    int GetPositionFromMousePos(int x, int y) override;
    int GetPositionDisplacementWithMouse(TPoint, TPoint) override { return 0; }
    TCDControlState GetButtonFromMousePos(int x, int y) override;
    std::unique_ptr<TCDControlStateEx> CreateControlStateEx() override;
    void PrepareControlState() override;
    void PrepareControlStateEx() override;
    void ParamsChanged() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool EditBoxVisible() const;
    bool EditBoxAtStart() const;
    int ArrowSize() const;

    TTrackBarOrientation orientation_ = trHorizontal;
    TCDEdit* editBox_ = nullptr; // owned by the track bar as its child
};
