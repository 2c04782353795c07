#include "editor/console_dialog_service.h"

#include <cstdio>

namespace {

void WriteToStandardError(const std::string& caption, const std::string& text) {
    if (caption.empty())
        std::fprintf(stderr, "Imprella: %s\n", text.c_str());
    else
        std::fprintf(stderr, "Imprella: %s: %s\n", caption.c_str(), text.c_str());
}

} // namespace

TConsoleDialogService::TConsoleDialogService() : headless_(CreateHeadlessDialogService()) {}

int TConsoleDialogService::MessageBox(const std::string& text, const std::string& caption, int flags) {
    WriteToStandardError(caption, text);
    return headless_->MessageBox(text, caption, flags);
}

int TConsoleDialogService::ShowInfoWindow(const TInfoWindowRequest& request) {
    WriteToStandardError(request.Caption, request.Text);
    return headless_->ShowInfoWindow(request);
}
