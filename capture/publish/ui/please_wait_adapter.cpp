#include "publish/ui/please_wait_adapter.h"

#include "look/please_wait_form.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>

namespace {

class TPleaseWaitAdapter final : public IPleaseWait {
public:
    explicit TPleaseWaitAdapter(QWidget* owner) : form_(new TPleaseWaitForm(owner)) {
        form_->HideProgress();
        form_->show();
    }
    ~TPleaseWaitAdapter() override {
        if (form_) {
            form_->close();
        }
    }
    void ShowMessage(const std::string& text, int line) override {
        if (form_) {
            form_->ShowMessage(QString::fromStdString(text), line);
        }
        QCoreApplication::processEvents();
    }
    void SetRange(int max) override {
        if (form_) {
            form_->ProgressBar1->setRange(0, max);
            form_->ProgressBar1->setValue(0);
            form_->ProgressBar1->show();
        }
    }
    void SetProgress(int position) override {
        if (form_) {
            form_->SetProgress(position);
        }
        QCoreApplication::processEvents();
    }

private:
    QPointer<TPleaseWaitForm> form_;
};

} // namespace

TPleaseWaitFactory MakePleaseWaitFactory(QWidget* owner) {
    QPointer<QWidget> window(owner);
    return [window]() -> std::unique_ptr<IPleaseWait> { return std::make_unique<TPleaseWaitAdapter>(window.data()); };
}
