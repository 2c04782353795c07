// TPleaseWaitForm: the borderless, translucent notice shown over the main window while a long operation
// runs: one or two lines, an optional progress bar, an optional timed close, an optional "Exit Standby".
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class TBCButton;

namespace Ui {
class TPleaseWaitForm;
}

class TPleaseWaitForm : public QWidget {
    Q_OBJECT

public:
    // Shown without blocking (Show), centred on Owner's window. Closing deletes the window: keep no
    // pointer to it after it closed (QPointer tells).
    explicit TPleaseWaitForm(QWidget* owner);
    ~TPleaseWaitForm() override;

    // Line 0 sets the first line, line 1 the second (and shows it); any other line changes no text. The
    // window is painted at once in every case.
    void ShowMessage(const QString& text, int line);
    // Hides the bar and moves the second line up to where it was.
    void HideProgress();
    // Sets the bar while it is shown.
    void SetProgress(int position);
    // Closes after Milliseconds; with Step of 1 or more the bar counts from 0 to Milliseconds / Step - 1,
    // one step each Step milliseconds, else it is hidden. Shows the window.
    void ShowForTime(int milliseconds, int step);

    // The timers' handlers.
    void tmrBringToFrontTimer();
    void tmrAutoCloseTimer();
    void tmrAutoProgressTimer();
    // "Exit Standby": closes the window.
    void ExitStandbyButtonChange();

    QLabel* lblMessage = nullptr;
    QLabel* lblMessage2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    TBCButton* ExitStandbyButton = nullptr;
    QTimer tmrBringToFront;
    QTimer tmrAutoClose;
    QTimer tmrAutoProgress;

    // Told once the window closes, whoever closed it.
    std::function<void(TPleaseWaitForm* sender)> OnClosed;

protected:
    void FormClose();
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::TPleaseWaitForm> ui_;
    bool closed_ = false;
};
