#include "editor/wait_window.h"

#include "look/please_wait_form.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

class TSilentWaitWindow : public IWaitWindow {
public:
    void SetMessage(const std::string&) override {}
    void SetProgress(int, int, int) override {}
    void StepProgress() override {}
    void SetMarquee(bool) override {}
    void HideProgress() override {}
    void Show() override {}
    void ProcessMessages() override {}
};

// The look's wait window; it deletes itself when closed, so it is only reached while it lives.
class TPleaseWaitWindow : public IWaitWindow {
public:
    explicit TPleaseWaitWindow(QWidget* owner) : form_(new TPleaseWaitForm(owner)) {}
    ~TPleaseWaitWindow() override {
        if (form_)
            form_->close();
    }
    void SetMessage(const std::string& text) override {
        if (form_)
            form_->ShowMessage(QString::fromStdString(text), 0);
    }
    void SetProgress(int minimum, int maximum, int position) override {
        if (!form_)
            return;
        form_->ProgressBar1->setRange(minimum, maximum);
        form_->ProgressBar1->setValue(position);
        form_->ProgressBar1->show();
    }
    void StepProgress() override {
        if (form_)
            form_->ProgressBar1->setValue(form_->ProgressBar1->value() + 1);
    }
    void SetMarquee(bool on) override {
        if (form_ && on)
            form_->ProgressBar1->setRange(0, 0);
    }
    void HideProgress() override {
        if (form_)
            form_->HideProgress();
    }
    void Show() override {
        if (form_)
            form_->show();
    }
    void ProcessMessages() override { QApplication::processEvents(); }

private:
    QPointer<TPleaseWaitForm> form_;
};

} // namespace

std::unique_ptr<IWaitWindow> CreatePleaseWaitWindow(QWidget* owner) {
    return std::make_unique<TPleaseWaitWindow>(owner);
}

std::unique_ptr<IWaitWindow> CreateSilentWaitWindow() {
    return std::make_unique<TSilentWaitWindow>();
}

void RunWithWaitWindow(const TWaitWindowFactory& factory, const std::function<void()>& step, bool marquee,
                       const std::string& message) {
    std::unique_ptr<IWaitWindow> window = factory ? factory() : CreateSilentWaitWindow();
    window->SetMessage(message);
    if (marquee) {
        window->SetProgress(0, 3, 3);
        window->SetMarquee(true);
    } else {
        window->HideProgress();
    }
    window->Show();
    window->ProcessMessages();
    step();
}
