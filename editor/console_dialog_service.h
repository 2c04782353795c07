// The dialog service of the editor's window-less mode: no box is shown; each is written to standard
// error and the log and answers its safe choice.
#pragma once

#include "core/message_box.h"

#include <memory>

class TConsoleDialogService : public IDialogService {
public:
    TConsoleDialogService();
    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    int ShowInfoWindow(const TInfoWindowRequest& request) override;
    void SetWaitCursor(bool) override {}

private:
    std::shared_ptr<IDialogService> headless_;
};
