// The capture programs' progress window on the look's please-wait notice, and the start-of-series dialog
// of a super-focus series.
#pragma once

#include "programs/super_focus_stacking.h"
#include "programs/super_focus_toolbar.h"

#include <QPointer>

#include <memory>

class QWidget;
class TPleaseWaitForm;

class TPleaseWaitWindow : public IPleaseWaitWindow {
public:
    // Shows the notice over Owner's window; freeing the object closes it.
    explicit TPleaseWaitWindow(QWidget* owner);
    ~TPleaseWaitWindow() override;

    void ShowMessage(const std::string& text, int line) override;
    void ShowProgress(int maximum) override;
    void SetProgress(int position) override;

private:
    QPointer<TPleaseWaitForm> form_;
};

// The start-of-series dialog (the look's TStartProgramForm) run modally for a super-focus series.
bool RunSuperFocusStartDialog(QWidget* owner, TSuperFocusStartRequest& request);
