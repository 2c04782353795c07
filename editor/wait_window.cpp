#include "editor/wait_window.h"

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

} // namespace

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
